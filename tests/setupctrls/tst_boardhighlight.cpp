/*
 * Tests how TBoardHighlight circles are drawn on a board picture, which of them form a group and
 * what a group shares. Drawing is checked by grabbing a circle into an image and comparing single
 * pixels with the picture's grey of 100. Circles are driven directly through enter and leave
 * messages and SetPopupActive, with popups switched off where lighting is what matters. The panel
 * tests collect message boxes in a BoxRecorder and set design mode after the first panels are
 * assigned, because design mode decides whether an assignment brings up a box.
 */
#include <QtTest>

#include "BoardFixture.h"
#include "BoxRecorder.h"
#include "platform/ControlMessage.h"
#include "platform/MessageBox.h"
#include "setupctrls/DesignMode.h"

namespace {

// linking() expects a circle of this class to stay unlinked from a plain one even when title and
// type match: circles link by exact class, not by derivation.
class DerivedHighlight final : public TBoardHighlight {
    Q_OBJECT
public:
    using TBoardHighlight::TBoardHighlight;
};

// Grabbing paints the widget even if it has not been shown, so this also makes a circle draw
// itself for the first time. The point is in the widget's own coordinates.
QColor pixelOf(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// Counts the mouse-enter messages a control receives.
class EnterCounter final : public QObject {
public:
    using QObject::QObject;
    int count = 0;

protected:
    // The type is checked before the cast because other events pass through here too. Returning
    // false lets the control handle the message as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == platform::ControlMessage::eventType() &&
            static_cast<platform::ControlMessage*>(event)->message == platform::CM_MOUSEENTER)
            ++count;
        return false;
    }
};

} // namespace

class TestBoardHighlight final : public QObject {
    Q_OBJECT

private slots:
    void freshCircle();
    void displayStateShowsItsBitmap_data();
    void displayStateShowsItsBitmap();
    void laterTypeChangeKeepsTheBitmaps();
    void capturesCirclesPaintedEarlier();
    void capturesPictureBeforePanelIsCentred();
    void tinyCircleShowsPictureOnly();
    void linking_data();
    void linking();
    void broadcastLightsGroupOnce();
    void panelHeldByOtherGroupIsRefused_data();
    void panelHeldByOtherGroupIsRefused();
    void designModeOffersSynchronisation_data();
    void designModeOffersSynchronisation();
    void activationRaisesGroupInFormerOrder();
};

void TestBoardHighlight::freshCircle() {
    BoardFixture f;
    auto* circle = new TBoardHighlight(f.board);
    QCOMPARE(circle->size(), QSize(65, 65));
    QVERIFY(circle->CreatePopup());
    QCOMPARE(circle->HighlightType(), htSettings);
    QVERIFY(!circle->RadioPanel());
    QVERIFY(circle->Title().isEmpty());
    QVERIFY(!circle->Lit());
    QVERIFY(!circle->Popup());
    circle->setTitle("&5V/3.3V Digital");
    QCOMPARE(circle->PopupCaption(), "5V/3.3V Digital");
    // Without its ampersand, slash, dot and space the title is 5V33VDigital, and the leading digit
    // is dropped as well. The caption above loses just the ampersand.
    QCOMPARE(circle->NameBase(), "V33VDigital");
}

void TestBoardHighlight::displayStateShowsItsBitmap_data() {
    QTest::addColumn<THighlightType>("type");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QColor>("centre");
    // Grey 100 under a 0.16 x intensity tint of the ring colour.
    QTest::newRow("options rest") << htOptions << false << false << QColor(96, 96, 106);
    QTest::newRow("options lit") << htOptions << true << false << QColor(92, 92, 112);
    QTest::newRow("options active") << htOptions << false << true << QColor(92, 92, 112);
    // Lit and active together reach the full tint of 0.16: red and green are 100 x 0.84 = 84, and
    // blue is 84 + 255 x 0.16 = 124.8, rounded to 125. Either state alone gives 0.08.
    QTest::newRow("options lit and active") << htOptions << true << true << QColor(84, 84, 125);
    QTest::newRow("settings rest") << htSettings << false << false << QColor(112, 112, 92);
    QTest::newRow("settings lit") << htSettings << true << false << QColor(119, 119, 88);
    QTest::newRow("calibration lit and active") << htCalibration << true << true << QColor(125, 84, 84);
}

