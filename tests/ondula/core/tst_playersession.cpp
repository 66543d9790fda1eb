#include <QtTest>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>

#include "RecordingBoard.h"
#include "core/LoadedTable.h"
#include "core/PlayerSession.h"
#include "core/play/preview/PlayedEnvelopes.h"
#include "core/sources/text/TableLoader.h"

// The steps that the window and the command line share, driven as they drive them, with a board
// in the test's process that keeps what it was sent.
class TestPlayerSession final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void playsWhatTheTableSays();
    void playNeedsAConfirmedRangeAndATable();
    void refusedRangeChangesNothing();
    void channelRangesAcrossLoads_data();
    void channelRangesAcrossLoads();
    void timeColumnChoosesTheRate();
    void resampledClipLinesSayTheTime();
    void failedLoadLeavesNoTable();
    void clipLinesNameTheFilesLines();
    void cellThatIsNoNumberSendsNothing();
    void passesAndStop_data();
    void passesAndStop();
    void boardErrorEndsThePasses();
    void previewDrawsWhatTheBoardPlays_data();
    void previewDrawsWhatTheBoardPlays();

private:
    QString write(const QString& name, const QByteArray& text);
    // Loads and waits for the outcome; true when it loaded.
    static bool load(PlayerSession& session, const QString& file, const QList<BoardRange>& ranges = {});
    static void playAndWait(PlayerSession& session);

    std::unique_ptr<QTemporaryDir> m_dir;
};

QString TestPlayerSession::write(const QString& name, const QByteArray& text) {
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write the fixture");
    return file.fileName();
}

bool TestPlayerSession::load(PlayerSession& session, const QString& file, const QList<BoardRange>& ranges) {
    QSignalSpy loaded(&session, &PlayerSession::loaded);
    QSignalSpy failed(&session, &PlayerSession::loadFailed);
    session.load(file, {}, ranges);
    [&] { QTRY_VERIFY(loaded.size() + failed.size() == 1); }();
    return loaded.size() == 1;
}

void TestPlayerSession::playAndWait(PlayerSession& session) {
    QSignalSpy played(&session, &PlayerSession::played);
    QSignalSpy failed(&session, &PlayerSession::playFailed);
    session.play();
    [&] { QTRY_VERIFY(played.size() + failed.size() == 1); }();
}

void TestPlayerSession::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlayerSession::playsWhatTheTableSays() {
    RecordingBoard board;
    PlayerSession session(board);
    session.chooseBoardRange(BoardRange::Bipolar5V);
    QVERIFY(!session.confirmBoardRange());
    QCOMPARE(board.ranges, QList<BoardRange>{BoardRange::Bipolar5V});
    const QString file = write("two.txt", "0\t5\n2.5\t\n-5\t-1\n");
    QVERIFY(load(session, file));
    session.setChannelRange(1, BoardRange::Unipolar5V);
    QSignalSpy reports(&session, &PlayerSession::playReport);
    QSignalSpy started(&session, &PlayerSession::playStarted);
    playAndWait(session);

    const std::vector<RecordingBoard::Output> outputs = board.outputs();
    QCOMPARE(outputs.size(), std::size_t(1));
    QCOMPARE(outputs[0].sampleRate, 1000.0);
    // Channel 2's empty cell repeats its word; the six channels beyond the table hold mid-scale.
    const std::vector<uint16_t> m(6, 32768);
    std::vector<uint16_t> expected{32768, 65535};
    expected.insert(expected.end(), m.begin(), m.end());
    expected.insert(expected.end(), {49152, 65535});
    expected.insert(expected.end(), m.begin(), m.end());
    expected.insert(expected.end(), {0, 0});
    expected.insert(expected.end(), m.begin(), m.end());
    QCOMPARE(outputs[0].words, expected);
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports[0][0].toString(), QStringLiteral("Parsing file…"));
    QCOMPARE(reports[1][0].toString(), QStringLiteral("Playing 0.003-sec file…"));
    QCOMPARE(started.size(), 1);
    QCOMPARE(session.work(), PlayerSession::Work::None);
}

void TestPlayerSession::playNeedsAConfirmedRangeAndATable() {
    RecordingBoard board;
    PlayerSession session(board);
    const QString file = write("one.txt", "1\n");
    QVERIFY(load(session, file));
    QVERIFY(!session.canPlay()); // no range sent yet
    session.play();
    session.chooseBoardRange(BoardRange::Unipolar5V);
    QVERIFY(!session.canPlay()); // chosen, not sent
    QVERIFY(!session.confirmBoardRange());
    QVERIFY(session.canPlay());
    QVERIFY(!load(session, m_dir->filePath("missing.txt")));
    QVERIFY(!session.canPlay());
    session.play();
    QCOMPARE(session.work(), PlayerSession::Work::None);
    QVERIFY(board.outputs().empty());
}

