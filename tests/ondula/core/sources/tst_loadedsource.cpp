#include <QtTest>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sndfile.h>

#include "AudioFixture.h"
#include "FileBytes.h"
#include "core/sources/AudioFile.h"
#include "core/sources/LoadedSource.h"
#include "core/sources/resample/Resampling.h"

// A file loaded as the player loads it plays what its table would: an audio file read again and
// resampled while it is decoded gives the very values of its table resampled, and a file changed
// since its load is refused rather than played as what it has become.
class TestLoadedSource final : public QObject {
    Q_OBJECT

private slots:
    void playsWhatTheTableWould_data();
    void playsWhatTheTableWould();
    void changedFileRefused_data();
    void changedFileRefused();
};

namespace {

// What a table plays as, or why it is refused.
struct Played {
    std::vector<double> values;
    std::string note;
    std::vector<double> axis; // start, step, points
    QString refusal;

    bool operator==(const Played&) const = default;
};

template <class Load> Played playedBy(const Load& load) {
    try {
        const std::shared_ptr<const LoadedTable> table = load();
        const TimeAxis& axis = *table->timeAxis();
        return {{table->values().begin(), table->values().end()},
                table->sourceNote(),
                {axis.start(), axis.smallestStep(), double(axis.size())},
                {}};
    } catch (const LoadError& error) {
        return {{}, {}, {}, QString::fromUtf8(error.what())};
    }
}

// More frames than one chunk of the resampling, so that its chunks meet inside the file.
constexpr std::size_t frames = 100'003;

} // namespace

void TestLoadedSource::playsWhatTheTableWould_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("fileRate");
    QTest::addColumn<double>("playRate"); // 0: the rows as they are
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<int>("nanAt"); // a frame whose last channel is NaN; -1 for none

    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    QTest::newRow("WAV 16-bit to 2000") << wav16 << 2 << 48000 << 2000.0 << 1.0 << -1;
    QTest::newRow("WAV float, 3 channels, ±2.5 V, to 500")
        << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 3 << 44100 << 500.0 << 2.5 << -1;
    QTest::newRow("FLAC to 1000") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_16) << 1 << 22050 << 1000.0 << 1.0 << -1;
    QTest::newRow("AIFF, 8 channels, to 2000")
        << (SF_FORMAT_AIFF | SF_FORMAT_PCM_24) << 8 << 8000 << 2000.0 << 1.0 << -1;
    QTest::newRow("OGG to 2000") << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 2 << 48000 << 2000.0 << 1.0 << -1;
    QTest::newRow("WAV rows as they are") << wav16 << 2 << 48000 << 0.0 << 1.0 << -1;
    QTest::newRow("WAV slower than the rate") << wav16 << 2 << 1500 << 2000.0 << 1.0 << -1;
    QTest::newRow("NaN in a later chunk")
        << (SF_FORMAT_WAV | SF_FORMAT_DOUBLE) << 2 << 48000 << 2000.0 << 1.0 << 70'000;
}

void TestLoadedSource::playsWhatTheTableWould() {
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(int, fileRate);
    QFETCH(double, playRate);
    QFETCH(double, fullScale);
    QFETCH(int, nanAt);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sound");
    std::vector<double> samples = tones(frames, channels);
    if (nanAt >= 0)
        samples[std::size_t(nanAt + 1) * std::size_t(channels) - 1] = NAN;
    QVERIFY(writeAudio(path, format, channels, fileRate, samples));
    const std::optional<double> rate = playRate > 0 ? std::optional(playRate) : std::nullopt;

    const Played expected = playedBy([&] {
        LoadedTable table = loadAudioFile(nameOf(path), fullScale);
        if (rate)
            table = resampled(table, *rate);
        return std::make_shared<const LoadedTable>(std::move(table));
    });
    const Played played = playedBy([&] {
        FileChoices choices;
        choices.fullScaleVolts = fullScale;
        return LoadedSource::load(nameOf(path), SourceKind::Audio, choices, ".")->played(rate);
    });
    if (nanAt >= 0)
        QCOMPARE(played.refusal, QStringLiteral("sample 70,001 of channel 2 is not a number"));
    else
        QVERIFY(!played.values.empty());
    QVERIFY(played == expected);
}

void TestLoadedSource::changedFileRefused_data() {
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("frameCount"); // 0: the file is removed
    QTest::addColumn<QString>("refusal");

    const QString changed = QStringLiteral("the file has changed since it was loaded");
    QTest::newRow("other rate") << 44100 << int(frames) << changed;
    QTest::newRow("fewer frames") << 48000 << int(frames) - 1 << changed;
    QTest::newRow("removed") << 0 << 0 << QString::fromUtf8(std::strerror(ENOENT));
}

// Each time the rows play, resampled or not.
void TestLoadedSource::changedFileRefused() {
    QFETCH(int, rate);
    QFETCH(int, frameCount);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sound.wav");
    const int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    QVERIFY(writeAudio(path, format, 2, 48000, tones(frames, 2)));
    const std::shared_ptr<const LoadedSource> source =
        LoadedSource::load(nameOf(path), SourceKind::Audio, {}, ".");

    QVERIFY(QFile::remove(path));
    if (frameCount > 0)
        QVERIFY(writeAudio(path, format, 2, rate, tones(std::size_t(frameCount), 2)));
    for (const std::optional<double> playRate : {std::optional(2000.0), std::optional<double>()})
        QCOMPARE(playedBy([&] { return source->played(playRate); }).refusal, refusal);
}

QTEST_GUILESS_MAIN(TestLoadedSource)
#include "tst_loadedsource.moc"
