/*
 * Writes small sound files with libsndfile, reads them back with loadAudioFile and compares the
 * table, its time axis and its note with the samples that went in. Damaged inputs start as good
 * files whose bytes are cut or overwritten at known header offsets, and loading them must throw a
 * LoadError with exact wording. Qt Test fills each table of rows from a `_data` slot, then runs
 * the slot of the same name once a row. Tests that touch the disk each make their own temporary
 * directory, so none depends on files left by another.
 */
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <sndfile.h>

#include "AudioFixture.h"
#include "FileBytes.h"
#include "UnreadableFiles.h"
#include "core/sources/AudioFile.h"

// Audio files as tables: what libsndfile writes reads back as volts on the right time axis, and
// files that are damaged, hostile or no audio at all are refused in words.
class TestAudioFile final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs these slots by name: `x_data` runs first to add the rows, then `x` runs for
    // each row. Renaming one of a pair without the other leaves the test without its rows, and
    // QFETCH then finds no data.
    void looksLikeAudio_data();
    void looksLikeAudio();
    void roundTrips_data();
    void roundTrips();
    void integersAtFullScale();
    void partsReadAlike_data();
    void partsReadAlike();
    void unknownLength();
    void cutShortSaysSo_data();
    void cutShortSaysSo();
    void refused_data();
    void refused();
    void unreadableRefused_data();
    void unreadableRefused();
};

namespace {

// A FLAC file whose header gives `total` frames (0: not known) whatever it holds.
QByteArray withFlacTotal(QByteArray flac, std::uint64_t total) {
    // STREAMINFO follows "fLaC" and its block header; its 36-bit frame count starts in the low
    // half of its 14th byte.
    constexpr int at = 8 + 13;
    // The high half of this byte belongs to the field before the count and is kept. A total of
    // 2^35 puts 8 in the low half, since 2^35 >> 32 is 8.
    flac[at] = char((flac[at] & 0xF0) | int((total >> 32) & 0xF));
    // The remaining 32 bits are big-endian: 10,000,000 is 0x00989680, so the four bytes become 00
    // 98 96 80.
    for (int i = 0; i < 4; ++i)
        flac[at + 1 + i] = char((total >> (24 - 8 * i)) & 0xFF);
    // The array came by value, so the caller's bytes stay as they were and one FLAC file can serve
    // several rows.
    return flac;
}

// `bytes` written over `file` at `at`.
QByteArray patched(QByteArray file, int at, const QByteArray& bytes) {
    // As many bytes go out as come in, so the file keeps its length and later offsets still hold,
    // as long as `at + bytes.size()` lies within the file.
    return file.replace(at, bytes.size(), bytes);
}

} // namespace

