#include "core/sources/AudioFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <new>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <sndfile.h>

#include "core/InParallel.h"
#include "core/ShortestNumber.h"
#include "core/TextHelpers.h"
#include "core/board/BoardDescription.h"
#include "core/sources/RegularFile.h"

namespace {

constexpr int maxChannels = board::channelCount;

// Frames decoded a call: enough that libsndfile's cost per call vanishes, few enough that the
// check of each block finds it still in the cache.
constexpr std::size_t blockFrames = std::size_t(1) << 14;

// Where the header gives no frame count, the table starts at this many frames and grows.
constexpr std::size_t uncountedFrames = std::size_t(1) << 20;

// A part decoded on a thread of its own is worth its start (a handle, a header read again, a seek)
// from this many samples on.
constexpr std::size_t samplesPerPart = std::size_t(1) << 20;

[[noreturn]] void fail(std::string reason) {
    throw LoadError(std::move(reason));
}

// The kind of audio file the first bytes start, for words ("WAV"); empty for none of the kinds
// offered.
std::string_view audioKindOf(std::string_view head) {
    if (head.size() < audioHeadSize)
        return {};
    const std::string_view magic = head.substr(0, 4);
    const std::string_view kind = head.substr(8, 4);
    if ((magic == "RIFF" || magic == "RF64") && kind == "WAVE")
        return magic == "RIFF" ? "WAV" : "RF64";
    if (magic == "FORM" && (kind == "AIFF" || kind == "AIFC"))
        return "AIFF";
    if (magic == "fLaC")
        return "FLAC";
    if (magic == "OggS")
        return "OGG";
    return {};
}

class SoundFile final {
public:
    explicit SoundFile(SNDFILE* file)
        : m_file(file) {}
    ~SoundFile() {
        if (m_file)
            sf_close(m_file);
    }
    SoundFile(SoundFile&& other) noexcept
        : m_file(std::exchange(other.m_file, nullptr)) {}
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return m_file; }

private:
    SNDFILE* m_file;
};

// What libsndfile's log of a header gives for `field`, the text after the colon of the first line
// naming it in any case: "Channels      : 0", "RIFF : 1236 (should be 22)". None where no line does.
std::optional<std::string_view> loggedValue(std::string_view log, std::string_view field) {
    const auto sameLetter = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    while (!log.empty()) {
        std::string_view line = log.substr(0, log.find('\n'));
        log.remove_prefix(std::min(log.size(), line.size() + 1));
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view name = line.substr(0, colon);
        name = name.substr(0, name.find_last_not_of(' ') + 1);
        if (std::equal(name.begin(), name.end(), field.begin(), field.end(), sameLetter)) {
            const std::string_view value = line.substr(colon + 1);
            return value.substr(std::min(value.size(), value.find_first_not_of(' ')));
        }
    }
    return std::nullopt;
}

std::optional<std::uint64_t> leadingNumber(std::string_view text) {
    std::uint64_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc())
        return std::nullopt;
    return number;
}

// Whether the file ends before what its header gives: a read came short, or its RIFF or FORM
// chunk is larger than the file holds ("RIFF : 1236 (should be 22)").
bool endsWithinHeader(std::string_view log) {
    for (const std::string_view words : {"short count", "nd of file", "ended unexpectedly"})
        if (log.find(words) != std::string_view::npos)
            return true;
    for (const std::string_view chunk : {"RIFF", "FORM"}) {
        const std::optional<std::string_view> value = loggedValue(log, chunk);
        constexpr std::string_view should = "(should be ";
        const std::size_t at = value ? value->find(should) : std::string_view::npos;
        if (at == std::string_view::npos)
            continue;
        const std::optional<std::uint64_t> given = leadingNumber(*value);
        const std::optional<std::uint64_t> held = leadingNumber(value->substr(at + should.size()));
        if (given && held && *given > *held)
            return true;
    }
    return false;
}

// What the header of a file libsndfile could not open shows was wrong, in words, from libsndfile's
// log of what it read.
std::string headerFault(std::string_view log) {
    if (endsWithinHeader(log))
        return "it ends within its header";
    const auto number = [&log](std::string_view field) {
        const std::optional<std::string_view> value = loggedValue(log, field);
        return value ? leadingNumber(*value) : std::nullopt;
    };
    // More channels than the board's are refused as such when libsndfile opens the file at all.
    if (const std::optional<std::uint64_t> channels = number("Channels"); channels == 0u)
        return "its header gives no channels";
    else if (channels > std::uint64_t(maxChannels))
        return "its header gives " + groupedCount(*channels) + " channels";
    if (number("Sample Rate") == 0u)
        return "its header gives no sample rate";
    if (number("Bit Width") == 0u || number("Sample Size") == 0u)
        return "its header gives no sample size";
    return "its header cannot be read";
}

