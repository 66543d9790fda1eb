#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The QX-4016 as the player and the virtual board know it: its channels, its four output ranges
// and the rates the player paces rows at. Everything else that depends on the board reads these
// rather than writing the numbers again. Free of Qt, so that the virtual board shares it.

// An output range, by what it is rather than by a number: the code, the name and the limits are
// in its description.
enum class BoardRange { Unipolar5V, Bipolar5V, Unipolar10V, Bipolar10V };

struct RangeDescription {
    BoardRange range;
    int code;              // what the device library takes
    std::string_view name; // UTF-8, as range boxes and the command line show it
    double lowVolts;
    double highVolts;
};

namespace board {

// Every row the board plays has one word for each channel, whatever the table's column count.
inline constexpr int channelCount = 8;

// In code order, which is also the order range boxes list them in.
inline constexpr std::array<RangeDescription, 4> ranges{{
    {BoardRange::Unipolar5V, 0, "0-5V", 0, 5},
    {BoardRange::Bipolar5V, 1, "±5V", -5, 5},
    {BoardRange::Unipolar10V, 2, "0-10V", 0, 10},
    {BoardRange::Bipolar10V, 3, "±10V", -10, 10},
}};

// Rows per second the player offers; it starts at startRate.
inline constexpr std::array<double, 3> rates{500.0, 1000.0, 2000.0};
inline constexpr double startRate = 1000.0;

// The range's place in `ranges`, for tables kept per range.
constexpr std::size_t indexOf(BoardRange range) {
    for (std::size_t i = 0; i < ranges.size(); ++i)
        if (ranges[i].range == range)
            return i;
    return 0; // every enumerator is described above
}

constexpr const RangeDescription& describe(BoardRange range) {
    return ranges[indexOf(range)];
}

constexpr std::optional<BoardRange> rangeOfCode(int code) {
    for (const RangeDescription& description : ranges)
        if (description.code == code)
            return description.range;
    return std::nullopt;
}

constexpr bool isRate(double rowsPerSecond) {
    for (const double rate : rates)
        if (rate == rowsPerSecond)
            return true;
    return false;
}

} // namespace board