// Each row is the start of a file and whether it should pass for audio. The heads need not be
// whole files, as only the bytes given are looked at.
void TestAudioFile::looksLikeAudio_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("audio");

    // The length is given because the size field holds zero bytes; without it QByteArray would
    // stop at the first of them, after 6 bytes.
    QTest::newRow("WAV") << QByteArray("RIFF\x24\x08\0\0WAVEfmt ", 16) << true;
    // No length is needed here, as the literal holds no zero byte before its end.
    QTest::newRow("RF64") << QByteArray("RF64\xff\xff\xff\xffWAVE") << true;
    QTest::newRow("FLAC") << QByteArray("fLaC\0\0\0\x22\x10\0\x10\0", 12) << true;
    QTest::newRow("AIFF") << QByteArray("FORM\0\0\x10\0AIFF", 12) << true;
    QTest::newRow("AIFF-C") << QByteArray("FORM\0\0\x10\0AIFC", 12) << true;
    QTest::newRow("OGG") << QByteArray("OggS\0\x02\0\0\0\0\0\0", 12) << true;
    // RIFF is a container for more than sound, so the kind at byte 8 has to decide as well as the
    // magic at byte 0.
    QTest::newRow("RIFF but a video") << QByteArray("RIFF\0\0\0\0AVI LIST", 16) << false;
    // The escape `\08` is a zero byte followed by the character 8, because 8 is no octal digit.
    // The kind is therefore "8SVX" and the head is 4 + 4 + 4 = 12 bytes.
    QTest::newRow("FORM but Amiga sound") << QByteArray("FORM\0\0\0\08SVX", 12) << false;
    // Eleven bytes, one short of the end of the kind at bytes 8 to 11: a partial match must count
    // as no match, and must not read past the end.
    QTest::newRow("WAV cut before its kind") << QByteArray("RIFF\0\0\0\0WAV", 11) << false;
    QTest::newRow("MAT file") << QByteArray("MATLAB 5.0 MAT-file") << false;
    QTest::newRow("text table") << QByteArray("0.5\t1.25\n-0.75\t2.5\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// The view is built from pointer and size, so the zero bytes inside a head are passed on too.
void TestAudioFile::looksLikeAudio() {
    QFETCH(QByteArray, head);
    QFETCH(bool, audio);
    // The leading `::` is needed: inside the class the plain name finds this test slot, which
    // hides the free function.
    QCOMPARE(::looksLikeAudio(std::string_view(head.constData(), std::size_t(head.size()))), audio);
}

// Each row gives a format, the volts that full scale stands for, how far a sample may stray and
// the exact note expected. The tolerance is a fraction of full scale, so it does not change with
// the voltage: 2 / 32768 at ±2.5 V allows about 0.00015 V.
void TestAudioFile::roundTrips_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<double>("tolerance"); // in full scales
    QTest::addColumn<QString>("note");

    // libsndfile writes ±1 as ±32767 and reads -32768 as -1: two steps of slack.
    const double step16 = 2.0 / 32768;
    QTest::newRow("WAV 16-bit, 1 channel")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 1 << 44100 << 1.0 << step16
        << "WAV, 16-bit, 1 channel at 44,100 Hz, full scale ±1 V";
    QTest::newRow("WAV 16-bit, 2 channels, ±2.5 V")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 2 << 44100 << 2.5 << step16
        << "WAV, 16-bit, 2 channels at 44,100 Hz, full scale ±2.5 V";
    // The same two steps of slack at 24 bits, where full scale is 2^23 = 8,388,608 steps.
    QTest::newRow("WAV 24-bit, 8 channels")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 8 << 8000 << 1.0 << 2.0 / 8388608
        << "WAV, 24-bit, 8 channels at 8,000 Hz, full scale ±1 V";
    // Samples within ±1 round to 32-bit float with an error of at most about 3e-8, which 1e-7
    // covers.
    QTest::newRow("WAV float, ±10 V") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 2 << 1000 << 10.0 << 1e-7
                                      << "WAV, 32-bit float, 2 channels at 1,000 Hz, full scale ±10 V";
    // Doubles are stored as they are, so no slack is given: the volts must equal sample times full
    // scale to the last bit.
    QTest::newRow("WAV double, exact") << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 3 << 96000 << 0.5 << 0.0
                                       << "WAV, 64-bit float, 3 channels at 96,000 Hz, full scale ±0.5 V";
    QTest::newRow("RF64 16-bit") << (SF_FORMAT_RF64 | SF_FORMAT_PCM_16) << 2 << 44100 << 1.0 << step16
                                 << "RF64, 16-bit, 2 channels at 44,100 Hz, full scale ±1 V";
    QTest::newRow("FLAC 16-bit") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2 << 48000 << 1.0 << step16
                                 << "FLAC, 16-bit, 2 channels at 48,000 Hz, full scale ±1 V";
    QTest::newRow("FLAC 24-bit, 8 channels")
        << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 8 << 192000 << 1.0 << 2.0 / 8388608
        << "FLAC, 24-bit, 8 channels at 192,000 Hz, full scale ±1 V";
    QTest::newRow("AIFF 16-bit") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 2 << 22050 << 1.0 << step16
                                 << "AIFF, 16-bit, 2 channels at 22,050 Hz, full scale ±1 V";
    // Eight bits have only 128 steps to full scale, so two of them are already 0.0156 of it.
    QTest::newRow("AIFF 8-bit") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_S8) << 1 << 8000 << 1.0 << 2.0 / 128
                                << "AIFF, 8-bit, 1 channel at 8,000 Hz, full scale ±1 V";
    // Lossy: near, not equal.
    QTest::newRow("OGG Vorbis") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << 44100 << 1.0 << 0.1
                                << "OGG Vorbis, 2 channels at 44,100 Hz, full scale ±1 V";
}

