#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The loaded table, one string per row: the row's cells in column order, each followed by
// CR LF (a row that lost all its cells is the empty string). A one-hour table holds millions of
// rows, so they share one buffer, each row closed by a NUL (no cell contains one), and are read
// front to back:
//
//     for (std::string_view row : rows) ...
class TableRows final {
public:
    class const_iterator final {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return m_row; }
        const std::string_view* operator->() const { return &m_row; }
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& other) const { return m_row.data() == other.m_row.data(); }

    private:
        friend class TableRows;
        const_iterator(const char* row, const char* end);

        std::string_view m_row;
        const char* m_end = nullptr;
    };

    TableRows() = default;

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const_iterator begin() const;
    const_iterator end() const;

    // Building, row by row: the cells of the current row, then endRow().
    void reserve(std::size_t bytes);
    void appendCell(std::string_view cell);
    void endRow();
    // Drops the cells of the columns not marked in `keep` from the first `rowCount` rows; the
    // caller knows that later rows hold none.
    void keepColumns(const std::vector<bool>& keep, std::size_t rowCount);

private:
    std::string m_text;
    std::size_t m_count = 0;
};
