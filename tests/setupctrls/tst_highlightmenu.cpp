/*
 * Checks the menu entries that circles create when they are first painted, and how those entries,
 * the popup windows and the Next and Previous buttons drive one another. The tests paint circles
 * by hand, because a group and its entry come into being at that moment, then look both up by
 * caption and trigger the entry as a user would. The check mark is compared with the state of the
 * window after each way of opening or closing it. WalkFixture supplies a fixed set of painted
 * circles; the tests on naming, placement and linked circles paint their own on a plain
 * BoardFixture.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "BoardFixture.h"
#include "platform/ControlMessage.h"
#include "setupctrls/PopupForm.h"

namespace {

QStringList captions(const QList<QAction*>& items) {
    QStringList list;
    for (const QAction* item : items)
        list.append(item->text());
    return list;
}

// Captions are compared with their ampersand, so "&Options" is found and "Options" is not. Null
// means that the menu bar has no such group.
QMenu* group(const BoardFixture& f, const QString& caption) {
    for (QAction* item : f.form.menuBar()->actions()) {
        if (item->text() == caption)
            return item->menu();
    }
    return nullptr;
}

// A missing group is searched as an empty list, so null comes back both when the group is absent
// and when the entry is. Tests that use the result directly depend on the circle having been
// painted before.
QAction* entry(const BoardFixture& f, const QString& groupCaption, const QString& caption) {
    QMenu* menu = group(f, groupCaption);
    for (QAction* item : menu ? menu->actions() : QList<QAction*>()) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

// Circles register at their first paint, in the order they are painted.
void paint(TBoardHighlight* circle) {
    // The picture is thrown away: grab renders the widget at once, even in a window that is not
    // shown, and that runs the paint code.
    circle->grab();
}

// Pass the circle that built the window. In a linked group the other circle's Popup is null, and
// this helper does not look further.
void clickButton(TBoardHighlight* builder, const char* name) {
    QTest::mouseClick(builder->Popup()->findChild<QPushButton*>(name), Qt::LeftButton);
}

// Three option circles and one settings circle, all registered, the cursor out of the way.
struct WalkFixture : BoardFixture {
    TBoardHighlight* usb;
    TBoardHighlight* dc;
    TBoardHighlight* led;
    TBoardHighlight* range;

    WalkFixture() {
        usb = addCircle("USBHighlight", "&USB Connector", htOptions, {0, 0, 30, 30});
        dc = addCircle("DCHighlight", "&DC Power", htOptions, {0, 50, 30, 30});
        led = addCircle("LEDHighlight", "&LED Light", htOptions, {0, 100, 30, 30});
        range = addCircle("RangeHighlight", "Analog Range", htSettings, {0, 150, 30, 30});
        // Painting order becomes entry order, so the options group reads USB, DC, LED. The walk
        // tests take their neighbours and their wrap points from this order.
        for (TBoardHighlight* circle : {usb, dc, led, range})
            paint(circle);
        QCursor::setPos(5, 590);
    }

    // Both halves are needed: Popup is null until the circle builds its window, and a closed
    // window is kept hidden, so a pointer alone does not mean open.
    bool open(TBoardHighlight* circle) const { return circle->Popup() && circle->Popup()->isVisible(); }
};

} // namespace

class TestHighlightMenu final : public QObject {
    Q_OBJECT

private slots:
    void groupsStandBeforeHelp_data();
    void groupsStandBeforeHelp();
    void componentNames();
    void emptyTitleGivesEmptyGroup();
    void existingGroupIsUsed();
    void checkMarkFollowsPinning();
    void checkedEntryClosesLinkedGroupWindow();
    void walkWrapsWithinGroup_data();
    void walkWrapsWithinGroup();
    void walkToForeignItemDoesNothing();
    void startOfTheWalk();
    void noMenuNoEntries();
};

// The painting orders vary while the expected bar keeps settings, calibration, options. Painting
// options first and settings second must therefore put the later group in front of the earlier
// one, and with Help present both must still land before it.
void TestHighlightMenu::groupsStandBeforeHelp_data() {
    QTest::addColumn<bool>("withHelp");
    QTest::addColumn<QList<int>>("paintOrder");
    QTest::addColumn<QStringList>("menuBar");
    QTest::newRow("options first") << true << QList<int>{htOptions, htSettings}
                                   << QStringList{"&File", "&Settings", "&Options", "&Help"};
    QTest::newRow("all three") << true << QList<int>{htOptions, htCalibration, htSettings}
                               << QStringList{"&File", "&Settings", "&Calibration", "&Options", "&Help"};
    QTest::newRow("no help, options first") << false << QList<int>{htOptions, htSettings, htCalibration}
                                            << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
    QTest::newRow("no help, calibration first")
        << false << QList<int>{htCalibration, htOptions, htSettings}
        << QStringList{"&File", "&Settings", "&Calibration", "&Options"};
}

void TestHighlightMenu::groupsStandBeforeHelp() {
    QFETCH(bool, withHelp);
    QFETCH(QList<int>, paintOrder);
    QFETCH(QStringList, menuBar);
    BoardFixture f;
    // Help is the last item that the fixture puts in the bar, so removing the last action leaves
    // File alone and the groups have nothing to stand in front of.
    if (!withHelp)
        f.form.menuBar()->removeAction(f.form.menuBar()->actions().last());
    // The type number goes into name and title to keep the circles distinct. Each circle is
    // painted as soon as it is made, so paintOrder is also the order in which the groups are
    // created.
    for (int type : paintOrder)
        paint(f.addCircle(QString("C%1").arg(type), QString("Spot %1").arg(type), THighlightType(type),
                          {0, 0, 20, 20}));
    QCOMPARE(captions(f.form.menuBar()->actions()), menuBar);
}

void TestHighlightMenu::componentNames() {
    BoardFixture f;
    // These two occupy names that the group would otherwise take. The second differs in case and
    // still counts as taken, so numbers 1 and 2 are both refused and the group becomes Options3.
    QObject taken1(&f.form), taken2(&f.form);
    taken1.setObjectName("Options1");
    taken2.setObjectName("options2");
    // The first two titles are equal, so their circles share one entry. The third is a different
    // text that reduces to the same identifier, USBConnector, so it gets its own entry and the
    // next number. Four circles thus give three entries.
    TBoardHighlight* usb = f.addCircle("A", "&USB Connector", htOptions, {0, 0, 20, 20});
    TBoardHighlight* usbTwin = f.addCircle("B", "&USB Connector", htOptions, {0, 0, 20, 20});
    TBoardHighlight* alike = f.addCircle("C", "USB Connector!", htOptions, {0, 0, 20, 20});
    TBoardHighlight* digits = f.addCircle("D", "12 34", htOptions, {0, 0, 20, 20});
    for (TBoardHighlight* circle : {usb, usbTwin, alike, digits})
        paint(circle);
    QMenu* options = group(f, "&Options");
    QVERIFY(options);
    QCOMPARE(options->objectName(), "Options3");
    QCOMPARE(options->parent(), &f.form);
    QCOMPARE(captions(options->actions()), (QStringList{"&USB Connector", "USB Connector!", "12 34"}));
    const QList<QAction*> items = options->actions();
    QCOMPARE(items.at(0)->objectName(), "USBConnector1");
    QCOMPARE(items.at(1)->objectName(), "USBConnector2");
    // A title of digits and spaces leaves nothing to build an identifier from, so the name must
    // come from elsewhere. The test leaves it open except that it begins with a letter.
    QVERIFY(items.at(2)->objectName().front().isLetter());
    for (QAction* item : items)
        QCOMPARE(item->parent(), &f.form);
}

// The group is created before the title matters: an empty title leaves the group in the bar and
// adds no entry to it.
void TestHighlightMenu::emptyTitleGivesEmptyGroup() {
    BoardFixture f;
    paint(f.addCircle("A", "", htCalibration, {0, 0, 20, 20}));
    QVERIFY(group(f, "&Calibration"));
    QVERIFY(group(f, "&Calibration")->actions().isEmpty());
}

// A group already in the bar under the same caption is filled where it stands. It was added after
// Help and must stay there, with no second Settings group beside it.
void TestHighlightMenu::existingGroupIsUsed() {
    BoardFixture f;
    QMenu* designed = f.form.menuBar()->addMenu("&Settings");
    paint(f.addCircle("A", "Analog Range", htSettings, {0, 0, 20, 20}));
    QCOMPARE(captions(f.form.menuBar()->actions()), (QStringList{"&File", "&Help", "&Settings"}));
    QCOMPARE(captions(designed->actions()), QStringList{"Analog Range"});
}

// The tick stands for a pinned window, not merely a visible one. That is why the same trigger can
// mean three things here: pin a hovered window, close a pinned one, or open a closed one already
// pinned.
void TestHighlightMenu::checkMarkFollowsPinning() {
    WalkFixture f;
    QAction* item = entry(f, "&Options", "&DC Power");
    platform::sendControlMessage(f.dc, platform::CM_MOUSEENTER);
    QVERIFY(f.open(f.dc));
    QVERIFY(!item->isChecked());
    item->trigger(); // shown by hover only: the click pins
    QVERIFY(f.open(f.dc) && f.dc->Pinned());
    QVERIFY(item->isChecked());
    item->trigger(); // checked: the click closes
    QVERIFY(!f.open(f.dc));
    QVERIFY(!item->isChecked());
    item->trigger(); // from rest: opens pinned
    QVERIFY(f.open(f.dc) && f.dc->Pinned() && f.dc->Lit());
    QVERIFY(item->isChecked());
    // The entry has to lose its tick here too, although the window is closed by its own button and
    // not through the menu.
    clickButton(f.dc, "DoneButton");
    QVERIFY(!item->isChecked());
}

// Entry and window can belong to different circles of one group: the top circle is painted first
// and owns the entry, the bottom one is hovered first and owns the window. Closing through the
// entry must reach the window across the group.
void TestHighlightMenu::checkedEntryClosesLinkedGroupWindow() {
    BoardFixture f;
    TBoardHighlight* top = f.addCircle("DB37Top", "&37-pin Connectors", htOptions, {0, 0, 30, 30});
    TBoardHighlight* bottom = f.addCircle("DB37Bottom", "&37-pin Connectors", htOptions, {0, 200, 30, 30});
    paint(top);
    paint(bottom);
    QCursor::setPos(5, 590);
    QAction* item = entry(f, "&Options", "&37-pin Connectors");
    QCOMPARE(group(f, "&Options")->actions().size(), 1);
    platform::sendControlMessage(bottom, platform::CM_MOUSEENTER); // the bottom circle builds the window
    QTest::mouseClick(bottom, Qt::LeftButton);
    QVERIFY(bottom->Popup() && !top->Popup());
    QVERIFY(item->isChecked());
    item->trigger(); // the entry belongs to the top circle
    QVERIFY(bottom->Popup()->isHidden());
    QVERIFY(!item->isChecked());
    QVERIFY(!top->Lit() && !bottom->Lit());
}

// The options stand at positions 0, 1 and 2. Next from LED at 2 wraps to USB at 0, and Previous
// from USB at 0 wraps to LED at 2. The settings group has one entry, so its walk leads back to the
// same circle.
void TestHighlightMenu::walkWrapsWithinGroup_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("to");
    QTest::newRow("next") << "USBHighlight"
                          << "NextButton"
                          << "DCHighlight";
    QTest::newRow("next from last") << "LEDHighlight"
                                    << "NextButton"
                                    << "USBHighlight";
    QTest::newRow("previous from first") << "USBHighlight"
                                         << "PreviousButton"
                                         << "LEDHighlight";
    QTest::newRow("previous") << "LEDHighlight"
                              << "PreviousButton"
                              << "DCHighlight";
    QTest::newRow("single entry") << "RangeHighlight"
                                  << "NextButton"
                                  << "RangeHighlight";
}

void TestHighlightMenu::walkWrapsWithinGroup() {
    QFETCH(QString, from);
    QFETCH(QString, button);
    QFETCH(QString, to);
    WalkFixture f;
    auto* start = f.board->findChild<TBoardHighlight*>(from);
    auto* target = f.board->findChild<TBoardHighlight*>(to);
    const QString groupCaption = start == f.range ? "&Settings" : "&Options";
    entry(f, groupCaption, start->Title())->trigger();
    QVERIFY(f.open(start));
    clickButton(start, qPrintable(button));
    QVERIFY(f.open(target) && target->Pinned() && target->Lit());
    QVERIFY(entry(f, groupCaption, target->Title())->isChecked());
    // In the single-entry case start and target are one circle, which has just been found open, so
    // the checks for a closed start apply to the other rows alone.
    if (target != start) {
        QVERIFY(!f.open(start) && !start->Lit());
        QVERIFY(!entry(f, groupCaption, start->Title())->isChecked());
    }
    // A walk through the options must not spill over into the settings group.
    QVERIFY(!f.open(f.range) || start == f.range);
}

// The added entry has no circle behind it and comes right after LED, so Next from LED meets it.
// The walk does not skip ahead to USB: the old window closes and no circle lights up.
void TestHighlightMenu::walkToForeignItemDoesNothing() {
    WalkFixture f;
    group(f, "&Options")->addAction("Designed entry");
    entry(f, "&Options", "&LED Light")->trigger();
    clickButton(f.led, "NextButton");
    QVERIFY(!f.open(f.led));
    for (TBoardHighlight* circle : {f.usb, f.dc, f.led, f.range})
        QVERIFY(!circle->Lit());
}

// Until setFirst names a circle the message does nothing. The second round finds the window
// already open and its entry ticked, a state in which triggering the entry would close it;
// starting the walk again must leave it open and pinned.
void TestHighlightMenu::startOfTheWalk() {
    WalkFixture f;
    platform::sendControlMessage(f.board, platform::WM_STARTTOUR);
    QVERIFY(!f.usb->Lit() && !f.dc->Popup());
    f.board->setFirst(f.dc);
    for (int round = 0; round < 2; ++round) {
        platform::sendControlMessage(f.board, platform::WM_STARTTOUR);
        QVERIFY(f.open(f.dc) && f.dc->Pinned() && f.dc->Lit());
        QVERIFY(entry(f, "&Options", "&DC Power")->isChecked());
    }
}

// Without a menu the circle still opens, pins and closes its window. Next has no group to walk, so
// it leaves the window as it is instead of closing it.
void TestHighlightMenu::noMenuNoEntries() {
    BoardFixture f;
    f.board->setMenu(nullptr);
    TBoardHighlight* circle = f.addCircle("A", "&USB Connector", htOptions, {0, 0, 20, 20});
    paint(circle);
    QCOMPARE(captions(f.form.menuBar()->actions()), (QStringList{"&File", "&Help"}));
    QCursor::setPos(5, 590);
    platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
    QTest::mouseClick(circle, Qt::LeftButton);
    clickButton(circle, "NextButton");
    QVERIFY(circle->Popup()->isVisible());
    clickButton(circle, "DoneButton");
    QVERIFY(circle->Popup()->isHidden());
}

QTEST_MAIN(TestHighlightMenu)
#include "tst_highlightmenu.moc"