// Writes tones within the file's own ±1 range, loads them with the row's full scale and expects
// every sample multiplied by it. The voltage is thus a choice made on loading and is not stored in
// the file.
void TestAudioFile::roundTrips() {
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(double, fullScale);
    QFETCH(double, tolerance);
    QFETCH(QString, note);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("tones.audio"); // chosen by content, not by name
    const std::size_t frames = 4000;
    QVERIFY(writeAudio(path, format, channels, rate, tones(frames, channels)));

    const LoadedTable table = loadAudioFile(nameOf(path), fullScale);
    QCOMPARE(table.rowCount(), frames);
    QCOMPARE(table.columnCount(), channels);
    // The comparison is written as `!(difference <= limit)` so that a NaN fails it; `difference >
    // limit` would be false for a NaN and let it through.
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            if (!(std::abs(table.value(f, c) - toneSample(f, c) * fullScale) <= tolerance * fullScale))
                QFAIL(qPrintable(QStringLiteral("frame %1, channel %2: %3 for %4")
                                     .arg(f)
                                     .arg(c)
                                     .arg(table.value(f, c))
                                     .arg(toneSample(f, c) * fullScale)));
    // The axis is checked before it is used, as the lines below dereference it.
    QVERIFY(table.timeAxis());
    QVERIFY(table.timeAxis()->isEven());
    QCOMPARE(table.timeAxis()->size(), frames);
    QCOMPARE(table.timeAxis()->start(), 0.0);
    // One frame lasts 1 / rate seconds: at 8,000 Hz the step is 0.000125 s.
    QCOMPARE(table.timeAxis()->smallestStep(), 1.0 / rate);
    QCOMPARE(QString::fromStdString(table.sourceNote()), note);
    // "Row r, column c" name the frame and the channel.
    QCOMPARE(table.fileRow(frames - 1), frames);
    // File rows and columns count from 1 while table indices count from 0, so the last of 4,000
    // frames, index 3,999, is row 4,000.
    QCOMPARE(table.fileColumn(channels - 1), channels);
}

// Writes raw 16-bit words, not doubles, so that libsndfile's scaling on writing plays no part and
// the reading scale alone is tested.
void TestAudioFile::integersAtFullScale() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("steps.wav");
    // The fields not set below must be zero, so the struct is value-initialised.
    SF_INFO info{};
    info.samplerate = 500;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(nameOf(path).c_str(), SFM_WRITE, &info);
    QVERIFY(file);
    // Both ends of the range, zero, the smallest step and the two half scales. The range is
    // uneven: -32768 has no positive counterpart.
    const std::vector<short> words{-32768, -16384, 0, 1, 16384, 32767};
    // The call counts items, not frames; with one channel the two are the same.
    QCOMPARE(sf_write_short(file, words.data(), sf_count_t(words.size())), sf_count_t(words.size()));
    // Closing finishes the file, its header included, so it has to come before the load.
    QCOMPARE(sf_close(file), 0);

    const LoadedTable table = loadAudioFile(nameOf(path), 2.5);
    // Words are divided by 32,768 whatever their sign: -32768 gives -2.5 V, 16384 gives 1.25 V,
    // and 32767 gives about 2.49992 V, just short of full scale.
    QCOMPARE(table.rowCount(), words.size());
    for (std::size_t r = 0; r < words.size(); ++r)
        QCOMPARE(table.value(r, 0), words[r] / 32768.0 * 2.5);
}

void TestAudioFile::partsReadAlike_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("nanAt"); // a frame whose last channel is NaN; -1 for none

    QTest::newRow("WAV 16-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 2 << -1;
    QTest::newRow("WAV float, 3 channels") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 3 << -1;
    QTest::newRow("RF64 24-bit") << (SF_FORMAT_RF64 | SF_FORMAT_PCM_24) << 1 << -1;
    QTest::newRow("AIFF 16-bit, 8 channels") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 8 << -1;
    QTest::newRow("FLAC 16-bit") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 2 << -1;
    // Decoded in one part, the same as the others.
    QTest::newRow("OGG Vorbis") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << -1;
    // The same first failing sample, counted from the file's start, whichever part finds it.
    QTest::newRow("NaN in a later part") << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 2 << 70'000;
}

