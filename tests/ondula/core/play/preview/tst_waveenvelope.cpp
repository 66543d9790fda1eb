/*
 * Compares the fast envelope functions with a slow but simple reference that looks at all rows for
 * each pixel. Test rows are also wrapped as the middle column of a three-column table, so that a
 * wrong start or stride picks up foreign values. One test computes the envelope directly for a
 * given width; another builds an EnvelopeSummary once and asks it for many widths. Both end in
 * compareWithBruteForce, which reports the first pixel that differs.
 */
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "core/play/preview/EnvelopeSummary.h"
#include "core/play/preview/WaveEnvelope.h"

// The plot's per-pixel summary against a literal reading of what each pixel shows: every row whose
// interval overlaps the pixel, each holding its value (or the last one before it) until the next.
// The summary kept for resizes must give the same at every width.
class TestWaveEnvelope final : public QObject {
    Q_OBJECT

private slots:
    void matchesBruteForce_data();
    void matchesBruteForce();
    void keepsFirstAndLastSample();
    void summaryMatchesBruteForceAtEveryWidth_data();
    void summaryMatchesBruteForceAtEveryWidth();
};

namespace {

// NaN plays two parts: in the rows it marks a missing cell, in a pixel it means that there is no
// value to draw yet.
constexpr double none = std::numeric_limits<double>::quiet_NaN();

std::vector<EnvelopePixel> bruteForce(const std::vector<double>& rows, std::size_t pixels) {
    const std::size_t n = rows.size();
    std::vector<double> held(n, none);
    // Each gap takes the value held one row earlier, so {1, none, none, -1} becomes {1, 1, 1, -1}.
    // Gaps before the first value have nothing to take and stay NaN.
    for (std::size_t r = 0; r < n; ++r)
        held[r] = std::isnan(rows[r]) && r > 0 ? held[r - 1] : rows[r];
    std::vector<EnvelopePixel> result;
    for (std::size_t p = 0; p < pixels; ++p) {
        // Row r spans [r, r+1) in rows, pixel p spans [p·n/w, (p+1)·n/w): compare times w·n.
        std::vector<double> values;
        // Whole numbers keep the edges exact. For 10 rows on 3 pixels, pixel 1 takes the rows with
        // 3r < 20 and 3(r+1) > 10, which are 3 to 6. Row 3 also satisfies 3r < 10 and so belongs
        // to pixel 0 as well. The strict comparisons leave out rows that merely touch the pixel's
        // edge.
        for (std::size_t r = 0; r < n; ++r)
            if (r * pixels < (p + 1) * n && (r + 1) * pixels > p * n && !std::isnan(held[r]))
                values.push_back(held[r]);
        // Happens for a table without rows and for pixels that lie wholly before the first value.
        if (values.empty()) {
            result.push_back({none, none, none, none});
            continue;
        }
        // The values were collected in row order, so the front and back are the first and last
        // value in time.
        result.push_back({*std::min_element(values.begin(), values.end()),
                          *std::max_element(values.begin(), values.end()), values.front(), values.back()});
    }
    return result;
}

// A plain == would call two empty pixels different, because NaN is not equal to itself.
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
    // Each row covers 2.3 pixels here, so neighbouring pixels repeat a value and some show two
    // rows.
    QTest::newRow("plot wider than the table") << ramp << 23;
    QTest::newRow("a row under many pixels") << std::vector<double>{-3, 4} << 7;
    QTest::newRow("one row") << std::vector<double>{2.5} << 4;
    QTest::newRow("no rows") << std::vector<double>{} << 4;
    QTest::newRow("spike inside a pixel") << std::vector<double>{0, 0, 9, 0, 0, -9, 0, 0} << 2;
    // Pixel 1 covers rows 2 and 3, both missing, and must still show the 1 held from row 0.
    QTest::newRow("missing cells hold the last value")
        << std::vector<double>{1, none, none, none, none, none, -1, none} << 4;
    // Pixels 0 to 2 stay empty, and pixel 4 holds the 5 of the row before it.
    QTest::newRow("nothing before the first cell") << std::vector<double>{none, none, none, 5, none, 2} << 6;
    QTest::newRow("no cell at all") << std::vector<double>{none, none, none} << 2;
    std::vector<double> sine;
    for (int r = 0; r < 1000; ++r)
        sine.push_back(r % 17 == 3 ? none : 4 * std::sin(r * 0.05));
    // Just over 3 rows per pixel, so the pixel edges drift slowly through the rows instead of
    // repeating one pattern.
    QTest::newRow("sine with gaps, 1000 rows on 333 pixels") << sine << 333;
    QTest::newRow("sine with gaps, 1000 rows on 1024 pixels") << sine << 1024;
}