void TestPlayerSession::refusedRangeChangesNothing() {
    RecordingBoard board;
    PlayerSession session(board);
    QVERIFY(!session.confirmBoardRange()); // nothing chosen: nothing sent
    QVERIFY(board.ranges.isEmpty());
    session.chooseBoardRange(BoardRange::Bipolar10V);
    QVERIFY(!session.confirmBoardRange());
    board.rangeError = BoardError{QStringLiteral("Error 5 setting board range."), {}};
    session.chooseBoardRange(BoardRange::Unipolar5V);
    const std::optional<BoardError> error = session.confirmBoardRange();
    QVERIFY(error);
    QCOMPARE(error->text, QStringLiteral("Error 5 setting board range."));
    QCOMPARE(session.boardRange(), BoardRange::Bipolar10V); // still where it was
}

void TestPlayerSession::channelRangesAcrossLoads_data() {
    QTest::addColumn<std::optional<BoardRange>>("chosen");
    QTest::addColumn<QList<BoardRange>>("generated");
    QTest::addColumn<QList<BoardRange>>("expected");
    using enum BoardRange;
    // The first table has two channels, set to ±10V and 0-10V; the second has three.
    QTest::newRow("new channel at the first range when none is chosen")
        << std::optional<BoardRange>() << QList<BoardRange>()
        << QList<BoardRange>{Bipolar10V, Unipolar10V, Unipolar5V};
    QTest::newRow("new channel at the chosen range")
        << std::optional<BoardRange>(Bipolar5V) << QList<BoardRange>()
        << QList<BoardRange>{Bipolar10V, Unipolar10V, Bipolar5V};
    QTest::newRow("ranges given with the table")
        << std::optional<BoardRange>(Bipolar5V) << QList<BoardRange>{Unipolar5V, Bipolar5V, Bipolar10V}
        << QList<BoardRange>{Unipolar5V, Bipolar5V, Bipolar10V};
    QTest::newRow("ranges for another channel count are not taken")
        << std::optional<BoardRange>(Bipolar5V) << QList<BoardRange>{Unipolar5V}
        << QList<BoardRange>{Bipolar10V, Unipolar10V, Bipolar5V};
}

void TestPlayerSession::channelRangesAcrossLoads() {
    QFETCH(std::optional<BoardRange>, chosen);
    QFETCH(QList<BoardRange>, generated);
    QFETCH(QList<BoardRange>, expected);
    RecordingBoard board;
    PlayerSession session(board);
    QVERIFY(load(session, write("two.txt", "1\t2\n")));
    session.setChannelRange(0, BoardRange::Bipolar10V);
    session.setChannelRange(1, BoardRange::Unipolar10V);
    if (chosen)
        session.chooseBoardRange(*chosen);
    QVERIFY(load(session, write("three.txt", "1\t2\t3\n"), generated));
    QCOMPARE(session.channelRanges(), expected);
    // A table with fewer channels drops the others' ranges and keeps the rest.
    QVERIFY(load(session, write("one.txt", "1\n")));
    QCOMPARE(session.channelRanges(), expected.first(1));
}

void TestPlayerSession::timeColumnChoosesTheRate() {
    RecordingBoard board;
    PlayerSession session(board);
    session.chooseBoardRange(BoardRange::Unipolar5V);
    QVERIFY(!session.confirmBoardRange());
    QSignalSpy chosen(&session, &PlayerSession::rateChosenByTable);
    QVERIFY(load(session, write("timed.csv", "time (ms),a\n0,1\n2,2\n4,3\n")));
    QCOMPARE(session.rate(), 500.0);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(session.table()->rowCount(), std::size_t(3));
    // A rate chosen afterwards wins, as --rate does: the points keep their times, resampled onto
    // the new rate's grid. A rate the board does not have is ignored.
    QSignalSpy loaded(&session, &PlayerSession::loaded);
    session.setRate(2000);
    session.setRate(1234);
    QCOMPARE(session.rate(), 2000.0);
    QVERIFY(loaded.wait());
    QCOMPARE(session.table()->rowCount(), std::size_t(12)); // 3 points of 2 ms
    QCOMPARE(session.loadReport(),
             QStringLiteral("timed.csv - 12 Rows (column 1 is time, 2 ms; resampled from "
                            "3 points at 2 ms to 12 rows at 2,000 rows/s)"));
    playAndWait(session);
    QCOMPARE(board.outputs().at(0).sampleRate, 2000.0);
    // 1 V, 1.25 V half-way to 2 V, …: channel 1's words on 0-5V.
    const std::vector<std::uint16_t> words = board.outputs().at(0).words;
    QCOMPARE(words.size(), std::size_t(12 * 8));
    QCOMPARE(words[0], std::uint16_t(13107));
    QCOMPARE(words[1 * 8], std::uint16_t(16384));
    QCOMPARE(words[4 * 8], std::uint16_t(26214));

    // One row per sample: the file's rows at the rate, as a table without a time axis.
    session.setRowsAsTheyAre(true);
    QVERIFY(loaded.wait());
    QCOMPARE(session.table()->rowCount(), std::size_t(3));
    QCOMPARE(session.loadReport(),
             QStringLiteral("timed.csv - 3 Rows (column 1 is time, 2 ms; played one row "
                            "per sample at 2,000 rows/s)"));
}

