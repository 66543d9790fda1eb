#include "core/sources/text/TableChunk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "core/HugePages.h"
#include "core/TextHelpers.h"
#include "core/board/BoardDescription.h"
#include "core/sources/text/TableCells.h"
#include "core/sources/text/numbers/LocaleNumber.h"

namespace {

constexpr std::size_t maxChannels = board::channelCount;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A cell that is no number but starts as one and goes on with more digits or a letter or two
// ("1.5x", "1 000,5", "-0.2V", "3,5" where "," is no decimal point): a number mistyped, more
// likely than a header word ("2nd", "3 channels").
bool looksLikeANumber(std::string_view cell) {
    std::size_t i = 0;
    while (i < cell.size() && cell[i] == ' ')
        ++i;
    if (i < cell.size() && (cell[i] == '+' || cell[i] == '-'))
        ++i;
    if (i < cell.size() && cell[i] == '.')
        ++i;
    if (i == cell.size() || !isDigit(cell[i]))
        return false;
    while (i < cell.size() && (isDigit(cell[i]) || cell[i] == '.'))
        ++i;
    std::string_view rest = cell.substr(i);
    if (std::any_of(rest.begin(), rest.end(), isDigit))
        return true;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    std::string suffix(rest);
    for (char& c : suffix)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix.size() <= 2 && suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "th";
}

// How many of the lowest columns with a number to store: enough for the channels beside the index,
// metadata and time columns and the time column's copies, and to reach the time column.
std::size_t storedColumns(const TableReading& reading) {
    const std::size_t others = std::size_t(std::popcount(reading.layout.skipped)) +
                               std::size_t(std::popcount(reading.timeCopies)) + (reading.timeColumn ? 1 : 0);
    const std::size_t time = reading.timeColumn ? std::size_t(reading.timeColumnIndex) + 1 : 0;
    return std::max(maxChannels + others, time);
}

const char* cellEnd(const char* cell, const char* lineEnd, char separator) {
    const auto* at = static_cast<const char*>(std::memchr(cell, separator, std::size_t(lineEnd - cell)));
    return at ? at : lineEnd;
}

// The common cell: spaces, a sign, at most 19 digits with one decimal separator, spaces. Its value
// is the digits as an integer divided by a power of ten, both exact in a double, so the one
// rounding of the division gives the correctly rounded number. Anything else answers nullptr, for
// the full rule to decide. Between cells separated by runs of spaces, the spaces after the number
// are the separator.
template <bool Spaces>
const char* readPlainDecimal(const char* p, const char* lineEnd, char separator, char otherPoint,
                             double& value) {
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    while (p < lineEnd && *p == ' ')
        ++p;
    const bool negative = p < lineEnd && *p == '-';
    if (p < lineEnd && (*p == '-' || *p == '+'))
        ++p;
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    for (; p < lineEnd && isDigit(*p); ++p, ++count)
        digits = digits * 10 + std::uint64_t(*p - '0');
    if (p < lineEnd && (*p == '.' || *p == otherPoint)) {
        const char* const fraction = ++p;
        for (; p < lineEnd && isDigit(*p); ++p)
            digits = digits * 10 + std::uint64_t(*p - '0');
        decimals = int(p - fraction);
        count += decimals;
    }
    if constexpr (!Spaces)
        while (p < lineEnd && *p == ' ')
            ++p;
    if (count == 0 || count > 19 || decimals > 22 || digits > (std::uint64_t(1) << 53) ||
        (p < lineEnd && *p != separator))
        return nullptr;
    const double magnitude = double(digits) / powersOfTen[decimals];
    // The sign bit set by arithmetic, not a branch: a waveform's signs alternate unpredictably.
    value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | std::uint64_t(negative) << 63);
    return p;
}

} // namespace

