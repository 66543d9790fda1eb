#pragma once

#include <cstddef>
#include <vector>

#include "core/play/preview/WaveEnvelope.h"

// How an EnvelopeSummary groups rows: the finest buckets hold `rowsPerBucket` rows, each coarser
// level `fanOut` buckets of the level below.
struct BucketShape {
    std::size_t rowsPerBucket = 64;
    std::size_t fanOut = 16;
};

// A table's channels summed up once, so that the plot's envelopes for any width cost a few hundred
// steps per pixel column, however many rows the table has: a window follows its resizes at once.
//
// Each level keeps, per bucket and channel, the least and greatest cell and the last one. A pixel's
// rows are the buckets that lie wholly inside it plus the rows at its two edges, which are read
// from the table itself, so envelopes(w) is exactly minMaxEnvelopes(channels, w) for every width w,
// not an approximation. With the default shape the summary is 5 % of the table's size.
class EnvelopeSummary final {
public:
    using Envelopes = std::vector<std::vector<EnvelopePixel>>;

    // No channels.
    EnvelopeSummary() = default;
    // Reads every cell once, on every core; the views must stay valid as long as the summary.
    explicit EnvelopeSummary(std::vector<StridedVolts> channels, BucketShape shape = {});

    const std::vector<StridedVolts>& channels() const { return m_channels; }
    std::size_t rows() const { return m_channels.empty() ? 0 : m_channels.front().rows; }

    // Exactly minMaxEnvelopes(channels(), pixels).
    Envelopes envelopes(std::size_t pixels) const;

    // The summary's own memory, without the table.
    std::size_t bytes() const;

private:
    // The cells of a bucket: ±infinity and NaN when it has none.
    struct Bucket {
        double min;
        double max;
        double last;
    };
    struct Level {
        std::size_t rowsPerBucket;
        std::size_t count;
        std::vector<Bucket> buckets; // channel after channel, `count` each
    };

    static void merge(Bucket& sum, const Bucket& bucket);
    void sumFinestLevel();
    void sumCoarserLevel(std::size_t fanOut);
    double firstCell(std::size_t channel) const;
    // Adds the cells of rows [begin, end) to `sum`, from buckets of `level` and finer.
    void gather(std::size_t channel, std::size_t level, std::size_t begin, std::size_t end,
                Bucket& sum) const;
    static void gatherRows(StridedVolts volts, std::size_t begin, std::size_t end, Bucket& sum);

    std::vector<StridedVolts> m_channels;
    std::vector<Level> m_levels;      // finest first
    std::vector<double> m_firstCells; // per channel; NaN for one without cells
};
