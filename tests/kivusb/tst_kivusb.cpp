/*
 * Calls the board's two C functions inside the test process and compares their status, the text of
 * calls.log and the WAV files they leave. Environment variables steer the board: one names the
 * trace folder, two others force a status. The tests set them between calls, so they depend on the
 * board noticing a change while it is loaded, and on WAV numbers starting at 1 in a new trace
 * folder. init() clears the variables so that no test inherits them from the one before.
 */
#include <QtTest>

#include <QFile>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <vector>

#include "WavReader.h"
#include "kivusb/KivUSB.h"

// The virtual board through its C interface, as the player sees it: answers, trace, WAV output.
class TestKivUsb final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void setBoardRangeChecks_data();
    void setBoardRangeChecks();
    void outputChecks_data();
    void outputChecks();
    void traceLogsCallsAndWritesWav();
    void emptyOutputWritesEmptyWav();
    void relativeTraceFolderStaysWhereFirstSeen();
    void failedCallsWriteNoWav();
    void unwritableTraceIsAnError();
    void killedMidWriteLeavesNoPartialWav_data();
    void killedMidWriteLeavesNoPartialWav();
    void failVariables_data();
    void failVariables();

private:
    static QByteArray traceLog(const QString& folder);
    static QByteArray traceLog(const QTemporaryDir& dir) { return traceLog(dir.path()); }
};

namespace {

double* noClock = nullptr;

} // namespace

// Runs before each data row too, so a status forced in one row of failVariables is gone in the
// next.
void TestKivUsb::init() {
    qunsetenv("KIVUSB_TRACE_DIR");
    qunsetenv("KIVUSB_FAIL_SETRANGE");
    qunsetenv("KIVUSB_FAIL_OUTPUT");
}

