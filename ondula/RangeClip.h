#pragma once

// What a channel's range does to a voltage: the range's limits, and whether the conversion clamps
// the voltage to the bottom (0) or the top (65535) count.

struct RangeLimits {
    double low;
    double high;
};

// 0 "0-5V", 1 "±5V", 2 "0-10V", 3 "±10V": bit 0 bipolar, bit 1 the 10 V span.
RangeLimits rangeLimits(int code);

enum class Clip { None, Low, High };

// Low for a voltage below the range, High above it. The range's own top (5 V on "0-5V") counts
// as none: it plays one count (76 µV on a 5 V span) short of itself, as every table written up
// to full scale does, and is no sign of a wrong range.
Clip clipOf(double volts, int code);