void TestBoardHighlight::displayStateShowsItsBitmap() {
    QFETCH(THighlightType, type);
    QFETCH(bool, lit);
    QFETCH(bool, active);
    QFETCH(QColor, centre);
    BoardFixture f;
    TBoardHighlight* circle = f.addCircle("Circle1", "Spot", type, {20, 20, 17, 17});
    circle->setCreatePopup(false);
    // The corner of the 17 by 17 square lies outside the round tint and keeps the picture's grey.
    // Below, (8, 8) is the centre and (16, 16) the opposite corner.
    QCOMPARE(pixelOf(circle, {0, 0}), QColor(100, 100, 100));
    if (lit)
        platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
    if (active)
        circle->SetPopupActive(true, true);
    const QImage image = circle->grab().toImage();
    QCOMPARE(image.pixelColor(8, 8), centre);
    QCOMPARE(image.pixelColor(0, 0), QColor(100, 100, 100));
    QCOMPARE(image.pixelColor(16, 16), QColor(100, 100, 100));
}

// The first grab draws the circle as options, with a blue tint. If the later type change remade
// the bitmaps, the centre would turn to the calibration red.
void TestBoardHighlight::laterTypeChangeKeepsTheBitmaps() {
    BoardFixture f;
    TBoardHighlight* circle = f.addCircle("Circle1", "Spot", htOptions, {20, 20, 17, 17});
    const QColor before = pixelOf(circle, {8, 8});
    circle->setHighlightType(htCalibration);
    QCOMPARE(pixelOf(circle, {8, 8}), before);
}

void TestBoardHighlight::capturesCirclesPaintedEarlier() {
    BoardFixture f;
    TBoardHighlight* lower = f.addCircle("Lower", "A", htOptions, {0, 0, 41, 41});
    TBoardHighlight* upper = f.addCircle("Upper", "B", htSettings, {20, 20, 41, 41});
    // Grabbed before the upper circle, so the lower one is already painted when the upper one
    // captures what lies behind it. The upper corner sits at (20, 20), the middle of the 41 by 41
    // lower circle.
    const QImage lowerImage = lower->grab().toImage();
    // The upper circle's corner lies over the lower one's tinted middle, not the bare photograph.
    QCOMPARE(pixelOf(upper, {0, 0}), lowerImage.pixelColor(20, 20));
    // Without this check the comparison above would also hold if the lower circle had no tint at
    // that point.
    QVERIFY(lowerImage.pixelColor(20, 20) != QColor(100, 100, 100));
}

void TestBoardHighlight::capturesPictureBeforePanelIsCentred() {
    BoardFixture f;
    f.board->setCenterOnForm(true); // the panel still has to move to the form's middle
    TBoardHighlight* circle = f.addCircle("Circle1", "Spot", htOptions, {20, 20, 17, 17});
    QCOMPARE(pixelOf(circle, {0, 0}), QColor(100, 100, 100));
}

// A circle one pixel wide has no room for a tint: even when lit, its single column must stay
// picture grey.
void TestBoardHighlight::tinyCircleShowsPictureOnly() {
    BoardFixture f;
    TBoardHighlight* circle = f.addCircle("Thin", "Thin", htOptions, {10, 10, 1, 30});
    platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
    const QImage image = circle->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(image.pixelColor(0, y), QColor(100, 100, 100));
}

// The first row is the linked case, and each later row changes one thing about it. Titles are
// compared exactly, so a missing ampersand or a small p in power is enough to break the link.
void TestBoardHighlight::linking_data() {
    QTest::addColumn<QString>("otherTitle");
    QTest::addColumn<THighlightType>("otherType");
    QTest::addColumn<bool>("derived");
    QTest::addColumn<bool>("onBoard");
    QTest::addColumn<bool>("linked");
    QTest::newRow("same title and type") << "&DC Power" << htOptions << false << true << true;
    QTest::newRow("other type") << "&DC Power" << htSettings << false << true << false;
    QTest::newRow("no ampersand") << "DC Power" << htOptions << false << true << false;
    QTest::newRow("other case") << "&DC power" << htOptions << false << true << false;
    QTest::newRow("derived class") << "&DC Power" << htOptions << true << true << false;
    QTest::newRow("not on a board picture panel") << "&DC Power" << htOptions << false << false << false;
}