// Why libsndfile could not open a file of `kind` ("WAV"), in words.
std::string openFailure(std::string_view kind) {
    if (sf_error(nullptr) == SF_ERR_UNSUPPORTED_ENCODING)
        return "the file's audio encoding is not supported";
    // The log of the header it read, kept for the last file it could not open.
    std::array<char, 8192> log{};
    sf_command(nullptr, SFC_GET_LOG_INFO, log.data(), int(log.size()) - 1);
    return "damaged " + std::string(kind) + " file: " + headerFault(log.data());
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

// Decodes frames into volts: integer formats at ±1 full scale, float formats as stored, times the
// full scale. A sample that is no finite number is refused: a NaN in the table would mean "hold the
// previous value", and an infinity cannot be played.
struct Decoding {
    std::string kind; // of file, for words: "FLAC"
    int channels;
    double fullScaleVolts;
    bool checked; // whether the samples may be no finite number

    // Up to `count` frames from where `sound` stands, the file's frame `firstFrame`, into `out`;
    // answers how many the file held.
    std::size_t frames(SNDFILE* sound, double* out, std::size_t firstFrame, std::size_t count) const {
        const auto width = std::size_t(channels);
        std::size_t done = 0;
        while (done < count) {
            const sf_count_t got =
                sf_readf_double(sound, out + done * width, sf_count_t(std::min(blockFrames, count - done)));
            if (got <= 0)
                break;
            toVolts({out + done * width, std::size_t(got) * width}, firstFrame + done);
            done += std::size_t(got);
        }
        if (sf_error(sound) != SF_ERR_NO_ERROR)
            fail("damaged " + kind + " file: its samples cannot be decoded");
        return done;
    }

    // Two plain passes over a block still in the cache, each of which the compiler vectorises.
    void toVolts(std::span<double> samples, std::size_t firstFrame) const {
        if (fullScaleVolts != 1)
            for (double& sample : samples)
                sample *= fullScaleVolts;
        if (!checked)
            return;
        bool finite = true;
        for (const double sample : samples)
            finite &= std::isfinite(sample);
        if (finite)
            return;
        const auto bad =
            std::find_if_not(samples.begin(), samples.end(), [](double s) { return std::isfinite(s); });
        const auto at = std::size_t(bad - samples.begin());
        fail("sample " + groupedCount(firstFrame + at / std::size_t(channels) + 1) + " of channel " +
             std::to_string(at % std::size_t(channels) + 1) +
             (std::isnan(*bad) ? " is not a number" : " is infinite"));
    }
};

SoundFile opened(const RegularFile& file, SF_INFO& info, std::string_view kind) {
    SoundFile sound(sf_open_fd(file.descriptor(), SFM_READ, &info, SF_FALSE));
    if (!sound.get())
        fail(openFailure(kind));
    sf_command(sound.get(), SFC_SET_NORM_DOUBLE, nullptr, SF_TRUE);
    return sound;
}

// Sample formats of whole numbers, each a finite number of volts.
bool storesIntegers(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return true;
    default:
        return false;
    }
}

bool countsFrames(const SF_INFO& info) {
    return info.frames >= 0 && info.frames != SF_COUNT_MAX;
}

// Formats in which libsndfile seeks to the very frame asked, so that parts of the file can be
// decoded side by side: samples stored one by one, and FLAC.
bool seeksExactly(int format) {
    const int container = format & SF_FORMAT_TYPEMASK;
    if (container == SF_FORMAT_FLAC)
        return true;
    if (container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX && container != SF_FORMAT_RF64 &&
        container != SF_FORMAT_AIFF)
        return false;
    const int samples = format & SF_FORMAT_SUBMASK;
    return storesIntegers(format) || samples == SF_FORMAT_FLOAT || samples == SF_FORMAT_DOUBLE;
}

std::size_t framesWithin(std::uint64_t largestBytes, int channels) {
    return std::size_t(largestBytes / (sizeof(double) * std::size_t(channels)));
}

