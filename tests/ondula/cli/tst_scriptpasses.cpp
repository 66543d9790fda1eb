/*
 * Starts the player binary as a child process and judges it by its exit status, its standard error
 * and the trace left in the test's temporary folder. A data function supplies options and expected
 * results; its test writes a table, runs the player and compares. The signal tests leave the board
 * in real time, so that a pass is still under way when the signal lands; the others set
 * KIVUSB_REALTIME=0. A new folder is made before every data row, so outputs are counted from one
 * again.
 */
#include <QtTest>

#include <QProcess>

#include <csignal>

#include "Processes.h"
#include "TraceLog.h"
#include "WavReader.h"

// `ondula --play` with a rate, passes, a loop ended by signals, and --strict: what the board got,
// checked in its trace, and what the script was told.
class TestScriptPasses final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void rateAndRepeat_data();
    void rateAndRepeat();
    void loopStopsAfterThePassOnSignal_data();
    void loopStopsAfterThePassOnSignal();
    void secondSignalEndsAtOnce();
    void clipLinesAndStrict_data();
    void clipLinesAndStrict();
    void usageErrorsPlayNothing_data();
    void usageErrorsPlayNothing();

private:
    QString writeTable(const QByteArray& text);
    QStringList outputCalls() const;
    QProcessEnvironment environment(bool realTime) const;

    // Replaced by init() before every test function and data row. The old folder goes with its
    // object, so a trace never holds the calls of an earlier run.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// One column of 100 rows swinging to almost 4 V either way: it fits ±5V and clips on 0-5V only
// below zero. At the default 1000 rows a second it lasts 0.1 s.
const QByteArray sine = [] {
    QByteArray text;
    for (int r = 0; r < 100; ++r)
        text += QByteArray::number(4 * std::sin(r / 10.0), 'g', 10) + '\n';
    return text;
}();

// Empty parts are skipped so that the newline ending the output leaves no empty last entry; last()
// is then the final message.
QStringList lines(const QByteArray& text) {
    return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void TestScriptPasses::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestScriptPasses::writeTable(const QByteArray& text) {
    const QString path = m_dir->filePath(QStringLiteral("table.txt"));
    QFile file(path);
    // QVERIFY cannot be used here, since it returns no value from the function. qFatal ends the
    // whole test program instead. The QFile destructor flushes the text at return, before the
    // caller can start the player.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList TestScriptPasses::outputCalls() const {
    // Reads the trace again at each call, so the signal tests can poll it while the player is
    // still running.
    return boardOutputCalls(m_dir->filePath(QStringLiteral("trace")));
}

QProcessEnvironment TestScriptPasses::environment(bool realTime) const {
    QStringList settings{QStringLiteral("KIVUSB_TRACE_DIR=") + m_dir->filePath(QStringLiteral("trace"))};
    if (!realTime)
        settings.append(QStringLiteral("KIVUSB_REALTIME=0"));
    return plainEnvironment(settings);
}

void TestScriptPasses::rateAndRepeat_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("passes");
    QTest::newRow("defaults: once at 1000") << QStringList{} << 1000 << 1;
    // These two rows also cover both ways of writing an option: the value as an argument of its
    // own, and joined with "=".
    QTest::newRow("500, 3 passes") << QStringList{"--rate", "500", "--repeat", "3"} << 500 << 3;
    QTest::newRow("2000, once by --repeat 1") << QStringList{"--rate=2000", "--repeat=1"} << 2000 << 1;
}

void TestScriptPasses::rateAndRepeat() {
    QFETCH(QStringList, options);
    QFETCH(int, rate);
    QFETCH(int, passes);
    const Finished run = runProgram(QStringLiteral(ONDULA_BINARY),
                                    QStringList{"--play", writeTable(sine), "--board-range", "±5V"} + options,
                                    environment(false), m_dir->path());
    QVERIFY2(run.status == 0, run.err);
    const QStringList calls = outputCalls();
    // One output call stands for one pass, so the count of calls is the count of passes played.
    QCOMPARE(calls.size(), passes);
    // The board is given half the rate as its clock; every pass sends the same words.
    for (const QString& call : calls)
        QVERIFY2(call.contains(QStringLiteral("clock=%1,").arg(rate / 2)), qPrintable(call));
    const Wav first = readWav(m_dir->filePath(QStringLiteral("trace/output-1.wav")));
    QCOMPARE(int(first.rate), rate);
    // Eight samples go out for a row although the table has one column: 100 rows give 800 samples.
    QCOMPARE(first.samples.size(), 100 * 8);
    // Output files are numbered from 1 in pass order. With a single pass the loop has nothing to
    // compare.
    for (int pass = 2; pass <= passes; ++pass)
        QCOMPARE(readWav(m_dir->filePath(QStringLiteral("trace/output-%1.wav").arg(pass))).samples,
                 first.samples);
}

void TestScriptPasses::loopStopsAfterThePassOnSignal_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("said"); // the last line, %1 the passes played
    QTest::newRow("--loop, SIGINT") << QStringList{"--loop"} << SIGINT << "Stopped after pass %1.";
    QTest::newRow("--loop, SIGTERM") << QStringList{"--loop"} << SIGTERM << "Stopped after pass %1.";
    QTest::newRow("--repeat 10000, SIGINT")
        << QStringList{"--repeat", "10000"} << SIGINT << "Stopped after pass %1 of 10000.";
}

