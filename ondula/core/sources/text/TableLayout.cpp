#include "core/sources/text/TableLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TextHelpers.h"
#include "core/sources/text/TableCells.h"
#include "core/sources/text/TableReading.h"

namespace {

// How exports head the first row's time and the step from one row to the next, lower case.
constexpr std::array<std::string_view, 9> startNames{"start",  "start time", "starttime", "t0",      "x0",
                                                     "xstart", "x start",    "xorigin",   "x origin"};
constexpr std::array<std::string_view, 14> stepNames{
    "increment",     "xincrement",      "x increment", "step",
    "time step",     "timestep",        "dt",          "delta t",
    "interval",      "sample interval", "xstep",       "sampling interval",
    "sample period", "sampling period"};

// The units a units line names beside those of time, lower case, "u" for micro.
constexpr std::array<std::string_view, 16> otherUnits{"v",       "mv", "uv",  "kv",  "volt", "volts",
                                                      "a",       "ma", "ua",  "amp", "amps", "ampere",
                                                      "amperes", "hz", "khz", "w"};

constexpr std::size_t mostColumns = 64; // a layout skips columns among these

// A table's first lines, split into cells as the reading splits them, each cell's number read once.
class Head final {
public:
    Head(std::string_view head, const TableReading& reading) {
        forEachLine(head, [&](std::string_view line) {
            std::vector<Cell>& cells = m_lines.emplace_back();
            for (std::string& text : splitCells(line, reading)) {
                Cell& cell = cells.emplace_back();
                cell.blank = text.find_first_not_of(' ') == std::string::npos;
                try {
                    std::string buffer;
                    cell.number = testedNumber(reading.decimalComma ? ungrouped(text, buffer) : text,
                                               reading.decimalComma);
                } catch (const std::overflow_error&) {
                    // beyond a double's range: no number here
                }
                cell.text = std::move(text);
            }
            m_widest = std::max(m_widest, cells.size());
        });
        m_filled = m_lines.size();
        while (m_filled > 0 && blankLine(m_filled - 1))
            --m_filled;
    }

    // The lines up to the last that is not blank.
    std::size_t filled() const { return m_filled; }
    std::size_t width(std::size_t line) const { return m_lines[line].size(); }
    std::size_t widest() const { return m_widest; }
    std::string_view cell(std::size_t line, std::size_t column) const { return at(line, column).text; }
    bool blank(std::size_t line, std::size_t column) const { return at(line, column).blank; }
    // By the cleaning's numeric test.
    std::optional<double> number(std::size_t line, std::size_t column) const {
        return at(line, column).number;
    }
    bool text(std::size_t line, std::size_t column) const {
        return !blank(line, column) && !number(line, column);
    }
    bool blankLine(std::size_t line) const {
        for (std::size_t column = 0; column < width(line); ++column)
            if (!blank(line, column))
                return false;
        return true;
    }
    bool holdsNumber(std::size_t line, std::size_t fromColumn = 0) const {
        for (std::size_t column = fromColumn; column < width(line); ++column)
            if (number(line, column))
                return true;
        return false;
    }
    bool holdsText(std::size_t line) const {
        for (std::size_t column = 0; column < width(line); ++column)
            if (text(line, column))
                return true;
        return false;
    }
    // The line's first cell that is not blank, or its width.
    std::size_t firstFilled(std::size_t line) const {
        std::size_t column = 0;
        while (column < width(line) && blank(line, column))
            ++column;
        return column;
    }

private:
    struct Cell {
        std::string text;
        bool blank = true;
        std::optional<double> number;
    };

    // Past a line's cells, and past the lines, a blank cell.
    const Cell& at(std::size_t line, std::size_t column) const {
        static const Cell none;
        return line < m_lines.size() && column < m_lines[line].size() ? m_lines[line][column] : none;
    }

