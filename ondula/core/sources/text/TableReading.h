#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/sources/FirstColumn.h"
#include "core/sources/text/TableLayout.h"
#include "core/sources/text/TextSurvey.h"

// How a table file is read: which character separates its cells, whether quoted cells and
// decimal commas are read, its layout, and whether a column is time rather than a channel. The
// loader (TableLoader.h), the window and the command line all take it from here, and the load
// label says it in words. The readings, the wider one and the time column: docs/table-rules.md.
// Other tools' tables are read otherwise only where the plain reading gives garbage or nothing, so
// that a table that played before plays the same words.

// The time column's steps, from one row to the next, in seconds; or an index's step that the
// header gives.
struct TimeSteps {
    enum Kind {
        None,   // fewer than two times
        Even,   // all within 0.1 % of each other
        Uneven, // anything else
    };
    Kind kind = None;
    double smallest = 0;
    double largest = 0;
    // The player's rate that the steps are, within 0.1 %: 500, 1000 or 2000 rows a second.
    std::optional<double> rate;

    bool operator==(const TimeSteps&) const = default;
};

// Why a time column gives the table no time axis: its first row without a time, or whose time does
// not follow the one before.
struct TimeFault {
    enum Kind {
        None, // the times increase row by row
        Missing,
        NotIncreasing,
    };
    Kind kind = None;
    std::size_t fileRow = 0; // the file's line, from 1

    bool operator==(const TimeFault&) const = default;
};

struct TableReading {
    enum class Separator {
        Tab,
        Comma, // in a file without commas: each line one cell
        Semicolon,
        Spaces, // runs of spaces; spaces before the first and after the last cell are no separator
    };
    Separator separator = Separator::Tab;
    FirstColumn firstColumn = FirstColumn::Auto; // as the user asked
    bool quotes = false;          // a cell in double quotes ("" for a quote) is the text inside
    bool decimalComma = false;    // "," is read as the decimal point
    TableLayout layout;           // what the first lines show: header lines, columns that are no channels
    bool timeColumn = false;      // a column is time, not a channel
    int timeColumnIndex = 0;      // which, from 0: the first, or the one the layout makes time
    double timeUnit = 1;          // seconds per unit of the time column ("ms" in its name: 0.001)
    std::uint64_t timeCopies = 0; // bit c: column c repeats the time column row by row, no channel

    // What reading the table met, filled in by the loader.
    bool quotedCellsRead = false;
    bool decimalCommasRead = false;
    TimeSteps steps;
    TimeFault timeFault;

    // The character that ends a cell; ' ' for a run of spaces.
    char separatorChar() const;
    // Spaces around a cell are no part of it.
    bool trimsCells() const { return separator == Separator::Semicolon || separator == Separator::Spaces; }

    bool operator==(const TableReading&) const = default;
};

// The plain reading of a table's text, and as the user asks of the first column. What the reading
// met is left for the loader.
TableReading inspectTable(std::string_view text, const TextSurvey& survey, FirstColumn firstColumn);

// The wider reading to try when `plain` cannot play the table; none when it reads the same. The
// survey's quotes are surveyed.
std::optional<TableReading> widerReading(std::string_view text, const TextSurvey& survey,
                                         const TableReading& plain);

// Whether a table's first line names time in its first cell, and in which unit (seconds per unit):
// the one the name gives ("Time (ms)", "zeit_s"), or else a units line's first cell under it
// ("(ms)", "[s]", "µs"), or else seconds. `text` is the table's, from its start.
std::optional<double> timeNamedIn(std::string_view text, const TableReading& reading);

// The same for a header cell `name` with the units line's cell `unit` under it.
std::optional<double> timeNamedBy(std::string_view name, std::string_view unit, const TableReading& reading);

// A cell that is a unit of time alone, "(ms)", "[s]", "µs": seconds per unit.
std::optional<double> timeUnitOf(std::string_view cell, const TableReading& reading);

// A cell that is one of `names` (lower case), in any case, alone or with a unit of time as a name of
// time takes one ("Start (ms)", "dt_us"): seconds per unit, 1 without a unit.
std::optional<double> namedWithUnit(std::string_view cell, std::span<const std::string_view> names);

// The steps of a time column: `times[r]` is row r's time in the column's unit, NaN where the row
// has none. A step between rows i < j that both have a time is (times[j] − times[i]) / (j − i).
TimeSteps timeSteps(std::span<const double> times, double unit);

// How the table was read, for the load label: empty for the plain reading, otherwise e.g.
// "semicolons, decimal commas; column 1 is time, 1 ms".
QString describeReading(const TableReading& reading);
