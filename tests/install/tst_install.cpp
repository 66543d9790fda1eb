#include <QtTest>

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Processes.h"

// `cmake --install` into a fresh prefix: every file a desktop needs, accepted by the desktop's own
// validators; the installed programs answer --help and --version without a display, and the
// installed player plays an example on the virtual board from its private folder, started from a
// folder that has nothing to do with the build, while a board library named in the loader's path
// still takes its place.
class TestInstall final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installsEveryFile_data();
    void installsEveryFile();
    void desktopEntryIsValid_data();
    void desktopEntryIsValid();
    void metainfoIsValid_data();
    void metainfoIsValid();
    void answersHelpAndVersion_data();
    void answersHelpAndVersion();
    void playerFindsItsBoardThroughItsRunPath();
    void playsExampleFromAnotherFolder();
    void boardLibraryInLoaderPathStandsIn();

private:
    // Takes paths relative to the prefix. It only joins names, so a file that was never installed
    // still gets a path, and the caller has to check that it exists.
    QString installed(const QString& path) const { return m_prefix.filePath(path); }

    QTemporaryDir m_prefix;
    // Working folder for the started programs and parent of the trace folder. It holds nothing
    // from the build or the prefix, so a program that looked for its files relative to the current
    // folder would not find them here.
    QTemporaryDir m_elsewhere;
};

namespace {

// The ids arrive as compile definitions. One id names the desktop entry, the metainfo file and the
// icons of a program, so a changed id moves all of them in the checks below.
const QString settingsId = QStringLiteral(SETTINGS_ID);
const QString playerId = QStringLiteral(PLAYER_ID);

QString player() {
    return QStringLiteral("bin/ondula");
}

} // namespace

void TestInstall::initTestCase() {
    QVERIFY(m_prefix.isValid());
    QVERIFY(m_elsewhere.isValid());
    // Looked up first so that a missing tool is reported by its name, and not as a puzzling
    // failure in the middle of a later test.
    for (const char* tool : {"desktop-file-validate", "appstreamcli", "readelf", "ldd"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    const Finished install =
        runProgram(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR),
                                                   QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.status == 0, install.out + install.err);
}

void TestInstall::installsEveryFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("iconSize"); // 0: not an icon
    for (const char* file : {"bin/settings", "bin/ondula", "lib/qx4016/libKivUSB.so"})
        QTest::newRow(file) << QString::fromLatin1(file) << 0;
    for (const char* table : {"sine-10Hz-bipolar.txt", "header-sine-cosine-bipolar.csv",
                              "square-5Hz-0-5V.txt", "ramp-1Hz-0-5V.txt", "staircase-8ch-0-5V.txt"}) {
        const QString path = QStringLiteral("share/qx4016/examples/") + QLatin1StringView(table);
        QTest::newRow(qPrintable(path)) << path << 0;
    }
    // Both programs need the same set of files: a desktop entry, a metainfo file and an icon in
    // each of the listed sizes.
    for (const QString& id : {settingsId, playerId}) {
        for (const QString& path : {QStringLiteral("share/applications/%1.desktop").arg(id),
                                    QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id)})
            QTest::newRow(qPrintable(path)) << path << 0;
        // ICON_SIZES is one string with single spaces between the numbers. A size of 48 gives
        // share/icons/hicolor/48x48/apps/<id>.png, since %1 is filled in twice, and 48 again as
        // the expected width and height.
        for (const QString& size : QStringLiteral(ICON_SIZES).split(u' ')) {
            const QString path = QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size, id);
            QTest::newRow(qPrintable(path)) << path << size.toInt();
        }
    }
}

void TestInstall::installsEveryFile() {
    QFETCH(QString, path);
    QFETCH(int, iconSize);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
    if (path.startsWith(QStringLiteral("bin/")))
        QVERIFY(file.isExecutable());
    // An image that cannot be decoded has the size 0x0, so the size comparison also catches a
    // damaged icon file.
    if (iconSize > 0) {
        const QImage icon(file.filePath());
        QCOMPARE(icon.size(), QSize(iconSize, iconSize));
        QVERIFY(icon.hasAlphaChannel());
    }
}

