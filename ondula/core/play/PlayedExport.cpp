/*
 * Writes the converted words to a file, as sound or as a table, by the path's ending. exportPlayed
 * hands a WAV path to writeWav, which passes the words through libsndfile into a QSaveFile; for
 * any other path it turns the words back into volts and leaves the writing to writeTableFile.
 * Failures in writeWav go through fail, which throws TableWriteError.
 */
#include "core/play/PlayedExport.h"

#include <QFile>
#include <QSaveFile>

#include <sndfile.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/LoadedTable.h"
#include "core/TableWriter.h"
#include "core/play/SampleConversion.h"

namespace {

constexpr int outputs = SampleConverter::channels;

[[noreturn]] void fail(const std::string& path, const std::string& reason) {
    throw TableWriteError("Could not write " + path + ": " + reason + ".");
}

void writeWav(const std::string& path, const SampleBuffer& buffer, double rate) {
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a throw
    // before that leaves an existing file as it was.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    // libsndfile writes through the descriptor: nothing may sit in Qt's buffer.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(path, file.errorString().toStdString());
    SF_INFO info{};
    info.samplerate = int(rate);
    info.channels = outputs;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // The last argument, 0, keeps sf_close from closing the descriptor, which the QSaveFile still
    // needs for its commit.
    std::unique_ptr<SNDFILE, decltype(&sf_close)> sound(sf_open_fd(file.handle(), SFM_WRITE, &info, 0),
                                                        &sf_close);
    if (!sound)
        fail(path, sf_strerror(nullptr));
    constexpr std::size_t part = std::size_t(1) << 16;
    std::vector<short> samples(part);
    for (std::size_t at = 0; at < buffer.size; at += part) {
        const std::size_t count = std::min(part, buffer.size - at);
        // Word 0 becomes -32768, 32768 becomes 0 and 65535 becomes 32767.
        std::transform(buffer.words.get() + at, buffer.words.get() + at + count, samples.begin(),
                       [](uint16_t word) { return short(int(word) - 32768); });
        if (sf_write_short(sound.get(), samples.data(), sf_count_t(count)) != sf_count_t(count))
            fail(path, sf_strerror(sound.get()));
    }
    // Closing completes the WAV header, so it comes before the commit; release keeps the pointer
    // from closing the sound a second time.
    if (sf_close(sound.release()) != 0)
        fail(path, "the sound file could not be finished");
    if (!file.commit())
        fail(path, file.errorString().toStdString());
}

} // namespace

bool exportsWav(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path))
        .endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive);
}

void exportPlayed(const std::string& path, const SampleBuffer& buffer,
                  std::span<const BoardRange> channelRanges, double rate) {
    if (exportsWav(path)) {
        writeWav(path, buffer, rate);
        return;
    }
    const std::size_t rows = buffer.size / outputs;
    const int channels = int(channelRanges.size());
    LoadedTable table(rows, channels + 1);
    double* value = table.values().data();
    std::string header = "Time (s)";
    for (int c = 0; c < channels; ++c)
        header += ",Ch " + std::to_string(c + 1) + " (V)";
    header += '\n';
    for (std::size_t r = 0; r < rows; ++r) {
        *value++ = double(r) / rate;
        // The buffer has 8 words a row, but only channels with a range get a column. Word 32768 on
        // 0-5V gives 2.5.
        for (int c = 0; c < channels; ++c)
            *value++ =
                SampleConverter::wordVolts(buffer.words[r * outputs + std::size_t(c)], channelRanges[c]);
    }
    writeTableFile(path, table, header, ',');
}
