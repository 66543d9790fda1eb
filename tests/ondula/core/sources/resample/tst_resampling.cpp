#include <QtTest>

#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <numbers>
#include <vector>

#include "core/LoadedTable.h"
#include "core/sources/resample/LinearPrediction.h"
#include "core/sources/resample/Resampling.h"

// Tables with a time axis brought onto the rate's grid, checked against numpy's interpolation and
// against the waveform the samples were taken from.
class TestResampling final : public QObject {
    Q_OBJECT

private slots:
    void methodFollowsTheAxis_data();
    void methodFollowsTheAxis();
    void linearMatchesNumpy_data();
    void linearMatchesNumpy();
    void gapsHoldAndChannelsStartLate_data();
    void gapsHoldAndChannelsStartLate();
    void fastCaptureIsFilteredNotAliased();
    void endsFollowTheFilteredSignal_data();
    void endsFollowTheFilteredSignal();
    void continuationGoesOn_data();
    void continuationGoesOn();
};

namespace {

LoadedTable tableOf(const std::vector<std::vector<double>>& rows, std::optional<TimeAxis> axis) {
    LoadedTable table(rows.size(), int(rows.front().size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        std::copy(rows[r].begin(), rows[r].end(),
                  table.values().begin() + std::ptrdiff_t(r * rows[r].size()));
    table.setTimeAxis(std::move(axis));
    return table;
}

// numpy.interp of the points at start + n / rate, holding the last point past its time.
std::vector<double> numpyInterp(const std::vector<double>& times, const std::vector<double>& values,
                                double rate, std::size_t rows) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("points.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    for (std::size_t i = 0; i < times.size(); ++i)
        file.write(QByteArray::number(times[i], 'g', 17) + ' ' + QByteArray::number(values[i], 'g', 17) +
                   '\n');
    file.close();
    QProcess python;
    // Debian's interpreter, which has Debian's numpy.
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import numpy, sys\n"
                                 "t, v = numpy.loadtxt(sys.argv[1], unpack=True)\n"
                                 "grid = t[0] + numpy.arange(int(sys.argv[3])) / float(sys.argv[2])\n"
                                 "print('\\n'.join(repr(float(x)) for x in numpy.interp(grid, t, v)))\n"),
                  file.fileName(), QString::number(rate), QString::number(rows)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return {};
    std::vector<double> out;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            out.push_back(line.toDouble());
    return out;
}

} // namespace

void TestResampling::methodFollowsTheAxis_data() {
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("even");
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("rows");
    QTest::newRow("the rate's own step") << 0.001 << true << 1000.0 << int(Resampling::None) << 50 << 50;
    QTest::newRow("within 0.1 %") << 0.0010005 << true << 1000.0 << int(Resampling::None) << 50 << 50;
    QTest::newRow("slower") << 0.002 << true << 1000.0 << int(Resampling::Linear) << 50 << 100;
    QTest::newRow("faster: a scope at 1 µs")
        << 1e-6 << true << 1000.0 << int(Resampling::BandLimited) << 100000 << 100;
    QTest::newRow("audio at 44.1 kHz")
        << 1 / 44100.0 << true << 2000.0 << int(Resampling::BandLimited) << 44100 << 2000;
    QTest::newRow("uneven") << 0.0005 << false << 1000.0 << int(Resampling::Linear) << 5 << 0;
}

void TestResampling::methodFollowsTheAxis() {
    QFETCH(double, step);
    QFETCH(bool, even);
    QFETCH(double, rate);
    QFETCH(int, method);
    QFETCH(int, points);
    QFETCH(int, rows);
    const TimeAxis axis = even ? TimeAxis::even(0.25, step, std::size_t(points))
                               : *TimeAxis::of({0, step, 3 * step, 4 * step, 10 * step});
    QCOMPARE(int(resamplingFor(axis, rate)), method);
    if (even)
        QCOMPARE(resampledRows(axis, rate), std::size_t(rows));
    else
        QCOMPARE(resampledRows(axis, rate), std::size_t(6)); // 0 to 5 ms at 1 ms, both ends kept
}

void TestResampling::linearMatchesNumpy_data() {
    QTest::addColumn<std::vector<double>>("times");
    QTest::addColumn<double>("rate");
    // A simulator's steps: fine near an edge, coarse elsewhere; times not on the grid, starting
    // before zero.
    std::vector<double> simulator;
    for (double t = -0.0123; t < 0.2; t += simulator.size() % 7 < 3 ? 0.0001 : 0.0021)
        simulator.push_back(t);
    QTest::newRow("uneven, 0.1 to 2.1 ms, at 1000 rows/s") << simulator << 1000.0;
    QTest::newRow("uneven, at 2000 rows/s") << simulator << 2000.0;
    std::vector<double> slow;
    for (int i = 0; i < 40; ++i)
        slow.push_back(0.5 + i * 0.0037);
    QTest::newRow("even, 3.7 ms, at 500 rows/s") << slow << 500.0;
}

void TestResampling::linearMatchesNumpy() {
    QFETCH(std::vector<double>, times);
    QFETCH(double, rate);
    std::vector<std::vector<double>> rows;
    std::vector<double> first;
    std::vector<double> second;
    for (const double t : times) {
        rows.push_back({std::sin(2 * std::numbers::pi * 7 * t), t * 10 - 1});
        first.push_back(rows.back()[0]);
        second.push_back(rows.back()[1]);
    }
    const LoadedTable table = tableOf(rows, TimeAxis::of(times));
    const LoadedTable out = resampled(table, rate);
    QCOMPARE(out.columnCount(), 2);
    QVERIFY(out.timeAxis() && out.timeAxis()->isEven());
    QCOMPARE(out.timeAxis()->start(), times.front());

    const std::vector<double> want = numpyInterp(times, first, rate, out.rowCount());
    const std::vector<double> wantSecond = numpyInterp(times, second, rate, out.rowCount());
    QCOMPARE(want.size(), out.rowCount());
    QVERIFY(out.rowCount() > 10);
    for (std::size_t r = 0; r < out.rowCount(); ++r) {
        QVERIFY2(std::fabs(out.value(r, 0) - want[r]) < 1e-9, qPrintable(QString::number(r)));
        QVERIFY2(std::fabs(out.value(r, 1) - wantSecond[r]) < 1e-9, qPrintable(QString::number(r)));
    }
}

void TestResampling::gapsHoldAndChannelsStartLate_data() {
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("rate");
    QTest::newRow("linear: 2 ms to 1000 rows/s") << 0.002 << 1000.0;
    QTest::newRow("band-limited: 0.1 ms to 1000 rows/s") << 0.0001 << 1000.0;
}

void TestResampling::gapsHoldAndChannelsStartLate() {
    QFETCH(double, step);
    QFETCH(double, rate);
    // Channel 1 starts at point 100 and holds 1 V over a gap; channel 2 is 2 V throughout.
    const std::size_t points = 400;
    std::vector<std::vector<double>> rows;
    for (std::size_t i = 0; i < points; ++i)
        rows.push_back({i < 100 ? NAN : (i % 10 == 5 ? NAN : 1.0), 2.0});
    const LoadedTable out = resampled(tableOf(rows, TimeAxis::even(0, step, points)), rate);
    const double firstNumber = 100 * step;
    for (std::size_t r = 0; r < out.rowCount(); ++r) {
        const double t = double(r) / rate;
        if (t < firstNumber)
            QVERIFY2(std::isnan(out.value(r, 0)), qPrintable(QString::number(r)));
        else if (t > firstNumber + 0.01) // past the filter's edge
            QVERIFY2(std::fabs(out.value(r, 0) - 1) < 1e-3, qPrintable(QString::number(r)));
        if (t > 0.01 && t < points * step - 0.01)
            QVERIFY2(std::fabs(out.value(r, 1) - 2) < 1e-3, qPrintable(QString::number(r)));
    }
}

void TestResampling::fastCaptureIsFilteredNotAliased() {
    // A 10 Hz sine captured at 1 MHz for a second, with 1.3 kHz on top: at 1000 rows/s the
    // 1.3 kHz lies above half the rate, and taking every 1000th sample would fold it to 300 Hz.
    const double step = 1e-6;
    const std::size_t points = 1000000;
    LoadedTable table(points, 1);
    for (std::size_t i = 0; i < points; ++i) {
        const double t = double(i) * step;
        table.values()[i] =
            std::sin(2 * std::numbers::pi * 10 * t) + 0.5 * std::sin(2 * std::numbers::pi * 1300 * t);
    }
    table.setTimeAxis(TimeAxis::even(0, step, points));
    const LoadedTable out = resampled(table, 1000);
    QCOMPARE(out.rowCount(), std::size_t(1000));
    double worst = 0;
    for (std::size_t r = 50; r < 950; ++r)
        worst = std::max(worst,
                         std::fabs(out.value(r, 0) - std::sin(2 * std::numbers::pi * 10 * double(r) / 1000)));
    QVERIFY2(worst < 0.01, qPrintable(QString::number(worst)));
}

void TestResampling::endsFollowTheFilteredSignal_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("hertz");     // of a sine of 1 V, which passes; 0: 1 V DC with noise
    QTest::addColumn<double>("toneHertz"); // of a tone of 0.5 V above half the rate, filtered out
    QTest::addColumn<double>("least");     // volts of error any row may have, beyond the middle's

