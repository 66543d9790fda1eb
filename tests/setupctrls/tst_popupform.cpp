/*
 * Follows a circle's popup window from its first showing to its end: how it is built around the
 * panel, where it is placed, when it is refused, and what hovering, clicking, leaving and closing
 * do to it. The tests send the enter and leave messages themselves and set the cursor beforehand,
 * because the effect of a leave depends on where the cursor is. PopupFixture first waits until the
 * board has been painted and its origin saved, as the window's place follows the board's movement
 * from there. Tests of group behaviour add a second circle with the same title.
 */
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

#include "BoardFixture.h"
#include "platform/ControlMessage.h"
#include "platform/Forms.h"
#include "setupctrls/PopupForm.h"

namespace {

const QPoint farAway(5, 590);

void enter(TBoardHighlight* circle) {
    platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
}

// The cursor has to be in place before the message goes out: its position tells whether the
// pointer went into the window or away from it.
void leaveTo(QWidget* control, QPoint cursor) {
    QCursor::setPos(cursor);
    platform::sendControlMessage(control, platform::CM_MOUSELEAVE);
}

// A board whose first paint has happened, with one options circle and its option panel.
struct PopupFixture : BoardFixture {
    TRadioPanel* panel;
    TBoardHighlight* circle;

    // The bounds are the panel's place on the board. The window takes its position from them, and
    // its size too unless the panel is too small, so tests vary them to steer the placement.
    explicit PopupFixture(QRect panelBounds = {520, 60, 250, 120}) {
        panel = addPanel("USBPanel", panelBounds);
        panel->setLines({"one", "two"});
        circle = addCircle("USBHighlight", "&USB Connector", htOptions, {10, 10, 40, 40});
        circle->setRadioPanel(panel);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(board->originSaved());
        QCursor::setPos(farAway);
    }

    TPopupForm* popup() const { return circle->Popup(); }
    QScreen* screen() const { return QGuiApplication::primaryScreen(); }
};

} // namespace

class TestPopupForm final : public QObject {
    Q_OBJECT

private slots:
    void buildsWindowAroundPanel();
    void resizingKeepsControlsInPlace();
    void placementFollowsBoardMovement();
    void windowWithoutPanel();
    void narrowPanelIsWidened();
    void keptOnScreen_data();
    void keptOnScreen();
    void captionAndTagCollisionBlocksWindow_data();
    void captionAndTagCollisionBlocksWindow();
    void linkedCirclesShareOneWindow();
    void ampersandTwinNeverGetsWindow();
    void leavingCircle_data();
    void leavingCircle();
    void leavingEnteredWindow_data();
    void leavingEnteredWindow();
    void closingHidesAndUnlightsGroup_data();
    void closingHidesAndUnlightsGroup();
    void showingAgainKeepsPlaceAndUnpins();
    void activationLightsGroup();
    void goesAwayWithItsCircle();
};

