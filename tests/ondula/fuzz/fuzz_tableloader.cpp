// Differential: feeds arbitrary bytes to the table loader and the player's conversion, and checks
// them against a literal, slow rendering of the rules: the cleaning (columns cleaned one by one
// from the last, removed cells shifting left, rows stored as text), then the conversion of the
// stored text cell by cell by the player's rule (a regular expression and strtod), under "." and
// under a comma locale, read in one part or several. The loader's numeric test is checked
// against a regular expression and strtod too.
//
// Input: byte 0 picks the decimal separator and how many parts read the table, bytes 1 to 8 the
// channels' range codes, the rest is the table file.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <regex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/SampleConversion.h"
#include "core/TableLoader.h"
#include "core/TextEncoding.h"
#include "core/TextHelpers.h"
#include "core/ValNumber.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

using Table = std::vector<std::vector<std::string>>;

// The cleaning as a reader of the rules would write it; false when the load fails.
bool referenceLoad(std::string text, std::vector<std::string>& rows, int& columns) {
    text = tableText(std::move(text));
    text.resize(std::strlen(text.c_str()));
    const char separator = text.find('\t') == std::string::npos ? ',' : '\t';
    Table table;
    forEachLine(text, [&](std::string_view line) {
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == separator)
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        table.push_back(cells);
    });
    std::size_t count = 0;
    for (const auto& row : table)
        count = std::max(count, row.size());
    for (std::size_t column = count; column-- > 0;) {
        bool numeric = false;
        for (auto& row : table) {
            if (column >= row.size() || row[column].empty())
                continue;
            try {
                if (ValNumber(row[column]).errorPos == 0) {
                    numeric = true;
                    break;
                }
            } catch (const std::overflow_error&) {
                return false;
            }
            row[column].clear();
        }
        if (!numeric) {
            --count;
            for (auto& row : table)
                if (column < row.size())
                    row.erase(row.begin() + std::ptrdiff_t(column));
        }
    }
    count = std::min<std::size_t>(count, 8);
    rows.clear();
    for (auto& row : table) {
        if (row.size() > 8)
            row.resize(8);
        std::string stored;
        for (const auto& cell : row)
            stored += cell + "\r\n";
        rows.push_back(stored);
    }
    columns = int(count);
    return count > 0 || rows.empty(); // rows without a number are no table
}

// The player's rule, literally: spaces, a sign, digits with "." or the user's separator (a digit
// or the separator at least), an exponent whose digits may be missing, spaces.
struct Reading {
    enum { Number, NotNumber, Overflow } kind;
    double value;
};

Reading referenceNumber(std::string cell, char decimalSeparator) {
    static const std::regex point(R"(^ *[+-]?(?=[0-9.])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]*)? *$)");
    static const std::regex comma(R"(^ *[+-]?(?=[0-9.,])[0-9]*([.,][0-9]*)?([eE][+-]?[0-9]*)? *$)");
    if (cell.find('\0') != std::string::npos ||
        !std::regex_match(cell, decimalSeparator == ',' ? comma : point))
        return {Reading::NotNumber, 0};
    std::replace(cell.begin(), cell.end(), ',', '.');
    while (cell.back() == ' ')
        cell.pop_back();
    while (cell.back() == '+' || cell.back() == '-' || cell.back() == 'e' || cell.back() == 'E')
        cell.pop_back(); // exponent digits missing: exponent 0
    errno = 0;
    const double value = std::strtod(cell.c_str(), nullptr);
    if (errno == ERANGE && std::fabs(value) == HUGE_VAL)
        return {Reading::Overflow, 0};
    return {Reading::Number, value};
}

std::vector<std::string> storedCells(const std::string& row) {
    std::vector<std::string> cells;
    forEachLine(row, [&](std::string_view cell) { cells.emplace_back(cell); });
    return cells;
}

// Play, literally: each stored cell in order, converted step by step or repeating the last word;
// the words, or the message of the first failure.
std::string referencePlay(const std::vector<std::string>& rows, const int* ranges, int columns,
                          char decimalSeparator, std::vector<std::uint16_t>& words) {
    std::uint16_t last[8];
    std::fill(std::begin(last), std::end(last), std::uint16_t(ranges[8] & 1 ? 32768 : 0));
    for (const std::string& row : rows) {
        const std::vector<std::string> cells = storedCells(row);
        for (std::size_t c = 0; c < 8; ++c) {
            if (c < cells.size() && !cells[c].empty()) {
                const Reading reading = referenceNumber(cells[c], decimalSeparator);
                if (reading.kind == Reading::NotNumber)
                    return "'" + cells[c] + "' is not a valid floating point value.";
                const int code = int(c) < columns ? ranges[c] : 0;
                double x = reading.value / 5;
                if (code & 2)
                    x = x / 2;
                if (code & 1)
                    x = (x + 1) / 2;
                const double y = x * 65536;
                if (reading.kind == Reading::Overflow || std::isinf(y))
                    return "Floating point overflow";
                last[c] = y <= 0 ? 0 : y >= 65535 ? 65535 : std::uint16_t(std::nearbyint(y));
            }
            words.push_back(last[c]);
        }
    }
    return {};
}