    // A hundredth of a 16-bit word on ±10 V: what the filter's arithmetic leaves.
    const double hair = 1e-5;
    QTest::newRow("20 Hz and 12,345 Hz at 10 µs from -0.15 s")
        << -0.15 << 1e-5 << 30000 << 1000.0 << 20.0 << 12345.0 << hair;
    QTest::newRow("100 Hz and 5 kHz at 44.1 kHz, to 2,000 rows/s: 22.05 points a row")
        << 0.0 << 1 / 44100.0 << 22050 << 2000.0 << 100.0 << 5000.0 << hair;
    QTest::newRow("20 Hz and 7 kHz at 12.345 µs: no whole number of points a row")
        << 0.01 << 12.345e-6 << 20000 << 1000.0 << 20.0 << 7000.0 << hair;
    QTest::newRow("1 V DC with noise, the ends' points the noisiest")
        << 0.0 << 1e-5 << 30000 << 1000.0 << 0.0 << 0.0 << hair;
    // Told from the waveform over the last 32 ms alone: within a word on ±10 V.
    QTest::newRow("20 Hz and 700 Hz, just above half the rate")
        << -0.15 << 1e-5 << 30000 << 1000.0 << 20.0 << 700.0 << 20 / 65536.0;
}

// The first and last rows follow the filtered signal as closely as the middle's do: the sine alone,
// the tone being filtered out, or a DC capture's mean, whose noise leaves what passes the filter.
void TestResampling::endsFollowTheFilteredSignal() {
    QFETCH(double, start);
    QFETCH(double, step);
    QFETCH(int, points);
    QFETCH(double, rate);
    QFETCH(double, hertz);
    QFETCH(double, toneHertz);
    QFETCH(double, least);
    constexpr double pi = std::numbers::pi;
    LoadedTable table(std::size_t(points), 1);
    std::uint32_t noise = 12345;
    for (int i = 0; i < points; ++i) {
        const double t = start + i * step;
        noise = noise * 1664525 + 1013904223; // a fixed sequence on any machine
        table.values()[std::size_t(i)] =
            hertz > 0 ? std::sin(2 * pi * hertz * t) + 0.5 * std::sin(2 * pi * toneHertz * t)
                      : 1 + 0.2 * (double(noise >> 8) / double(1 << 24) - 0.5);
    }
    if (hertz == 0) {
        // An end's own noise is no level to start from.
        table.values().front() = 1.3;
        table.values().back() = 0.7;
    }
    const std::span<const double> values = table.values();
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / points;
    table.setTimeAxis(TimeAxis::even(start, step, std::size_t(points)));
    const LoadedTable out = resampled(table, rate);
    QCOMPARE(out.rowCount(), std::size_t(std::llround(points * step * rate)));

    const auto error = [&](std::size_t row) {
        const double t = start + double(row) / rate;
        return std::fabs(out.value(row, 0) - (hertz > 0 ? std::sin(2 * pi * hertz * t) : mean));
    };
    // The middle, clear of the ends by the filter's reach.
    const std::size_t rows = out.rowCount();
    double middle = 0;
    for (std::size_t r = rows / 3; r < rows - rows / 3; ++r)
        middle = std::max(middle, error(r));
    const double bound = std::max(middle, least);
    for (std::size_t r = 0; r < rows; ++r)
        QVERIFY2(
            error(r) <= bound,
            qPrintable(QStringLiteral("row %1: %2 V off, the middle %3 V").arg(r).arg(error(r)).arg(middle)));
}

