/*
 * Counts in one pass over a table how many samples of each channel clip on each board range, then
 * words those counts for the ranges chosen. Since all ranges are counted together, the same counts
 * serve any choice of ranges.
 */
#include "core/ClipSummary.h"

#include <cmath>

#include "core/LoadedTable.h"
#include "core/RangeClip.h"

std::vector<ChannelClips> channelClips(const LoadedTable& table) {
    std::vector<ChannelClips> clips(std::size_t(table.columnCount()));
    for (std::size_t row = 0; row < table.rowCount(); ++row)
        for (int c = 0; c < table.columnCount(); ++c) {
            const double volts = table.value(row, c);
            // A NaN holds the previous value, so it counts neither as a sample nor as a clip.
            if (std::isnan(volts))
                continue;
            ChannelClips& channel = clips[std::size_t(c)];
            ++channel.samples;
            for (const BoardRange range : boardRanges) {
                ChannelClips::OnRange& on = channel.ranges[std::size_t(rangeCode(range))];
                if (clipOf(volts, range) == Clip::None)
                    continue;
                // The old count is 0 only at the first clip, so firstRow keeps the earliest row.
                if (on.clipped++ == 0)
                    on.firstRow = row;
            }
        }
    return clips;
}

QStringList clipLines(std::span<const ChannelClips> clips, std::span<const BoardRange> ranges) {
    QStringList lines;
    for (std::size_t c = 0; c < clips.size() && c < ranges.size(); ++c) {
        const ChannelClips::OnRange& on = clips[c].on(ranges[c]);
        if (on.clipped == 0)
            continue;
        // Channels and rows are stored from 0 and shown from 1.
        lines.append(QStringLiteral("Ch %1 clips %2 of %3 samples on %4, first in row %5.")
                         .arg(c + 1)
                         .arg(on.clipped)
                         .arg(clips[c].samples)
                         .arg(rangeName(ranges[c]))
                         .arg(on.firstRow + 1));
    }
    return lines;
}
