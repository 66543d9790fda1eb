#pragma once

#include "core/board/BoardRange.h"

// Whether the conversion clamps a voltage to the bottom (0) or the top (65535) count of a range.

enum class Clip { None, Low, High };

// Low for a voltage below the range, High above it. The range's own top (5 V on "0-5V") counts
// as none: it plays one count (76 µV on a 5 V span) short of itself, as every table written up
// to full scale does, and is no sign of a wrong range.
Clip clipOf(double volts, BoardRange range);

// The same for a count already worked out by the range's arithmetic (RangeArithmetic::count).
// What the conversion rounds to the range's own counts is no clip: -1e-15 V of a formula's rounding
// is count 0, as 0 V is.
inline Clip clipOfCount(double count) {
    // Ties round to even, so -0.5 is count 0 and 65536.5 is 65536. The count of the range's top is
    // 65536, which the board cannot take: ClampToWord makes it 65535. Only counts beyond the range
    // are clamped in the sense that matters.
    constexpr double belowBottom = -0.5;
    constexpr double aboveTop = 65536.5;
    if (count < belowBottom)
        return Clip::Low;
    return count > aboveTop ? Clip::High : Clip::None;
}
