#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct TableReading;

// Exports laid out as instruments and simulators write them, recognised from a table's first lines
// (tableHead) by the rules of docs/table-rules.md, Layouts: the lines at the top that are header
// whatever they hold, the columns that are no channels, and where the rows' times stand.
struct TableLayout {
    enum class Kind {
        None,
        IndexWithStep,   // an index column; the header gives the first row's time and the step
        IndexBeforeTime, // an index column, then a column named time
        Metadata,        // key,value metadata in the first columns of the first rows
        NamesAndUnits,   // a names line that holds a number, over a units line
    };
    Kind kind = Kind::None;
    std::size_t headerLines = 0; // at the top: no samples, whatever they hold
    std::uint64_t skipped = 0;   // bit c: column c (from 0) is an index or metadata, no channel
    double start = 0;            // IndexWithStep, in seconds
    double step = 0;
    // The column the layout or the first line's names make time, and seconds per its unit; the
    // user may ask otherwise.
    std::optional<int> timeColumn;
    double timeUnit = 1;

    bool skips(std::size_t column) const { return column < 64 && (skipped >> column & 1) != 0; }
    // The first column that may be a channel or time.
    int firstUnskipped() const;

    bool operator==(const TableLayout&) const = default;
};

// The first lines of a table's text, from which its layout is recognised and its reading foreseen:
// at most 64 lines, those that end within its first 64 KiB (the whole text when it is no longer).
std::string_view tableHead(std::string_view text);

// The layout of a table's text (already cut at its NUL), its first lines split as `reading` splits
// them. With no layout, the time column is the first when the first line names it (timeNamedIn) or
// a units line under the names gives it a unit of time.
TableLayout recognizeLayout(std::string_view text, const TableReading& reading);