void TestScriptPasses::loopStopsAfterThePassOnSignal() {
    QFETCH(QStringList, options);
    QFETCH(int, signal);
    QFETCH(QString, said);
    QProcess player;
    player.setProcessEnvironment(environment(true)); // 0.1 s a pass
    player.start(QStringLiteral(ONDULA_BINARY),
                 QStringList{"--play", writeTable(sine), "--board-range", "±5V"} + options);
    QVERIFY(player.waitForStarted());
    // Two output calls show that the player went on to another pass by itself before the signal is
    // sent.
    QTRY_VERIFY_WITH_TIMEOUT(outputCalls().size() >= 2, 30000);
    ::kill(pid_t(player.processId()), signal);
    QVERIFY(player.waitForFinished(30000));
    // A process killed by an unhandled signal would be reported as CrashExit, so this shows that
    // the player caught the signal and ended by itself.
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    QCOMPARE(player.exitCode(), 0);
    // The pass under way when the signal came was played to its end, and no other began.
    const int passes = int(outputCalls().size());
    // The signal may land in a later pass than the second, so the expected number is taken from
    // the trace after the exit, when it can no longer grow.
    QVERIFY(passes >= 2);
    QCOMPARE(lines(player.readAllStandardError()).last(), said.arg(passes));
    // The last file must hold the full 800 samples; a pass cut short by the signal would leave
    // fewer.
    QCOMPARE(readWav(m_dir->filePath(QStringLiteral("trace/output-%1.wav").arg(passes))).samples.size(),
             100 * 8);
}

void TestScriptPasses::secondSignalEndsAtOnce() {
    // 100 copies of 100 rows give 10000 rows, long enough that the first pass is surely still
    // running when both signals have been sent.
    QByteArray longSine;
    for (int pass = 0; pass < 100; ++pass) // 10 s a pass
        longSine += sine;
    QProcess player;
    player.setProcessEnvironment(environment(true));
    player.start(QStringLiteral(ONDULA_BINARY),
                 QStringList{"--play", writeTable(longSine), "--board-range", "±5V", "--loop"});
    QVERIFY(player.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(outputCalls().size() >= 1, 30000);
    ::kill(pid_t(player.processId()), SIGINT);
    QTest::qWait(300); // two signals sent at once may arrive as one
    ::kill(pid_t(player.processId()), SIGINT);
    QVERIFY(player.waitForFinished(5000)); // long before the pass could end
    QCOMPARE(player.exitStatus(), QProcess::NormalExit);
    // 130 is the shell's convention for an end by SIGINT, 128 + 2, but here the process returns it
    // itself, as the NormalExit above shows.
    QCOMPARE(player.exitCode(), 130);
    QCOMPARE(outputCalls().size(), 1);
}

void TestScriptPasses::clipLinesAndStrict_data() {
    QTest::addColumn<QStringList>("ranges");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QStringList>("clipLines");
    QTest::addColumn<bool>("played");
    // The sine is below 0 V in rows 33 to 63 (sin(3.2) < 0) and 96 to 100.
    const QString line = QStringLiteral("Ch 1 clips 36 of 100 samples on 0-5V, first in row 33.");
    QTest::newRow("clips, played") << QStringList{"--board-range", "0-5V"} << false << QStringList{line}
                                   << true;
    QTest::newRow("clips, strict") << QStringList{"--board-range", "0-5V"} << true << QStringList{line}
                                   << false;
    // The channel's own ±5V takes the place of the board's 0-5V for clipping, so there is nothing
    // for --strict to refuse.
    QTest::newRow("fits, strict") << QStringList{"--board-range", "0-5V", "--channel-ranges", "±5V"} << true
                                  << QStringList{} << true;
}

void TestScriptPasses::clipLinesAndStrict() {
    QFETCH(QStringList, ranges);
    QFETCH(bool, strict);
    QFETCH(QStringList, clipLines);
    QFETCH(bool, played);
    QStringList arguments = QStringList{"--play", writeTable(sine)} + ranges;
    if (strict)
        arguments.append(QStringLiteral("--strict"));
    const Finished run =
        runProgram(QStringLiteral(ONDULA_BINARY), arguments, environment(false), m_dir->path());
    QCOMPARE(run.status, played ? 0 : 1);
    const QStringList said = lines(run.err);
    // Compares the whole filtered list, so the row that fits also proves that no clip line is
    // printed.
    QCOMPARE(said.filter(QStringLiteral(" clips ")), clipLines);
    // Said before anything is played: right after the load.
    if (!clipLines.isEmpty())
        QCOMPARE(said.value(1), clipLines.first());
    QCOMPARE(outputCalls().size(), played ? 1 : 0);
}

void TestScriptPasses::usageErrorsPlayNothing_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    const QString repeat = QStringLiteral("--repeat takes a number of passes from 1 to 10000.");
    QTest::newRow("rate not in the list")
        << QStringList{"--rate", "750"} << "--rate takes 500, 1000 or 2000 rows per second.";
    QTest::newRow("--repeat 0") << QStringList{"--repeat", "0"} << repeat;
    QTest::newRow("--repeat -1") << QStringList{"--repeat=-1"} << repeat;
    QTest::newRow("--repeat x") << QStringList{"--repeat", "x"} << repeat;
    // The first value past the limit. The limit itself, 10000, is accepted in the signal test
    // above.
    QTest::newRow("--repeat beyond 10000") << QStringList{"--repeat", "10001"} << repeat;
    QTest::newRow("--repeat with --loop")
        << QStringList{"--repeat", "2", "--loop"} << "--repeat and --loop do not go together: give one.";
}

void TestScriptPasses::usageErrorsPlayNothing() {
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    const Finished run = runProgram(QStringLiteral(ONDULA_BINARY),
                                    QStringList{"--play", writeTable(sine), "--board-range", "±5V"} + options,
                                    environment(false), m_dir->path());
    QCOMPARE(run.status, 1);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err);
    // Stricter than counting outputs: without calls.log, not even a call that sets up the board
    // was traced.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("trace/calls.log"))));
}

QTEST_GUILESS_MAIN(TestScriptPasses)
#include "tst_scriptpasses.moc"
