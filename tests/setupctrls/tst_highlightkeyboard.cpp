// The circles for a user without a pointer: Tab reaches them in menu order and marks the one it
// reaches, Enter or Space opens and pins its popup as a click does, Escape closes the popup, and
// assistive technology sees a button it can press.
#include <QAccessible>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "BoardFixture.h"
#include "setupctrls/PopupForm.h"

namespace {

// A board with circles of every kind, one option pair linked but not side by side, each circle
// with a panel; shown, active and painted, the photograph holding the focus.
struct KeyboardFixture : BoardFixture {
    QList<TBoardHighlight*> circles;
    TRadioPanel* connectorPanel;
    int clicks = 0;

    KeyboardFixture() {
        connectorPanel = addPanel("ConnectorPanel", {520, 60, 250, 120});
        connectorPanel->setLines({"Connector.", "", "Pins."});
        new QRadioButton("first", connectorPanel);
        const struct {
            const char* name;
            const char* title;
            THighlightType type;
        } defs[] = {{"Connector0", "&Connector", htOptions},
                    {"Levels", "&Levels", htSettings},
                    {"Trim", "&Trim", htCalibration},
                    {"Connector1", "&Connector", htOptions},
                    {"Range", "Range", htSettings}};
        int x = 0;
        for (const auto& def : defs) {
            TBoardHighlight* circle = addCircle(def.name, def.title, def.type, {x, 10, 50, 40});
            circle->setRadioPanel(def.type == htOptions
                                      ? connectorPanel
                                      : addPanel(QString(def.name) + "Panel", {0, 0, 200, 20}));
            circle->OnClick = [this](QObject*) { ++clicks; };
            circles << circle;
            x += 55;
        }
        board->orderCircleFocus();
        board->setFocus();
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form) || !QTest::qWaitFor([this] { return board->originSaved(); }))
            qFatal("the board was not shown");
    }

    TBoardHighlight* circle(const QString& name) const { return form.findChild<TBoardHighlight*>(name); }

    // Presses Tab until the circle has the focus; fails on a circle that Tab never reaches.
    void tabTo(TBoardHighlight* target) const {
        for (int i = 0; i < 10 && QApplication::focusWidget() != target; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }

    bool entryChecked(const QString& caption) const {
        for (const QAction* group : form.menuBar()->actions()) {
            for (const QAction* entry : group->menu()->actions()) {
                if (entry->text() == caption)
                    return entry->isChecked();
            }
        }
        return false;
    }
};

// What the circle shows, drawn by itself.
QImage look(TBoardHighlight* circle) {
    return circle->grab().toImage();
}

} // namespace

class TestHighlightKeyboard final : public QObject {
    Q_OBJECT

private slots:
    // The groups in menu-bar order (settings, calibration, options), linked circles side by side,
    // and round again; the photograph itself is no stop.
    void tabFollowsMenuOrder() {
        KeyboardFixture f;
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"Levels", "Range", "Trim", "Connector0", "Connector1", "Levels"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Connector1"));
    }

