#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/LoadedTable.h"
#include "core/sources/LoadError.h"
#include "core/sources/LoadLimit.h"
#include "core/sources/RowReader.h"

// Audio files as tables, decoded by libsndfile: WAV (and RF64), FLAC, AIFF and OGG. A frame is a
// row, a channel a column; the time axis steps at the sample rate, and the source note says what
// the file is ("WAV, 16-bit, 2 channels at 44,100 Hz, full scale ±1 V").
//
//     if (looksLikeAudio(file's first audioHeadSize bytes))
//         table = loadAudioFile(path, 2.5); // throws LoadError

// How many of the file's first bytes looksLikeAudio needs to decide.
inline constexpr std::size_t audioHeadSize = 12;

// The bytes start as a WAV, RF64, FLAC, AIFF or OGG file does: the reader is chosen by content.
bool looksLikeAudio(std::string_view head);

// The file's samples in volts: integer formats at ±1 full scale, float formats as stored, each
// times `fullScaleVolts` (finite, above 0). Refused in words: another kind of file, a damaged
// one, one cut short of what its header says, more than 8 channels, no samples, a sample that is
// no finite number, and samples that as doubles would pass `largestBytes`. `parts`: how many
// threads decode a file of a format that seeks exactly, 0 for one per core on a large file.
LoadedTable loadAudioFile(const std::string& path, double fullScaleVolts = 1.0,
                          std::uint64_t largestBytes = largestLoadableBytes(), std::size_t parts = 0);

// What an audio file's header says, read without its samples.
struct AudioHeader {
    std::size_t frames = 0; // 0 where the header does not count them
    int channels = 0;
    int sampleRate = 0;
    bool readsAnyFrame = false; // counted frames, and libsndfile seeks to any of them exactly
    std::string note;           // the table's source note

    bool operator==(const AudioHeader&) const = default;
};

// Refused as loadAudioFile refuses a file, but for what only its samples show.
AudioHeader readAudioHeader(const std::string& path, double fullScaleVolts = 1.0);

// loadAudioFile's table of a file whose header said `header`; throws LoadError when it says
// otherwise now.
LoadedTable loadAudioFileAgain(const std::string& path, const AudioHeader& header,
                               double fullScaleVolts = 1.0);

// The frames, in volts as loadAudioFile gives them, read a chunk at a time on a handle of its own,
// from a file whose header says `header`.readsAnyFrame; throws LoadError when the file's
// header has changed since, when it is cut short, or at a sample that is no finite number.
std::unique_ptr<RowReader> audioFrameReader(const std::string& path, const AudioHeader& header,
                                            double fullScaleVolts = 1.0);
