/*
 * Holds all rows in one string buffer. appendCell and endRow build it cell by cell, keepColumns
 * compacts it in place, and the iterator cuts it back into rows at the NULs. Iterators point into
 * the buffer, so appending or compacting invalidates them.
 */
#include "TableRows.h"

#include "HugePages.h"

#include <cstring>

TableRows::const_iterator::const_iterator(const char* row, const char* end)
    : m_end(end) {
    // Relies on endRow having closed the last row: without a NUL ahead, memchr would answer null.
    const auto* close = row == end ? end : static_cast<const char*>(std::memchr(row, '\0', end - row));
    m_row = std::string_view(row, close - row);
}

// Steps over the closing NUL; after the last row this lands on the buffer's end and so equals
// end().
TableRows::const_iterator& TableRows::const_iterator::operator++() {
    *this = const_iterator(m_row.data() + m_row.size() + 1, m_end);
    return *this;
}

TableRows::const_iterator TableRows::const_iterator::operator++(int) {
    const_iterator before = *this;
    ++*this;
    return before;
}

TableRows::const_iterator TableRows::begin() const {
    return const_iterator(m_text.data(), m_text.data() + m_text.size());
}

TableRows::const_iterator TableRows::end() const {
    const char* end = m_text.data() + m_text.size();
    return const_iterator(end, end);
}

void TableRows::reserve(std::size_t bytes) {
    reserveLarge(m_text, bytes);
}

void TableRows::appendCell(std::string_view cell) {
    m_text.append(cell);
    m_text.append("\r\n", 2);
}

void TableRows::endRow() {
    m_text.push_back('\0');
    ++m_count;
}

void TableRows::keepColumns(const std::vector<bool>& keep, std::size_t rowCount) {
    // Rows only shrink, so they are rewritten in place from the front; the rest moves at once.
    char* out = m_text.data();
    const char* in = m_text.data();
    const char* const end = in + m_text.size();
    for (std::size_t row = 0; row < rowCount && in < end; ++row) {
        for (std::size_t column = 0; *in != '\0'; ++column) {
            const auto* cr = static_cast<const char*>(std::memchr(in, '\r', end - in));
            // The 2 counts the CR LF from appendCell: the cell "1.5" spans 5 bytes.
            const std::size_t length = std::size_t(cr - in) + 2;
            if (column < keep.size() && keep[column]) {
                std::memmove(out, in, length);
                out += length;
            }
            in += length;
        }
        *out++ = '\0';
        ++in;
    }
    // When nothing was dropped, the tail already lies in place.
    if (out != in)
        std::memmove(out, in, std::size_t(end - in));
    m_text.resize(m_text.size() - std::size_t(in - out));
}