// The file opened and its header checked: a kind offered, 1 to 8 channels, a rate, and frames, if
// counted, that a table of `largestBytes` holds.
SoundFile openedAudio(const RegularFile& file, SF_INFO& info, std::uint64_t largestBytes) {
    // libsndfile reads many more formats; only these are offered, and only these parsers ever
    // see a file.
    const std::string_view kind = audioKindOf(file.bytesAt(0, audioHeadSize));
    if (kind.empty())
        fail("not a WAV, FLAC, AIFF or OGG file");
    SoundFile sound = opened(file, info, kind);
    if (info.channels < 1)
        fail("the file holds no channels");
    if (info.channels > maxChannels)
        fail(groupedCount(std::uint64_t(info.channels)) + " channels; the board plays at most " +
             std::to_string(maxChannels));
    if (info.samplerate <= 0)
        fail("the file gives no sample rate");
    if (countsFrames(info)) {
        if (std::uint64_t(info.frames) > framesWithin(largestBytes, info.channels))
            fail("too large to load");
        if (info.frames == 0)
            fail("the file holds no samples");
    }
    return sound;
}

// Bytes a stored sample takes, in the formats that store them one by one.
std::optional<std::uint64_t> sampleBytes(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return std::nullopt;
    }
}

// The frames a WAV or AIFF header gives where the file holds fewer. libsndfile then reads what the
// file holds, and its log says what the header gave: "data : 4000 (should be 3300)", "SSND : 2008
// (should be 1308)" (8 of SSND's bytes come before the samples). A size that a writer leaves as a
// placeholder while it streams (2 GiB and more) gives none.
std::optional<std::uint64_t> framesOfCutFile(SNDFILE* sound, const SF_INFO& info) {
    const std::optional<std::uint64_t> bytes = sampleBytes(info.format);
    if (!bytes || !countsFrames(info))
        return std::nullopt;
    std::array<char, 8192> log{};
    sf_command(sound, SFC_GET_LOG_INFO, log.data(), int(log.size()) - 1);
    std::string_view text(log.data());
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        line.remove_prefix(std::min(line.size(), line.find_first_not_of(' ')));
        std::uint64_t before = 0;
        if (line.starts_with("SSND : "))
            before = 8;
        else if (!line.starts_with("data : "))
            continue;
        std::uint64_t given = 0;
        std::uint64_t held = 0;
        const char* const end = line.data() + line.size();
        const auto [afterGiven, givenError] = std::from_chars(line.data() + 7, end, given);
        constexpr std::string_view should = " (should be ";
        if (givenError != std::errc() || !std::string_view(afterGiven, end).starts_with(should) ||
            std::from_chars(afterGiven + should.size(), end, held).ec != std::errc())
            continue;
        const std::uint64_t frames =
            (std::max(given, before) - before) / (*bytes * std::uint64_t(info.channels));
        if (given > held && given < 0x7FFFFFFF && frames > std::uint64_t(info.frames))
            return frames;
    }
    return std::nullopt;
}

// sourceNote, and where the file is cut short of what its header gives, how far: "…; cut short:
// 825 of 1,000 frames".
std::string noteOf(SNDFILE* sound, const SF_INFO& info, double fullScaleVolts) {
    std::string note = sourceNote(info, fullScaleVolts);
    if (const std::optional<std::uint64_t> given = framesOfCutFile(sound, info))
        note += "; cut short: " + groupedCount(std::uint64_t(info.frames)) + " of " + groupedCount(*given) +
                " frames";
    return note;
}

AudioHeader headerOf(SNDFILE* sound, const SF_INFO& info, double fullScaleVolts) {
    return {countsFrames(info) ? std::size_t(info.frames) : 0, info.channels, info.samplerate,
            countsFrames(info) && seeksExactly(info.format), noteOf(sound, info, fullScaleVolts)};
}

// A file read again must still be the one loaded, or what plays would not be what was said of it.
void expectHeader(const AudioHeader& now, const AudioHeader& loaded) {
    if (now != loaded)
        fail("the file has changed since it was loaded");
}

// The frames of a file whose header is known, in order, on a handle of its own.
class AudioFrames final : public RowReader {
public:
    AudioFrames(const std::string& path, const AudioHeader& header, double fullScaleVolts)
        : m_file(path)
        , m_sound(openedAudio(m_file, m_info, largestLoadableBytes()))
        , m_decoding{containerName(m_info.format), m_info.channels, fullScaleVolts,
                     !storesIntegers(m_info.format)} {
        expectHeader(headerOf(m_sound.get(), m_info, fullScaleVolts), header);
    }

