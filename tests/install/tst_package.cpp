/*
 * Builds the package into a temporary folder, installs it on the running system, tries what it put
 * under /usr and purges it. initTestCase skips everything unless it runs as root on a machine that
 * does not have the package yet, so the purge cannot take away an installation that was there
 * before. The single test hands over to cleanupTestCase through m_installed, and the cleanup
 * follows even when the test stops at a failed check.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

#include "Processes.h"

// The Debian package on this machine: built with cpack, its dependencies worked out from the
// binaries, installed with apt, both installed programs started until their windows show, then
// removed again.
class TestPackage final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void installsStartsAndRemoves();

private:
    // Starts an installed program and waits until it shows a window with this caption.
    void showsWindow(const QString& program, const QStringList& arguments, const QString& caption);

    QTemporaryDir m_dir;
    // Set from dpkg's own answer in installsStartsAndRemoves; while it is false, cleanupTestCase
    // leaves the machine alone.
    bool m_installed = false;
};

namespace {

const QString package = QStringLiteral(PACKAGE_NAME);

QProcessEnvironment aptEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps package scripts from asking questions, which nobody could answer here.
    environment.insert(QStringLiteral("DEBIAN_FRONTEND"), QStringLiteral("noninteractive"));
    return environment;
}

bool packageInstalled() {
    const Finished query = runProgram(QStringLiteral("dpkg-query"),
                                      {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package});
    // Status 0 is not enough: a package that was removed but left its configuration behind is
    // still known to dpkg, with the status "deinstall ok config-files".
    return query.status == 0 && query.out.contains("install ok installed");
}

} // namespace

void TestPackage::initTestCase() {
    if (geteuid() != 0)
        QSKIP("installs a package on this machine: needs root (the CI runs the suite as root)");
    if (packageInstalled())
        QSKIP("the package is installed on this machine already; this test would replace and remove it");
    QVERIFY(m_dir.isValid());
    // Fails instead of skipping: whoever runs this as root is expected to supply a display.
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "needs an X display (run under xvfb-run)");
}

void TestPackage::cleanupTestCase() {
    if (!m_installed)
        return;
    // Purge, not remove, so that configuration files go too.
    const Finished remove =
        runProgram(QStringLiteral("apt-get"), {QStringLiteral("purge"), QStringLiteral("-y"), package},
                   aptEnvironment());
    QVERIFY2(remove.status == 0, remove.out + remove.err);
    // Checks both dpkg's records and the disk.
    QVERIFY(!packageInstalled());
    QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/bin/ondula")));
}

// A failed check returns from this helper only. The failure is recorded, but the caller carries on
// with its next step.
void TestPackage::showsWindow(const QString& program, const QStringList& arguments, const QString& caption) {
    QProcess running;
    QProcessEnvironment environment = plainEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    environment.insert(QStringLiteral("KIVUSB_REALTIME"), QStringLiteral("0"));
    running.setProcessEnvironment(environment);
    running.setWorkingDirectory(m_dir.path());
    running.start(program, arguments);
    QVERIFY2(running.waitForStarted(), qPrintable(program));
    // --sync makes xdotool block until the search finds something, so no polling is needed here.
    // The caption goes into a regular expression anchored at both ends: "Setup" becomes ^Setup$.
    const Finished search =
        runProgram(QStringLiteral("xdotool"),
                   {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(running.processId()), QStringLiteral("--name"),
                    QStringLiteral("^%1$").arg(caption)},
                   QProcessEnvironment::systemEnvironment(), {}, 60000);
    // Has to be read before terminate(), after which a stopped program is the expected state.
    const bool stillRunning = running.state() == QProcess::Running;
    running.terminate();
    // A program that ignores the polite request for ten seconds is killed. The checks come after
    // this, because a failed one returns at once and would leave the process to the destructor.
    if (!running.waitForFinished(10000)) {
        running.kill();
        running.waitForFinished();
    }
    QVERIFY2(stillRunning, running.readAllStandardError().constData());
    QVERIFY2(search.status == 0, qPrintable(program + QStringLiteral(": no window ") + caption));
}

void TestPackage::installsStartsAndRemoves() {
    const Finished pack =
        runProgram(QStringLiteral(CPACK_COMMAND),
                   {QStringLiteral("--config"), QStringLiteral(BUILD_DIR "/CPackConfig.cmake"),
                    QStringLiteral("-B"), m_dir.path()});
    QVERIFY2(pack.status == 0, pack.out + pack.err);
    const QStringList debs = QDir(m_dir.path()).entryList({package + QStringLiteral("_*.deb")}, QDir::Files);
    // Also guards first() below, which must not be called on an empty list.
    QCOMPARE(debs.size(), 1);
    const QString deb = m_dir.filePath(debs.first());

    // Worked out from the binaries: the toolkit, the JPEG decoder, the formulas' expression library,
    // the resampler, the audio and MAT file readers with zlib, the C++ and C libraries; named by hand:
    // the display plugin and the fonts settings puts in place of the forms' faces.
    const Finished fields =
        runProgram(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
    // Names are searched for as substrings, so a version bound or a suffix may follow, as in
    // "libqt6core6t64 (>= ...)".
    for (const char* dependency :
         {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo", "libmuparser2v5", "libsoxr0",
          "libsndfile1", "libmatio11", "zlib1g", "libstdc++6", "libc6", "qt6-qpa-plugins",
          "fonts-dejavu-core", "fonts-dejavu-extra", "fonts-liberation2"})
        QVERIFY2(fields.out.contains(dependency), fields.out);

    // The full path makes apt take the file and not look for a package of that name. Without
    // recommended packages, a dependency the package fails to declare is not supplied by accident.
    const Finished install = runProgram(
        QStringLiteral("apt-get"),
        {QStringLiteral("install"), QStringLiteral("-y"), QStringLiteral("--no-install-recommends"), deb},
        aptEnvironment());
    // Asked before the check below and regardless of apt's status, so that cleanupTestCase purges
    // the package even if apt installed it and then reported an error.
    m_installed = packageInstalled();
    QVERIFY2(install.status == 0 && m_installed, install.out + install.err);

    const Finished files = runProgram(QStringLiteral("dpkg"), {QStringLiteral("-L"), package});
    // The newline ends the match at the end of a listed path; otherwise /usr/bin/ondula would also
    // match a longer name that begins the same way.
    for (const char* path :
         {"/usr/bin/settings", "/usr/bin/ondula", "/usr/lib/qx4016/libKivUSB.so",
          "/usr/share/qx4016/examples/sine-10Hz-bipolar.txt", "/usr/share/applications/" PLAYER_ID ".desktop",
          "/usr/share/metainfo/" SETTINGS_ID ".metainfo.xml",
          "/usr/share/icons/hicolor/48x48/apps/" PLAYER_ID ".png"})
        QVERIFY2(files.out.contains(QByteArray(path) + '\n'), path);

    showsWindow(QStringLiteral("/usr/bin/settings"), {}, QStringLiteral("Setup"));
    showsWindow(QStringLiteral("/usr/bin/ondula"),
                {QStringLiteral("/usr/share/qx4016/examples/sine-10Hz-bipolar.txt")},
                QStringLiteral("Ondula"));

    // Plays from the command line with no loader path set here, so the player has to find the
    // board library in the package's private folder by itself.
    const Finished play =
        runProgram(QStringLiteral("/usr/bin/ondula"),
                   {QStringLiteral("--play"), QStringLiteral("/usr/share/qx4016/examples/ramp-1Hz-0-5V.txt"),
                    QStringLiteral("--board-range"), QStringLiteral("0-5V")},
                   plainEnvironment({QStringLiteral("KIVUSB_REALTIME=0")}), m_dir.path());
    QVERIFY2(play.status == 0, play.err);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
