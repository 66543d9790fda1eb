#include "RangeClip.h"

#include "SampleConversion.h"

RangeLimits rangeLimits(int code) {
    const double span = code & 2 ? 10 : 5;
    return {code & 1 ? -span : 0, span};
}

Clip clipOf(double volts, int code) {
    // The count of the range's top is 65536, which the board cannot take: ClampToWord makes it
    // 65535. Only counts beyond the range are clamped in the sense that matters.
    constexpr double topCount = 65536;
    const double y = RangeArithmetic(code).count(volts);
    if (y < 0)
        return Clip::Low;
    return y > topCount ? Clip::High : Clip::None;
}
