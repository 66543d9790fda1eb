#include "core/play/preview/EnvelopeSummary.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "core/InParallel.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

EnvelopeSummary::EnvelopeSummary(std::vector<StridedVolts> channels, BucketShape shape)
    : m_channels(std::move(channels)) {
    assert(shape.rowsPerBucket > 0 && shape.fanOut > 1);
    assert(std::all_of(m_channels.begin(), m_channels.end(),
                       [this](const StridedVolts& c) { return c.rows == rows(); }));
    if (rows() == 0)
        return;
    m_levels.push_back({shape.rowsPerBucket, (rows() + shape.rowsPerBucket - 1) / shape.rowsPerBucket, {}});
    sumFinestLevel();
    // Up to a level of a few buckets, so that any range needs few buckets of each level.
    while (m_levels.back().count > shape.fanOut)
        sumCoarserLevel(shape.fanOut);
    for (std::size_t c = 0; c < m_channels.size(); ++c)
        m_firstCells.push_back(firstCell(c));
}

void EnvelopeSummary::sumFinestLevel() {
    Level& level = m_levels.front();
    level.buckets.resize(m_channels.size() * level.count);
    const std::size_t parts = partsFor(level.count, 4096);
    inParallel(parts, [&](std::size_t part) {
        for (std::size_t b = part * level.count / parts; b < (part + 1) * level.count / parts; ++b) {
            // A bucket's rows are a few cache lines, read from memory for the first channel only.
            const std::size_t end = std::min((b + 1) * level.rowsPerBucket, rows());
            for (std::size_t c = 0; c < m_channels.size(); ++c) {
                Bucket& sum = level.buckets[c * level.count + b];
                sum = {infinity, -infinity, none};
                gatherRows(m_channels[c], b * level.rowsPerBucket, end, sum);
            }
        }
    });
}

void EnvelopeSummary::sumCoarserLevel(std::size_t fanOut) {
    const Level& below = m_levels.back();
    Level level{below.rowsPerBucket * fanOut, (below.count + fanOut - 1) / fanOut, {}};
    level.buckets.resize(m_channels.size() * level.count, Bucket{infinity, -infinity, none});
    for (std::size_t c = 0; c < m_channels.size(); ++c)
        for (std::size_t b = 0; b < below.count; ++b)
            merge(level.buckets[c * level.count + b / fanOut], below.buckets[c * below.count + b]);
    m_levels.push_back(std::move(level));
}

double EnvelopeSummary::firstCell(std::size_t channel) const {
    const Level& finest = m_levels.front();
    for (std::size_t b = 0; b < finest.count; ++b)
        if (!std::isnan(finest.buckets[channel * finest.count + b].last))
            for (std::size_t row = b * finest.rowsPerBucket;; ++row)
                if (const double v = m_channels[channel][row]; !std::isnan(v))
                    return v;
    return none;
}

void EnvelopeSummary::merge(Bucket& sum, const Bucket& bucket) {
    sum.min = std::min(sum.min, bucket.min);
    sum.max = std::max(sum.max, bucket.max);
    if (!std::isnan(bucket.last))
        sum.last = bucket.last;
}

void EnvelopeSummary::gatherRows(StridedVolts volts, std::size_t begin, std::size_t end, Bucket& sum) {
    // Without branches on the cells: std::min and std::max keep their first argument against a
    // NaN second one.
    for (std::size_t row = begin; row < end; ++row) {
        const double v = volts[row];
        sum.min = std::min(sum.min, v);
        sum.max = std::max(sum.max, v);
        sum.last = std::isnan(v) ? sum.last : v;
    }
}

void EnvelopeSummary::gather(std::size_t channel, std::size_t level, std::size_t begin, std::size_t end,
                             Bucket& sum) const {
    if (begin >= end)
        return;
    // Left to right, so that the last cell gathered is the range's last.
    const Level& at = m_levels[level];
    for (std::size_t b = begin / at.rowsPerBucket; b * at.rowsPerBucket < end; ++b) {
        const std::size_t low = b * at.rowsPerBucket;
        const std::size_t high = std::min(low + at.rowsPerBucket, rows());
        if (begin <= low && high <= end)
            merge(sum, at.buckets[channel * at.count + b]);
        else if (level > 0)
            gather(channel, level - 1, std::max(begin, low), std::min(end, high), sum);
        else
            gatherRows(m_channels[channel], std::max(begin, low), std::min(end, high), sum);
    }
}

EnvelopeSummary::Envelopes EnvelopeSummary::envelopes(std::size_t pixels) const {
    Envelopes result(m_channels.size(),
                     std::vector<EnvelopePixel>(pixels, EnvelopePixel{none, none, none, none}));
    const std::size_t n = rows();
    if (n == 0)
        return result;
    for (std::size_t c = 0; c < m_channels.size(); ++c) {
        double last = none; // the previous pixel's last value
        for (std::size_t p = 0; p < pixels; ++p) {
            // The rows of pixel p as minMaxEnvelopes takes them.
            const std::size_t begin = p * n / pixels;
            const std::size_t end = ((p + 1) * n + pixels - 1) / pixels;
            // The first row's value is its cell or, without one, what holds from before; the
            // previous pixel ends at this row or the one before it, so its last value is that.
            const double cell = m_channels[c][begin];
            const double held = std::isnan(cell) ? last : cell;
            Bucket sum = std::isnan(held) ? Bucket{infinity, -infinity, none} : Bucket{held, held, held};
            gather(c, m_levels.size() - 1, begin + 1, end, sum);
            if (std::isnan(sum.last))
                continue; // nothing holds yet
            // Nothing held before means that the channel's first cell is in this pixel.
            result[c][p] = {sum.min, sum.max, std::isnan(held) ? m_firstCells[c] : held, sum.last};
            last = sum.last;
        }
    }
    return result;
}

std::size_t EnvelopeSummary::bytes() const {
    std::size_t total = m_firstCells.size() * sizeof(double);
    for (const Level& level : m_levels)
        total += level.buckets.size() * sizeof(Bucket);
    return total;
}
