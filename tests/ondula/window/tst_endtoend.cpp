#include <QtTest>

#include <QDataStream>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

// The real player on an X display, driven by real input like a user: type the table's name, Load,
// pick the board range, Confirm, Play; then the virtual board's WAV is checked with sox. The same
// from a home whose configuration folder holds the player's settings from earlier use: the
// program is given a configuration folder of its own, so it starts as on a first run.
class TestEndToEnd final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void playsTypedTable_data();
    void playsTypedTable();

private:
    void click(int x, int y);

    QProcess m_player;
    QPoint m_origin;
};

namespace {

constexpr int waitMs = 60000;

// Runs a tool and answers its standard output, or nothing when it fails or hangs.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << "failed:" << process.readAllStandardError();
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

QByteArray soxInfo(const QString& option, const QString& wav) {
    return run(QStringLiteral("sox"), {QStringLiteral("--i"), option, wav}).value_or(QByteArray()).trimmed();
}

// A window's place as QWidget::saveGeometry() keeps it, in the first of its layouts (1.0): the one
// that QWidget::restoreGeometry() takes on any screen.
QByteArray savedGeometry(const QRect& frame) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    stream << quint32(0x1D9D0CB) << quint16(1) << quint16(0) << frame << frame << qint32(0) << quint8(0)
           << quint8(0);
    return bytes;
}

// The player's settings as a user's runs leave them in the home's configuration folder: a larger
// window elsewhere, 2000 rows a second (kept as the choice's index), five passes, another folder.
bool writeUsedSettings(const QString& home) {
    QSettings settings(home + QStringLiteral("/.config/qx4016/ondula.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/geometry"), savedGeometry(QRect(150, 120, 1000, 760)));
    settings.setValue(QStringLiteral("play/rate"), 2);
    settings.setValue(QStringLiteral("play/passes"), 5);
    settings.setValue(QStringLiteral("browser/folder"), home);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace

void TestEndToEnd::initTestCase() {
    for (const char* tool : {"xdotool", "xwininfo", "sox"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X display (run under xvfb-run)");
}

void TestEndToEnd::cleanup() {
    if (m_player.state() != QProcess::NotRunning) {
        m_player.terminate();
        if (!m_player.waitForFinished(10000))
            m_player.kill();
        m_player.waitForFinished();
    }
}

void TestEndToEnd::click(int x, int y) {
    const QPoint at = m_origin + QPoint(x, y);
    QVERIFY(run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}));
}

void TestEndToEnd::playsTypedTable_data() {
    QTest::addColumn<bool>("usedHome");
    QTest::newRow("first run") << false;
    QTest::newRow("settings in the home") << true;
}

void TestEndToEnd::playsTypedTable() {
    QFETCH(bool, usedHome);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile table(dir.filePath("e2e.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    // A header (no sample), an empty cell repeating its channel's word, an exponent without digits.
    table.write("volts,other\n2.6,-5\n,5\n1e,0\n");
    table.close();
    const QString trace = dir.filePath("trace");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KIVUSB_TRACE_DIR"), trace);
    environment.insert(QStringLiteral("KIVUSB_REALTIME"), QStringLiteral("0"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (usedHome) {
        QVERIFY2(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"),
                 "needs a configuration folder of its own, as CTest gives every test");
        const QString home = dir.filePath(QStringLiteral("home"));
        QVERIFY(writeUsedSettings(home));
        environment.insert(QStringLiteral("HOME"), home);
    }
    m_player.setProcessEnvironment(environment);
    m_player.setWorkingDirectory(dir.path()); // the file browser starts there: a bare name does
    m_player.start(QStringLiteral(ONDULA_BINARY), {});
    QVERIFY(m_player.waitForStarted());

    const auto window =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(m_player.processId()), QStringLiteral("--name"),
             QStringLiteral("^Ondula$")});
    QVERIFY(window);
    const auto info = run(QStringLiteral("xwininfo"),
                          {QStringLiteral("-id"), QString::fromLatin1(window->split('\n').first())});
    QVERIFY(info);
    const auto x = QRegularExpression(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"))
                       .match(QString::fromLatin1(*info));
    const auto y = QRegularExpression(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"))
                       .match(QString::fromLatin1(*info));
    QVERIFY(x.hasMatch() && y.hasMatch());
    m_origin = QPoint(x.captured(1).toInt(), y.captured(1).toInt());

    // Client positions of the controls as the window lays them out at start, the window grown
    // by 128 pixels for the preview: the bottom row moves down with the bottom edge.
    click(92, 414); // the file name edit
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")}));
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("e2e.txt")}));
    click(233, 412); // Load File
    click(268, 26);  // the board range: opens its list
    QVERIFY(run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape"),
                                            QStringLiteral("Down"), QStringLiteral("Down")}));
    click(268, 52);  // Confirm, for "±5V"
    click(680, 412); // Play

    const auto calls = [&trace] {
        QFile log(trace + QStringLiteral("/calls.log"));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    QTRY_VERIFY_WITH_TIMEOUT(calls().contains("DACOutputProcess"), waitMs);
    QVERIFY2(calls().contains("DACSetBoardRange(device=0, rangeCode=1) -> 0\n"), calls().constData());
    QVERIFY2(
        calls().contains("DACOutputProcess(device=0, clock=500, words=24, buffer=set) -> 0 output-1.wav"),
        calls().constData());

    const QString wav = trace + QStringLiteral("/output-1.wav");
    QCOMPARE(soxInfo(QStringLiteral("-c"), wav), QByteArray("8"));
    QCOMPARE(soxInfo(QStringLiteral("-b"), wav), QByteArray("16"));
    QCOMPARE(soxInfo(QStringLiteral("-r"), wav), QByteArray("1000"));
    QCOMPARE(soxInfo(QStringLiteral("-s"), wav), QByteArray("3"));

    const auto raw =
        run(QStringLiteral("sox"), {wav, QStringLiteral("-t"), QStringLiteral("s16"), QStringLiteral("-")});
    QVERIFY(raw);
    QList<int> counts;
    for (qsizetype i = 0; i + 1 < raw->size(); i += 2)
        counts.append(qFromLittleEndian<qint16>(raw->constData() + i) + 32768);
    // Channels start at "0-5V" (loaded before the board range was chosen); the board's "±5V"
    // makes the channels past the table's mid-scale.
    const int m = 32768;
    const QList<int> expected{
        34079, 0,     m, m, m, m, m, m, // 2.6 V, -5 V
        34079, 65535, m, m, m, m, m, m, // repeat, 5 V
        13107, 0,     m, m, m, m, m, m, // 1 V, 0 V
    };
    QCOMPARE(counts, expected);
    QCOMPARE(calls().count("DACOutputProcess"), 1); // one pass
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
