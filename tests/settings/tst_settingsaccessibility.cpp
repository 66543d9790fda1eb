// What assistive technology and the keyboard get of the settings window, read in-process through
// QAccessible: the circles as named buttons in the menus' order, the photograph, the jumper drawings
// with the position of their caps, and the windows named by their captions.
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include "SupportWindowRows.h"
#include "platform/RadioButton.h"
#include "platform/RadioGroup.h"
#include "settings/MainForm.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/SetupSupporter.h"
#include "setupctrls/ThreeJumper.h"

namespace {

// Stops the whole run when there is no interface, so callers use the result without a null check.
// Qt keeps ownership of the interface; callers must not delete it.
QAccessibleInterface* accessibleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// The window, shown and active, with the focus where the window puts it.
struct ShownForm {
    // Key clicks in these tests go to QApplication::focusWidget(), which is null until a window of
    // the program is active, so the constructor does not return before that.
    ShownForm() {
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the settings window did not become active");
    }
    // Although declared below the constructor, the form is already built when the constructor's
    // body runs.
    TMainForm form;

    // Opens a circle's popup with the keyboard, as a user without a pointer does.
    TPopupForm* openByKeyboard(const char* circleName) {
        auto* circle = form.findChild<TBoardHighlight*>(QString::fromLatin1(circleName));
        // Tabs on from wherever the focus is until it reaches the circle. From the photograph,
        // AnalogRangeHighlight takes three Tabs, past the two TTL circles. The loop has no other
        // end, so the name must belong to a circle in the Tab order.
        while (QApplication::focusWidget() != circle)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(circle, Qt::Key_Return);
        return circle->Popup();
    }
};

// Object names in the order Tab must visit them. The photograph test uses just the length, as the
// number of accessible children it expects, so a new circle has to be entered here for both tests.
const QStringList circleOrder{"TTLHighlight0",   "TTLHighlight1",      "AnalogRangeHighlight",
                              "USBHighlight",    "DCINHighlight",      "LedHighlight",
                              "SubUSBHighlight", "MainConnHighlight0", "MainConnHighlight1"};

} // namespace

// Tests that read only names, roles and structure use a plain TMainForm that is never shown. Those
// that need focus, key presses or an open popup use ShownForm.
class TestSettingsAccessibility final : public QObject {
    Q_OBJECT
private slots:
    void circles_data() {
        QTest::addColumn<QString>("circle");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        // Both circles of a linked pair must describe themselves in the same words, so their rows
        // share one string.
        const QString connectors =
            "I/O signal connectors, 37-pin D-sub.\n\nThe male connector has the digital "
            "I/O pins.\n\nThe female connector has the analog output pins.";
        const QString levels = "These jumpers set the high level of the digital bits.";
        QTest::newRow("USB") << "USBHighlight"
                             << "USB Connector"
                             << "The USB connector on this board is a USB type B socket.";
        QTest::newRow("DC power")
            << "DCINHighlight"
            << "DC Power"
            << "DC Input power connector.\n\nPlug in power before plugging in the USB cable.";
        QTest::newRow("LED") << "LedHighlight"
                             << "LED Light"
                             << "LED indicates power and activity.";
        QTest::newRow("sub USB") << "SubUSBHighlight"
                                 << "Sub USB Connector"
                                 << "Alternate USB connector for embedded applications.";
        QTest::newRow("connector 0") << "MainConnHighlight0"
                                     << "37-pin Connectors" << connectors;
        QTest::newRow("connector 1") << "MainConnHighlight1"
                                     << "37-pin Connectors" << connectors;
        QTest::newRow("levels 0") << "TTLHighlight0"
                                  << "5V/3.3V Digital" << levels;
        QTest::newRow("levels 1") << "TTLHighlight1"
                                  << "5V/3.3V Digital" << levels;
        // Qt Test reads a plain literal as UTF-8 when it fills a QString column, so the ± here
        // relies on this source being saved in that encoding.
        QTest::newRow("range") << "AnalogRangeHighlight"
                               << "Analog Range"
                               << "These jumpers set the analog range.\n\nIf your board has a factory-option "
                                  "range, ±10V or 0-5V, it won't have these jumpers.";
    }

