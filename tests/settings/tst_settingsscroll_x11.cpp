// The real settings program on a screen lower than the board, under a window manager: the board
// scrolls under the real wheel, and the lower connector circle, out of sight at first, is reached
// with the pointer and opens its window.
#include <QProcess>
#include <QTest>

#include "XdoTool.h"

namespace {

const QString help = u"Instructions for Settings utility"_qs;
const QString tour = u"5V/3.3V Digital"_qs;
const QString connectors = u"37-pin Connectors"_qs;

} // namespace

class TestSettingsScrollX11 final : public QObject {
    Q_OBJECT

    QProcess m_settings;
    QString m_main;

private slots:
    void initTestCase() {
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(help).size(), 1, 20000);
        m_main = windowsCaptioned(u"Setup"_qs).first();
        // Start opens the tour's first window, Escape closes it again.
        xdotool({"windowactivate", "--sync", windowsCaptioned(help).first()});
        xdotool({"key", "Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(tour).size(), 1, 10000);
        xdotool({"windowactivate", "--sync", windowsCaptioned(tour).first()});
        xdotool({"key", "Escape"});
        QTRY_VERIFY(windowsCaptioned(tour).isEmpty());
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
    }

    // The lower connector's circle (104, 514, 424 x 127 on the board) lies below the window at
    // first. Scrolled to the end, the board's bottom edge is the window's: the circle's centre is
    // 65 pixels above it, across from the board's left edge, which stays centred on the window.
    void wheelBringsLowerConnectorIntoReach() {
        const QRect client = geometryOf(m_main);
        const int outerWidth = client.marginsAdded(announcedFrame(m_main)).width();
        const QPoint circle(client.left() + (outerWidth - 600) / 2 + 104 + 212, client.bottom() - 65);
        pointTo(circle);
        QTest::qWait(500);
        QVERIFY(windowsCaptioned(connectors).isEmpty());

        xdotool({"click", "--repeat", "20", "--delay", "30", "5"});
        pointTo(client.center());
        QTest::qWait(300);
        pointTo(circle);
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(connectors).size(), 1, 10000);
        pointTo(client.topLeft() + QPoint(5, 5));
        QTRY_VERIFY(windowsCaptioned(connectors).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsScrollX11)
#include "tst_settingsscroll_x11.moc"
