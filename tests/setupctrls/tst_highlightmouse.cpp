// The group's states driven by the real pointer on an X server: hover, leave, enter the window,
// pin, close.
#include <QPushButton>
#include <QtTest>

#include "BoardFixture.h"
#include "setupctrls/PopupForm.h"

namespace {

// Two linked circles sharing one panel. They stand apart from each other and from the panel's
// place, so a move from one to another really leaves the first, and the pointer starts out over
// neither circle.
struct MouseFixture : BoardFixture {
    TRadioPanel* panel;
    TBoardHighlight* first;
    TBoardHighlight* second;

    MouseFixture() {
        panel = addPanel("DB37Panel", {300, 60, 250, 120});
        panel->setLines({"Both connectors carry the same signals."});
        first = addCircle("DB37Top", "&37-pin Connectors", htOptions, {10, 10, 60, 60});
        second = addCircle("DB37Bottom", "&37-pin Connectors", htOptions, {10, 200, 60, 60});
        first->setRadioPanel(panel);
        second->setRadioPanel(panel);
        form.move(0, 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        moveTo(away());
    }

    QPoint centreOf(QWidget* widget) const { return widget->mapToGlobal(widget->rect().center()); }
    QPoint away() const { return form.mapToGlobal(QPoint(form.width() - 20, form.height() - 20)); }

    // The move goes through the window system, so the new position is waited for before a test
    // goes on.
    static void moveTo(QPoint global) {
        QCursor::setPos(global);
        QTRY_COMPARE(QCursor::pos(), global);
    }

    // The window of the group, whichever circle built it.
    TPopupForm* popup() const { return first->Popup() ? first->Popup() : second->Popup(); }
    bool shown() const { return popup() && popup()->isVisible(); }
    // True when both circles are lit. Its negation is already met by one dark circle, so a test
    // that needs both dark asks each of them.
    bool groupLit() const { return first->Lit() && second->Lit(); }
};

} // namespace

class TestHighlightMouse final : public QObject {
    Q_OBJECT

private slots:
    void hoverOpensAndLeavingCloses();
    void leavingIntoWindowPinsUntilItIsLeft();
    void clickPinsAgainstLeaving();
    void linkedCircleShowsTheSameWindow();
};

void TestHighlightMouse::hoverOpensAndLeavingCloses() {
    MouseFixture f;
    f.moveTo(f.centreOf(f.first));
    QTRY_VERIFY(f.shown());
    QVERIFY(f.groupLit());
    QVERIFY(!f.first->Pinned());
    f.moveTo(f.away());
    QTRY_VERIFY(!f.shown());
    QVERIFY(!f.first->Lit() && !f.second->Lit());
}

// Entering the window pins it, but this pin ends when the pointer goes out again, unlike the one
// made by a click.
void TestHighlightMouse::leavingIntoWindowPinsUntilItIsLeft() {
    MouseFixture f;
    f.moveTo(f.centreOf(f.first));
    QTRY_VERIFY(f.shown());
    TPopupForm* popup = f.popup();
    f.moveTo(f.centreOf(popup));
    QTRY_VERIFY(popup->FEntered);
    QVERIFY(f.first->Pinned());
    // Moving over the window's controls keeps it open.
    f.moveTo(f.centreOf(popup->findChild<QPushButton*>("DoneButton")));
    f.moveTo(f.centreOf(f.panel));
    // Nothing signals that a window stays open, so the event loop gets 50 ms in which a mistaken
    // close would show.
    QTest::qWait(50);
    QVERIFY(f.shown());
    f.moveTo(f.away());
    QTRY_VERIFY(!f.shown());
    QVERIFY(!f.groupLit());
}

// A click holds the window open after the pointer has gone; Done ends that. The last part checks
// that the pin does not survive into the next hover, where leaving must close the window again.
void TestHighlightMouse::clickPinsAgainstLeaving() {
    MouseFixture f;
    f.moveTo(f.centreOf(f.first));
    QTRY_VERIFY(f.shown());
    QTest::mouseClick(f.first, Qt::LeftButton, {}, f.first->rect().center());
    QVERIFY(f.first->Pinned());
    f.moveTo(f.away());
    QTest::qWait(50);
    QVERIFY(f.shown());
    QVERIFY(f.groupLit());
    QTest::mouseClick(f.popup()->findChild<QPushButton*>("DoneButton"), Qt::LeftButton);
    QVERIFY(!f.shown());
    QVERIFY(!f.groupLit());
    // Shown again by a hover, the window is no longer pinned.
    f.moveTo(f.centreOf(f.first));
    QTRY_VERIFY(f.shown());
    QVERIFY(!f.first->Pinned());
    f.moveTo(f.away());
    QTRY_VERIFY(!f.shown());
}

// The circle hovered first builds the window and keeps it. Hovering the other one shows that same
// object while its own Popup stays null, which is why popup() asks both circles.
void TestHighlightMouse::linkedCircleShowsTheSameWindow() {
    MouseFixture f;
    f.moveTo(f.centreOf(f.second));
    QTRY_VERIFY(f.shown());
    TPopupForm* popup = f.popup();
    QCOMPARE(popup, f.second->Popup());
    f.moveTo(f.away());
    QTRY_VERIFY(!f.shown());
    f.moveTo(f.centreOf(f.first));
    QTRY_VERIFY(f.shown());
    QCOMPARE(f.popup(), popup);
    QVERIFY(!f.first->Popup());
    QVERIFY(f.groupLit());
    f.moveTo(f.away());
    QTRY_VERIFY(!f.shown());
}

QTEST_MAIN(TestHighlightMouse)
#include "tst_highlightmouse.moc"