// Parts of a file decoded side by side make the table one part makes.
void TestAudioFile::partsReadAlike() {
    // The file is written once and then loaded with 1, 2, 3 and 7 parts; the load with one part is
    // the reference for the others.
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(int, nanAt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("parts");
    // Dividing 100,003 by 2, 3 or 7 leaves a remainder of 1 each time, so no split comes out even.
    const std::size_t frames = 100'003; // parts of unequal length
    std::vector<double> samples = tones(frames, channels);
    // Samples are interleaved, so the last channel of frame n is at (n + 1) * channels - 1. Frame
    // 70,000 of 2 channels gives index 140,001, reported as sample 70,001 of channel 2 because
    // messages count from 1.
    if (nanAt >= 0)
        samples[std::size_t(nanAt + 1) * std::size_t(channels) - 1] = NAN;
    QVERIFY(writeAudio(path, format, channels, 48000, samples));

    // The values, or the reason the file is refused.
    const auto outcome = [&](std::size_t parts) -> std::pair<std::vector<double>, QString> {
        // One half of the pair stays empty: values come with no reason, and a reason with no
        // values. Comparing two pairs therefore compares success and failure alike.
        try {
            const LoadedTable table = loadAudioFile(nameOf(path), 1.0, largestLoadableBytes(), parts);
            return {{table.values().begin(), table.values().end()}, {}};
        } catch (const LoadError& error) {
            return {{}, QString::fromUtf8(error.what())};
        }
    };
    // The reference is checked on its own first. Otherwise a file refused for the same wrong
    // reason at every number of parts would pass as alike.
    const auto whole = outcome(1);
    if (nanAt >= 0)
        QCOMPARE(whole.second, QStringLiteral("sample 70,001 of channel 2 is not a number"));
    else
        QCOMPARE(whole.first.size(), frames * std::size_t(channels));
    // The values are compared exactly, with no tolerance: where a part begins must not change a
    // single sample.
    for (const std::size_t parts : {2, 3, 7})
        QVERIFY(outcome(parts) == whole);
}

// A header without a frame count: the table grows as the frames come, to the same table.
void TestAudioFile::unknownLength() {
    // Both files hold the same encoded frames and differ only in the header's count, so any
    // difference between the tables comes from how the length is found.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString counted = dir.filePath("counted.flac");
    const QString uncounted = dir.filePath("uncounted.flac");
    const std::size_t frames = 1'500'000; // past the first table's size
    QVERIFY(writeAudio(counted, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 48000, tones(frames, 1)));
    // A count of 0 means "not known" in STREAMINFO, not an empty file.
    QVERIFY(writeBytes(uncounted, withFlacTotal(contentOf(counted), 0)));

    const LoadedTable expected = loadAudioFile(nameOf(counted));
    const LoadedTable table = loadAudioFile(nameOf(uncounted));
    QCOMPARE(table.rowCount(), frames);
    // With both ends given, std::equal also returns false when the lengths differ, so missing or
    // extra samples at the end are caught.
    QVERIFY(std::equal(table.values().begin(), table.values().end(), expected.values().begin(),
                       expected.values().end()));
    // The axis has to follow the frames actually decoded, since the header gave it no length.
    QCOMPARE(table.timeAxis()->size(), frames);
}

void TestAudioFile::cutShortSaysSo_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("cut");          // bytes cut off the end
    QTest::addColumn<quint32>("dataSize"); // written over a WAV's data size; 0 to keep it
    QTest::addColumn<QString>("cutNote");

    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // 1,000 mono frames of 2 bytes are 2,000 bytes; cutting 700 leaves 1,300, which is 650 frames.
    QTest::newRow("WAV 16-bit") << wav16 << 700 << 0u << "; cut short: 650 of 1,000 frames";
    // Frames of 4 bytes: 4,000 - 700 = 3,300 bytes, which is 825 frames.
    QTest::newRow("WAV float") << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 700 << 0u
                               << "; cut short: 825 of 1,000 frames";
    // Frames of 3 bytes: 3,000 - 700 = 2,300 bytes, which is 766 whole frames and 2 bytes over.
    // The partial frame is dropped, not counted.
    QTest::newRow("WAVEX 24-bit") << (SF_FORMAT_WAVEX | SF_FORMAT_PCM_24) << 700 << 0u
                                  << "; cut short: 766 of 1,000 frames";
    QTest::newRow("AIFF 16-bit") << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16) << 700 << 0u
                                 << "; cut short: 650 of 1,000 frames";
    // A writer that streams leaves the size open; what the file holds is all there is.
    QTest::newRow("WAV data size left open") << wav16 << 700 << 0xFFFFFFFFu << "";
    // The control row: with nothing cut, the note must not speak of a cut.
    QTest::newRow("WAV whole") << wav16 << 0 << 0u << "";
}