void TestPopupForm::buildsWindowAroundPanel() {
    PopupFixture f;
    f.panel->setMemoHeight(70);
    const platform::Anchors all = platform::akLeft | platform::akTop | platform::akRight | platform::akBottom;
    // Set while the panel is still on the board; the test finds them in force once the panel sits
    // in the window.
    f.panel->setFinalAnchors(all);
    int activations = 0;
    f.panel->OnActivate = [&](QObject*) { ++activations; };
    enter(f.circle);
    TPopupForm* popup = f.popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->FHighlight, f.circle);
    QCOMPARE(popup->windowTitle(), "USB Connector");
    QCOMPARE(platform::formTag(popup), 0);
    QVERIFY(popup->windowFlags().testFlag(Qt::Tool));
    QVERIFY(popup->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Width is the panel's; height is panel, memo and 51 for the rest: 120 + 70 + 51 = 241. The
    // memo then begins at 241 - 50 - 70 = 121, one pixel below the panel.
    QCOMPARE(popup->size(), QSize(250, 120 + 70 + 51));
    QCOMPARE(popup->minimumSize(), popup->size());
    QCOMPARE(popup->pos(), QPoint(520, 60));

    QCOMPARE(f.panel->parentWidget(), popup);
    QCOMPARE(f.panel->pos(), QPoint(0, 0));
    QVERIFY(f.panel->isVisible());
    QVERIFY(f.panel->FInPopup);
    QCOMPARE(platform::anchors(f.panel), all);
    // Focus and activation arrive through the event loop after the window is shown, so both are
    // waited for. The handler must have run once, not once for each step of the showing.
    QTRY_COMPARE(QApplication::focusWidget(), f.panel);
    QTRY_COMPARE(activations, 1);

    // The size worked out above. The buttons start at 241 - 44 = 197 and end at 222, where the
    // status line of 19 begins; Next is centred at (250 - 58) / 2 = 96.
    const int CW = 250, CH = 241;
    const struct {
        const char* name;
        QString text;
        QRect bounds;
    } controls[] = {
        {"PreviousButton", "Previous", {6, CH - 44, 58, 25}},
        {"NextButton", "Next", {(CW - 58) / 2, CH - 44, 58, 25}},
        {"DoneButton", "Done", {CW - 64, CH - 44, 58, 25}},
    };
    for (const auto& control : controls) {
        auto* button = popup->findChild<QPushButton*>(control.name);
        QVERIFY2(button, control.name);
        QCOMPARE(button->text(), control.text);
        QCOMPARE(button->geometry(), control.bounds);
    }
    QCOMPARE(popup->PopupStatus->objectName(), "PopupStatus");
    QCOMPARE(popup->PopupStatus->geometry(), QRect(0, CH - 19, CW, 19));
    auto* memo = popup->findChild<QPlainTextEdit*>("StatusMemo");
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(6, CH - 50 - 70, CW - 12, 70));
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->toPlainText(), "one\ntwo");
    QCOMPARE(f.panel->FPopupMemo, memo);
    // The memo holds the text as it was when the window opened; changing the panel's lines
    // afterwards does not reach it.
    f.panel->setLines({"changed"});
    QCOMPARE(memo->toPlainText(), "one\ntwo");
}

// Growing by 40 and 30 tells the controls apart: the memo stretches both ways, Done moves with the
// bottom right corner, Previous moves down but not sideways. The panel, given no final anchors
// here, keeps its size.
void TestPopupForm::resizingKeepsControlsInPlace() {
    PopupFixture f;
    enter(f.circle);
    TPopupForm* popup = f.popup();
    auto* memo = popup->findChild<QPlainTextEdit*>("StatusMemo");
    auto* done = popup->findChild<QPushButton*>("DoneButton");
    auto* previous = popup->findChild<QPushButton*>("PreviousButton");
    const QRect memoBefore = memo->geometry(), doneBefore = done->geometry(),
                previousBefore = previous->geometry();
    popup->resize(popup->width() + 40, popup->height() + 30);
    QCOMPARE(memo->geometry(), memoBefore.adjusted(0, 0, 40, 30));
    QCOMPARE(done->geometry(), doneBefore.translated(40, 30));
    QCOMPARE(previous->geometry(), previousBefore.translated(0, 30));
    QCOMPARE(f.panel->geometry(), QRect(0, 0, 250, 120));
    // The size at building is also the minimum, so a smaller request stops there and the controls
    // cannot be pushed into one another.
    popup->resize(100, 100);
    QCOMPARE(popup->size(), popup->minimumSize());
}

// The board moves after its origin was saved, and the window shifts by the same amount: (300, 60)
// plus (30, 20) gives (330, 80).
void TestPopupForm::placementFollowsBoardMovement() {
    PopupFixture f({300, 60, 250, 120});
    f.board->move(f.board->pos() + QPoint(30, 20));
    enter(f.circle);
    QCOMPARE(f.popup()->pos(), QPoint(330, 80));
}