// Every value the loader keeps is the player's reading of the stored cell; NaN where the player
// repeats a word or fails.
void checkValues(const LoadedTable& table, const std::vector<std::string>& rows, char decimalSeparator) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> cells = storedCells(rows[r]);
        for (int c = 0; c < table.columnCount(); ++c) {
            const double value = table.value(r, c);
            const std::size_t column = std::size_t(c);
            const bool hasCell = column < cells.size() && !cells[column].empty();
            const Reading reading = hasCell ? referenceNumber(cells[column], decimalSeparator) : Reading{};
            if (!hasCell || reading.kind != Reading::Number) {
                if (!std::isnan(value))
                    fault("a value where the player reads none");
            } else if (!(value == reading.value) || std::signbit(value) != std::signbit(reading.value)) {
                // Below a double's normal range the loader reads 0, strtod a subnormal number.
                if (!(value == 0 && std::fabs(reading.value) < DBL_MIN))
                    fault("value");
            }
        }
    }
}

void checkNumber(std::string_view text) {
    static const std::regex grammar(R"(^ *[+-]?(?=[\s\S])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?$)");
    const std::string s(text);
    const bool valid = s.find('\0') == std::string::npos && std::regex_match(s, grammar);
    double value = 0;
    bool overflow = false;
    std::size_t errorPos = 0;
    try {
        const ValResult result = ValNumber(text);
        value = result.value;
        errorPos = result.errorPos;
    } catch (const std::overflow_error&) {
        overflow = true;
    }
    if (overflow && !valid)
        fault("overflow for a text that is not a number");
    if (!overflow && (errorPos == 0) != valid)
        fault("grammar");
    if (!valid || s.find_first_of("0123456789") == std::string::npos)
        return;
    errno = 0;
    const double expected = std::strtod(s.c_str(), nullptr);
    if (overflow != (std::fabs(expected) == HUGE_VAL))
        fault("overflow");
    if (overflow)
        return;
    const bool tiny = errno == ERANGE && std::fabs(expected) < DBL_MIN;
    if (value != expected && !(tiny && value == 0))
        fault("value");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= 64)
        checkNumber(std::string(reinterpret_cast<const char*>(data), size));
    if (size < 9)
        return 0;
    const char decimalSeparator = data[0] & 1 ? ',' : '.';
    const std::size_t parts = 1 + (data[0] >> 1) % 3;
    int ranges[9]; // the channels', then the board's
    for (int i = 0; i < 9; ++i)
        ranges[i] = data[i] & 3;
    const std::string text(reinterpret_cast<const char*>(data) + 9, size - 9);

    std::vector<std::string> expectedRows;
    int expectedColumns = 0;
    const bool loads = referenceLoad(text, expectedRows, expectedColumns);
    std::optional<LoadedTable> table;
    try {
        table = loadTable(text, std::string(1, decimalSeparator), parts);
    } catch (const TableLoadError&) {
        if (loads)
            fault("failed a table that should load");
        return 0;
    }
    if (!loads)
        fault("loaded a table that should fail");
    if (table->columnCount() != expectedColumns || table->rowCount() != expectedRows.size())
        fault("shape");
    checkValues(*table, expectedRows, decimalSeparator);

    std::vector<std::uint16_t> expectedWords;
    const std::string expectedError =
        referencePlay(expectedRows, ranges, expectedColumns, decimalSeparator, expectedWords);
    try {
        std::array<BoardRange, 8> channelRanges{};
        for (int c = 0; c < 8; ++c)
            channelRanges[std::size_t(c)] = BoardRange(ranges[c]);
        const SampleBuffer buffer =
            SampleConverter(std::span(channelRanges.data(), std::size_t(expectedColumns)),
                            BoardRange(ranges[8]))
                .convert(*table);
        if (!expectedError.empty())
            fault("played a table that should fail");
        if (!std::equal(expectedWords.begin(), expectedWords.end(), buffer.words.get(),
                        buffer.words.get() + buffer.size))
            fault("words");
    } catch (const ConversionError& error) {
        if (error.what() != expectedError)
            fault("conversion error");
    }
    return 0;
}