void TestResampling::continuationGoesOn_data() {
    QTest::addColumn<double>("cycles"); // of a sine of 1 V, per value
    QTest::addColumn<double>("tone");   // cycles per value of a tone of 0.5 V beside it
    QTest::addColumn<int>("fitted");    // values the continuation starts from
    QTest::addColumn<double>("close");  // error over the next 20 values, in volts

    QTest::newRow("two tones") << 0.002 << 0.123 << 800 << 1e-6;
    // A stretch that the waveform makes nearly straight: a model of 16 values' order runs on like a
    // polynomial, to tens of volts within the next 3,000.
    QTest::newRow("a tenth of a slow cycle") << 0.00003 << 0.0 << 3200 << 1e-6;
    QTest::newRow("a constant") << 0.0 << 0.0 << 100 << 0.0;
    QTest::newRow("three values, too few for a model: the last held") << 0.001 << 0.0 << 3 << 0.15;
}

// Linear prediction carries a waveform on as it goes where it starts, and never runs away.
void TestResampling::continuationGoesOn() {
    QFETCH(double, cycles);
    QFETCH(double, tone);
    QFETCH(int, fitted);
    QFETCH(double, close);
    const auto at = [&](int n) {
        return std::sin(2 * std::numbers::pi * cycles * n + 0.3) +
               0.5 * std::sin(2 * std::numbers::pi * tone * n);
    };
    std::vector<double> values;
    for (int n = 0; n < fitted; ++n)
        values.push_back(at(n));
    const std::vector<double> next = continued(values, 3000);
    QCOMPARE(next.size(), std::size_t(3000));
    for (int n = 0; n < 3000; ++n) {
        const double error = std::fabs(next[std::size_t(n)] - at(fitted + n));
        QVERIFY2(error <= (n < 20 ? close : 3.0),
                 qPrintable(QStringLiteral("value %1: %2 V off").arg(n).arg(error)));
    }
}

QTEST_GUILESS_MAIN(TestResampling)
#include "tst_resampling.moc"
