#include "core/play/preview/WaveEnvelope.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

// One channel's pixel being summed.
struct PixelSum {
    double held;  // the value after the rows read so far
    double first; // the pixel's first value
    double low;
    double high;
};

} // namespace

std::vector<std::vector<EnvelopePixel>> minMaxEnvelopes(std::span<const StridedVolts> channels,
                                                        std::size_t pixels) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    std::vector<std::vector<EnvelopePixel>> envelopes(
        channels.size(), std::vector<EnvelopePixel>(pixels, EnvelopePixel{none, none, none, none}));
    const std::size_t n = channels.empty() ? 0 : channels.front().rows;
    assert(std::all_of(channels.begin(), channels.end(), [n](const StridedVolts& c) { return c.rows == n; }));
    if (n == 0)
        return envelopes;
    std::vector<PixelSum> sums(channels.size(), PixelSum{none, none, infinity, -infinity});
    std::size_t nextRow = 0; // a row that straddles two pixels is read once, for both
    for (std::size_t p = 0; p < pixels; ++p) {
        // Pixel p spans rows [p·n/w, (p+1)·n/w): from the row under its left edge to the last
        // row that starts before its right edge.
        const std::size_t begin = p * n / pixels;
        const std::size_t end = ((p + 1) * n + pixels - 1) / pixels;
        // Rows outside, channels inside: the channels of a row share its cache lines, so the
        // table is read once whatever the number of channels.
        for (; nextRow <= begin; ++nextRow)
            for (std::size_t c = 0; c < channels.size(); ++c)
                if (const double v = channels[c][nextRow]; !std::isnan(v))
                    sums[c].held = v;
        for (PixelSum& sum : sums) {
            sum.first = sum.held;
            sum.low = std::isnan(sum.held) ? infinity : sum.held;
            sum.high = std::isnan(sum.held) ? -infinity : sum.held;
        }
        for (; nextRow < end; ++nextRow) {
            for (std::size_t c = 0; c < channels.size(); ++c) {
                const double v = channels[c][nextRow];
                if (std::isnan(v))
                    continue;
                PixelSum& sum = sums[c];
                sum.held = v;
                if (std::isnan(sum.first))
                    sum.first = v;
                sum.low = std::min(sum.low, v);
                sum.high = std::max(sum.high, v);
            }
        }
        for (std::size_t c = 0; c < channels.size(); ++c)
            if (const PixelSum& sum = sums[c]; !std::isnan(sum.first))
                envelopes[c][p] = {sum.low, sum.high, sum.first, sum.held};
    }
    return envelopes;
}

std::vector<EnvelopePixel> minMaxEnvelope(StridedVolts volts, std::size_t pixels) {
    return std::move(minMaxEnvelopes(std::span(&volts, 1), pixels).front());
}