    std::vector<std::vector<Cell>> m_lines;
    std::size_t m_widest = 0;
    std::size_t m_filled = 0;
};

// A cell that is a whole number written in digits alone, spaces before them allowed.
std::optional<long long> wholeNumber(std::string_view cell) {
    const std::size_t begin = cell.find_first_not_of(' ');
    if (begin == std::string_view::npos || cell[begin] < '0' || cell[begin] > '9')
        return std::nullopt;
    long long n = 0;
    const char* const end = cell.data() + cell.size();
    const auto [stop, error] = std::from_chars(cell.data() + begin, end, n);
    return error == std::errc() && stop == end ? std::optional(n) : std::nullopt;
}

// Where the index starts: from there to the last line that is not blank, two lines at least, the
// first cells count up by one from 0 or 1. None without one.
std::optional<std::size_t> indexStart(const Head& head) {
    if (head.filled() == 0)
        return std::nullopt;
    std::size_t first = head.filled() - 1;
    std::optional<long long> n = wholeNumber(head.cell(first, 0));
    if (!n)
        return std::nullopt;
    while (first > 0 && *n > 0 && wholeNumber(head.cell(first - 1, 0)) == *n - 1) {
        --first;
        --*n;
    }
    if (*n > 1 || head.filled() - first < 2)
        return std::nullopt;
    return first;
}

// A number the header gives by name, and where it stands.
struct Given {
    double value; // in seconds
    std::size_t line;
    std::size_t column;
};

// The number that a cell naming one of `names` stands for, in the header or the first index line:
// the cell right of the name or, when that is no number, the one under it; never an index cell.
std::optional<Given> givenBy(const Head& head, std::span<const std::string_view> names, std::size_t index) {
    for (std::size_t line = 0; line <= index; ++line)
        for (std::size_t column = 0; column < head.width(line); ++column) {
            const std::optional<double> unit = namedWithUnit(head.cell(line, column), names);
            if (!unit)
                continue;
            for (const auto& [valueLine, valueColumn] :
                 {std::pair(line, column + 1), std::pair(line + 1, column)})
                if (const std::optional<double> value = head.number(valueLine, valueColumn);
                    value && !(valueColumn == 0 && valueLine >= index))
                    return Given{*value * *unit, valueLine, valueColumn};
        }
    return std::nullopt;
}

// Whether times from `start` by `step` increase row by row in doubles, in any table that can be
// loaded: the step neither lost beside the start nor the last time beyond a double's range.
bool timesIncrease(double start, double step) {
    constexpr double mostRows = 0x1p40;
    return std::isfinite(start) && step > std::fabs(start) / mostRows &&
           std::isfinite(std::fabs(start) + step * mostRows);
}

// An index column, and the header's start and step or a time column after it.
std::optional<TableLayout> indexLayout(const Head& head, const TableReading& reading) {
    const std::optional<std::size_t> index = indexStart(head);
    if (!index || *index == 0)
        return std::nullopt;
    bool waveform = false;
    for (std::size_t line = *index; line < head.filled(); ++line)
        waveform = waveform || head.holdsNumber(line, 1);
    if (!waveform)
        return std::nullopt;

    TableLayout layout;
    layout.headerLines = *index;
    layout.skipped = 1;
    if (const std::optional<double> unit =
            timeNamedBy(head.cell(0, 1), *index > 1 ? head.cell(1, 1) : std::string_view(), reading)) {
        layout.kind = TableLayout::Kind::IndexBeforeTime;
        layout.timeColumn = 1;
        layout.timeUnit = *unit;
        return layout;
    }
    const std::optional<Given> start = givenBy(head, startNames, *index);
    const std::optional<Given> step = givenBy(head, stepNames, *index);
    if (!start || !step || !timesIncrease(start->value, step->value))
        return std::nullopt;
    layout.kind = TableLayout::Kind::IndexWithStep;
    layout.start = start->value;
    layout.step = step->value;
    // A number given in an index line beside the waveform stands in a column of its own.
    for (const Given& given : {*start, *step}) {
        bool alone = given.line >= *index && given.column < mostColumns;
        for (std::size_t line = *index; line < head.filled() && alone; ++line)
            alone = line == given.line || !head.number(line, given.column);
        if (alone)
            layout.skipped |= std::uint64_t(1) << given.column;
    }
    return layout;
}

// Whether a column holds a number in every line from its first to the last, each larger than the
// one before, two at least; and, where the metadata gives the step, steps by it within 1 %.
bool increases(const Head& head, std::size_t column, std::optional<double> step) {
    std::optional<double> first;
    std::optional<double> previous;
    std::size_t count = 0;
    for (std::size_t line = 0; line < head.filled(); ++line) {
        const std::optional<double> value = head.number(line, column);
        if (!value) {
            if (previous)
                return false;
            continue;
        }
        if (previous && !(*value > *previous))
            return false;
        if (!first)
            first = value;
        previous = value;
        ++count;
    }
    if (count < 2)
        return false;
    return !step || std::fabs((*previous - *first) / double(count - 1) - *step) <= 0.01 * std::fabs(*step);
}

// Keys with values in the first columns of the first lines, and of further lines among the data;
// empty there in the data's lines; time and volts in the columns after. A value may be text
// ("Source,CH1"), as a scope writes its settings.
std::optional<TableLayout> metadataLayout(const Head& head) {
    std::size_t keys = 0;
    while (keys < head.filled() && head.text(keys, 0))
        ++keys;
    if (keys < 2)
        return std::nullopt;
    std::size_t columns = mostColumns;
    bool data = false;
    std::vector<std::size_t> keyLines;
    for (std::size_t line = 0; line < head.filled(); ++line) {
        if (head.text(line, 0)) {
            keyLines.push_back(line);
        } else if (!head.blankLine(line)) {
            columns = std::min(columns, head.firstFilled(line));
            data = data || head.holdsNumber(line);
        }
    }
    bool values = false;
    for (const std::size_t line : keyLines)
        for (std::size_t column = 1; column < std::min(columns, head.width(line)); ++column)
            values = values || !head.blank(line, column);
    if (!data || !values || columns < 2 || columns >= mostColumns)
        return std::nullopt;

    TableLayout layout;
    layout.kind = TableLayout::Kind::Metadata;
    layout.skipped = (std::uint64_t(1) << columns) - 1;
    std::optional<double> step;
    for (std::size_t line = 0; line < keys && !step; ++line)
        if (const std::optional<double> unit = namedWithUnit(head.cell(line, 0), stepNames))
            if (const std::optional<double> value = head.number(line, 1))
                step = *value * *unit;
    for (std::size_t column = columns; column < head.widest(); ++column)
        if (increases(head, column, step)) {
            layout.timeColumn = int(column);
            break;
        }
    return layout;
}

// A cell that is a unit alone, of time or another: "(ms)", "V", "[mA]".
bool isUnit(std::string_view cell, const TableReading& reading) {
    if (timeUnitOf(cell, reading))
        return true;
    const auto trim = [](std::string_view text) {
        const std::size_t begin = text.find_first_not_of(' ');
        return begin == std::string_view::npos ? std::string_view()
                                               : text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    };
    cell = trim(cell);
    if (cell.size() >= 2 &&
        ((cell.front() == '(' && cell.back() == ')') || (cell.front() == '[' && cell.back() == ']')))
        cell = trim(cell.substr(1, cell.size() - 2));
    std::string name;
    if (cell.starts_with("\xC2\xB5") || cell.starts_with("\xCE\xBC")) { // micro sign, Greek mu
        name.push_back('u');
        cell.remove_prefix(2);
    }
    for (const char c : cell)
        name.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    return std::find(otherUnits.begin(), otherUnits.end(), name) != otherUnits.end();
}

// A names line (one name at least) over a units line (units alone, one at least).
bool namesOverUnits(const Head& head, const TableReading& reading) {
    if (head.filled() < 2 || !head.holdsText(0))
        return false;
    bool units = false;
    for (std::size_t column = 0; column < head.width(1); ++column) {
        if (head.blank(1, column))
            continue;
        if (!isUnit(head.cell(1, column), reading))
            return false;
        units = true;
    }
    return units;
}

// A first column that increases and is written again, number for number, in a later column: the
// time axis as a simulator saves it before each of its variables ("time v time i").
// Two equal columns side by side are two channels that play alike, not this.
bool repeatedAxis(const Head& head) {
    const auto repeats = [&head](std::size_t column) {
        bool same = true;
        for (std::size_t line = 0; line < head.filled() && same; ++line)
            same = head.number(line, column) == head.number(line, 0);
        return same;
    };
    if (!increases(head, 0, std::nullopt) || repeats(1))
        return false;
    for (std::size_t column = 2; column < head.widest(); ++column)
        if (repeats(column))
            return true;
    return false;
}

// The lines that may name the columns when a header of other lines (a logger's start time and
// interval) stands above them: the last line that is not blank above the first that holds a number,
// and the one above it, for a units line under the names. Only those below the first line.
std::vector<std::size_t> namesBelowHeader(const Head& head) {
    std::size_t data = 0;
    while (data < head.filled() && !head.holdsNumber(data))
        ++data;
    std::size_t last = data;
    while (last > 0 && head.blankLine(last - 1))
        --last;
    if (data == head.filled() || last < 2)
        return {};
    return last > 2 ? std::vector<std::size_t>{last - 2, last - 1} : std::vector<std::size_t>{last - 1};
}

// The text from the start of its line `line` (from 0).
std::string_view fromLine(std::string_view text, std::size_t line) {
    std::size_t at = 0;
    std::size_t n = 0;
    forEachLine(tableHead(text), [&](std::string_view each) {
        if (n++ == line)
            at = std::size_t(each.data() - text.data());
    });
    return text.substr(at);
}

} // namespace