void TestInstall::desktopEntryIsValid_data() {
    QTest::addColumn<QString>("id");
    QTest::newRow("settings") << settingsId;
    QTest::newRow("player") << playerId;
}

void TestInstall::desktopEntryIsValid() {
    QFETCH(QString, id);
    const Finished check = runProgram(QStringLiteral("desktop-file-validate"),
                                      {installed(QStringLiteral("share/applications/%1.desktop").arg(id))});
    // Hints and warnings count too: they are printed with status 0.
    QVERIFY2(check.status == 0 && check.out.isEmpty() && check.err.isEmpty(), check.out + check.err);
}

// The same two ids serve here: the rows go into the table of whichever test is being prepared, so
// the other test's data function can be called directly.
void TestInstall::metainfoIsValid_data() {
    desktopEntryIsValid_data();
}

void TestInstall::metainfoIsValid() {
    QFETCH(QString, id);
    // With --no-net the verdict depends on the file alone and not on whether the links in it can
    // be reached from this machine.
    const Finished check =
        runProgram(QStringLiteral("appstreamcli"),
                   {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
                    installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(id))});
    // Pedantic remarks count too: each is a line of its own, tagged with its severity.
    const bool remarks = QRegularExpression(QStringLiteral("^[EWIP]: "), QRegularExpression::MultilineOption)
                             .match(QString::fromUtf8(check.out + check.err))
                             .hasMatch();
    QVERIFY2(check.status == 0 && !remarks, check.out + check.err);
}

void TestInstall::answersHelpAndVersion_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument"); // arguments, separated by spaces
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("settings --version") << "settings"
                                        << "--version" << 0 << "settings " PROJECT_VERSION "\n"
                                        << "";
    QTest::newRow("ondula --version") << "ondula"
                                      << "--version" << 0 << "ondula " PROJECT_VERSION "\n"
                                      << "";
    QTest::newRow("settings --help") << "settings"
                                     << "--help" << 0 << "Usage: "
                                     << "";
    QTest::newRow("ondula --help") << "ondula"
                                   << "--help" << 0 << "--play <file>"
                                   << "";
    // The player knows --play and settings does not, so this row also shows that the two programs
    // keep separate option lists.
    QTest::newRow("settings, unknown option") << "settings"
                                              << "--play" << 1 << ""
                                              << "Unknown option 'play'";
    QTest::newRow("ondula, unknown option") << "ondula"
                                            << "-x" << 1 << ""
                                            << "Unknown option 'x'";
    QTest::newRow("ondula --bogus") << "ondula"
                                    << "--bogus" << 1 << ""
                                    << "Unknown option 'bogus'";
    QTest::newRow("settings --bogus") << "settings"
                                      << "--bogus" << 1 << ""
                                      << "Unknown option 'bogus'";
    // Neither file is created in the working folder, yet the expected message is about their
    // number.
    QTest::newRow("ondula, a usage error of its own") << "ondula"
                                                      << "a.txt b.txt" << 1 << ""
                                                      << "Give one file to load.";
    // -platform takes a value and -reverse does not. The program has to step over "offscreen" as
    // well, neither rejecting the toolkit's options nor taking the value for an argument of its
    // own.
    QTest::newRow("the toolkit's window options pass")
        << "settings"
        << "-platform offscreen -reverse --version" << 0 << "settings " PROJECT_VERSION "\n"
        << "";
    QTest::newRow("beside an unknown option") << "settings"
                                              << "-style fusion --bogus" << 1 << ""
                                              << "Unknown option 'bogus'";
}

