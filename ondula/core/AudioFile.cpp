#include "core/AudioFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <new>
#include <span>

#include <sndfile.h>

#include "core/BoardDescription.h"
#include "core/RegularFile.h"
#include "core/ShortestNumber.h"
#include "core/TextHelpers.h"

namespace {

constexpr int maxChannels = board::channelCount;

// Frames decoded a call: enough that libsndfile's cost per call vanishes, few enough that the
// check of each block finds it still in the cache.
constexpr std::size_t blockFrames = std::size_t(1) << 14;

// Where the header gives no frame count, the table starts at this many frames and grows.
constexpr std::size_t uncountedFrames = std::size_t(1) << 20;

[[noreturn]] void fail(std::string reason) {
    throw TableLoadError(std::move(reason));
}

class SoundFile final {
public:
    explicit SoundFile(SNDFILE* file)
        : m_file(file) {}
    ~SoundFile() {
        if (m_file)
            sf_close(m_file);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return m_file; }

private:
    SNDFILE* m_file;
};

// libsndfile's sentences as a reason: "Error in WAV file. No 'data' chunk marker." becomes
// "error in WAV file; no 'data' chunk marker", "Error : flac decoder lost sync." "flac decoder
// lost sync".
std::string reasonFrom(std::string_view message) {
    while (!message.empty() && (message.back() == '.' || message.back() == ' '))
        message.remove_suffix(1);
    if (message.starts_with("Error : "))
        message.remove_prefix(8);
    std::string reason(message);
    const auto lowerWord = [&reason](std::size_t at) {
        // Not in a name written in capitals ("WAV", "AIFF").
        if (at + 1 < reason.size() && std::islower(static_cast<unsigned char>(reason[at + 1])))
            reason[at] = char(std::tolower(static_cast<unsigned char>(reason[at])));
    };
    lowerWord(0);
    for (std::size_t at = reason.find(". "); at != std::string::npos; at = reason.find(". ", at)) {
        reason.replace(at, 2, "; ");
        lowerWord(at + 2);
    }
    return reason;
}

std::string openFailure() {
    switch (sf_error(nullptr)) {
    case SF_ERR_UNRECOGNISED_FORMAT:
        return "the audio format is not recognised";
    case SF_ERR_MALFORMED_FILE:
        return "the audio file is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING:
        return "the file's audio encoding is not supported";
    default:
        return reasonFrom(sf_strerror(nullptr));
    }
}

// libsndfile's name of a format or a sample format.
std::string libraryName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
        return "unknown format";
    return info.name;
}

std::string containerName(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
        return "WAV";
    case SF_FORMAT_RF64:
        return "RF64";
    case SF_FORMAT_AIFF:
        return "AIFF";
    case SF_FORMAT_FLAC:
        return "FLAC";
    case SF_FORMAT_OGG:
        return "OGG";
    default:
        return libraryName(format & SF_FORMAT_TYPEMASK);
    }
}

std::string sampleFormatName(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit";
    case SF_FORMAT_PCM_16:
        return "16-bit";
    case SF_FORMAT_PCM_24:
        return "24-bit";
    case SF_FORMAT_PCM_32:
        return "32-bit";
    case SF_FORMAT_FLOAT:
        return "32-bit float";
    case SF_FORMAT_DOUBLE:
        return "64-bit float";
    case SF_FORMAT_ULAW:
        return "µ-law";
    case SF_FORMAT_ALAW:
        return "A-law";
    case SF_FORMAT_VORBIS:
        return "Vorbis";
    case SF_FORMAT_OPUS:
        return "Opus";
    default:
        return libraryName(format & SF_FORMAT_SUBMASK);
    }
}

// "WAV, 16-bit, 2 channels at 44,100 Hz, full scale ±1 V"; "OGG Vorbis, …", as the codec is the
// kind of file there.
std::string sourceNote(const SF_INFO& info, double fullScaleVolts) {
    const bool codec = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG;
    return containerName(info.format) + (codec ? " " : ", ") + sampleFormatName(info.format) + ", " +
           (info.channels == 1 ? std::string("1 channel") : std::to_string(info.channels) + " channels") +
           " at " + groupedCount(std::uint64_t(info.samplerate)) + " Hz, full scale ±" +
           readableNumber(fullScaleVolts) + " V";
}

