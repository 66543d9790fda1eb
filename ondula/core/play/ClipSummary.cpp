/*
 * Counts, per channel and range, the samples that the conversion would clamp, and words the result
 * for the user. channelClips splits the rows into parts, clipsOfRows scans each part on its own,
 * and the parts are then merged into one total per channel. clipLines reads from these totals just
 * the range chosen for each channel, so another choice needs no new scan.
 */
#include "core/play/ClipSummary.h"

#include <cmath>

#include "core/InParallel.h"
#include "core/LoadedTable.h"
#include "core/play/RangeClip.h"
#include "core/play/SampleConversion.h"

namespace {

// The clips of rows [begin, end), first rows counted from the table's start.
std::vector<ChannelClips> clipsOfRows(const LoadedTable& table, std::size_t begin, std::size_t end) {
    std::array<RangeArithmetic, boardRanges.size()> arithmetic;
    for (const BoardRange range : boardRanges)
        arithmetic[board::indexOf(range)] = RangeArithmetic(range);
    std::vector<ChannelClips> clips(std::size_t(table.columnCount()));
    for (std::size_t row = begin; row < end; ++row)
        for (int c = 0; c < table.columnCount(); ++c) {
            const double volts = table.value(row, c);
            // A NaN is neither a sample nor a clip, so it stays out of both counts.
            if (std::isnan(volts))
                continue;
            ChannelClips& channel = clips[std::size_t(c)];
            ++channel.samples;
            for (std::size_t r = 0; r < arithmetic.size(); ++r) {
                // 6 V gives count 78643.2 on 0-5V, which is above 65536.5 and clips High, but
                // 39321.6 on a unipolar 10 V range, which does not clip.
                if (clipOfCount(arithmetic[r].count(volts)) == Clip::None)
                    continue;
                ChannelClips::OnRange& on = channel.ranges[r];
                if (on.clipped++ == 0)
                    on.firstRow = row;
            }
        }
    return clips;
}

} // namespace

std::vector<ChannelClips> channelClips(const LoadedTable& table) {
    // Rows cut into one part per core; the parts' counts add up, the earliest first row holds.
    const std::size_t parts = partsFor(table.rowCount(), 100'000);
    std::vector<std::vector<ChannelClips>> partClips(parts);
    inParallel(parts, [&](std::size_t part) {
        // Each part writes its own element, so no lock is needed. A part's end is the next one's
        // start, so no row is missed or counted twice: 1,000,000 rows in 3 parts split at 333,333
        // and 666,666.
        partClips[part] =
            clipsOfRows(table, part * table.rowCount() / parts, (part + 1) * table.rowCount() / parts);
    });
    std::vector<ChannelClips> clips(std::size_t(table.columnCount()));
    for (std::size_t part = parts; part-- > 0;)
        for (std::size_t c = 0; c < clips.size(); ++c) {
            clips[c].samples += partClips[part][c].samples;
            for (std::size_t r = 0; r < boardRanges.size(); ++r) {
                const ChannelClips::OnRange& from = partClips[part][c].ranges[r];
                ChannelClips::OnRange& into = clips[c].ranges[r];
                // A part without clips holds a firstRow of 0, which must not replace a real one.
                if (from.clipped > 0)
                    into.firstRow = from.firstRow; // parts go from the last, so the earliest stays
                into.clipped += from.clipped;
            }
        }
    return clips;
}

QStringList clipLines(std::span<const ChannelClips> clips, std::span<const BoardRange> ranges,
                      std::size_t firstLine) {
    return clipLines(clips, ranges, [firstLine](std::size_t row) {
        return QStringLiteral("in row %1").arg(row + firstLine);
    });
}

QStringList clipLines(std::span<const ChannelClips> clips, std::span<const BoardRange> ranges,
                      const SamplePlace& firstPlace) {
    QStringList lines;
    // Channels beyond the shorter of the two spans get no line.
    for (std::size_t c = 0; c < clips.size() && c < ranges.size(); ++c) {
        const ChannelClips::OnRange& on = clips[c].on(ranges[c]);
        if (on.clipped == 0)
            continue;
        lines.append(QStringLiteral("Ch %1 clips %2 of %3 samples on %4, first %5.")
                         .arg(c + 1)
                         .arg(on.clipped)
                         .arg(clips[c].samples)
                         .arg(rangeName(ranges[c]))
                         .arg(firstPlace(on.firstRow)));
    }
    return lines;
}
