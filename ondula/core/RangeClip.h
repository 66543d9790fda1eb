#pragma once

#include "core/BoardRange.h"

// Whether the conversion clamps a voltage to the bottom (0) or the top (65535) count of a range.

enum class Clip { None, Low, High };

// Low for a voltage below the range, High above it. The range's own top (5 V on "0-5V") counts
// as none: it plays one count (76 µV on a 5 V span) short of itself, as every table written up
// to full scale does, and is no sign of a wrong range.
Clip clipOf(double volts, BoardRange range);

// The same for a count already worked out by the range's arithmetic (RangeArithmetic::count).
inline Clip clipOfCount(double count) {
    // The count of the range's top is 65536, which the board cannot take: ClampToWord makes it
    // 65535. Only counts beyond the range are clamped in the sense that matters.
    constexpr double topCount = 65536;
    if (count < 0)
        return Clip::Low;
    return count > topCount ? Clip::High : Clip::None;
}
