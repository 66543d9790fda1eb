#include "core/play/preview/PlayedEnvelopes.h"

#include <algorithm>
#include <cmath>

#include "core/play/SampleConversion.h"

namespace {

// The first row where the channel has a number; `rows` when it has none.
std::size_t firstNumberRow(const StridedVolts& volts) {
    for (std::size_t r = 0; r < volts.rows; ++r)
        if (!std::isnan(volts[r]))
            return r;
    return volts.rows;
}

} // namespace

EnvelopeSummary::Envelopes playedEnvelopes(const EnvelopeSummary& table, std::size_t pixels,
                                           std::span<const BoardRange> channelRanges,
                                           std::optional<BoardRange> boardRange) {
    EnvelopeSummary::Envelopes envelopes = table.envelopes(pixels);
    if (!boardRange)
        return envelopes;
    const std::size_t rows = table.rows();
    for (std::size_t c = 0; c < envelopes.size() && c < channelRanges.size(); ++c) {
        const double volts =
            SampleConverter::wordVolts(SampleConverter::initialWord(*boardRange), channelRanges[c]);
        const std::size_t first = firstNumberRow(table.channels()[c]);
        // Pixel p spans rows [p·n/w, (p+1)·n/w) rounded outwards, as the envelopes do: those that
        // begin before the channel's first number play the initial word there.
        for (std::size_t p = 0; p < pixels && p * rows / pixels < first; ++p) {
            EnvelopePixel& pixel = envelopes[c][p];
            if (std::isnan(pixel.first)) {
                pixel = {volts, volts, volts, volts};
            } else {
                pixel.min = std::min(pixel.min, volts);
                pixel.max = std::max(pixel.max, volts);
                pixel.first = volts;
            }
        }
    }
    return envelopes;
}