void TestBoardHighlight::linking() {
    QFETCH(QString, otherTitle);
    QFETCH(THighlightType, otherType);
    QFETCH(bool, derived);
    QFETCH(bool, onBoard);
    QFETCH(bool, linked);
    BoardFixture f;
    QWidget* parent = onBoard ? static_cast<QWidget*>(f.board) : f.client;
    TBoardHighlight* circle = f.addCircle("DCHighlight", "&DC Power", htOptions, {10, 10, 30, 30}, parent);
    TBoardHighlight* other = derived ? new DerivedHighlight(parent) : new TBoardHighlight(parent);
    other->setHighlightType(otherType);
    other->setTitle(otherTitle);
    other->setCreatePopup(false);
    circle->setCreatePopup(false);

    const auto group = circle->linkedCircles();
    QCOMPARE(group.contains(other), linked);
    // Off the board panel a circle is not even in its own group, so the list lacks the circle it
    // was asked of.
    QCOMPARE(group.contains(circle), onBoard);
    platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
    QCOMPARE(other->Lit(), linked);
}

void TestBoardHighlight::broadcastLightsGroupOnce() {
    BoardFixture f;
    TBoardHighlight* a = f.addCircle("A", "&37-pin Connectors", htOptions, {0, 0, 30, 30});
    TBoardHighlight* b = f.addCircle("B", "&37-pin Connectors", htOptions, {0, 200, 30, 30});
    TBoardHighlight* c = f.addCircle("C", "&LED Light", htOptions, {100, 100, 30, 30});
    EnterCounter counterA, counterB, counterC;
    for (auto [circle, counter] : {std::pair{a, &counterA}, {b, &counterB}, {c, &counterC}}) {
        circle->setCreatePopup(false);
        circle->installEventFilter(counter);
    }
    platform::sendControlMessage(a, platform::CM_MOUSEENTER);
    QVERIFY(a->Lit() && b->Lit() && !c->Lit());
    QCOMPARE(counterA.count, 2); // the framework's, then its own broadcast coming back
    QCOMPARE(counterB.count, 1);
    QCOMPARE(counterC.count, 0);
    // B's own enter finds the group lit already and sends nothing on to A, whose count stays at 2.
    platform::sendControlMessage(b, platform::CM_MOUSEENTER);
    QCOMPARE(counterA.count, 2);
    // Without a popup window leaving keeps the group lit.
    platform::sendControlMessage(a, platform::CM_MOUSELEAVE);
    QVERIFY(a->Lit() && b->Lit());
}

void TestBoardHighlight::panelHeldByOtherGroupIsRefused_data() {
    QTest::addColumn<bool>("designing");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("run time") << false << QStringList();
    QTest::newRow("design mode") << true
                                 << QStringList{"USBPanel has already been assigned to USBHighlight."};
}

void TestBoardHighlight::panelHeldByOtherGroupIsRefused() {
    QFETCH(bool, designing);
    QFETCH(QStringList, boxes);
    BoxRecorder recorder;
    BoardFixture f;
    TRadioPanel* usbPanel = f.addPanel("USBPanel", {0, 0, 100, 50});
    TRadioPanel* otherPanel = f.addPanel("OtherPanel", {0, 0, 100, 50});
    TBoardHighlight* usb = f.addCircle("USBHighlight", "&USB Connector", htOptions, {0, 0, 30, 30});
    TBoardHighlight* sub = f.addCircle("SubUSBHighlight", "&Sub USB Connector", htOptions, {50, 0, 30, 30});
    TBoardHighlight* twin = f.addCircle("USBTwin", "&USB Connector", htOptions, {0, 50, 30, 30});
    usb->setRadioPanel(usbPanel);
    // This circle gets a panel of its own first, so a refusal shows as that panel being kept, not
    // as null.
    sub->setRadioPanel(otherPanel);
    setDesigning(&f.form, designing);
    sub->setRadioPanel(usbPanel);
    QCOMPARE(sub->RadioPanel(), otherPanel);
    QStringList texts;
    for (const auto& request : recorder.requests)
        texts.append(request.text);
    QCOMPARE(texts, boxes);
    setDesigning(&f.form, false);
    // USBTwin has the title and type of USBHighlight, so it belongs to the holder's group and may
    // share the panel.
    twin->setRadioPanel(usbPanel);
    QCOMPARE(twin->RadioPanel(), usbPanel);
    sub->setRadioPanel(nullptr);
    QVERIFY(!sub->RadioPanel());
}