void TestPlayerSession::resampledClipLinesSayTheTime() {
    RecordingBoard board;
    PlayerSession session(board);
    // Steps of 3 ms, no rate of the board's, from 10 ms: 1 V rising to 9 V, on 0-5V, at 1000 rows/s; the
    // clip is said by its time into the play.
    QVERIFY(load(session, write("slow.csv", "time (ms),a\n10,1\n13,9\n")));
    QCOMPARE(session.table()->rowCount(), std::size_t(6));
    QCOMPARE(session.clipLines(),
             QStringList{QStringLiteral("Ch 1 clips 4 of 6 samples on 0-5V, first at 2 ms.")});
}

void TestPlayerSession::failedLoadLeavesNoTable() {
    RecordingBoard board;
    PlayerSession session(board);
    QVERIFY(load(session, write("one.txt", "1\t2\n")));
    QSignalSpy failed(&session, &PlayerSession::loadFailed);
    const QString missing = m_dir->filePath("missing.txt");
    QVERIFY(!load(session, missing));
    QVERIFY(!session.table());
    QCOMPARE(session.tableName(), missing);
    QVERIFY(!failed.isEmpty());
    QVERIFY(!failed[0][0].toString().isEmpty());
    // The channels stay as they were for the next table.
    QCOMPARE(session.channelRanges().size(), 2);
}

void TestPlayerSession::clipLinesNameTheFilesLines() {
    RecordingBoard board;
    PlayerSession session(board);
    // Two lines above the samples: the clip is in the file's fourth line, the second sample.
    QVERIFY(load(session, write("header.txt", "volts\n(V)\n1\n6\n-1e-15\n")));
    QCOMPARE(session.clipLines(),
             QStringList{QStringLiteral("Ch 1 clips 1 of 3 samples on 0-5V, first in row 4.")});
}

void TestPlayerSession::cellThatIsNoNumberSendsNothing() {
    RecordingBoard board;
    PlayerSession session(board);
    session.chooseBoardRange(BoardRange::Unipolar5V);
    QVERIFY(!session.confirmBoardRange());
    QVERIFY(load(session, write("footer.txt", "1\nend\n")));
    QSignalSpy failed(&session, &PlayerSession::playFailed);
    playAndWait(session);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed[0][0].toString(), QStringLiteral("'end' is not a valid floating point value."));
    QVERIFY(board.outputs().empty());
    QVERIFY(session.canPlay()); // the table stays loaded
}

void TestPlayerSession::passesAndStop_data() {
    QTest::addColumn<std::optional<int>>("count");
    QTest::addColumn<int>("stopInPass"); // 0: no stop
    QTest::addColumn<int>("played");
    QTest::addColumn<bool>("stopped");
    QTest::newRow("three passes") << std::optional<int>(3) << 0 << 3 << false;
    QTest::newRow("stop in pass 2 of 3") << std::optional<int>(3) << 2 << 2 << true;
    QTest::newRow("until stopped") << std::optional<int>() << 4 << 4 << true;
}

void TestPlayerSession::passesAndStop() {
    QFETCH(std::optional<int>, count);
    QFETCH(int, stopInPass);
    QFETCH(int, played);
    QFETCH(bool, stopped);
    RecordingBoard board;
    PlayerSession session(board);
    // As a signal handler would: a flag set while the board plays.
    std::atomic<bool> interrupt{false};
    session.stopAlsoWhen(&interrupt);
    board.onOutput = [&interrupt, stopInPass](int output) {
        if (output == stopInPass)
            interrupt.store(true);
    };
    session.chooseBoardRange(BoardRange::Unipolar5V);
    QVERIFY(!session.confirmBoardRange());
    QVERIFY(load(session, write("one.txt", "1\n")));
    session.setPasses(Passes{count});
    QSignalSpy outcome(&session, &PlayerSession::played);
    playAndWait(session);
    const auto result = outcome[0][0].value<PassesPlayed>();
    QCOMPARE(result.passes, played);
    QCOMPARE(result.stopped, stopped);
    QCOMPARE(int(board.outputs().size()), played);
}

