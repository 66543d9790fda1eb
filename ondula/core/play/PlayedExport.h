#pragma once

#include <span>
#include <string>

#include "core/board/BoardRange.h"

struct SampleBuffer;

// What the board would get, written to a file instead of played, so that it can be looked at
// before a board is at hand, or kept beside a measurement:
//
//   NAME.wav   the board's 8 outputs as the virtual board records them: 16-bit PCM at the rate,
//              each sample the word minus 32768
//   otherwise  a comma-separated table, "Time (s)" and each channel's volts as its range plays the
//              word ("Ch 1 (V)", …), which loads and plays the same words again
//
// Throws TableWriteError naming the file and the system's reason; on failure nothing is left.
void exportPlayed(const std::string& path, const SampleBuffer& buffer,
                  std::span<const BoardRange> channelRanges, double rate);

// Whether `path` names a WAV file, by its ending in any case.
bool exportsWav(const std::string& path);
