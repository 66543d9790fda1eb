#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/sources/text/TableReading.h"

// One part of a table's text, whole lines, read on a thread of its own: every stored cell's number
// by the player's rule, and for each column what the cleaning needs to join the parts in file
// order. A column's cells above its first number are blanked only when no earlier part has a number
// in that column, which only the join knows; so they are read too, and the join blanks them.
class TableChunk final {
public:
    static constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

    struct Failure {
        std::size_t row = none; // in this part; none: no failure
        std::string message;
    };

    // A cell above the column's first number that looks like a number mistyped ("1.5x").
    struct Mistyped {
        std::size_t row = none;
        std::string text;
    };

    struct Column {
        std::size_t firstNumeric = none; // the first row whose cell passes the loader's numeric test
        Mistyped mistyped;               // the first such cell above firstNumeric
        std::string overflowCell;        // that cell, when it is beyond a double's range
        Failure anyFailure;              // the first cell the player refuses
        Failure failureFromFirstNumeric; // the same, from firstNumeric on
    };

    // What a wider reading watches for, when it is read before the plain one (TableLoader.cpp): a
    // cell that the plain reading, splitting the same text otherwise, could find a number in.
    enum class PlainWatch {
        None,
        Cells, // the plain reading splits at the same separator, quotes not read
        Lines, // the plain reading takes each line whole, as one cell
    };

    // reading: how cells are separated and read (TableReading.h); decimalSeparator: the user's,
    // beside ".".
    TableChunk(std::string_view text, const TableReading& reading, std::string_view decimalSeparator,
               PlainWatch watch = PlainWatch::None);

    std::size_t rowCount() const { return m_rowEnds.size(); }
    const std::vector<Column>& columns() const { return m_columns; }
    // A leading run of the row's cells, NaN where the player has no number; cells right of the 8th
    // column with a number in this part (one more for each column that is no channel) are not
    // stored, as they can never be kept.
    // At least `readAhead` values can be read from its start: its own, then the next rows' or NaN.
    std::span<const double> row(std::size_t row) const {
        const std::size_t begin = row == 0 ? 0 : m_rowEnds[row - 1];
        return {m_cells.data() + begin, m_rowEnds[row] - begin};
    }
    static constexpr std::size_t readAhead = 9;
    // Whether the watched plain reading may find a number in this part; false when no cell of its
    // could pass the numeric test.
    bool plainMayHaveNumbers() const { return m_plainMayHaveNumbers; }

private:
    template <bool Spaces> void readLine(std::string_view line);
    const char* readCell(const char* cell, const char* lineEnd, std::size_t column);
    const char* readQuotedDecimal(const char* cell, const char* lineEnd, double& value) const;
    void watchCell(const char* cell, const char* end, bool quoted, std::string_view text,
                   std::optional<bool> numeric);
    void foundNumber(std::size_t column);
    void store(std::string_view cell, std::size_t column);
    bool allFoundFrom(std::size_t column, const char* cell, const char* lineEnd);

    char m_separator;
    bool m_spaces;           // runs of spaces separate
    bool m_quotes;           // a cell in quotes is the text inside
    bool m_trim;             // spaces around a cell are no part of it
    bool m_decimalComma;     // "," is a decimal point for the loader's numeric test too
    std::size_t m_maxStored; // numeric columns stored: the channels, the time column, index and metadata
    std::string m_unquoted;  // the text inside the last quoted cell
    std::string m_ungrouped; // the last cell's number without its thousands points
    char m_otherPoint;       // the user's decimal separator when it is one byte and no cell separator
    char m_quotedPoint;      // the same inside quotes, where the cell separator may be one
    PlainWatch m_watch;
    bool m_plainMayHaveNumbers = false;
    std::string m_decimalSeparator;
    std::vector<double> m_cells;
    std::vector<std::size_t> m_rowEnds;
    std::vector<Column> m_columns;
    std::size_t m_firstUnfound = 0;
    std::vector<std::size_t> m_numericColumns;  // the lowest columns with a number, at most m_maxStored
    std::size_t m_storeLimit = std::size_t(-1); // columns from here on are not stored
};
