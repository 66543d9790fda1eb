/*
 * Checks the reduction of a channel's rows to the minimum, maximum, first and last value under
 * each pixel. The data rows go through bruteForce, a slow and simple model, and through
 * minMaxEnvelope, and compareWithBruteForce demands identical pixels. The same rows are then
 * placed between two other channels to test minMaxEnvelopes on interleaved data. A last test needs
 * no model and states its expected values outright.
 */
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/WaveEnvelope.h"

// The plot's per-pixel summary against a literal reading of what each pixel shows: every row whose
// interval overlaps the pixel, each holding its value (or the last one before it) until the next.
class TestWaveEnvelope final : public QObject {
    Q_OBJECT

private slots:
    void matchesBruteForce_data();
    void matchesBruteForce();
    void keepsFirstAndLastSample();
};

namespace {

// Stands for a missing cell in the rows and, in the result, for a pixel with nothing to draw.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

std::vector<EnvelopePixel> bruteForce(const std::vector<double>& rows, std::size_t pixels) {
    const std::size_t n = rows.size();
    std::vector<double> held(n, none);
    // Going forward, each gap copies a neighbour that is already filled. Gaps before the first
    // number stay NaN: none, none, none, 5, none, 2 becomes none, none, none, 5, 5, 2.
    for (std::size_t r = 0; r < n; ++r)
        held[r] = std::isnan(rows[r]) && r > 0 ? held[r - 1] : rows[r];
    std::vector<EnvelopePixel> result;
    for (std::size_t p = 0; p < pixels; ++p) {
        // Row r spans [r, r+1) in rows, pixel p spans [p·n/w, (p+1)·n/w): compare times w·n.
        std::vector<double> values;
        // Whole numbers avoid rounding, and the strict comparisons leave out rows that only touch
        // the pixel's edge. With 10 rows on 3 pixels, pixel 0 takes rows 0 to 3 and pixel 1 rows 3
        // to 6, so row 3 counts in both.
        for (std::size_t r = 0; r < n; ++r)
            if (r * pixels < (p + 1) * n && (r + 1) * pixels > p * n && !std::isnan(held[r]))
                values.push_back(held[r]);
        // Happens with no rows, or before a channel's first number. The minimum and maximum below
        // need at least one value.
        if (values.empty()) {
            result.push_back({none, none, none, none});
            continue;
        }
        result.push_back({*std::min_element(values.begin(), values.end()),
                          *std::max_element(values.begin(), values.end()), values.front(), values.back()});
    }
    return result;
}

// NaN never equals itself, so two empty pixels need their own test. Numbers must match exactly, as
// an envelope picks values and does not compute new ones.
bool same(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

void TestWaveEnvelope::matchesBruteForce_data() {
    QTest::addColumn<std::vector<double>>("rows");
    QTest::addColumn<int>("pixels");
    const std::vector<double> ramp{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("one row per pixel") << ramp << 10;
    QTest::newRow("rows split evenly") << ramp << 5;
    QTest::newRow("rows straddle pixels") << ramp << 3;
    QTest::newRow("one pixel") << ramp << 1;
    QTest::newRow("plot wider than the table") << ramp << 23;
    QTest::newRow("a row under many pixels") << std::vector<double>{-3, 4} << 7;
    QTest::newRow("one row") << std::vector<double>{2.5} << 4;
    // The result still has four pixels, all of them NaN.
    QTest::newRow("no rows") << std::vector<double>{} << 4;
    // Each pixel covers four rows and begins and ends at 0, so only its maximum of 9 or minimum of
    // -9 reveals the spike.
    QTest::newRow("spike inside a pixel") << std::vector<double>{0, 0, 9, 0, 0, -9, 0, 0} << 2;
    // Pixels 1 and 2 cover only missing cells and must show the 1 held from row 0. Pixel 3 shows
    // -1.
    QTest::newRow("missing cells hold the last value")
        << std::vector<double>{1, none, none, none, none, none, -1, none} << 4;
    QTest::newRow("nothing before the first cell") << std::vector<double>{none, none, none, 5, none, 2} << 6;
    QTest::newRow("no cell at all") << std::vector<double>{none, none, none} << 2;
    std::vector<double> sine;
    for (int r = 0; r < 1000; ++r)
        sine.push_back(r % 17 == 3 ? none : 4 * std::sin(r * 0.05));
    QTest::newRow("sine with gaps, 1000 rows on 333 pixels") << sine << 333;
    QTest::newRow("sine with gaps, 1000 rows on 1024 pixels") << sine << 1024;
}

namespace {

// A failed check here returns from this function only, so callers ask currentTestFailed before
// they go on.
void compareWithBruteForce(const std::vector<EnvelopePixel>& actual, const std::vector<double>& rows,
                           std::size_t pixels) {
    const std::vector<EnvelopePixel> expected = bruteForce(rows, pixels);
    // Checked first because the loop indexes both lists by the actual size.
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t p = 0; p < actual.size(); ++p) {
        const EnvelopePixel& a = actual[p];
        const EnvelopePixel& e = expected[p];
        QVERIFY2(same(a.min, e.min) && same(a.max, e.max) && same(a.first, e.first) && same(a.last, e.last),
                 qPrintable(QStringLiteral("pixel %1: %2 %3 %4 %5, expected %6 %7 %8 %9")
                                .arg(p)
                                .arg(a.min)
                                .arg(a.max)
                                .arg(a.first)
                                .arg(a.last)
                                .arg(e.min)
                                .arg(e.max)
                                .arg(e.first)
                                .arg(e.last)));
    }
}

} // namespace

void TestWaveEnvelope::matchesBruteForce() {
    QFETCH(std::vector<double>, rows);
    QFETCH(int, pixels);
    compareWithBruteForce(minMaxEnvelope({rows.data(), rows.size(), 1}, std::size_t(pixels)), rows,
                          std::size_t(pixels));
    if (QTest::currentTestFailed())
        return;

    // The same rows as the middle channel of a row-major table, read together with channels unlike
    // them: each channel keeps its own values.
    std::vector<std::vector<double>> columns(3, rows);
    std::reverse(columns[0].begin(), columns[0].end());
    for (std::size_t r = 0; r < rows.size(); ++r)
        columns[2][r] = r % 3 == 1 ? none : -double(r);
    std::vector<double> table;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const std::vector<double>& column : columns)
            table.push_back(column[r]);
    std::vector<StridedVolts> channels;
    // Value r of channel c lies at r * 3 + c, hence the shifted start and the stride of one whole
    // row. The channels point into the table, which must not grow from here on.
    for (std::size_t c = 0; c < columns.size(); ++c)
        channels.push_back({table.data() + c, rows.size(), columns.size()});
    const std::vector<std::vector<EnvelopePixel>> envelopes = minMaxEnvelopes(channels, std::size_t(pixels));
    QCOMPARE(envelopes.size(), columns.size());
    for (std::size_t c = 0; c < columns.size() && !QTest::currentTestFailed(); ++c)
        compareWithBruteForce(envelopes[c], columns[c], std::size_t(pixels));
}

void TestWaveEnvelope::keepsFirstAndLastSample() {
    // A strided channel of a row-major table, the outer samples unlike any other.
    std::vector<double> table(3 * 1001, 0.0);
    // Only the middle channel is set to 1. Its neighbours stay 0, so reading the wrong column
    // would show up in the minimum of pixel 5.
    for (std::size_t r = 0; r < 1001; ++r)
        table[r * 3 + 1] = 1;
    table[1] = -7;
    // 1001 rows on 10 pixels is 100.1 rows each. Taking 100 per pixel would stop at row 999 and
    // miss this last sample.
    table[1000 * 3 + 1] = 7;
    const std::vector<EnvelopePixel> envelope = minMaxEnvelope({table.data() + 1, 1001, 3}, 10);
    QCOMPARE(envelope.front().first, -7.0);
    QCOMPARE(envelope.front().min, -7.0);
    QCOMPARE(envelope.back().last, 7.0);
    QCOMPARE(envelope.back().max, 7.0);
    QCOMPARE(envelope[5].min, 1.0);
}

// No application object is created, as these tests use neither events nor signals.
QTEST_APPLESS_MAIN(TestWaveEnvelope)
#include "tst_waveenvelope.moc"