std::string_view tableHead(std::string_view text) {
    constexpr std::size_t mostLines = 64;
    constexpr std::size_t mostBytes = 64 * 1024;
    std::size_t lines = 0;
    std::size_t end = 0;
    for (std::size_t i = 0; i < std::min(text.size(), mostBytes); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        end = i + 1;
        if (++lines == mostLines)
            return text.substr(0, end);
    }
    // A text that ends within the bytes ends its last line, with or without a line end.
    return text.size() <= mostBytes ? text : text.substr(0, end);
}

int TableLayout::firstUnskipped() const {
    int column = 0;
    while (skips(std::size_t(column)))
        ++column;
    return column;
}

TableLayout recognizeLayout(std::string_view text, const TableReading& reading) {
    const Head head(tableHead(text), reading);
    if (std::optional<TableLayout> layout = indexLayout(head, reading))
        return *layout;
    if (std::optional<TableLayout> layout = metadataLayout(head))
        return *layout;
    TableLayout layout;
    const bool namesAndUnits = namesOverUnits(head, reading);
    // Names and units are header anyway where they hold no number: the cleaning blanks them.
    if (namesAndUnits && head.holdsNumber(0)) {
        layout.kind = TableLayout::Kind::NamesAndUnits;
        layout.headerLines = head.filled() > 2 && head.blankLine(2) ? 3 : 2;
    }
    std::optional<double> unit = timeNamedIn(text, reading);
    for (const std::size_t line : namesBelowHeader(head))
        if (!unit)
            unit = timeNamedIn(fromLine(text, line), reading);
    if (!unit && namesAndUnits)
        unit = timeUnitOf(head.cell(1, 0), reading);
    if (!unit && repeatedAxis(head))
        unit = 1.0;
    if (unit) {
        layout.timeColumn = 0;
        layout.timeUnit = *unit;
    }
    return layout;
}