// A WAV or AIFF file that holds fewer frames than its header gives plays what it holds, and its
// note says so.
void TestAudioFile::cutShortSaysSo() {
    QFETCH(int, format);
    QFETCH(int, cut);
    QFETCH(quint32, dataSize);
    QFETCH(QString, cutNote);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("cut");
    QVERIFY(writeAudio(path, format, 1, 8000, tones(1000, 1)));
    QByteArray bytes = contentOf(path);
    // The size field is the four bytes after the chunk's name. If "data" is not found, indexOf
    // gives -1 and `at` is 3, which the check below stops before anything is overwritten.
    if (dataSize) {
        const qsizetype at = bytes.indexOf("data") + 4;
        QVERIFY(at > 4);
        // WAV sizes are little-endian, so the lowest byte goes first.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((dataSize >> (8 * i)) & 0xFF);
    }
    // The cut comes after the size is overwritten and touches only the end, so the header still
    // claims what it did. A cut of 0 writes the file whole.
    QVERIFY(writeBytes(path, bytes.left(bytes.size() - cut)));

    const LoadedTable table = loadAudioFile(nameOf(path));
    const std::string note = table.sourceNote();
    QVERIFY2(note.ends_with(cutNote.toStdString()), note.c_str());
    // Every string ends with an empty one, so the check above proves nothing for rows without a
    // cut note. This one requires that their note does not mention a cut.
    QCOMPARE(note.find("cut short") != std::string::npos, !cutNote.isEmpty());
    // Reading the header alone must give the same note as loading the samples, so a cut has to be
    // noticed without decoding the file.
    QCOMPARE(readAudioHeader(nameOf(path)).note, note);
    // Every 97th frame is enough to show that the samples are still in place. The limit of 1e-4
    // leaves room for two 16-bit steps, about 6.1e-5.
    for (std::size_t f = 0; f < table.rowCount(); f += 97)
        QVERIFY(std::abs(table.value(f, 0) - toneSample(f, 0)) < 1e-4);
}

