// Popup windows under a real window manager, with the real pointer: outer sizes and positions count
// the frame, and a popup closes when the pointer leaves it through its title bar or border, which
// send the program no leave event.
#include <QtTest>

#include "BoardFixture.h"
#include "XdoTool.h"
#include "platform/FrameExtents.h"
#include "setupctrls/PopupForm.h"

namespace {

QMargins announcedFrame(const QWidget* window) {
    return announcedFrame(QString::number(window->winId()));
}

// The size within 2 pixels; the place within the window manager's border, as icewm puts a frame
// that far up and left of the position asked for.
bool near(const QRect& actual, const QRect& expected) {
    const int border = platform::frameExtents().left() + 1;
    return qAbs(actual.left() - expected.left()) <= border && qAbs(actual.top() - expected.top()) <= border &&
           qAbs(actual.width() - expected.width()) <= 2 && qAbs(actual.height() - expected.height()) <= 2;
}

// A board with one circle whose popup holds a panel; the panel's design position is the popup's
// outer position on the screen, as the board does not move.
struct FrameFixture : BoardFixture {
    TRadioPanel* panel;
    TBoardHighlight* circle;

    FrameFixture(const QPoint& design, const QSize& panelSize, int memoHeight) {
        panel = addPanel("Panel", QRect(design, panelSize));
        panel->setMemoHeight(memoHeight);
        circle = addCircle("Circle", "&Circle", htOptions, {10, 10, 60, 60});
        circle->setRadioPanel(panel);
        form.move(0, 0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Framed: the popups learn the window manager's frame from this window.
        QTRY_VERIFY_WITH_TIMEOUT(
            !announcedFrame(&form).isNull() && form.frameGeometry().top() < form.geometry().top(), 20000);
        moveTo(away());
    }

    QPoint away() const { return form.mapToGlobal(QPoint(form.width() - 20, form.height() - 20)); }
    QRect circleOnScreen() const { return {circle->mapToGlobal(QPoint(0, 0)), circle->size()}; }
    TPopupForm* popup() const { return circle->Popup(); }
    bool shown() const { return popup() && popup()->isVisible(); }

    static void moveTo(QPoint global) {
        QCursor::setPos(global);
        QTRY_COMPARE(QCursor::pos(), global);
    }

    // Hovers the circle and waits until the window manager has framed the popup.
    void hover(QPoint onCircle) {
        moveTo(onCircle);
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(popup()->frameGeometry().top() < popup()->geometry().top(), 10000);
    }
};

} // namespace

class TestPopupFrameX11 final : public QObject {
    Q_OBJECT

private slots:
    void frameIsTheWindowManagers();
    void outerBounds_data();
    void outerBounds();
    void leavingThroughTheTitleBarCloses_data();
    void leavingThroughTheTitleBarCloses();
    void openedUnderThePointerClosesWhenItGoes_data();
    void openedUnderThePointerClosesWhenItGoes();
};

void TestPopupFrameX11::frameIsTheWindowManagers() {
    FrameFixture f({400, 300}, {250, 120}, 58);
    QCOMPARE(platform::frameExtents(), announcedFrame(&f.form));
    QVERIFY(platform::frameExtents().top() > 0);
}

// Outer size: the panel's size plus memo and buttons, at least 194 x 122; a popup at the screen's
// top edge keeps its title bar on the screen.
void TestPopupFrameX11::outerBounds_data() {
    QTest::addColumn<QPoint>("design");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<int>("memo");
    QTest::addColumn<QRect>("outer");
    QTest::newRow("small panel: minimum outer size")
        << QPoint(400, 300) << QSize(100, 5) << 20 << QRect(400, 300, 194, 122);
    QTest::newRow("above the screen") << QPoint(400, -80) << QSize(100, 5) << 20 << QRect(400, 0, 194, 122);
    QTest::newRow("past the right edge")
        << QPoint(1200, 300) << QSize(100, 5) << 20 << QRect(1280 - 194, 300, 194, 122);
}

void TestPopupFrameX11::outerBounds() {
    QFETCH(QPoint, design);
    QFETCH(QSize, panel);
    QFETCH(int, memo);
    QFETCH(QRect, outer);
    FrameFixture f(design, panel, memo);
    f.hover(f.circleOnScreen().center());
    const QRect frame = f.popup()->frameGeometry();
    QVERIFY2(near(frame, outer), qPrintable(u"outer %1,%2 %3x%4"_qs.arg(frame.left())
                                                .arg(frame.top())
                                                .arg(frame.width())
                                                .arg(frame.height())));
    QTRY_COMPARE_WITH_TIMEOUT(announcedFrame(f.popup()), platform::frameExtents(), 10000);
}

// The pointer goes from the circle into the popup (entered), up into its title bar, and out.
void TestPopupFrameX11::leavingThroughTheTitleBarCloses_data() {
    QTest::addColumn<bool>("entered");
    QTest::newRow("entered through the client area") << true;
    QTest::newRow("straight from the circle into the title bar") << false;
}

void TestPopupFrameX11::leavingThroughTheTitleBarCloses() {
    QFETCH(bool, entered);
    FrameFixture f({400, 300}, {250, 120}, 58);
    f.hover(f.circleOnScreen().center());
    TPopupForm* popup = f.popup();
    if (entered) {
        f.moveTo(popup->geometry().center());
        QTRY_VERIFY(popup->FEntered);
    }
    const QPoint titleBar(popup->geometry().center().x(),
                          (popup->frameGeometry().top() + popup->geometry().top()) / 2);
    f.moveTo(titleBar);
    QTRY_VERIFY(f.circle->Pinned());
    QTest::qWait(300);
    QVERIFY(f.shown());
    f.moveTo(titleBar - QPoint(0, 40));
    QTRY_VERIFY_WITH_TIMEOUT(!f.shown(), 10000);
    QVERIFY(!f.circle->Lit());
}

// The popup opens with its title bar over the lower half of the circle, under the pointer. It stays
// while the pointer is on the popup or on the circle and closes once it is on neither.
void TestPopupFrameX11::openedUnderThePointerClosesWhenItGoes_data() {
    QTest::addColumn<bool>("backOverCircle");
    QTest::newRow("straight away") << false;
    QTest::newRow("back over the circle, then away") << true;
}

void TestPopupFrameX11::openedUnderThePointerClosesWhenItGoes() {
    QFETCH(bool, backOverCircle);
    // The circle's place on the screen is known only once the form is shown: a first fixture finds it.
    QRect circle;
    {
        FrameFixture probe({400, 300}, {250, 120}, 58);
        circle = probe.circleOnScreen();
    }
    FrameFixture f(circle.topLeft() + QPoint(-20, 40), {250, 120}, 58);
    QCOMPARE(f.circleOnScreen(), circle);
    const QPoint lowerHalf = circle.topLeft() + QPoint(30, 50);
    f.hover(lowerHalf);
    TPopupForm* popup = f.popup();
    QVERIFY(popup->frameGeometry().contains(lowerHalf));
    QVERIFY(!popup->geometry().contains(lowerHalf));
    if (backOverCircle) {
        f.moveTo(circle.topLeft() + QPoint(30, 15));
        QTest::qWait(300);
        QVERIFY(f.shown());
    }
    f.moveTo(f.away());
    QTRY_VERIFY_WITH_TIMEOUT(!f.shown(), 10000);
    QVERIFY(!f.circle->Lit());
}

QTEST_MAIN(TestPopupFrameX11)
#include "tst_popupframe_x11.moc"
