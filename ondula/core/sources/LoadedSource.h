#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/LoadedTable.h"
#include "core/TimeAxis.h"
#include "core/sources/AudioFile.h"
#include "core/sources/FileChoices.h"
#include "core/sources/SourceFile.h"

// A file as the player loaded it, from which what plays is made at any rate.
//
//     // throws LoadError
//     auto source = LoadedSource::load(path, sourceKindOf(path), choices, decimalPoint);
//     auto table = source->played(source->resamplingRate(rate, rowsAsTheyAre));
//
// An audio file that can be read from any frame is held as its header alone, and its frames are
// read again each time they play: minutes of audio at the file's own rate (hundreds of MB) are
// never held beside what plays, and a long file is resampled while it is decoded.
class LoadedSource final {
public:
    // The file read as the kind it is.
    static std::shared_ptr<const LoadedSource>
    load(const std::string& path, SourceKind kind, const FileChoices& choices, std::string_view decimalPoint);
    explicit LoadedSource(std::shared_ptr<const LoadedTable> table);
    LoadedSource(std::string audioPath, AudioHeader header, double fullScaleVolts);

    const std::optional<TimeAxis>& timeAxis() const { return m_axis; }
    // The rows (points) as loaded.
    std::size_t rowCount() const;
    // The board's rate that the source's time steps at, if any: the rate it plays at.
    std::optional<double> boardRate() const;
    // The rate the rows are resampled to when played at `rate`; none when they play one per sample.
    std::optional<double> resamplingRate(double rate, bool rowsAsTheyAre) const;
    // The rows as they are, or resampled to `resampleTo`. Throws LoadError when an audio file
    // read again cannot be read or is no longer the file loaded.
    std::shared_ptr<const LoadedTable> played(std::optional<double> resampleTo) const;

private:
    struct Audio {
        std::string path;
        AudioHeader header;
        double fullScaleVolts;
    };

    std::shared_ptr<const LoadedTable> m_table; // none for an audio file held as its header
    std::optional<Audio> m_audio;
    std::optional<TimeAxis> m_axis;
};