void TestBoardHighlight::designModeOffersSynchronisation_data() {
    QTest::addColumn<bool>("designing");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("synchronised");
    QTest::addColumn<int>("boxes");
    QTest::newRow("yes") << true << int(platform::IDYES) << true << 1;
    QTest::newRow("no") << true << int(platform::IDNO) << false << 1;
    // The answer would be Yes here too, so the partner keeping its panel shows that at run time
    // nothing is asked.
    QTest::newRow("run time") << false << int(platform::IDYES) << false << 0;
}

void TestBoardHighlight::designModeOffersSynchronisation() {
    QFETCH(bool, designing);
    QFETCH(int, answer);
    QFETCH(bool, synchronised);
    QFETCH(int, boxes);
    BoxRecorder recorder;
    recorder.answer = answer;
    BoardFixture f;
    TRadioPanel* first = f.addPanel("DB37Panel", {0, 0, 100, 50});
    TRadioPanel* second = f.addPanel("SparePanel", {0, 0, 100, 50});
    TBoardHighlight* top = f.addCircle("DB37Top", "&37-pin Connectors", htOptions, {0, 0, 30, 30});
    TBoardHighlight* bottom = f.addCircle("DB37Bottom", "&37-pin Connectors", htOptions, {0, 200, 30, 30});
    top->setRadioPanel(first);
    bottom->setRadioPanel(first);
    // Set after both circles have the first panel, so the boxes counted come from the change
    // below.
    setDesigning(&f.form, designing);
    top->setRadioPanel(second);
    QCOMPARE(top->RadioPanel(), second);
    QCOMPARE(bottom->RadioPanel(), synchronised ? second : first);
    QCOMPARE(recorder.requests.size(), boxes);
    if (boxes) {
        QCOMPARE(recorder.requests.first().text,
                 "DB37Top's RadioPanel property changed. Synchronize linked component DB37Bottom?");
        // The low four bits of the flags hold the set of buttons; the mask leaves out the icon and
        // other options.
        QCOMPARE(recorder.requests.first().flags & 0xF, unsigned(platform::MB_YESNO));
    }
}

// The children start as a1, x, a2, y, a3. Activating a2 moves its group to the end of the list: a2
// itself first, then a1 and a3 in their former order, giving x, y, a2, a1, a3. Y shares X's title
// but not its type, and neither belongs to the group.
void TestBoardHighlight::activationRaisesGroupInFormerOrder() {
    BoardFixture f;
    TBoardHighlight* a1 = f.addCircle("A1", "Group", htSettings, {0, 0, 20, 20});
    TBoardHighlight* x = f.addCircle("X", "Other", htSettings, {0, 0, 20, 20});
    TBoardHighlight* a2 = f.addCircle("A2", "Group", htSettings, {0, 0, 20, 20});
    TBoardHighlight* y = f.addCircle("Y", "Other", htOptions, {0, 0, 20, 20});
    TBoardHighlight* a3 = f.addCircle("A3", "Group", htSettings, {0, 0, 20, 20});
    a2->SetPopupActive(true, true);
    QList<QObject*> order;
    // Qt keeps child widgets in stacking order, bottom first, so the end of this list is the top
    // of the stack.
    for (QObject* child : f.board->children()) {
        if (qobject_cast<TBoardHighlight*>(child))
            order.append(child);
    }
    QCOMPARE(order, (QList<QObject*>{x, y, a2, a1, a3}));
    QVERIFY(a1->PopupActive() && a2->PopupActive() && a3->PopupActive());
    QVERIFY(!x->PopupActive() && !y->PopupActive());
    a2->SetPopupActive(false, true);
    QVERIFY(!a1->PopupActive() && !a3->PopupActive());
}

QTEST_MAIN(TestBoardHighlight)
#include "tst_boardhighlight.moc"
