// The real settings program under a window manager: its windows are placed by their outer frames,
// the support windows centred over the main window, clear of its menu bar.
#include <QProcess>
#include <QTest>

#include "XdoTool.h"

namespace {

// The window's frame on the screen, from its client area and the frame the manager announces.
QRect outerOf(const QString& window) {
    return geometryOf(window).marginsAdded(announcedFrame(window));
}

const QString help = u"Instructions for Settings utility"_qs;
const QString tech = u"Technical Support"_qs;

} // namespace

class TestSettingsWindowManagerX11 final : public QObject {
    Q_OBJECT

    QProcess m_settings;
    QString m_main;

    void verifyCentredOverMain(const QString& window) {
        const QPoint centre = outerOf(window).center();
        const QPoint mainCentre = outerOf(m_main).center();
        QVERIFY2(qAbs(centre.x() - mainCentre.x()) <= 1 && qAbs(centre.y() - mainCentre.y()) <= 1,
                 qPrintable(u"centre %1,%2, main window's %3,%4"_qs.arg(centre.x())
                                .arg(centre.y())
                                .arg(mainCentre.x())
                                .arg(mainCentre.y())));
    }

private slots:
    void initTestCase() {
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!windowsCaptioned(u"Setup"_qs).isEmpty(), 20000);
        m_main = windowsCaptioned(u"Setup"_qs).first();
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(help).size(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!announcedFrame(windowsCaptioned(help).first()).isNull(), 20000);
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
    }

    void helpWindowIsCentred() { verifyCentredOverMain(windowsCaptioned(help).first()); }

    void technicalSupportLeavesTheMenuBarFree() {
        xdotool({"windowactivate", "--sync", windowsCaptioned(help).first()});
        xdotool({"key", "Escape"});
        QTRY_VERIFY(windowsCaptioned(help).isEmpty());
        // The File menu opens right under the menu bar.
        xdotool({"windowfocus", "--sync", m_main});
        xdotool({"key", "alt+h"});
        QTest::qWait(300);
        xdotool({"key", "t"});
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(tech).size(), 1, 10000);
        const QString window = windowsCaptioned(tech).first();
        QTRY_VERIFY_WITH_TIMEOUT(!announcedFrame(window).isNull(), 10000);
        const QRect main = geometryOf(m_main);
        const QRect menuBar(main.left(), main.top(), main.width(), 30);
        QVERIFY(!outerOf(window).intersects(menuBar));
        verifyCentredOverMain(window);
    }
};

QTEST_GUILESS_MAIN(TestSettingsWindowManagerX11)
#include "tst_settingswm_x11.moc"