TableChunk::TableChunk(std::string_view text, const TableReading& reading, std::string_view decimalSeparator,
                       PlainWatch watch)
    : m_separator(reading.separatorChar())
    , m_spaces(reading.separator == TableReading::Separator::Spaces)
    , m_quotes(reading.quotes)
    , m_trim(reading.trimsCells())
    , m_decimalComma(reading.decimalComma)
    , m_maxStored(storedColumns(reading))
    , m_otherPoint(decimalSeparator.size() == 1 && decimalSeparator[0] != m_separator ? decimalSeparator[0]
                                                                                      : '.')
    , m_quotedPoint(decimalSeparator.size() == 1 ? decimalSeparator[0] : '.')
    , m_watch(watch)
    , m_decimalSeparator(decimalSeparator) {
    reserveLarge(m_cells, text.size() / 4 + 8);
    reserveLarge(m_rowEnds, text.size() / 16 + 8);
    if (m_spaces)
        forEachLine(text, [this](std::string_view line) { readLine<true>(line); });
    else
        forEachLine(text, [this](std::string_view line) { readLine<false>(line); });
    m_cells.insert(m_cells.end(), readAhead, NAN);
}

template <bool Spaces> void TableChunk::readLine(std::string_view line) {
    const char* p = line.data();
    const char* end = p + line.size();
    if constexpr (Spaces) {
        while (p < end && *p == ' ')
            ++p;
        while (end > p && end[-1] == ' ')
            --end;
    }
    std::size_t column = 0;
    for (;; ++column) {
        if (column == m_columns.size())
            m_columns.emplace_back();
        // The common cell first: a plain decimal, quoted or not, in a column already known to hold
        // numbers.
        double value = 0;
        const char* cellEnd = nullptr;
        const bool found = column < m_storeLimit && m_columns[column].firstNumeric != none;
        if (found && (cellEnd = readPlainDecimal<Spaces>(p, end, m_separator, m_otherPoint, value))) {
            m_cells.push_back(value);
            // The plain reading has the same cell, and it may pass the numeric test.
            m_plainMayHaveNumbers = m_plainMayHaveNumbers || m_watch == PlainWatch::Cells;
        } else if (found && m_quotes && (cellEnd = readQuotedDecimal(p, end, value))) {
            m_cells.push_back(value);
        } else if (column >= m_storeLimit && m_watch != PlainWatch::Cells && allFoundFrom(column, p, end)) {
            break;
        } else {
            cellEnd = readCell(p, end, column);
        }
        if (cellEnd == end)
            break;
        p = cellEnd + 1;
        if constexpr (Spaces)
            while (*p == ' ') // the line's end has no spaces: a cell follows
                ++p;
    }
    m_rowEnds.push_back(m_cells.size());
    // A line of more than one cell holds a separator, which no number holds.
    if (m_watch == PlainWatch::Lines && column == 0 && !m_plainMayHaveNumbers)
        watchCell(line.data(), line.data() + line.size(), false, line, std::nullopt);
}

// A quoted plain decimal ("-1.25", spaces inside and around it) up to its separator: the common
// cell of tables that quote every number. nullptr for anything else, for the full rules to read.
const char* TableChunk::readQuotedDecimal(const char* cell, const char* lineEnd, double& value) const {
    const char* p = cell;
    while (p < lineEnd && *p == ' ')
        ++p;
    if (p == lineEnd || *p != '"')
        return nullptr;
    const char* close = readPlainDecimal<false>(p + 1, lineEnd, '"', m_quotedPoint, value);
    return close && close < lineEnd ? endAfterQuote(close + 1, lineEnd, m_separator) : nullptr;
}

