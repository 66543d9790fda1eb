#pragma once

#include <cstddef>
#include <span>
#include <vector>

// A plot of millions of rows draws from one min/max summary per pixel column, so that its cost
// does not grow with the table.

// One channel's volts, a row apart `stride` doubles in a row-major table. NaN stands for a row
// without a cell in this channel, where the previous value holds, as it does when playing.
struct StridedVolts {
    const double* data = nullptr;
    std::size_t rows = 0;
    std::size_t stride = 1;

    double operator[](std::size_t row) const { return data[row * stride]; }
};

// The values a pixel column spans. A row holds its value until the next row, so the pixel takes
// every row whose interval overlaps it, and a plot wider than the table repeats a row over several
// pixels. first and last are the pixel's first and last values, which join it to its neighbours.
// All four are NaN where nothing holds yet (before the channel's first cell).
struct EnvelopePixel {
    double min;
    double max;
    double first;
    double last;
};

std::vector<EnvelopePixel> minMaxEnvelope(StridedVolts volts, std::size_t pixels);

// The envelopes of several channels of one table, all with the same rows, in one pass. For
// many widths of one table, EnvelopeSummary gives the same without a pass each.
std::vector<std::vector<EnvelopePixel>> minMaxEnvelopes(std::span<const StridedVolts> channels,
                                                        std::size_t pixels);