// The argument column is split at spaces, so "-style fusion --bogus" becomes three arguments, and
// an argument containing a space cannot be written in the table.
void TestInstall::answersHelpAndVersion() {
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // No display: all of these are answered before any window is tried.
    const Finished run = runProgram(installed(QStringLiteral("bin/") + program), argument.split(u' '),
                                    plainEnvironment(), m_elsewhere.path());
    QVERIFY2(run.status == status, run.out + run.err);
    // The expected texts are fragments, which leaves the help text free to change around them.
    QVERIFY2(QString::fromUtf8(run.out).contains(out), run.out);
    QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err);
    // An empty fragment is contained in any text, so the check above says nothing for the error
    // rows. This one makes sure that errors go to standard error only. An empty err column, by
    // contrast, demands nothing.
    if (out.isEmpty())
        QVERIFY(run.out.isEmpty());
}

void TestInstall::playerFindsItsBoardThroughItsRunPath() {
    const Finished dynamic =
        runProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), installed(player())});
    QCOMPARE(dynamic.status, 0);
    // A run path, relative to the program; no trace of the build tree.
    QVERIFY2(dynamic.out.contains("(RUNPATH)") && dynamic.out.contains("[$ORIGIN/../lib/qx4016]"),
             dynamic.out);
    QVERIFY2(!dynamic.out.contains(BUILD_DIR), dynamic.out);

    const Finished libraries = runProgram(QStringLiteral("ldd"), {installed(player())}, plainEnvironment());
    // Captures the path up to the next space. For a library that was not found, ldd prints "=> not
    // found"; the match then succeeds with "not", and the path comparison below fails.
    const QRegularExpression board(QStringLiteral("libKivUSB\\.so => (\\S+)"));
    const QRegularExpressionMatch found = board.match(QString::fromUtf8(libraries.out));
    QVERIFY2(found.hasMatch(), libraries.out);
    // ldd may print the path with bin/.. still in it, so both sides are resolved before they are
    // compared.
    QCOMPARE(QFileInfo(found.captured(1)).canonicalFilePath(),
             QFileInfo(installed(QStringLiteral("lib/qx4016/libKivUSB.so"))).canonicalFilePath());
}

void TestInstall::playsExampleFromAnotherFolder() {
    // The folder is not created here; that is left to the board, and opening the log below shows
    // that it did.
    const QString trace = m_elsewhere.filePath(QStringLiteral("trace"));
    const Finished run = runProgram(
        installed(player()),
        {QStringLiteral("--play"), installed(QStringLiteral("share/qx4016/examples/square-5Hz-0-5V.txt")),
         QStringLiteral("--board-range"), QStringLiteral("0-5V")},
        plainEnvironment({QStringLiteral("KIVUSB_REALTIME=0"), QStringLiteral("KIVUSB_TRACE_DIR=") + trace}),
        m_elsewhere.path());
    QVERIFY2(run.status == 0, run.err);
    QFile log(trace + QStringLiteral("/calls.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray calls = log.readAll();
    // The range given as 0-5V on the command line reaches the board as code 0.
    QVERIFY2(calls.contains("DACSetBoardRange(device=0, rangeCode=0) -> 0\n"), calls);
    // 16000 words are 2000 rows of eight channels. The log may go on after the file name, which is
    // why the text is searched for and not compared as a whole line.
    QVERIFY2(
        calls.contains("DACOutputProcess(device=0, clock=500, words=16000, buffer=set) -> 0 output-1.wav"),
        calls);
    // The samples alone take 16000 * 2 = 32000 bytes at 16 bits each; the header makes the file
    // larger than that.
    QVERIFY(QFileInfo(trace + QStringLiteral("/output-1.wav")).size() > 16000 * 2);
}

void TestInstall::boardLibraryInLoaderPathStandsIn() {
    const Finished run = runProgram(
        installed(player()),
        {QStringLiteral("--play"), installed(QStringLiteral("share/qx4016/examples/ramp-1Hz-0-5V.txt")),
         QStringLiteral("--board-range"), QStringLiteral("0-5V")},
        plainEnvironment({QStringLiteral("LD_LIBRARY_PATH=" STAND_IN_BOARD_DIR)}), m_elsewhere.path());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains("Error 77 setting board range."), run.err);
}

// Creates a QCoreApplication only, so the test itself runs without a display; QImage does not need
// more. The moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