void TestPlayerSession::boardErrorEndsThePasses() {
    RecordingBoard board;
    board.outputError = BoardError{QStringLiteral("Error 7 launching DAC output process."), {}};
    PlayerSession session(board);
    session.chooseBoardRange(BoardRange::Unipolar5V);
    QVERIFY(!session.confirmBoardRange());
    QVERIFY(load(session, write("one.txt", "1\n")));
    session.setPasses(Passes{5});
    QSignalSpy outcome(&session, &PlayerSession::played);
    playAndWait(session);
    const auto result = outcome[0][0].value<PassesPlayed>();
    QCOMPARE(result.passes, 0);
    QVERIFY(result.error);
    QCOMPARE(board.outputs().size(), std::size_t(1));
}

void TestPlayerSession::previewDrawsWhatTheBoardPlays_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<BoardRange>("boardRange");
    QTest::addColumn<QList<BoardRange>>("channelRanges");
    using enum BoardRange;
    // Header and unit lines, a channel that starts late, empty cells held, a typo held.
    const QByteArray table = "Name,A,B\n(V),(V),(V)\n\n0.5,1,\n,2,1.5x\n,-1,4\n-2,,3\n,,1\n4,0.25,\n";
    QTest::newRow("bipolar board, mixed channels")
        << table << Bipolar5V << QList<BoardRange>{Unipolar5V, Bipolar10V, Unipolar10V};
    QTest::newRow("unipolar board, bipolar channels")
        << table << Unipolar5V << QList<BoardRange>{Bipolar5V, Bipolar5V, Bipolar10V};
}

// For every pixel of the preview, at one row a pixel and at several, the volts it spans are those
// of the words the board is sent for its rows, held cells and the words before a channel's first
// number included.
void TestPlayerSession::previewDrawsWhatTheBoardPlays() {
    QFETCH(QByteArray, text);
    QFETCH(BoardRange, boardRange);
    QFETCH(QList<BoardRange>, channelRanges);
    RecordingBoard board;
    PlayerSession session(board);
    session.summarisePreviews(true);
    session.chooseBoardRange(boardRange);
    QVERIFY(!session.confirmBoardRange());
    QVERIFY(load(session, write("mixed.csv", text)));
    for (int c = 0; c < channelRanges.size(); ++c)
        session.setChannelRange(c, channelRanges[c]);
    playAndWait(session);
    const std::vector<uint16_t> words = board.outputs().at(0).words;
    const std::size_t rows = session.table()->rowCount();
    QCOMPARE(rows, std::size_t(6)); // the three lines above the first number are no samples
    const EnvelopeSummary summary = session.takePreviewSummary();
    const double count = 20.0 / 65536; // the widest range's step
    for (const std::size_t pixels : {rows, std::size_t(4), std::size_t(2)}) {
        const auto envelopes = playedEnvelopes(summary, pixels, channelRanges, boardRange);
        for (int c = 0; c < channelRanges.size(); ++c)
            for (std::size_t p = 0; p < pixels; ++p) {
                double low = INFINITY, high = -INFINITY;
                for (std::size_t r = p * rows / pixels; r < ((p + 1) * rows + pixels - 1) / pixels; ++r) {
                    const double volts =
                        SampleConverter::wordVolts(words[r * 8 + std::size_t(c)], channelRanges[c]);
                    low = std::min(low, volts);
                    high = std::max(high, volts);
                }
                // Drawn beyond the range, as clipping, is what the board plays at its limit.
                const RangeLimits limits = rangeLimits(channelRanges[c]);
                EnvelopePixel pixel = envelopes[std::size_t(c)][p];
                pixel.min = std::clamp(pixel.min, limits.low, limits.high);
                pixel.max = std::clamp(pixel.max, limits.low, limits.high);
                QVERIFY2(std::fabs(pixel.min - low) <= count && std::fabs(pixel.max - high) <= count,
                         qPrintable(QStringLiteral("channel %1, pixel %2 of %3: drawn %4…%5, played %6…%7")
                                        .arg(c)
                                        .arg(p)
                                        .arg(pixels)
                                        .arg(pixel.min)
                                        .arg(pixel.max)
                                        .arg(low)
                                        .arg(high)));
            }
    }
}

QTEST_GUILESS_MAIN(TestPlayerSession)
#include "tst_playersession.moc"