// With no panel to give size and place, the window falls back to a fixed frame size, at the
// board's left edge and 38 pixels below its bottom. The memo falls back to a height of 58, and the
// focus goes to Done.
void TestPopupForm::windowWithoutPanel() {
    PopupFixture f;
    f.circle->setRadioPanel(nullptr);
    enter(f.circle);
    TPopupForm* popup = f.popup();
    QCOMPARE(popup->frameGeometry().size(), QSize(194, 141));
    QCOMPARE(popup->pos(), QPoint(f.board->x(), f.board->y() + f.board->height() + 38));
    auto* memo = popup->findChild<QPlainTextEdit*>("StatusMemo");
    QVERIFY(memo->toPlainText().isEmpty());
    QCOMPARE(memo->height(), 58);
    QCOMPARE(memo->y(), popup->height() - 50 - 58);
    QTRY_COMPARE(QApplication::focusWidget(), popup->findChild<QPushButton*>("DoneButton"));
}

// A panel 100 wide would not hold the row of buttons, so the frame keeps its least width of 194.
// The memo, buttons and status line are laid out for the widened window, while the panel keeps its
// own 100 by 9.
void TestPopupForm::narrowPanelIsWidened() {
    PopupFixture f({300, 60, 100, 9});
    enter(f.circle);
    TPopupForm* popup = f.popup();
    QCOMPARE(popup->frameGeometry().size(), QSize(194, 122));
    const int CW = popup->width(), CH = popup->height();
    QCOMPARE(popup->findChild<QPlainTextEdit*>("StatusMemo")->geometry(),
             QRect(6, CH - 50 - 58, CW - 12, 58));
    QCOMPARE(popup->findChild<QPushButton*>("NextButton")->x(), (CW - 58) / 2);
    QCOMPARE(popup->PopupStatus->width(), CW);
    QCOMPARE(f.panel->geometry(), QRect(0, 0, 100, 9));
}

// The words name the expected coordinate: "design" is the panel's own, "0" the left or top edge,
// "far" the last place where the whole frame still fits. Each row crosses at most one edge, so the
// other axis must come through unchanged.
void TestPopupForm::keptOnScreen_data() {
    QTest::addColumn<QPoint>("design");
    QTest::addColumn<QString>("expectX");
    QTest::addColumn<QString>("expectY");
    QTest::newRow("inside") << QPoint(100, 100) << "design"
                            << "design";
    QTest::newRow("off the left") << QPoint(-60, 100) << "0"
                                  << "design";
    QTest::newRow("off the top") << QPoint(100, -5) << "design"
                                 << "0";
    QTest::newRow("past the right") << QPoint(5000, 100) << "far"
                                    << "design";
    QTest::newRow("past the bottom") << QPoint(100, 5000) << "design"
                                     << "far";
}

void TestPopupForm::keptOnScreen() {
    QFETCH(QPoint, design);
    QFETCH(QString, expectX);
    QFETCH(QString, expectY);
    PopupFixture f(QRect(design, QSize(250, 120)));
    enter(f.circle);
    const QRect screen = f.screen()->geometry();
    const QRect frame = f.popup()->frameGeometry();
    // Any word other than "design" and "far" gives 0. On a screen 1920 wide, a frame 250 wide
    // would have its far position at 1920 - 250 = 1670.
    auto expected = [](const QString& rule, int designed, int far) {
        return rule == "design" ? designed : rule == "far" ? far : 0;
    };
    QCOMPARE(frame.x(), expected(expectX, design.x(), screen.width() - frame.width()));
    QCOMPARE(frame.y(), expected(expectY, design.y(), screen.height() - frame.height()));
}

// A window is refused when another form has both its caption and its tag. The circle's window
// would be "USB Connector" with tag 0, so the first row alone matches in both; one match is no
// obstacle.
void TestPopupForm::captionAndTagCollisionBlocksWindow_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("built");
    QTest::newRow("caption and tag") << "USB Connector" << 0 << false;
    QTest::newRow("caption only") << "USB Connector" << 1 << true;
    QTest::newRow("tag only") << "USB" << 0 << true;
}

void TestPopupForm::captionAndTagCollisionBlocksWindow() {
    QFETCH(QString, caption);
    QFETCH(int, tag);
    QFETCH(bool, built);
    PopupFixture f;
    // This form is not shown at any point; that it exists is enough to block the window.
    QWidget other;
    other.setWindowTitle(caption);
    platform::setFormTag(&other, tag);
    enter(f.circle);
    QCOMPARE(f.popup() != nullptr, built);
    // The circle lights up in each row: a refused window does not hold back the highlight.
    QVERIFY(f.circle->Lit());
}