namespace {

// QCOMPARE and QFAIL return from this helper only, not from the test that called it. Callers have
// to ask QTest::currentTestFailed() before they go on.
void compareWithBruteForce(const std::vector<EnvelopePixel>& actual, const std::vector<double>& rows,
                           std::size_t pixels) {
    const std::vector<EnvelopePixel> expected = bruteForce(rows, pixels);
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t p = 0; p < actual.size(); ++p) {
        const EnvelopePixel& a = actual[p];
        const EnvelopePixel& e = expected[p];
        // The message only for a fault: formatting it for every pixel costs more than the check.
        if (same(a.min, e.min) && same(a.max, e.max) && same(a.first, e.first) && same(a.last, e.last))
            continue;
        QFAIL(qPrintable(QStringLiteral("pixel %1: %2 %3 %4 %5, expected %6 %7 %8 %9")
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

// Columns read as the channels of a row-major table.
struct RowMajorTable {
    // Needs at least one column, and the others must be as long as the first. The columns are
    // taken over by move and kept as the reference for the comparison.
    explicit RowMajorTable(std::vector<std::vector<double>> columnsOfTable)
        : columns(std::move(columnsOfTable)) {
        const std::size_t rows = columns.front().size();
        for (std::size_t r = 0; r < rows; ++r)
            for (const std::vector<double>& column : columns)
                cells.push_back(column[r]);
        // The pointers are taken once all cells are in place, since a growing vector may move its
        // memory. With 3 columns, channel 1 starts at cells[1] and continues at cells[4].
        for (std::size_t c = 0; c < columns.size(); ++c)
            channels.push_back({cells.data() + c, rows, columns.size()});
    }

    std::vector<std::vector<double>> columns;
    std::vector<double> cells;
    // Points into cells, so a copy of the whole struct would still refer to the original's memory.
    // Build it where it is used.
    std::vector<StridedVolts> channels;
};

// `rows` as the middle one of three columns, between its reverse and one of its own gaps.
std::vector<std::vector<double>> besideUnlikeChannels(const std::vector<double>& rows) {
    // For {1, 2, 3, 4} the first column is {4, 3, 2, 1} and the third {0, none, -2, -3}. Values
    // and gaps thus fall in different rows, and a held value taken from a neighbour would show.
    std::vector<std::vector<double>> columns(3, rows);
    std::reverse(columns[0].begin(), columns[0].end());
    for (std::size_t r = 0; r < rows.size(); ++r)
        columns[2][r] = r % 3 == 1 ? none : -double(r);
    return columns;
}

} // namespace

void TestWaveEnvelope::matchesBruteForce() {
    QFETCH(std::vector<double>, rows);
    QFETCH(int, pixels);
    // A single column is a channel with a stride of 1.
    compareWithBruteForce(minMaxEnvelope({rows.data(), rows.size(), 1}, std::size_t(pixels)), rows,
                          std::size_t(pixels));
    if (QTest::currentTestFailed())
        return;

    // The same rows as the middle channel of a row-major table, read together with channels unlike
    // them: each channel keeps its own values.
    const RowMajorTable table(besideUnlikeChannels(rows));
    const std::vector<std::vector<EnvelopePixel>> envelopes =
        minMaxEnvelopes(table.channels, std::size_t(pixels));
    QCOMPARE(envelopes.size(), table.columns.size());
    // Stops at the first channel that fails, because the helper's return does not end this loop.
    for (std::size_t c = 0; c < table.columns.size() && !QTest::currentTestFailed(); ++c)
        compareWithBruteForce(envelopes[c], table.columns[c], std::size_t(pixels));
}

void TestWaveEnvelope::keepsFirstAndLastSample() {
    // A strided channel of a row-major table, the outer samples unlike any other.
    std::vector<double> table(3 * 1001, 0.0);
    // The outer columns stay 0 and the middle one is 1, so a 0 in the result can only come from a
    // neighbouring channel.
    for (std::size_t r = 0; r < 1001; ++r)
        table[r * 3 + 1] = 1;
    table[1] = -7;
    table[1000 * 3 + 1] = 7;
    // 1001 rows on 10 pixels is 100.1 per pixel, so the last row is easily lost if the row count
    // is cut to a multiple of the pixels.
    const std::vector<EnvelopePixel> envelope = minMaxEnvelope({table.data() + 1, 1001, 3}, 10);
    QCOMPARE(envelope.front().first, -7.0);
    QCOMPARE(envelope.front().min, -7.0);
    QCOMPARE(envelope.back().last, 7.0);
    QCOMPARE(envelope.back().max, 7.0);
    // A pixel away from both ends: its minimum is 1 as long as only the middle column is read.
    QCOMPARE(envelope[5].min, 1.0);
}

void TestWaveEnvelope::summaryMatchesBruteForceAtEveryWidth_data() {
    // Small buckets give small tables many levels, so that a pixel's rows start and end at every
    // level, inside buckets and on their edges.
    QTest::addColumn<std::vector<double>>("rows");
    QTest::addColumn<int>("rowsPerBucket");
    QTest::addColumn<int>("fanOut");
    QTest::addColumn<std::vector<int>>("widths");
    // Widths 1 to 130 go from the whole table in one pixel to more pixels than rows, since the
    // small tables have at most 120 rows.
    std::vector<int> upTo130(130);
    std::iota(upTo130.begin(), upTo130.end(), 1);
    std::vector<double> ramp(50);
    std::iota(ramp.begin(), ramp.end(), 0.0);
    QTest::newRow("ramp, one row per bucket") << ramp << 1 << 2 << upTo130;
    QTest::newRow("ramp, buckets of 3 in fours") << ramp << 3 << 4 << upTo130;
    // 50 rows do not even fill one bucket of 64.
    QTest::newRow("ramp, one level only") << ramp << 64 << 16 << upTo130;
    std::vector<double> walk; // a random walk with random gaps: spikes anywhere
    // The fixed seed repeats the same walk on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> step(-1, 1);
    // The walk moves on during gaps too, so the value after a gap may have jumped from the one
    // held.
    for (double v = 0; walk.size() < 120; v += step(random))
        walk.push_back(random() % 4 == 0 ? none : v);
    QTest::newRow("walk with gaps, buckets of 2 in twos") << walk << 2 << 2 << upTo130;
    QTest::newRow("walk with gaps, buckets of 5 in threes") << walk << 5 << 3 << upTo130;
    std::vector<double> late(100, none);
    // After row 38 the -2 is held up to row 80. Whole buckets in between have no cell of their own
    // and must still show it.
    late[37] = 4;
    late[38] = -2;
    late[81] = 1;
    QTest::newRow("nothing before row 37, then long holds") << late << 4 << 3 << upTo130;
    QTest::newRow("no cell at all") << std::vector<double>(20, none) << 2 << 2 << upTo130;
    QTest::newRow("one row") << std::vector<double>{2.5} << 2 << 2 << upTo130;
    QTest::newRow("no rows") << std::vector<double>{} << 2 << 2 << std::vector<int>{1, 4};
    std::vector<double> sine;
    // The spikes fall on multiples of 256, which are also the first rows of buckets of 4 and of
    // 64, where an edge that is off by one would lose them or count them twice.
    for (int r = 0; r < 1500; ++r)
        sine.push_back(r % 17 == 3 ? none : 4 * std::sin(r * 0.05) + (r % 256 == 0 ? 9 : 0));
    // Includes widths one below, at and one above both 1024 and the row count of 1500.
    const std::vector<int> someWidths{1,    2,    3,    23,   24,   25,   333, 1000,
                                      1023, 1024, 1025, 1499, 1500, 1501, 2048};
    QTest::newRow("sine with gaps and spikes, buckets of 4 in twos") << sine << 4 << 2 << someWidths;
    QTest::newRow("sine with gaps and spikes, default buckets") << sine << 64 << 16 << someWidths;
}

void TestWaveEnvelope::summaryMatchesBruteForceAtEveryWidth() {
    QFETCH(std::vector<double>, rows);
    QFETCH(int, rowsPerBucket);
    QFETCH(int, fanOut);
    QFETCH(std::vector<int>, widths);
    const RowMajorTable table(besideUnlikeChannels(rows));
    // Built once and then asked at all widths, the way it is kept for resizes; an answer must not
    // depend on the widths asked before.
    const EnvelopeSummary summary(table.channels, {std::size_t(rowsPerBucket), std::size_t(fanOut)});
    for (const int width : widths) {
        const EnvelopeSummary::Envelopes envelopes = summary.envelopes(std::size_t(width));
        QCOMPARE(envelopes.size(), table.columns.size());
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            compareWithBruteForce(envelopes[c], table.columns[c], std::size_t(width));
            if (QTest::currentTestFailed()) {
                // The failure message names just the pixel, so the channel and width are added
                // here.
                qWarning("channel %zu at width %d", c, width);
                return;
            }
        }
    }
}

QTEST_APPLESS_MAIN(TestWaveEnvelope)
#include "tst_waveenvelope.moc"