// A log that cannot be opened reads as empty, so a missing file shows up as a failed comparison in
// the caller.
QByteArray TestKivUsb::traceLog(const QString& folder) {
    QFile log(folder + QStringLiteral("/calls.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void TestKivUsb::setBoardRangeChecks_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("range");
    QTest::addColumn<uint>("status");
    // Codes 0 to 3 are valid; the rows take both ends and the first value beyond each of them.
    // Device 0 is the only board.
    QTest::newRow("0-5V") << 0 << 0 << uint(KIVUSB_OK);
    QTest::newRow("±10V") << 0 << 3 << uint(KIVUSB_OK);
    QTest::newRow("range -1") << 0 << -1 << uint(KIVUSB_ERR_RANGE);
    QTest::newRow("range 4") << 0 << 4 << uint(KIVUSB_ERR_RANGE);
    QTest::newRow("second board") << 1 << 0 << uint(KIVUSB_ERR_DEVICE);
    QTest::newRow("negative device") << -1 << 0 << uint(KIVUSB_ERR_DEVICE);
}

void TestKivUsb::setBoardRangeChecks() {
    QFETCH(int, device);
    QFETCH(int, range);
    QFETCH(uint, status);
    QCOMPARE(DACSetBoardRange(device, range), status);
}

void TestKivUsb::outputChecks_data() {
    QTest::addColumn<int>("device");
    QTest::addColumn<double>("clock"); // NaN here stands for a null clock address
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("withBuffer");
    QTest::addColumn<uint>("status");
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("two rows") << 0 << 500.0 << 16 << true << uint(KIVUSB_OK);
    // A null buffer is accepted only when there are no words to read from it.
    QTest::newRow("no rows, null buffer") << 0 << 500.0 << 0 << false << uint(KIVUSB_OK);
    QTest::newRow("no rows, buffer") << 0 << 500.0 << 0 << true << uint(KIVUSB_OK);
    QTest::newRow("null buffer with words") << 0 << 500.0 << 8 << false << uint(KIVUSB_ERR_BUFFER);
    // Words come in rows of eight, one per channel, so 12 is a row and a half.
    QTest::newRow("part of a row") << 0 << 500.0 << 12 << true << uint(KIVUSB_ERR_WORDS);
    // -8 is a multiple of eight, so a check of the remainder alone would let it through.
    QTest::newRow("negative words") << 0 << 500.0 << -8 << true << uint(KIVUSB_ERR_WORDS);
    QTest::newRow("second board") << 1 << 500.0 << 16 << true << uint(KIVUSB_ERR_DEVICE);
    QTest::newRow("null clock") << 0 << none << 16 << true << uint(KIVUSB_ERR_CLOCK);
    QTest::newRow("zero clock") << 0 << 0.0 << 16 << true << uint(KIVUSB_ERR_CLOCK);
    QTest::newRow("negative clock") << 0 << -500.0 << 16 << true << uint(KIVUSB_ERR_CLOCK);
    QTest::newRow("infinite clock") << 0 << inf << 16 << true << uint(KIVUSB_ERR_CLOCK);
    QTest::newRow("clock beyond USB") << 0 << 1e7 << 16 << true << uint(KIVUSB_ERR_CLOCK);
    // The WAV tests show two rows a second for each unit of clock, so 0.5 means one row a second.
    // No words are sent with it.
    QTest::newRow("slowest clock") << 0 << 0.5 << 0 << true << uint(KIVUSB_OK);
}

void TestKivUsb::outputChecks() {
    QFETCH(int, device);
    QFETCH(double, clock);
    QFETCH(int, words);
    QFETCH(bool, withBuffer);
    QFETCH(uint, status);
    // Must hold at least as many words as the largest count in the table that is expected to play,
    // which is 16.
    std::vector<uint16_t> buffer(16, 32768);
    QCOMPARE(DACOutputProcess(device, std::isnan(clock) ? noClock : &clock, words,
                              withBuffer ? buffer.data() : nullptr),
             status);
}

void TestKivUsb::traceLogsCallsAndWritesWav() {
    QTemporaryDir dir;
    qputenv("KIVUSB_TRACE_DIR", dir.path().toLocal8Bit());
    QCOMPARE(DACSetBoardRange(0, 1), uint(KIVUSB_OK));
    // Two rows of eight words. The first holds both ends of the scale, the values around the
    // middle, and 4660, which is 0x1234 and would come out differently with its bytes swapped.
    std::vector<uint16_t> rows{0,     1, 32767, 32768, 32769, 65534, 65535, 4660, //
                               65535, 0, 32768, 32768, 32768, 32768, 32768, 32768};
    double clock = 500.0;
    QCOMPARE(DACOutputProcess(0, &clock, int(rows.size()), rows.data()), uint(KIVUSB_OK));
    // Sends the second row alone, which has to land in a file of its own with the next number.
    QCOMPARE(DACOutputProcess(0, &clock, 8, rows.data() + 8), uint(KIVUSB_OK));

    // The range set by the first call is remembered and noted with both outputs that follow.
    QCOMPARE(
        traceLog(dir),
        QByteArray("DACSetBoardRange(device=0, rangeCode=1) -> 0\n"
                   "DACOutputProcess(device=0, clock=500, words=16, buffer=set) -> 0 output-1.wav range=1\n"
                   "DACOutputProcess(device=0, clock=500, words=8, buffer=set) -> 0 output-2.wav range=1\n"));
    const Wav first = readWav(dir.filePath("output-1.wav"));
    // Format 1 is plain PCM. The rate is twice the clock, 2 * 500 = 1000; a row takes 8 channels *
    // 2 bytes = 16 bytes, which makes 1000 * 16 = 16000 bytes a second.
    QCOMPARE(first.format, quint16(1));
    QCOMPARE(first.channels, quint16(8));
    QCOMPARE(first.bits, quint16(16));
    QCOMPARE(first.rate, quint32(1000));
    QCOMPARE(first.blockAlign, quint16(16));
    QCOMPARE(first.byteRate, quint32(16000));
    QList<qint16> expected;
    // The board's words are unsigned with the middle at 32768, while WAV samples are signed: 0
    // becomes -32768, 32768 becomes 0 and 65535 becomes 32767.
    for (const uint16_t w : rows)
        expected.append(qint16(int(w) - 32768));
    QCOMPARE(first.samples, expected);
    QCOMPARE(readWav(dir.filePath("output-2.wav")).samples, expected.mid(8));
}

// Zero words still count as a played output: a readable WAV without samples appears, and its rate
// follows the clock, 2 * 250 = 500.
void TestKivUsb::emptyOutputWritesEmptyWav() {
    QTemporaryDir dir;
    qputenv("KIVUSB_TRACE_DIR", dir.path().toLocal8Bit());
    double clock = 250.0;
    QCOMPARE(DACOutputProcess(0, &clock, 0, nullptr), uint(KIVUSB_OK));
    const Wav wav = readWav(dir.filePath("output-1.wav"));
    QCOMPARE(wav.rate, quint32(500));
    QVERIFY(wav.samples.isEmpty());
}

void TestKivUsb::relativeTraceFolderStaysWhereFirstSeen() {
    QTemporaryDir dir;
    // The current folder belongs to the whole process, so it has to be put back for the tests that
    // follow.
    const QString start = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    // A relative name: the board has to resolve it at the first call and keep that place, even
    // though the variable's text stays the same while the current folder moves.
    qputenv("KIVUSB_TRACE_DIR", "trace");
    QCOMPARE(DACSetBoardRange(0, 0), uint(KIVUSB_OK));
    // A file browser moves the current folder; the run's files stay in one place.
    QVERIFY(QDir::setCurrent(dir.filePath("elsewhere")));
    QCOMPARE(DACSetBoardRange(0, 1), uint(KIVUSB_OK));
    // Put back before the comparisons, because a failed one leaves the function at once.
    QDir::setCurrent(start);
    QCOMPARE(traceLog(dir.filePath("trace")), QByteArray("DACSetBoardRange(device=0, rangeCode=0) -> 0\n"
                                                         "DACSetBoardRange(device=0, rangeCode=1) -> 0\n"));
    QVERIFY(!QDir(dir.filePath("elsewhere/trace")).exists());
}

void TestKivUsb::failedCallsWriteNoWav() {
    QTemporaryDir dir;
    qputenv("KIVUSB_TRACE_DIR", dir.path().toLocal8Bit());
    std::vector<uint16_t> buffer(8, 0);
    double clock = 500.0;
    QCOMPARE(DACSetBoardRange(0, 7), uint(KIVUSB_ERR_RANGE));
    QCOMPARE(DACOutputProcess(0, noClock, 8, buffer.data()), uint(KIVUSB_ERR_CLOCK));
    QCOMPARE(DACOutputProcess(0, &clock, 7, buffer.data()), uint(KIVUSB_ERR_WORDS));
    // Rejected calls are logged as well, with a null clock written as "null" and no file name
    // after the status. The text also pins the numbers of the error codes: 2 for the range, 3 for
    // the clock, 4 for the words.
    QCOMPARE(traceLog(dir), QByteArray("DACSetBoardRange(device=0, rangeCode=7) -> 2\n"
                                       "DACOutputProcess(device=0, clock=null, words=8, buffer=set) -> 3\n"
                                       "DACOutputProcess(device=0, clock=500, words=7, buffer=set) -> 4\n"));
    QVERIFY(!QFile::exists(dir.filePath("output-1.wav")));
}

void TestKivUsb::unwritableTraceIsAnError() {
    QTemporaryDir dir;
    // An ordinary file stands where the trace folder's parent should be. This stops even root from
    // creating the folder, which taking away write permission would not.
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("file/trace").toLocal8Bit());
    std::vector<uint16_t> buffer(8, 0);
    double clock = 500.0;
    // Arguments that are otherwise valid must not report success when the trace cannot be written.
    QCOMPARE(DACSetBoardRange(0, 0), uint(KIVUSB_ERR_TRACE));
    QCOMPARE(DACOutputProcess(0, &clock, 8, buffer.data()), uint(KIVUSB_ERR_TRACE));
}

void TestKivUsb::killedMidWriteLeavesNoPartialWav_data() {
    QTest::addColumn<int>("killAfterMs");
    // The delays are spread so that the kill can fall before, during or after the write, depending
    // on the machine's speed. The checks below accept each of these outcomes.
    for (const int ms : {0, 2, 10, 40, 150})
        QTest::addRow("killed after %d ms", ms) << ms;
}

void TestKivUsb::killedMidWriteLeavesNoPartialWav() {
    // A program quit during a play ends while the board writes its WAV: whenever that happens,
    // the folder holds whole WAVs only. 8 M words take a while to write.
    QFETCH(int, killAfterMs);
    QTemporaryDir dir;
    qputenv("KIVUSB_TRACE_DIR", dir.path().toLocal8Bit());
    // 8 << 20 is 8388608 words, or 1048576 full rows, about 16 MB of samples.
    std::vector<uint16_t> buffer(8 << 20, 32768);
    // The child has its own copy of the buffer and the environment, so killing it leaves this
    // process untouched.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        double clock = 500.0;
        DACOutputProcess(0, &clock, int(buffer.size()), buffer.data());
        // Ends the child without running exit handlers or flushing output buffers it inherited
        // from the test, and keeps it from going on with the remaining tests.
        _exit(0);
    }
    QTest::qSleep(killAfterMs);
    // Does no harm if the child has finished already: its process id stays taken until waitpid
    // collects it.
    kill(child, SIGKILL);
    int status = 0;
    // The folder is read only after the child is gone. How it ended is not checked, as it may have
    // finished before the signal.
    QCOMPARE(waitpid(child, &status, 0), child);
    // Hidden files are listed too, so an unfinished file under a dot name would not go unnoticed.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left) {
        if (name == "calls.log")
            continue;
        // Any other name fails, including a leftover temporary file. No WAV at all is fine: the
        // loop then has nothing to compare.
        QCOMPARE(name, QStringLiteral("output-1.wav"));
        QCOMPARE(readWav(dir.filePath(name)).samples.size(), qsizetype(buffer.size()));
    }
}

