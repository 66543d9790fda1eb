#pragma once

#include <QStringList>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/board/BoardRange.h"

class LoadedTable;

// How much of one channel each range would clamp (clipOf), worked out for all four ranges in one
// pass at load, so that choosing another range costs nothing.
struct ChannelClips {
    struct OnRange {
        std::size_t clipped = 0;
        std::size_t firstRow = 0; // from 0; meaningful when clipped > 0
    };
    std::size_t samples = 0; // rows where the channel has a number
    std::array<OnRange, boardRanges.size()> ranges{};

    const OnRange& on(BoardRange range) const { return ranges[board::indexOf(range)]; }
};

std::vector<ChannelClips> channelClips(const LoadedTable& table);

// Where a sample stands, in words: "in row 252", or "at 12 ms" for rows resampled from a file's.
using SamplePlace = std::function<QString(std::size_t row)>;

// One line for each channel that its range clamps, for example
// "Ch 1 clips 250 of 1001 samples on 0-5V, first in row 252." (the file's line, the first sample
// being `firstLine`); none when nothing clips.
QStringList clipLines(std::span<const ChannelClips> clips, std::span<const BoardRange> ranges,
                      std::size_t firstLine = 1);
QStringList clipLines(std::span<const ChannelClips> clips, std::span<const BoardRange> ranges,
                      const SamplePlace& firstPlace);
