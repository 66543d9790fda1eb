// The real settings program driven with the keyboard alone, under a window manager: the help
// window's Start key and the tour's Escape, Tab to the "Analog Range" circle, Enter for its popup,
// the arrow keys to choose "±5V", which moves the range jumpers, and Escape to close the popup.
// Windows are found by their captions; the jumper's cap is read from a screenshot.
#include <QImage>
#include <QProcess>
#include <QTest>

#include "XdoTool.h"

namespace {

const QString help = u"Instructions for Settings utility"_qs;
const QString tour = u"5V/3.3V Digital"_qs;
const QString range = u"Analog Range"_qs;

// Keys one after the other, separated by spaces.
void press(const QString& keys) {
    xdotool(QStringList{"key", "--delay", "150"} + keys.split(u' '));
}

QImage screen() {
    QProcess import;
    import.start(u"import"_qs, {"-window", "root", "png:-"});
    if (!import.waitForFinished(10000))
        qFatal("import did not finish");
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// Whether the cap of the upper range jumper covers its left pair of pins: the drawing stands at
// 184, 24 in the panel, which fills the popup's top left; at 10, 15 in the drawing the cap's
// maroon shows on the left and the grey base on the right.
bool upperRangeCapOnLeft(const QString& popup) {
    const QRect client = geometryOf(popup);
    const QColor pixel = screen().pixelColor(client.topLeft() + QPoint(184 + 10, 24 + 15));
    return pixel.red() > 100 && pixel.green() < 40 && pixel.blue() < 40;
}

} // namespace

class TestSettingsKeyboardX11 final : public QObject {
    Q_OBJECT

    QProcess m_settings;

private slots:
    void initTestCase() {
        m_settings.start(QStringLiteral(SETTINGS_BINARY), {});
        QVERIFY(m_settings.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(windowsCaptioned(help).size(), 1, 20000);
        xdotool({"windowactivate", "--sync", windowsCaptioned(help).first()});
    }

    void cleanupTestCase() {
        m_settings.kill();
        m_settings.waitForFinished();
    }

    // Start (Escape) opens the tour's first popup; Escape there closes it like Done, and the
    // focus returns to the main window.
    void tourStartsAndEndsByKey() {
        press(u"Escape"_qs);
        QTRY_COMPARE(windowsCaptioned(tour).size(), 1);
        QTRY_COMPARE(xdotool({"getactivewindow"}).trimmed(), windowsCaptioned(tour).first());
        press(u"Escape"_qs);
        QTRY_VERIFY(windowsCaptioned(tour).isEmpty());
        QTRY_COMPARE(xdotool({"getactivewindow"}).trimmed(), windowsCaptioned(u"Setup"_qs).first());
    }

    // Tab goes through the two digital-level circles to the range circle; Enter opens its popup.
    // Tab leads into the range buttons, and the arrow keys choose "±5V": both range jumpers move
    // their caps to the left. Escape closes the popup.
    void rangeByKeyboard() {
        QVERIFY(windowsCaptioned(range).isEmpty());
        press(u"Tab Tab Tab Return"_qs);
        QTRY_COMPARE(windowsCaptioned(range).size(), 1);
        const QString popup = windowsCaptioned(range).first();
        QTRY_COMPARE(xdotool({"getactivewindow"}).trimmed(), popup);
        QVERIFY(!upperRangeCapOnLeft(popup));
        // Whichever button Tab reaches, Down and then Up leave "±5V" chosen.
        press(u"Tab Down Up"_qs);
        QTRY_VERIFY(upperRangeCapOnLeft(popup));
        press(u"Escape"_qs);
        QTRY_VERIFY(windowsCaptioned(range).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsKeyboardX11)
#include "tst_settingskeyboard_x11.moc"