void TestKivUsb::failVariables_data() {
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<uint>("status");
    QTest::newRow("set range 5") << QByteArray("KIVUSB_FAIL_SETRANGE") << QByteArray("5") << 5u;
    // Uses the highest bit, which a detour through a signed number could spoil, and shows that
    // hexadecimal is accepted.
    QTest::newRow("set range top bit")
        << QByteArray("KIVUSB_FAIL_SETRANGE") << QByteArray("0x80000001") << 0x80000001u;
    QTest::newRow("output largest") << QByteArray("KIVUSB_FAIL_OUTPUT") << QByteArray("4294967295")
                                    << 4294967295u;
    QTest::newRow("output 0 is success") << QByteArray("KIVUSB_FAIL_OUTPUT") << QByteArray("0") << 0u;
    // 4294967296 is 2^32, one more than a status can hold. It is ignored as a whole and not cut
    // down to its lower bits.
    QTest::newRow("too large, ignored") << QByteArray("KIVUSB_FAIL_OUTPUT") << QByteArray("4294967296") << 0u;
    QTest::newRow("not a number, ignored") << QByteArray("KIVUSB_FAIL_SETRANGE") << QByteArray("5x") << 0u;
}

void TestKivUsb::failVariables() {
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(uint, status);
    QTemporaryDir dir;
    qputenv("KIVUSB_TRACE_DIR", dir.path().toLocal8Bit());
    qputenv(variable.constData(), value);
    const bool failsSetRange = variable == "KIVUSB_FAIL_SETRANGE";
    std::vector<uint16_t> buffer(8, 0);
    double clock = 500.0;
    // Each variable affects its own function only, so the other call has to succeed in the same
    // run.
    QCOMPARE(DACSetBoardRange(0, 0), failsSetRange ? status : 0u);
    QCOMPARE(DACOutputProcess(0, &clock, 8, buffer.data()), failsSetRange ? 0u : status);
    // Only a call that played leaves a WAV.
    QCOMPARE(QFile::exists(dir.filePath("output-1.wav")), failsSetRange || status == 0);
    // One line for each of the two calls, whether it was made to fail or not.
    QCOMPARE(traceLog(dir).count('\n'), 2);
}

QTEST_GUILESS_MAIN(TestKivUsb)
#include "tst_kivusb.moc"
