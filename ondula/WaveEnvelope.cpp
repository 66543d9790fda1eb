#include "WaveEnvelope.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<EnvelopePixel> minMaxEnvelope(StridedVolts volts, std::size_t pixels) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<EnvelopePixel> envelope(pixels, EnvelopePixel{none, none, none, none});
    const std::size_t n = volts.rows;
    if (n == 0)
        return envelope;
    double held = none;      // the value after the rows before nextRow
    std::size_t nextRow = 0; // a row that straddles two pixels is read once, for both
    for (std::size_t p = 0; p < pixels; ++p) {
        // Pixel p spans rows [p·n/w, (p+1)·n/w): from the row under its left edge to the last
        // row that starts before its right edge.
        const std::size_t begin = p * n / pixels;
        const std::size_t end = ((p + 1) * n + pixels - 1) / pixels;
        for (; nextRow <= begin; ++nextRow)
            if (const double v = volts[nextRow]; !std::isnan(v))
                held = v;
        double first = held;
        double low = std::isnan(held) ? std::numeric_limits<double>::infinity() : held;
        double high = std::isnan(held) ? -std::numeric_limits<double>::infinity() : held;
        for (; nextRow < end; ++nextRow) {
            const double v = volts[nextRow];
            if (std::isnan(v))
                continue;
            held = v;
            if (std::isnan(first))
                first = v;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (!std::isnan(first))
            envelope[p] = {low, high, first, held};
    }
    return envelope;
}
