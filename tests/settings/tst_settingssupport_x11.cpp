// Starts the real settings program on the test's X display: the help window opens by itself, its
// Start key opens and pins the first circle's popup, and the Help menu shows the windows again.
// Windows are found by their captions through xdotool.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include "XdoTool.h"

namespace {

const QString help = u"Instructions for Settings utility"_qs;
const QString tech = u"Technical Support"_qs;
const QString digital = u"5V/3.3V Digital"_qs;

} // namespace

class TestSettingsSupportX11 final : public QObject {
    Q_OBJECT

    QProcess m_settings;
    QString m_main;

    void chooseFromHelpMenu(const QString& accelerator) {
        xdotool({"windowfocus", "--sync", m_main});
        xdotool({"key", "alt+h"});
        QTest::qWait(300);
        xdotool({"key", accelerator});
    }

private slots:
    void initTestCase() {
        QElapsedTimer started;
        started.start();
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        QDeadlineTimer shown(20000);
        while (windowsCaptioned(u"Setup"_qs).isEmpty()) {
            QVERIFY2(m_settings.state() == QProcess::Running,
                     qPrintable(u"settings ended: "_qs +
                                QString::fromLocal8Bit(m_settings.readAllStandardError())));
            QVERIFY2(!shown.hasExpired(), "the main window did not appear within 20 s");
            QTest::qWait(100);
        }
        m_main = windowsCaptioned(u"Setup"_qs).first();
        // Nobody asks for it: the supporter opens it shortly after start.
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(help).size(), 1, 20000);
        qInfo("help window visible %lld ms after the program was started", started.elapsed());
        QVERIFY(windowsCaptioned(tech).isEmpty());
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
    }

    void startKeyOpensAndPinsFirstCircle() {
        QVERIFY(windowsCaptioned(digital).isEmpty());
        xdotool({"windowactivate", "--sync", windowsCaptioned(help).first()});
        xdotool({"key", "Return"});
        QTRY_VERIFY(windowsCaptioned(help).isEmpty());
        QTRY_COMPARE(windowsCaptioned(digital).size(), 1);
        // Pinned: the pointer moving about elsewhere leaves it open.
        xdotool({"mousemove", "5", "1000"});
        QTest::qWait(500);
        QCOMPARE(windowsCaptioned(digital).size(), 1);
    }

    void helpMenuShowsWindowsAgain() {
        QVERIFY(windowsCaptioned(help).isEmpty());
        chooseFromHelpMenu(u"o"_qs);
        QTRY_COMPARE(windowsCaptioned(help).size(), 1);
        chooseFromHelpMenu(u"t"_qs);
        QTRY_COMPARE(windowsCaptioned(tech).size(), 1);
        QCOMPARE(windowsCaptioned(help).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsSupportX11)
#include "tst_settingssupport_x11.moc"