// Any other cell, by the full rules; answers where it ends.
const char* TableChunk::readCell(const char* cell, const char* lineEnd, std::size_t column) {
    const std::size_t storeLimit = m_storeLimit;
    Column& state = m_columns[column];
    const char* end = m_quotes ? quotedCellEnd(cell, lineEnd, m_separator, m_unquoted) : nullptr;
    const bool quoted = end != nullptr;
    std::string_view text;
    if (quoted) {
        text = m_unquoted;
    } else {
        end = cellEnd(cell, lineEnd, m_separator);
        text = std::string_view(cell, std::size_t(end - cell));
        if (m_trim) {
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ')
                text.remove_suffix(1);
        }
    }
    if (m_decimalComma)
        text = ungrouped(text, m_ungrouped);
    std::optional<bool> numeric;
    if (state.firstNumeric == none && !text.empty()) {
        try {
            numeric = testedNumber(text, m_decimalComma).has_value();
        } catch (const std::overflow_error&) {
            numeric = true;
            state.overflowCell = text;
        }
        if (*numeric)
            foundNumber(column);
        else if (state.mistyped.row == none && looksLikeANumber(text))
            state.mistyped = {rowCount(), std::string(text)};
    }
    if (column < storeLimit)
        store(text, column);
    if (m_watch == PlainWatch::Cells && !m_plainMayHaveNumbers)
        watchCell(cell, end, quoted, text, numeric);
    return end;
}

// Whether the plain reading may find a number in the cell (in PlainWatch::Lines, a whole line): an
// unquoted cell is its cell too; a quoted one holds a quote in each of its plain cells but those
// between two separators inside the quotes.
void TableChunk::watchCell(const char* cell, const char* end, bool quoted, std::string_view text,
                           std::optional<bool> numeric) {
    if (quoted) {
        const std::string_view span(cell, std::size_t(end - cell));
        m_plainMayHaveNumbers = std::count(span.begin(), span.end(), m_separator) >= 2;
        return;
    }
    if (!numeric && !text.empty()) {
        try {
            numeric = testedNumber(text, m_decimalComma).has_value();
        } catch (const std::overflow_error&) {
            numeric = true;
        }
    }
    m_plainMayHaveNumbers = numeric.value_or(false);
}

void TableChunk::foundNumber(std::size_t column) {
    m_columns[column].firstNumeric = rowCount();
    m_numericColumns.insert(std::upper_bound(m_numericColumns.begin(), m_numericColumns.end(), column),
                            column);
    if (m_numericColumns.size() > m_maxStored)
        m_numericColumns.pop_back();
    if (m_numericColumns.size() == m_maxStored)
        m_storeLimit = m_numericColumns.back() + 1;
}

// Whether every cell from `cell`, in `column`, to the line's end lies in a column already known
// to hold a number: past the stored ones, nothing is left to learn from them.
bool TableChunk::allFoundFrom(std::size_t column, const char* cell, const char* lineEnd) {
    while (m_firstUnfound < m_columns.size() && m_columns[m_firstUnfound].firstNumeric != none)
        ++m_firstUnfound;
    if (column >= m_firstUnfound)
        return false;
    const std::size_t rest = countChar(m_separator, std::string_view(cell, std::size_t(lineEnd - cell))) + 1;
    return column + rest <= m_firstUnfound;
}

void TableChunk::store(std::string_view cell, std::size_t column) {
    if (cell.empty()) {
        m_cells.push_back(NAN);
        return;
    }
    const LocaleNumber number = parseLocaleNumber(cell, m_decimalSeparator);
    m_cells.push_back(number.status == LocaleNumber::Valid ? number.value : NAN);
    if (number.status == LocaleNumber::Valid)
        return;
    // Only a column's first failures are kept: a table of text cells builds no message per cell.
    Column& state = m_columns[column];
    const bool fromFirstNumeric = state.firstNumeric != none && state.failureFromFirstNumeric.row == none;
    const bool first = state.anyFailure.row == none;
    if (!fromFirstNumeric && !first)
        return;
    const Failure failure{
        rowCount(), number.status == LocaleNumber::Overflow
                        ? std::string("Floating point overflow")
                        : std::string("'").append(cell).append("' is not a valid floating point value.")};
    if (fromFirstNumeric)
        state.failureFromFirstNumeric = failure;
    if (first)
        state.anyFailure = failure;
}
