#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "core/board/BoardDescription.h"

// The board's ranges as the player's code uses them, all read from the board's description.

inline constexpr std::array<BoardRange, board::ranges.size()> boardRanges = [] {
    std::array<BoardRange, board::ranges.size()> all{};
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = board::ranges[i].range;
    return all;
}();

// The code the device library takes for the range.
constexpr int rangeCode(BoardRange range) {
    return board::describe(range).code;
}

constexpr bool isBipolar(BoardRange range) {
    return board::describe(range).lowVolts < 0;
}

// The width of the range's positive side: 5 or 10 V.
constexpr double spanVolts(BoardRange range) {
    return board::describe(range).highVolts;
}

struct RangeLimits {
    double low;
    double high;
};

constexpr RangeLimits rangeLimits(BoardRange range) {
    return {board::describe(range).lowVolts, board::describe(range).highVolts};
}

// The range of a device code; nothing for a code the board does not have.
std::optional<BoardRange> boardRangeOfCode(int code);

// As the range boxes show it: "0-5V", "±5V", "0-10V" or "±10V".
QString rangeName(BoardRange range);
// Every range's name, in the board's order.
const QStringList& rangeNames();

// The range named as the boxes show it, or with "+-" in place of "±" where "±" is hard to type;
// nothing for any other name.
std::optional<BoardRange> rangeNamed(const QString& name);