    // Each circle is a button of its own, a linked pair two of the same name.
    void circles() {
        QFETCH(QString, circle);
        QFETCH(QString, name);
        QFETCH(QString, description);
        TMainForm form;
        QAccessibleInterface* iface = accessibleOf(form.findChild<TBoardHighlight*>(circle));
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
        QVERIFY(iface->state().focusable);
        // Tells a screen reader's user beforehand that pressing the button opens something.
        QVERIFY(iface->state().hasPopup);
        // The circles hang below the photograph in the accessible tree; photograph() checks the
        // same link from the other side by counting children.
        QCOMPARE(iface->parent()->object(), form.BoardImage1);
        // The press action lets assistive technology operate the circle without sending pointer or
        // key events.
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    // The photograph holds the focus when the window opens; Tab then goes through the circles in the
    // order of the Settings and Options menus and comes round again, Shift+Tab the other way.
    void tabGoesThroughCirclesInMenuOrder() {
        ShownForm shown;
        QCOMPARE(QApplication::focusWidget(), shown.form.BoardImage1);
        QStringList forward;
        // One Tab more than there are circles: with nine, the tenth must land on the first again.
        // This also shows that the photograph, which has the focus at the start, is not a stop on
        // the way round.
        for (qsizetype i = 0; i <= circleOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
            // The accessible state has to agree with the widget focus, or a screen reader would
            // not follow the Tab key.
            QVERIFY(accessibleOf(QApplication::focusWidget())->state().focused);
        }
        QCOMPARE(forward, circleOrder + QStringList{circleOrder.first()});
        // The forward walk ended on the first circle, so the first Shift+Tab goes to
        // MainConnHighlight1 and the ninth comes back to TTLHighlight0. Prepending each name turns
        // the reversed visits into menu order again.
        QStringList backward;
        for (qsizetype i = 0; i < circleOrder.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward.prepend(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(backward, circleOrder);
    }

    void photograph() {
        TMainForm form;
        QAccessibleInterface* iface = accessibleOf(form.BoardImage1);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("QX-4016 board"));
        QVERIFY(iface->text(QAccessible::Description).contains("37-pin connector"));
        // An exact count, so any further child exposed under the photograph would fail here too.
        QCOMPARE(iface->childCount(), circleOrder.size());
    }

    // The third column is the name before any click, the fourth the name after a single click on
    // the drawing. The circle is the one whose popup has to be open for that click.
    void jumpers_data() {
        QTest::addColumn<QString>("circle");
        QTest::addColumn<QString>("jumper");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("clickedName");
        QTest::newRow("bits 0-7") << "TTLHighlight0"
                                  << "TTLJumper0"
                                  << "Digital Bits 0-7: 5V"
                                  << "Digital Bits 0-7: 3.3V";
        QTest::newRow("bits 8-15") << "TTLHighlight1"
                                   << "TTLJumper1"
                                   << "Digital Bits 8-15: 5V"
                                   << "Digital Bits 8-15: 3.3V";
        QTest::newRow("range, upper") << "AnalogRangeHighlight"
                                      << "RangeJumper0"
                                      << "Analog Range, upper jumper: 0-10V"
                                      << "Analog Range, upper jumper: ±5V";
        QTest::newRow("range, lower") << "AnalogRangeHighlight"
                                      << "RangeJumper1"
                                      << "Analog Range, lower jumper: 0-10V"
                                      << "Analog Range, lower jumper: ±5V";
    }

    // A drawing says what it sets and where its cap is; a click moves the cap and the name with it.
    void jumpers() {
        QFETCH(QString, circle);
        QFETCH(QString, jumper);
        QFETCH(QString, name);
        QFETCH(QString, clickedName);
        ShownForm shown;
        auto* drawing = shown.form.findChild<TThreeJumper*>(jumper);
        // Fetched once, before the popup opens, and read again after the click: the same interface
        // must report the new cap position rather than a name fixed when it was created.
        QAccessibleInterface* iface = accessibleOf(drawing);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QCOMPARE(iface->text(QAccessible::Name), name);
        // The drawing is clicked with the mouse next, so its popup has to be on the screen first.
        QVERIFY(shown.openByKeyboard(qPrintable(circle)));
        QTest::mouseClick(drawing, Qt::LeftButton);
        QCOMPARE(iface->text(QAccessible::Name), clickedName);
    }

    // The range buttons move both range jumpers, and their names follow.
    void rangeButtonRenamesBothJumpers() {
        ShownForm shown;
        TPopupForm* popup = shown.openByKeyboard("AnalogRangeHighlight");
        QVERIFY(popup && popup->isVisible());
        // The explicit point replaces the default, the widget's centre, so the click falls near
        // the button's left edge whatever its width.
        QTest::mouseClick(shown.form.B5Radio, Qt::LeftButton, {}, QPoint(5, 8));
        // Both names are checked after one click on the button, so a change that reaches only one
        // of the jumpers fails.
        QCOMPARE(accessibleOf(shown.form.RangeJumper0)->text(QAccessible::Name),
                 QStringLiteral("Analog Range, upper jumper: ±5V"));
        QCOMPARE(accessibleOf(shown.form.RangeJumper1)->text(QAccessible::Name),
                 QStringLiteral("Analog Range, lower jumper: ±5V"));
    }

    // No columns are added here: addSupportWindowRows() has to define window and caption before
    // the popup row is added, so it must come first.
    void windows_data() {
        addSupportWindowRows();
        QTest::newRow("popup") << "popup"
                               << "Analog Range";
    }

    // Windows, not anonymous areas, named by their captions.
    void windows() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        ShownForm shown;
        // Comes before the lookup below, which finds the support windows by object name among the
        // form's descendants.
        shown.form.SetSup->BuildSupport();
        // The word popup is a marker and not an object name: that row opens the range popup
        // through its circle, while other rows are looked up by name.
        QWidget* found = window == "popup" ? shown.openByKeyboard("AnalogRangeHighlight")
                                           : shown.form.findChild<QWidget*>(window);
        // A child in the object tree can still be a top-level window; isWindow() makes sure that
        // what was found is one and not a panel inside the form.
        QVERIFY(found && found->isWindow());
        QAccessibleInterface* iface = accessibleOf(found);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), caption);
    }
};

// Creates a full QApplication, which the widgets built in this process need.
QTEST_MAIN(TestSettingsAccessibility)
#include "tst_settingsaccessibility.moc"