// The added circle is entered first and so owns the window. Entering the fixture's circle later
// must show that window again and light both circles, without building a second one.
void TestPopupForm::linkedCirclesShareOneWindow() {
    PopupFixture f;
    TBoardHighlight* twin = f.addCircle("USBTwin", "&USB Connector", htOptions, {200, 10, 40, 40});
    twin->setRadioPanel(f.panel);
    enter(twin);
    QVERIFY(twin->Popup());
    QVERIFY(!f.circle->Popup());
    leaveTo(twin, farAway);
    QVERIFY(twin->Popup()->isHidden());
    QVERIFY(!twin->Lit() && !f.circle->Lit());

    enter(f.circle);
    QVERIFY(!f.circle->Popup());
    QVERIFY(twin->Popup()->isVisible());
    QVERIFY(f.circle->Lit() && twin->Lit());
    int windows = 0;
    // Each comparison adds 0 or 1, so the sum is the number of forms with this caption.
    for (QWidget* form : platform::applicationForms())
        windows += form->windowTitle() == "USB Connector";
    QCOMPARE(windows, 1);
    leaveTo(f.circle, farAway);
    QVERIFY(twin->Popup()->isHidden());
}

// The titles differ by an ampersand, so the circles are not linked and share no window. Both
// captions come out as "DC Power", though, so the first window blocks the second even while
// hidden. The second circle lights up without a window, and the first one's window must not appear
// in its stead.
void TestPopupForm::ampersandTwinNeverGetsWindow() {
    PopupFixture f;
    TBoardHighlight* dc = f.addCircle("DCHighlight", "DC Power", htOptions, {100, 10, 40, 40});
    TBoardHighlight* amp = f.addCircle("DCAmpHighlight", "&DC Power", htOptions, {200, 10, 40, 40});
    enter(dc);
    QVERIFY(dc->Popup());
    leaveTo(dc, farAway);
    enter(amp);
    QVERIFY(!amp->Popup());
    QVERIFY(amp->Lit());
    QVERIFY(dc->Popup()->isHidden());
}

// A click and a move into the window both keep it open and pinned, but the move alone sets
// FEntered. That flag separates the two kinds of pin when the window itself is left.
void TestPopupForm::leavingCircle_data() {
    QTest::addColumn<bool>("intoPopup");
    QTest::addColumn<bool>("clickedFirst");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("entered");
    QTest::newRow("away") << false << false << false << false;
    QTest::newRow("into the window") << true << false << true << true;
    QTest::newRow("away after a click") << false << true << true << false;
}

void TestPopupForm::leavingCircle() {
    QFETCH(bool, intoPopup);
    QFETCH(bool, clickedFirst);
    QFETCH(bool, open);
    QFETCH(bool, entered);
    PopupFixture f;
    enter(f.circle);
    TPopupForm* popup = f.popup();
    if (clickedFirst)
        QTest::mouseClick(f.circle, Qt::LeftButton);
    leaveTo(f.circle, intoPopup ? popup->frameGeometry().center() : farAway);
    QCOMPARE(popup->isVisible(), open);
    QCOMPARE(f.circle->Lit(), open);
    QCOMPARE(f.circle->Pinned(), open);
    QCOMPARE(popup->FEntered, entered);
}

// Going out closes a window that the pointer had entered, and leaves alone one that was pinned by
// a click. With the cursor still inside, the leave came from moving between controls and closes
// nothing.
void TestPopupForm::leavingEnteredWindow_data() {
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("cursorInside");
    QTest::addColumn<bool>("open");
    QTest::newRow("entered, out") << true << false << false;
    QTest::newRow("entered, over a control") << true << true << true;
    QTest::newRow("pinned, out") << false << false << true;
}

