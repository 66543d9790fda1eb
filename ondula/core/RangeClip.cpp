#include "core/RangeClip.h"

#include "core/SampleConversion.h"

Clip clipOf(double volts, BoardRange range) {
    // The count of the range's top is 65536, which the board cannot take: ClampToWord makes it
    // 65535. Only counts beyond the range are clamped in the sense that matters.
    constexpr double topCount = 65536;
    const double y = RangeArithmetic(range).count(volts);
    if (y < 0)
        return Clip::Low;
    return y > topCount ? Clip::High : Clip::None;
}