    void keysPress_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                     << false;
        QTest::newRow("letter") << int(Qt::Key_C) << Qt::KeyboardModifiers() << false;
    }

    // Enter or Space is a click that came with the pointer: the group lights up, its window opens
    // pinned with the focus in it, the menu entry is ticked and OnClick runs.
    void keysPress() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        KeyboardFixture f;
        TBoardHighlight* second = f.circle("Connector1");
        f.tabTo(second);
        QTest::keyClick(second, Qt::Key(key), modifiers);
        if (!opens) {
            QVERIFY(!second->Popup());
            QVERIFY(!second->Lit());
            QCOMPARE(f.clicks, 0);
            return;
        }
        // The circle pressed first builds its group's window, as the one hovered first would.
        TPopupForm* popup = second->Popup();
        QVERIFY(popup && popup->isVisible());
        QVERIFY(second->Pinned());
        QVERIFY(second->Lit() && f.circle("Connector0")->Lit());
        QVERIFY(f.entryChecked("&Connector"));
        QCOMPARE(f.clicks, 1);
        QTRY_COMPARE(QApplication::activeWindow(), popup);
        QCOMPARE(QApplication::focusWidget(), f.connectorPanel);
    }

    void escapeIsDone_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("panel") << "ConnectorPanel";
        QTest::newRow("radio button in the panel") << "radio";
        QTest::newRow("memo") << "StatusMemo";
        QTest::newRow("Next") << "NextButton";
    }

    // Wherever the focus is in the window, Escape closes it as Done does; the focus and its mark
    // go back to the circle.
    void escapeIsDone() {
        QFETCH(QString, focus);
        KeyboardFixture f;
        TBoardHighlight* circle = f.circle("Connector0");
        f.tabTo(circle);
        const QImage marked = look(circle);
        QTest::keyClick(circle, Qt::Key_Return);
        TPopupForm* popup = circle->Popup();
        QTRY_COMPARE(QApplication::activeWindow(), popup);
        QWidget* target = focus == "radio" ? f.connectorPanel->findChild<QRadioButton*>()
                                           : popup->findChild<QWidget*>(focus);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(popup->isHidden());
        QVERIFY(!circle->Lit() && !f.circle("Connector1")->Lit());
        QVERIFY(!f.entryChecked("&Connector"));
        QApplication::setActiveWindow(&f.form);
        QTRY_COMPARE(QApplication::focusWidget(), circle);
        QCOMPARE(look(circle), marked);
    }

    // Tab marks the circle it reaches with a line along the rim; the middle and the corners keep
    // the picture. The pointer's way of giving focus, or none, leaves the circle as it was.
    void focusMark() {
        KeyboardFixture f;
        TBoardHighlight* circle = f.circle("Range");
        const QImage plain = look(circle);
        f.tabTo(circle);
        const QImage marked = look(circle);
        QCOMPARE(marked.pixel(25, 20), plain.pixel(25, 20));
        QCOMPARE(marked.pixel(0, 0), plain.pixel(0, 0));
        QVERIFY(marked.pixel(25, 2) != plain.pixel(25, 2));
        QVERIFY(marked.pixel(2, 20) != plain.pixel(2, 20));
        f.board->setFocus(Qt::MouseFocusReason);
        QCOMPARE(look(circle), plain);
        circle->setFocus(Qt::OtherFocusReason);
        QCOMPARE(look(circle), plain);
    }

    // Focus goes down the popup as it is drawn: the panel's controls, the memo, then the buttons
    // from left to right, and round again.
    void popupTabOrder() {
        KeyboardFixture f;
        f.tabTo(f.circle("Connector0"));
        QTest::keyClick(f.circle("Connector0"), Qt::Key_Space);
        QTRY_COMPARE(QApplication::focusWidget(), f.connectorPanel);
        QStringList order;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"", "StatusMemo", "PreviousButton", "NextButton", "DoneButton", ""}));
        QCOMPARE(QApplication::focusWidget(), f.connectorPanel->findChild<QRadioButton*>());
    }

    // A screen reader's press is the key's: the window opens pinned.
    void accessiblePress() {
        KeyboardFixture f;
        TBoardHighlight* circle = f.circle("Trim");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(circle);
        QCOMPARE(iface->role(), QAccessible::Button);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Trim"));
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(circle->Popup() && circle->Popup()->isVisible());
        QVERIFY(circle->Pinned());
        QCOMPARE(f.clicks, 1);
    }

    // The name follows the title; the description is the popup's text, and follows the panel.
    void accessibleTexts() {
        KeyboardFixture f;
        TBoardHighlight* circle = f.circle("Connector1");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(circle);
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Connector.\n\nPins."));
        circle->setTitle("&Plug");
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Plug"));
        f.connectorPanel->setLines({"Other."});
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Other."));
        circle->setAccessibleName("Given");
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Given"));
    }
};

QTEST_MAIN(TestHighlightKeyboard)
#include "tst_highlightkeyboard.moc"