void TestPopupForm::leavingEnteredWindow() {
    QFETCH(bool, entered);
    QFETCH(bool, cursorInside);
    QFETCH(bool, open);
    PopupFixture f;
    enter(f.circle);
    TPopupForm* popup = f.popup();
    if (entered)
        leaveTo(f.circle, popup->frameGeometry().center());
    else
        QTest::mouseClick(f.circle, Qt::LeftButton);
    // Leaving one of the window's controls reaches the window as well.
    auto* memo = popup->findChild<QPlainTextEdit*>("StatusMemo");
    // Three pixels in from the frame's corner is off the memo but still within the window.
    QCursor::setPos(cursorInside ? popup->frameGeometry().topLeft() + QPoint(3, 3) : farAway);
    // The leave goes to the memo as an ordinary Qt event, not to the window as a message, so the
    // test covers the way from a control up to its window.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(memo, &leave);
    QCOMPARE(popup->isVisible(), open);
    QCOMPARE(f.circle->Lit(), open);
}

void TestPopupForm::closingHidesAndUnlightsGroup_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Done") << "Done";
    QTest::newRow("close box") << "close";
}

void TestPopupForm::closingHidesAndUnlightsGroup() {
    QFETCH(QString, how);
    PopupFixture f;
    TBoardHighlight* twin = f.addCircle("USBTwin", "&USB Connector", htOptions, {200, 10, 40, 40});
    enter(f.circle);
    QTest::mouseClick(f.circle, Qt::LeftButton);
    // This pointer turns null if the window is destroyed, so the check after closing shows that it
    // was kept and merely hidden.
    QPointer<TPopupForm> popup = f.popup();
    QVERIFY(f.circle->Pinned() && twin->Lit());
    if (how == "Done")
        QTest::mouseClick(popup->findChild<QPushButton*>("DoneButton"), Qt::LeftButton);
    else
        popup->close();
    QVERIFY(popup);
    QVERIFY(popup->isHidden());
    QVERIFY(!f.circle->Lit() && !twin->Lit());
    // The panel stays in the closed window and does not return to the board.
    QCOMPARE(f.panel->parentWidget(), popup.data());
}

void TestPopupForm::showingAgainKeepsPlaceAndUnpins() {
    PopupFixture f;
    enter(f.circle);
    QTest::mouseClick(f.circle, Qt::LeftButton);
    TPopupForm* popup = f.popup();
    // Away from the designed place and larger than built: from (520, 60) the position becomes (20,
    // 460). A window that was placed or sized afresh on its next showing would fail the last
    // comparison.
    popup->setGeometry(QRect(popup->pos() + QPoint(-500, 400), popup->size() + QSize(40, 40)));
    const QRect moved = popup->geometry();
    popup->close();
    // Closing leaves the pin standing; it is the next hover that clears it, as checked below.
    QVERIFY(f.circle->Pinned());
    enter(f.circle);
    QCOMPARE(f.popup(), popup);
    QVERIFY(popup->isVisible());
    QVERIFY(!f.circle->Pinned());
    QCOMPARE(popup->geometry(), moved);
}

// Activity counts for the whole group: while the window is active both circles report it, although
// one of them built it. Activating the board's form takes it away from both, and the panel's
// handler runs once.
void TestPopupForm::activationLightsGroup() {
    PopupFixture f;
    TBoardHighlight* twin = f.addCircle("USBTwin", "&USB Connector", htOptions, {200, 10, 40, 40});
    int deactivations = 0;
    f.panel->OnDeactivate = [&](QObject* sender) {
        // The handler belongs to the panel, but the sender it receives is the window.
        QCOMPARE(sender, f.circle->Popup());
        ++deactivations;
    };
    enter(f.circle);
    QTRY_VERIFY(f.circle->PopupActive());
    QVERIFY(twin->PopupActive());
    f.form.activateWindow();
    QTRY_VERIFY(!f.circle->PopupActive());
    QVERIFY(!twin->PopupActive());
    QCOMPARE(deactivations, 1);
}

// Deleting the circle takes its window along. The panel goes too, since it became a child of that
// window when it was opened, so the fixture's panel and circle pointers must not be used after
// this.
void TestPopupForm::goesAwayWithItsCircle() {
    PopupFixture f;
    enter(f.circle);
    QPointer<TPopupForm> popup = f.popup();
    QPointer<TRadioPanel> panel = f.panel;
    delete f.circle;
    QVERIFY(!popup);
    QVERIFY(!panel);
}

QTEST_MAIN(TestPopupForm)
#include "tst_popupform.moc"
