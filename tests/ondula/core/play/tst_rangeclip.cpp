#include <QtTest>

#include <cmath>
#include <limits>

#include "core/LoadedTable.h"
#include "core/generate/WaveGenerator.h"
#include "core/play/ClipSummary.h"
#include "core/play/RangeClip.h"
#include "core/play/SampleConversion.h"

// Which voltages a channel's range clamps, at each range's limits, and that the marking agrees
// with the words the board is sent; the summary of a table's clips against its cells one by one.
class TestRangeClip final : public QObject {
    Q_OBJECT

private slots:
    void clipAtLimits_data();
    void clipAtLimits();
    void limits_data();
    void limits();
    void summaryMatchesCellByCell_data();
    void summaryMatchesCellByCell();
    void roundingNoiseOfAFormulaIsNoClip();
};

Q_DECLARE_METATYPE(Clip)

void TestRangeClip::clipAtLimits_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("volts");
    QTest::addColumn<Clip>("clip");
    QTest::addColumn<int>("word");
    struct Range {
        int code;
        const char* name;
        double low, high;
    };
    for (const Range& r : {Range{0, "0-5V", 0, 5}, Range{1, "±5V", -5, 5}, Range{2, "0-10V", 0, 10},
                           Range{3, "±10V", -10, 10}}) {
        const QByteArray name(r.name);
        QTest::newRow(name + " bottom") << r.code << r.low << Clip::None << 0;
        // A count is 76 µV or more: what rounds to the range's own counts is no clip.
        QTest::newRow(name + " a microvolt below, rounding noise")
            << r.code << r.low - 1e-6 << Clip::None << 0;
        QTest::newRow(name + " -1e-15 V of a formula's rounding")
            << r.code << r.low - 1e-15 << Clip::None << 0;
        QTest::newRow(name + " a millivolt below") << r.code << r.low - 0.001 << Clip::Low << 0;
        QTest::newRow(name + " top, one count short") << r.code << r.high << Clip::None << 65535;
        QTest::newRow(name + " a microvolt above, rounding noise")
            << r.code << r.high + 1e-6 << Clip::None << 65535;
        QTest::newRow(name + " a millivolt above") << r.code << r.high + 0.001 << Clip::High << 65535;
        QTest::newRow(name + " far above") << r.code << 1e300 << Clip::High << -1;
        QTest::newRow(name + " beyond the conversion") << r.code << -1e308 << Clip::Low << -1;
        QTest::newRow(name + " middle") << r.code << (r.low + r.high) / 2 << Clip::None << 32768;
    }
}

void TestRangeClip::clipAtLimits() {
    QFETCH(int, code);
    QFETCH(double, volts);
    QFETCH(Clip, clip);
    QFETCH(int, word);
    const BoardRange range = BoardRange(code);
    QCOMPARE(clipOf(volts, range), clip);
    if (word >= 0)
        QCOMPARE(int(ClampToWord(RangeArithmetic(range).count(volts))), word);
}

void TestRangeClip::limits_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("0-5V") << 0 << 0.0 << 5.0;
    QTest::newRow("±5V") << 1 << -5.0 << 5.0;
    QTest::newRow("0-10V") << 2 << 0.0 << 10.0;
    QTest::newRow("±10V") << 3 << -10.0 << 10.0;
}

void TestRangeClip::limits() {
    QFETCH(int, code);
    QFETCH(double, low);
    QFETCH(double, high);
    const BoardRange range = BoardRange(code);
    QCOMPARE(rangeLimits(range).low, low);
    QCOMPARE(rangeLimits(range).high, high);
    // The limits are where the clamping starts.
    QCOMPARE(clipOf(low, range), Clip::None);
    QCOMPARE(clipOf(high, range), Clip::None);
}

void TestRangeClip::summaryMatchesCellByCell_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstSpike"); // the first row past ±5 V, or -1 for none
    QTest::newRow("no rows") << 0 << -1;
    QTest::newRow("one row, clipped") << 1 << 0;
    QTest::newRow("short table") << 1000 << 400;
    // Long enough to be summed in parts: clips only in the last part, and from the first.
    QTest::newRow("long, late clips") << 400'000 << 350'000;
    QTest::newRow("long, early clips") << 400'000 << 3;
}

void TestRangeClip::summaryMatchesCellByCell() {
    QFETCH(int, rows);
    QFETCH(int, firstSpike);
    constexpr int columns = 3;
    LoadedTable table(std::size_t(rows), columns);
    for (int r = 0; r < rows; ++r) {
        const bool spike = firstSpike >= 0 && r >= firstSpike && r % 7 == firstSpike % 7;
        table.values()[std::size_t(r) * columns] =
            spike ? 7.5 : 4 * std::sin(r * 0.01); // ±4 V, some past 5 V
        table.values()[std::size_t(r) * columns + 1] =
            r % 3 == 0 ? std::numeric_limits<double>::quiet_NaN() : 9.0;
        table.values()[std::size_t(r) * columns + 2] = -0.25;
    }
    const std::vector<ChannelClips> clips = channelClips(table);
    QCOMPARE(int(clips.size()), columns);
    for (int c = 0; c < columns; ++c)
        for (const BoardRange range : boardRanges) {
            std::size_t samples = 0, clipped = 0, firstRow = 0;
            for (int r = 0; r < rows; ++r) {
                const double volts = table.value(std::size_t(r), c);
                if (std::isnan(volts))
                    continue;
                ++samples;
                if (clipOf(volts, range) != Clip::None && clipped++ == 0)
                    firstRow = std::size_t(r);
            }
            const ChannelClips::OnRange& on = clips[std::size_t(c)].on(range);
            QCOMPARE(clips[std::size_t(c)].samples, samples);
            QCOMPARE(on.clipped, clipped);
            if (clipped > 0)
                QCOMPARE(on.firstRow, firstRow);
        }
}

void TestRangeClip::roundingNoiseOfAFormulaIsNoClip() {
    // sin(2πk) is a few 1e-16 off zero, below zero at 11 of the crossings: those samples play
    // count 0 as 0 V does, and only the 490 truly negative ones are clamped.
    const LoadedTable table = generateWave({1, 1000, {"4*sin(2*pi*10*t)"}});
    std::size_t negative = 0, belowCountZero = 0;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        negative += table.value(r, 0) < 0;
        belowCountZero += std::nearbyint(table.value(r, 0) / 5 * 65536) < 0;
    }
    QVERIFY(negative > belowCountZero); // the fixture has rounding noise at all
    const std::vector<ChannelClips> clips = channelClips(table);
    const ChannelClips::OnRange& on = clips[0].on(BoardRange::Unipolar5V);
    QCOMPARE(on.clipped, belowCountZero);
    QCOMPARE(on.clipped, std::size_t(490));
}

QTEST_APPLESS_MAIN(TestRangeClip)
#include "tst_rangeclip.moc"
