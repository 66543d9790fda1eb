#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The board's four output ranges. Each one's value is the code the device library takes (bit 0
// bipolar, bit 1 the 10 V span), and the ranges are listed in code order in every range box.
enum class BoardRange { Unipolar5V, Bipolar5V, Unipolar10V, Bipolar10V };

inline constexpr std::array<BoardRange, 4> boardRanges{BoardRange::Unipolar5V, BoardRange::Bipolar5V,
                                                       BoardRange::Unipolar10V, BoardRange::Bipolar10V};

constexpr int rangeCode(BoardRange range) {
    return int(range);
}

constexpr bool isBipolar(BoardRange range) {
    return (rangeCode(range) & 1) != 0;
}

// The width of the range's positive side: 5 or 10 V.
constexpr double spanVolts(BoardRange range) {
    return (rangeCode(range) & 2) != 0 ? 10 : 5;
}

struct RangeLimits {
    double low;
    double high;
};

constexpr RangeLimits rangeLimits(BoardRange range) {
    return {isBipolar(range) ? -spanVolts(range) : 0, spanVolts(range)};
}

// The range of a code (a range box's index); nothing outside 0 to 3.
std::optional<BoardRange> boardRangeOfCode(int code);

// As the range boxes show it: "0-5V", "±5V", "0-10V" or "±10V".
QString rangeName(BoardRange range);
// Every range's name, in code order.
const QStringList& rangeNames();

// The range named as the boxes show it, or with "+-" in place of "±" where "±" is hard to type;
// nothing for any other name.
std::optional<BoardRange> rangeNamed(const QString& name);
