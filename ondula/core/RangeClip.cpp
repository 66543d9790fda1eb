/*
 * Classifies a voltage by its count in the range's arithmetic.
 */
#include "core/RangeClip.h"

#include "core/SampleConversion.h"

Clip clipOf(double volts, BoardRange range) {
    return clipOfCount(RangeArithmetic(range).count(volts));
}