// Scales decoded samples to volts. A sample that is no finite number is refused: a NaN in the
// table would mean "hold the previous value", and an infinity cannot be played.
void toVolts(std::span<double> samples, std::uint64_t firstFrame, int channels, double fullScaleVolts) {
    bool finite = true;
    for (double& sample : samples) {
        sample *= fullScaleVolts;
        finite &= std::isfinite(sample);
    }
    if (finite)
        return;
    const auto bad =
        std::find_if_not(samples.begin(), samples.end(), [](double s) { return std::isfinite(s); });
    const auto at = std::size_t(bad - samples.begin());
    fail("sample " + groupedCount(firstFrame + at / std::size_t(channels) + 1) + " of channel " +
         std::to_string(at % std::size_t(channels) + 1) +
         (std::isnan(*bad) ? " is not a number" : " is infinite"));
}

LoadedTable tableOf(std::size_t frames, int channels) {
    try {
        return LoadedTable(frames, channels);
    } catch (const std::bad_alloc&) {
        fail("too large to load");
    }
}

// The first `frames` frames of `table` in a table of `rows` rows.
LoadedTable copied(const LoadedTable& table, std::size_t frames, std::size_t rows) {
    LoadedTable copy = tableOf(rows, table.columnCount());
    std::copy_n(table.values().data(), frames * std::size_t(table.columnCount()), copy.values().data());
    return copy;
}

} // namespace

bool looksLikeAudio(std::string_view head) {
    if (head.size() < audioHeadSize)
        return false;
    const std::string_view magic = head.substr(0, 4);
    const std::string_view kind = head.substr(8, 4);
    return ((magic == "RIFF" || magic == "RF64") && kind == "WAVE") || magic == "fLaC" ||
           (magic == "FORM" && (kind == "AIFF" || kind == "AIFC")) || magic == "OggS";
}

LoadedTable loadAudioFile(const std::string& path, double fullScaleVolts, std::uint64_t largestBytes) {
    const RegularFile file(path);
    // libsndfile reads many more formats; only these are offered, and only these parsers ever
    // see a file.
    if (!looksLikeAudio(file.bytesAt(0, audioHeadSize)))
        fail("not a WAV, FLAC, AIFF or OGG file");
    SF_INFO info{};
    const SoundFile sound(sf_open_fd(file.descriptor(), SFM_READ, &info, SF_FALSE));
    if (!sound.get())
        fail(openFailure());
    const int channels = info.channels;
    if (channels < 1)
        fail("the file holds no channels");
    if (channels > maxChannels)
        fail(groupedCount(std::uint64_t(channels)) + " channels; the board plays at most " +
             std::to_string(maxChannels));
    if (info.samplerate <= 0)
        fail("the file gives no sample rate");
    sf_command(sound.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);

    // The header's frame count sizes the table, so that a file holding what it says is decoded
    // straight into it. The count is only trusted that far: a file holding more grows the table,
    // one holding less is truncated, and the size limit holds for what is read.
    const std::size_t mostFrames = std::size_t(largestBytes / (sizeof(double) * std::size_t(channels)));
    const bool counted = info.frames >= 0 && info.frames != SF_COUNT_MAX;
    if (counted && std::uint64_t(info.frames) > mostFrames)
        fail("too large to load");
    LoadedTable table =
        tableOf(counted ? std::size_t(info.frames) : std::min(uncountedFrames, mostFrames), channels);
    std::size_t frames = 0;
    for (;;) {
        double* at = table.values().data() + frames * std::size_t(channels);
        sf_count_t got = 0;
        if (frames < table.rowCount()) {
            got = sf_readf_double(sound.get(), at,
                                  sf_count_t(std::min(blockFrames, table.rowCount() - frames)));
        } else {
            // Full: one frame more tells whether the file goes on.
            std::array<double, maxChannels> next;
            got = sf_readf_double(sound.get(), next.data(), 1);
            if (got > 0) {
                if (table.rowCount() >= mostFrames)
                    fail("too large to load");
                table =
                    copied(table, frames, std::min(mostFrames, std::max(2 * table.rowCount(), blockFrames)));
                at = table.values().data() + frames * std::size_t(channels);
                std::copy_n(next.data(), channels, at);
            }
        }
        if (got <= 0)
            break;
        toVolts({at, std::size_t(got) * std::size_t(channels)}, frames, channels, fullScaleVolts);
        frames += std::size_t(got);
    }
    if (sf_error(sound.get()) != SF_ERR_NO_ERROR)
        fail("the audio file is damaged: " + reasonFrom(sf_strerror(sound.get())));
    if (frames == 0)
        fail("the file holds no samples");
    if (counted && frames < std::size_t(info.frames))
        fail("the file is truncated");
    if (frames < table.rowCount())
        table = copied(table, frames, frames);

    table.setTimeAxis(TimeAxis::even(0, 1.0 / info.samplerate, frames));
    table.setSourceNote(sourceNote(info, fullScaleVolts));
    table.setFilePlacesInOrder();
    return table;
}
