/*
 * Turns volts into the range's count, then judges that count's clipping.
 */
#include "core/play/RangeClip.h"

#include "core/play/SampleConversion.h"

Clip clipOf(double volts, BoardRange range) {
    return clipOfCount(RangeArithmetic(range).count(volts));
}