    std::span<const double> rows(std::size_t first, std::size_t count) override {
        m_block.resize(count * std::size_t(m_info.channels));
        if (first != m_position && sf_seek(m_sound.get(), sf_count_t(first), SEEK_SET) != sf_count_t(first))
            fail("the file is truncated");
        if (m_decoding.frames(m_sound.get(), m_block.data(), first, count) < count)
            fail("the file is truncated");
        m_position = first + count;
        return m_block;
    }

private:
    RegularFile m_file;
    SF_INFO m_info{};
    SoundFile m_sound;
    Decoding m_decoding;
    std::size_t m_position = 0;
    std::vector<double> m_block;
};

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
    return !audioKindOf(head).empty();
}

LoadedTable loadAudioFile(const std::string& path, double fullScaleVolts, std::uint64_t largestBytes,
                          std::size_t parts) {
    const RegularFile file(path);
    SF_INFO info{};
    const SoundFile sound = openedAudio(file, info, largestBytes);
    const int channels = info.channels;
    const Decoding decoding{containerName(info.format), channels, fullScaleVolts,
                            !storesIntegers(info.format)};
    const std::size_t mostFrames = framesWithin(largestBytes, channels);

    std::size_t frames = 0;
    std::optional<LoadedTable> table;
    if (countsFrames(info)) {
        // The header's count sizes the table, and the frames are decoded straight into it, in
        // parts side by side where the format seeks exactly. A file holding less is truncated.
        frames = std::size_t(info.frames);
        table.emplace(tableOf(frames, channels));
        if (!seeksExactly(info.format))
            parts = 1;
        else if (parts == 0)
            parts = partsFor(frames * std::size_t(channels), samplesPerPart);
        double* const values = table->values().data();
        inParallel(parts, [&](std::size_t part) {
            const std::size_t first = frames * part / parts;
            const std::size_t count = frames * (part + 1) / parts - first;
            if (part == 0) {
                if (decoding.frames(sound.get(), values, 0, count) < count)
                    fail("the file is truncated");
                return;
            }
            // A handle of its own, on a descriptor of its own: the position in the file is the
            // descriptor's.
            const RegularFile own(pathOfDescriptor(file.descriptor()));
            SF_INFO ownInfo{};
            const SoundFile ownSound = opened(own, ownInfo, decoding.kind);
            // Another header read through the same file is another file.
            if (ownInfo.channels != channels || ownInfo.frames != info.frames)
                fail("the file has changed since it was loaded");
            if (sf_seek(ownSound.get(), sf_count_t(first), SEEK_SET) != sf_count_t(first) ||
                decoding.frames(ownSound.get(), values + first * std::size_t(channels), first, count) < count)
                fail("the file is truncated");
        });
    } else {
        // No count: the table grows as the frames come, and is cut to them at the end.
        table.emplace(tableOf(std::min(uncountedFrames, mostFrames), channels));
        for (;;) {
            double* const values = table->values().data();
            frames += decoding.frames(sound.get(), values + frames * std::size_t(channels), frames,
                                      table->rowCount() - frames);
            if (frames < table->rowCount())
                break;
            // Full: one frame more tells whether the file goes on.
            std::array<double, maxChannels> next;
            if (decoding.frames(sound.get(), next.data(), frames, 1) == 0)
                break;
            if (table->rowCount() >= mostFrames)
                fail("too large to load");
            table =
                copied(*table, frames, std::min(mostFrames, std::max(2 * table->rowCount(), blockFrames)));
            std::copy_n(next.data(), channels, table->values().data() + frames * std::size_t(channels));
            ++frames;
        }
        if (frames == 0)
            fail("the file holds no samples");
        if (frames < table->rowCount())
            table = copied(*table, frames, frames);
    }

    table->setTimeAxis(TimeAxis::even(0, 1.0 / info.samplerate, frames));
    table->setSourceNote(noteOf(sound.get(), info, fullScaleVolts));
    table->setFilePlacesInOrder();
    return std::move(*table);
}

AudioHeader readAudioHeader(const std::string& path, double fullScaleVolts) {
    const RegularFile file(path);
    SF_INFO info{};
    const SoundFile sound = openedAudio(file, info, largestLoadableBytes());
    return headerOf(sound.get(), info, fullScaleVolts);
}

LoadedTable loadAudioFileAgain(const std::string& path, const AudioHeader& header, double fullScaleVolts) {
    expectHeader(readAudioHeader(path, fullScaleVolts), header);
    return loadAudioFile(path, fullScaleVolts);
}

std::unique_ptr<RowReader> audioFrameReader(const std::string& path, const AudioHeader& header,
                                            double fullScaleVolts) {
    return std::make_unique<AudioFrames>(path, header, fullScaleVolts);
}
