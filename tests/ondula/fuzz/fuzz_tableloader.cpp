// Feeds arbitrary bytes to the table loader and checks it against a literal, slow rendering of the
// cleaning rules (columns cleaned one by one from the last, removed cells shifting left), and the
// numeric test against a regular expression and strtod.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TableLoader.h"
#include "TextHelpers.h"
#include "ValNumber.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

using Table = std::vector<std::vector<std::string>>;

// The cleaning as a reader of the rules would write it; empty when a cell fails the load.
bool referenceLoad(std::string text, std::vector<std::string>& rows, int& columns) {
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
    return true;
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (size <= 64)
        checkNumber(text);

    std::vector<std::string> expectedRows;
    int expectedColumns = 0;
    const bool loads = referenceLoad(text, expectedRows, expectedColumns);
    try {
        const LoadedTable table = loadTable(text);
        if (!loads)
            fault("loaded a table that should fail");
        if (table.columnCount != expectedColumns || table.rows.size() != expectedRows.size())
            fault("shape");
        std::size_t i = 0;
        for (std::string_view row : table.rows)
            if (row != expectedRows[i++])
                fault("row");
        if (i != expectedRows.size())
            fault("row count");
    } catch (const std::overflow_error&) {
        if (loads)
            fault("failed a table that should load");
    }
    return 0;
}