// Builds each file's bytes here and keeps them in the row, because the temporary directory is gone
// when this function returns. The good files are made once and each damaged row changes a copy.
void TestAudioFile::refused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint64>("largestBytes"); // 0: the machine's
    QTest::addColumn<QString>("reason");       // ending in "…": how it starts

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString written = dir.filePath("written");
    const auto audio = [&](int format, int channels, const std::vector<double>& samples) {
        return writeAudio(written, format, channels, 8000, samples) ? contentOf(written)
                                                                    : QByteArray("unwritten");
    };
    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const QByteArray wav = audio(wav16, 2, tones(1000, 2));
    const QByteArray flac = audio(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, tones(1000, 2));
    const QByteArray ogg = audio(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, tones(4000, 2));
    const QByteArray aiff = audio(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2, tones(1000, 2));
    std::vector<double> holes = tones(10, 2);
    // Index 2 * 2 + 1 is frame 2, second channel, hence "sample 3 of channel 2" in the message,
    // which counts from 1.
    holes[2 * 2 + 1] = NAN;
    std::vector<double> infinite = tones(10, 2);
    // Index 4 * 2 is frame 4, first channel: "sample 5 of channel 1".
    infinite[4 * 2] = -INFINITY;
    const quint64 unlimited = 0;

    // Nine channels are a valid file that the board cannot play, so the message speaks of the
    // board and not of damage.
    QTest::newRow("9 channels") << audio(wav16, 9, tones(10, 9)) << unlimited
                                << "9 channels; the board plays at most 8";
    QTest::newRow("no frames") << audio(wav16, 2, {}) << unlimited << "the file holds no samples";
    // The 'fmt ' chunk's content starts at byte 20 and is 16 bytes long, so 30 bytes end in the
    // middle of it.
    QTest::newRow("WAV header cut before its data")
        << wav.left(30) << unlimited << "damaged WAV file: it ends within its header";
    // 44 bytes are 12 of RIFF header, 24 of 'fmt ' chunk and 8 of data chunk header: a complete
    // header with no samples after it.
    QTest::newRow("WAV header alone") << wav.left(44) << unlimited << "the file holds no samples";
    // libsndfile reads the data the file holds, not the length its header claims.
    QByteArray huge = wav.left(44);
    // The data size is at byte 40, little-endian: f0 ff ff 7f is 0x7ffffff0, or 2,147,483,632
    // bytes.
    huge.replace(40, 4, QByteArray("\xf0\xff\xff\x7f", 4));
    QTest::newRow("WAV claiming 2 GB of data, holding none")
        << huge << unlimited << "the file holds no samples";
    QTest::newRow("garbage after the magic")
        << QByteArray("RIFF\x10\0\0\0WAVE", 12) + QByteArray(1000, '\x5a') << unlimited
        << "damaged WAV file: its header cannot be read";
    // The decoder cannot tell a cut from damage.
    QTest::newRow("FLAC cut in half")
        << flac.left(flac.size() / 2) << unlimited << "damaged FLAC file: its samples cannot be decoded";
    // The claimed table would take 10,000,000 * 2 * 8 = 160 MB, so this row needs a machine limit
    // above that to get as far as finding the frames missing.
    QTest::newRow("FLAC claiming 10 M frames, holding 1,000")
        << withFlacTotal(flac, 10'000'000) << unlimited << "the file is truncated";
    // 2^35 frames of 2 channels as doubles would be 2^39 bytes, about 550 GB. The count also needs
    // more than 32 bits, so a reader that dropped the upper four would see 0.
    QTest::newRow("FLAC claiming 2^35 frames")
        << withFlacTotal(flac, std::uint64_t(1) << 35) << unlimited << "too large to load";
    // Most of a short OGG file is its headers' code books.
    QTest::newRow("OGG cut in half") << ogg.left(ogg.size() / 2) << unlimited
                                     << "damaged OGG file: it ends within its header";
    // The fields of a WAV file's 'fmt ' chunk, which follows "RIFF", its size, "WAVE", "fmt " and
    // the chunk's size: the encoding, channels (at 22), rate (24), bytes a second, a frame's bytes
    // and a sample's bits (34).
    QTest::newRow("WAV giving no channels") << patched(wav, 22, QByteArray(2, '\0')) << unlimited
                                            << "damaged WAV file: its header gives no channels";
    // d0 07 is little-endian for 0x07d0 = 2,000. Unlike the 9 channels above, such a count is
    // taken as a sign of damage.
    QTest::newRow("WAV giving 2,000 channels") << patched(wav, 22, QByteArray("\xd0\x07", 2)) << unlimited
                                               << "damaged WAV file: its header gives 2,000 channels";
    QTest::newRow("WAV giving no rate") << patched(wav, 24, QByteArray(4, '\0')) << unlimited
                                        << "damaged WAV file: its header gives no sample rate";
    QTest::newRow("WAV giving samples of no bits") << patched(wav, 34, QByteArray(2, '\0')) << unlimited
                                                   << "damaged WAV file: its header gives no sample size";
    // Byte 16 holds the chunk's size, normally 16 for PCM; 2 leaves room for the encoding alone.
    QTest::newRow("WAV, its 'fmt ' chunk 2 bytes long")
        << patched(wav, 16, QByteArray("\x02\0\0\0", 4)) << unlimited
        << "damaged WAV file: its header cannot be read";
    // AIFF's COMM chunk: channels (at 20, big-endian), frames, a sample's bits (26) and the rate.
    QTest::newRow("AIFF giving no channels") << patched(aiff, 20, QByteArray(2, '\0')) << unlimited
                                             << "damaged AIFF file: its header gives no channels";
    // 13 88 is big-endian for 0x1388 = 5,000, the reverse of the byte order in the WAV rows.
    QTest::newRow("AIFF giving 5,000 channels") << patched(aiff, 20, QByteArray("\x13\x88", 2)) << unlimited
                                                << "damaged AIFF file: its header gives 5,000 channels";
    QTest::newRow("AIFF giving samples of no bits") << patched(aiff, 26, QByteArray(2, '\0')) << unlimited
                                                    << "damaged AIFF file: its header gives no sample size";
    // STREAMINFO's rate is its 20 bits after the block sizes and the frame sizes.
    QTest::newRow("FLAC giving no rate") << patched(flac, 18, QByteArray("\0\0\x02", 3)) << unlimited
                                         << "damaged FLAC file: its header gives no sample rate";
    // Byte 40 lies in the first page's data, after a page header of 28 bytes. Changing it breaks
    // the checksum that an Ogg page carries.
    QTest::newRow("OGG, its first page damaged") << patched(ogg, 40, QByteArray(1, '\xff')) << unlimited
                                                 << "damaged OGG file: its header cannot be read";
    // Only the floating-point formats can hold a NaN or an infinity, so these two rows cannot use
    // 16-bit files.
    QTest::newRow("a NaN in a float file") << audio(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, holes) << unlimited
                                           << "sample 3 of channel 2 is not a number";
    QTest::newRow("an infinity in a double file") << audio(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 2, infinite)
                                                  << unlimited << "sample 5 of channel 1 is infinite";
    // 1,000 frames of 2 channels are 16,000 bytes as doubles.
    QTest::newRow("beyond the size limit, as its header says")
        << wav << quint64(15'999) << "too large to load";
    // With no count in the header the size cannot be judged beforehand, so the limit has to be
    // enforced while the frames are read.
    QTest::newRow("beyond the size limit, of unknown length")
        << withFlacTotal(flac, 0) << quint64(15'999) << "too large to load";
    QTest::newRow("a text table") << QByteArray("0.5\t1.25\n") << unlimited
                                  << "not a WAV, FLAC, AIFF or OGG file";
    QTest::newRow("empty") << QByteArray() << unlimited << "not a WAV, FLAC, AIFF or OGG file";
}

// Writes the row's bytes to a file, loads it and compares the words of the LoadError. Another type
// of exception is not caught here and fails the test.
void TestAudioFile::refused() {
    QFETCH(QByteArray, content);
    QFETCH(quint64, largestBytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name ends in .wav whatever the content, so the rows of other formats and of plain text
    // also show that the suffix decides nothing.
    const QString path = dir.filePath("hostile.wav");
    QVERIFY(writeBytes(path, content));

    try {
        // The limit is passed only when the row sets one; 0 means the loader's default, not a
        // limit of no bytes. The table itself is not needed.
        largestBytes ? loadAudioFile(nameOf(path), 1.0, largestBytes) : loadAudioFile(nameOf(path));
        // Reached only if nothing was thrown. QFAIL records the failure and ends this row.
        QFAIL("loaded");
    } catch (const LoadError& error) {
        const QString what = QString::fromUtf8(error.what());
        if (reason.endsWith(QStringLiteral("…")))
            QVERIFY2(what.startsWith(reason.chopped(1)), qPrintable(what));
        else
            QCOMPARE(what, reason);
    }
}

// The helper adds the columns as well as the rows; the test below fetches them as `name` and
// `reason`.
void TestAudioFile::unreadableRefused_data() {
    addUnreadableFileRows(QStringLiteral(".wav"));
}

void TestAudioFile::unreadableRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The suffix must be the one given to the `_data` slot, since the rows' names are looked up
    // among the files made here.
    QVERIFY(makeUnreadableFiles(dir, QStringLiteral(".wav")));
    try {
        loadAudioFile(nameOf(dir.filePath(name)));
        QFAIL("loaded");
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), reason);
    }
}

// Supplies main with a QCoreApplication, so the test runs without a display. The .moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestAudioFile)
#include "tst_audiofile.moc"
