/*
 * Runs a TSetupSupporter inside a small main window and checks both halves of its work: building
 * the header, help, support and card windows, and polling channels into calibration lists. Host
 * supplies window and supporter, CalibItem the widgets a poll writes to, and the driver fixture
 * the card count. A presenter installed in init() records message boxes and answers them from
 * m_answers, so no user is needed. Handlers and card count are set before the build or calibration
 * that uses them; after that timers do much of the work, so results are awaited with QTRY macros
 * or timed waits.
 */
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "platform/MessageBox.h"
#include "setupctrls/DesignMode.h"
#include "setupctrls/SetupSupporter.h"

// The stand-in card driver linked into this test; the supporter binds the same library.
extern "C" void FixtureSetNumCards(std::int32_t count);

namespace {

// A main window as a setup guide has it: a client area, "&File" with "&Exit", and "&Help".
struct Host {
    // The two card names differ so that a text built from the wrong one shows up. The caption is a
    // parameter because the supporter looks for its File menu by the exact text, which
    // entryOnlyUnderExactFile varies.
    explicit Host(const QString& fileCaption = u"&File"_qs) {
        window.setCentralWidget(new QWidget(&window));
        QMenu* file = window.menuBar()->addMenu(fileCaption);
        file->addAction(u"&Exit"_qs);
        window.menuBar()->addMenu(u"&Help"_qs);
        supporter = new TSetupSupporter(&window);
        supporter->setCompanyName(u"Tavrin"_qs);
        supporter->setCardNameA(u"QX-A"_qs);
        supporter->setCardNameB(u"QX-B"_qs);
        supporter->setCallHow(u"from 8 to 5 (UTC) on 555 0100"_qs);
        window.show();
    }

    // Reads the first menu of the bar, so the File menu has to be added before Help. The order of
    // the captions counts: the supporter's own entry is expected ahead of "&Exit".
    QStringList fileEntries() const {
        QStringList captions;
        for (QAction* action : window.menuBar()->actions().first()->menu()->actions())
            captions << action->text();
        return captions;
    }

    QMainWindow window;
    // A child of the window, which deletes it. A test may delete it earlier, as the QObject
    // destructor takes it off the window's child list.
    TSetupSupporter* supporter;
};

// One calibration item: a list with a line per channel, its button and a control hidden at polls.
struct CalibItem {
    // The number of list lines should match the supporter's Channels, which is 8 unless a test
    // sets it. The supporter is handed pointers to members of this struct, so the item has to
    // outlive the polling; tests declare it after Host and end calibration before they return.
    explicit CalibItem(TSetupSupporter* supporter, int channels) {
        for (int i = 0; i < channels; ++i)
            list.addItem(QString());
        button.setText(u"Stop"_qs);
        // Plays the host program's own click handler. The count stays 0 when the supporter has
        // taken the button over for "Start", and rises when the button was left alone.
        QObject::connect(&button, &QPushButton::clicked, &button, [this] { ++stopClicks; });
        // Shown first, so that finding it invisible later proves that a poll hid it.
        hidden.show();
        supporter->AddCalibItem(&list, &button, &hidden);
    }

    QStringList lines() const {
        QStringList texts;
        for (int i = 0; i < list.count(); ++i)
            texts << list.item(i)->text();
        return texts;
    }

    QListWidget list;
    QPushButton button;
    QWidget hidden;
    int stopClicks = 0;
};

// One call of the OnGetCalibString handler. The flag's value is copied on entry, while its address
// is kept only for comparing calls with each other; it must not be read through once the poll is
// over.
struct ChannelCall {
    int poll;
    int channel;
    const bool* itsAllBad;
    bool itsAllBadOnEntry;
};

// A timer id of 0 means that no timer could be started, as with QObject::startTimer.
int refuseTimer(QObject*, int) {
    return 0;
}

// Runs a real event loop, which goes idle whenever its queue is empty.
void runEventLoop(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestSetupSupporter final : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void defaults();
    void buildsOnceOnFirstIdle();
    void helpOpensWithoutMainWindowPaint();
    void namesInEveryText_data();
    void namesInEveryText();
    void cardList_data();
    void cardList();
    void entryOnlyUnderExactFile();
    void closeAndShowAgain();
    void designModeBuildsNothing();
    void pollAsksEveryChannel();
    void totalFailure_data();
    void totalFailure();
    void pollWithoutHandler();
    void hostErrorReportedWhilePolling();
    void timerRefused();
    void destroyedBeforeFirstTick();

private:
    QList<platform::MessageBoxRequest> m_boxes;
    // Answers are used up from the front, one per box; once the list is empty, boxes are answered
    // with IDOK.
    QList<int> m_answers;
    // Runs inside the presenter, before the answer is returned, so the code that opened the box is
    // still waiting for it.
    std::function<void()> m_whileBoxOpen;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// boxes or answers of the one before. The card count lives in the driver library and not in this
// object, so it has to be reset as well.
void TestSetupSupporter::init() {
    m_boxes.clear();
    m_answers.clear();
    m_whileBoxOpen = nullptr;
    platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
        m_boxes << request;
        if (m_whileBoxOpen)
            m_whileBoxOpen();
        return m_answers.isEmpty() ? int(platform::IDOK) : m_answers.takeFirst();
    });
    FixtureSetNumCards(0);
}

void TestSetupSupporter::cleanup() {
    // The presenter captures this object, so it is taken out after each test, including one that
    // failed halfway.
    platform::setMessageBoxPresenter({});
}

void TestSetupSupporter::defaults() {
    // A plain QObject as owner: constructing the supporter must not need a main window.
    QObject owner;
    TSetupSupporter supporter(&owner);
    QCOMPARE(supporter.property("CompanyName").toString(), QString());
    QCOMPARE(supporter.property("CardNameA").toString(), QString());
    QCOMPARE(supporter.property("CallHow").toString(), QString());
    QCOMPARE(supporter.property("UseCardNameB").toBool(), false);
    QCOMPARE(supporter.property("MultiPort").toBool(), false);
    QCOMPARE(supporter.property("Channels").toInt(), 8);
    QCOMPARE(supporter.property("ChangeButtons").toBool(), true);
    QCOMPARE(supporter.property("bSeries").toBool(), true);
    QVERIFY(!supporter.OnGetCardString() && !supporter.OnGetCalibString() && !supporter.OnBeginCalib());
    QVERIFY(!supporter.HeaderLabel() && !supporter.HelpForm() && !supporter.TechForm() &&
            !supporter.PCIForm());
    QVERIFY(!supporter.Calibrating());
}

void TestSetupSupporter::buildsOnceOnFirstIdle() {
    Host host;
    host.supporter->InstallAppIdle();
    // InstallAppIdle only arranges the build; nothing may exist before an event loop has gone
    // idle.
    QVERIFY(!host.supporter->HeaderLabel());
    // Five loop runs give several idle moments, and each posted event gives the next run something
    // to handle first. A build repeated at a later idle moment would raise the counts of one
    // checked below.
    for (int i = 0; i < 5; ++i) {
        runEventLoop(20);
        QCoreApplication::postEvent(&host.window, new QEvent(QEvent::User));
    }
    QVERIFY(host.supporter->HeaderLabel());
    QCOMPARE(host.window.findChildren<QLabel*>(u"HeaderLabel"_qs).size(), 1);
    QCOMPARE(host.window.findChildren<THelpForm*>().size(), 1);
    QCOMPARE(host.window.findChildren<TTechForm*>().size(), 1);
    // The card window and its menu entry depend on an OnGetCardString handler, and none is set
    // here. The card count of 0 is not the reason: cardList gets its window at count 0 as well.
    // Without the handler the header also keeps its normal text instead of reporting that no card
    // was found.
    QVERIFY(!host.supporter->PCIForm());
    QCOMPARE(host.fileEntries(), QStringList{u"&Exit"_qs});

    QLabel* header = host.supporter->HeaderLabel();
    QCOMPARE(header->parentWidget(), host.window.centralWidget());
    QCOMPARE(header->text(), u"QX-A Series Settings Program"_qs);
    QCOMPARE(header->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(header->width(), host.window.centralWidget()->width());
    QCOMPARE(header->font().family(), u"Tahoma"_qs);
    QVERIFY(header->font().bold());
    QCOMPARE(header->font().pointSize(), 18);

    // The first tick shows the help window; the technical-support window waits for the menu.
    QTRY_VERIFY(host.supporter->HelpForm()->isVisible());
    QVERIFY(!host.supporter->TechForm()->isVisible());
    QCOMPARE(host.supporter->TechForm()->TechMemo->toPlainText().count(u"Tavrin"_qs), 2);
    QVERIFY(host.supporter->TechForm()->TechMemo->toPlainText().contains(
        u"call us from 8 to 5 (UTC) on 555 0100 for"_qs));
}

// The support windows are built once the header has been painted; a hidden main window paints
// nothing, and the help window opens at the first tick all the same.
void TestSetupSupporter::helpOpensWithoutMainWindowPaint() {
    Host host;
    host.window.hide();
    host.supporter->InstallAppIdle();
    // Searches the window's children instead of asking the supporter, so it also works before the
    // form exists and fails if there are two.
    const auto helpShown = [&host] {
        const QList<THelpForm*> forms = host.window.findChildren<THelpForm*>();
        return forms.size() == 1 && forms.first()->isVisible();
    };
    // Only a loop that waits goes idle; QTRY_VERIFY's waiting never does.
    for (int i = 0; i < 50 && !host.supporter->HeaderLabel(); ++i)
        runEventLoop(20);
    QTRY_VERIFY(helpShown());
    QCOMPARE(host.window.findChildren<TTechForm*>().size(), 1);
    QVERIFY(!host.window.findChildren<TTechForm*>().first()->isVisible());
}

// The card count changes only the header. With 0 cards, name B and the series flag, the header
// reads "No QX-B Series Card Found", while the help title stays "Tavrin QX-B Series Settings
// Program".
void TestSetupSupporter::namesInEveryText_data() {
    QTest::addColumn<bool>("useB");
    QTest::addColumn<bool>("series");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("helpTitle");

    QTest::newRow("A, series") << false << true << 1 << u"QX-A Series Settings Program"_qs
                               << u"Tavrin QX-A Series Settings Program"_qs;
    QTest::newRow("B, series") << true << true << 2 << u"QX-B Series Settings Program"_qs
                               << u"Tavrin QX-B Series Settings Program"_qs;
    QTest::newRow("B, no series") << true << false << 1 << u"QX-B Settings Program"_qs
                                  << u"Tavrin QX-B Settings Program"_qs;
    QTest::newRow("B, series, none found")
        << true << true << 0 << u"No QX-B Series Card Found"_qs << u"Tavrin QX-B Series Settings Program"_qs;
    QTest::newRow("A, no series, none found")
        << false << false << 0 << u"No QX-A Found"_qs << u"Tavrin QX-A Settings Program"_qs;
}

void TestSetupSupporter::namesInEveryText() {
    QFETCH(bool, useB);
    QFETCH(bool, series);
    QFETCH(int, cards);
    QFETCH(QString, header);
    QFETCH(QString, helpTitle);
    FixtureSetNumCards(cards);
    Host host;
    host.supporter->setUseCardNameB(useB);
    host.supporter->setbSeries(series);
    // Without this handler there would be no card window and no File entry to check. With it both
    // exist even in the rows with 0 cards.
    host.supporter->setOnGetCardString([](QObject*, qint32 index) { return u"Card %1"_qs.arg(index); });
    host.supporter->BuildSupport();

    const QString card = useB ? u"QX-B"_qs : u"QX-A"_qs;
    QCOMPARE(host.supporter->HeaderLabel()->text(), header);
    QCOMPARE(host.supporter->PCIForm()->windowTitle(), card + u" Cards installed"_qs);
    QCOMPARE(host.fileEntries(), (QStringList{u"Display "_qs + card + u" Cards Installed"_qs, u"&Exit"_qs}));
    const QString help = host.supporter->HelpForm()->HelpRich->toPlainText();
    QVERIFY2(help.startsWith(helpTitle), qPrintable(help.left(60)));
    QVERIFY(help.contains(u"To see a list of "_qs + card + u" cards installed, click \"Display "_qs + card +
                          u" Cards Installed\" under the File menu."_qs));
    // The help text names the card in several places, so the name not in use must be absent from
    // all of it.
    QVERIFY(!help.contains(useB ? u"QX-A"_qs : u"QX-B"_qs));
}

// Whether a card counts as found depends on the texts and not on the driver's count: a count of 2
// with two empty texts still gives "No Card Found" and the matching header.
void TestSetupSupporter::cardList_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("found");

    QTest::newRow("empty line skipped") << 3 << QStringList{u"A"_qs, {}, u"C"_qs} << u"A\nC"_qs << true;
    QTest::newRow("no cards") << 0 << QStringList{} << u"No Card Found"_qs << false;
    QTest::newRow("negative count") << -1 << QStringList{} << u"No Card Found"_qs << false;
    QTest::newRow("only empty texts") << 2 << QStringList{{}, {}} << u"No Card Found"_qs << false;
}

void TestSetupSupporter::cardList() {
    QFETCH(int, count);
    QFETCH(QStringList, texts);
    QFETCH(QString, list);
    QFETCH(bool, found);
    FixtureSetNumCards(count);
    Host host;
    QList<int> asked;
    host.supporter->setOnGetCardString([&](QObject* sender, qint32 index) {
        asked << index;
        // QStringList::value gives an empty string for an index out of range, so a surplus call
        // does not crash here but shows up in the list of asked indexes.
        return sender == host.supporter ? texts.value(index) : u"wrong sender"_qs;
    });
    host.supporter->BuildSupport();

    TPCIForm* form = host.supporter->PCIForm();
    QVERIFY(form->isVisible());
    QCOMPARE(form->PCIMemo->toPlainText(), list);
    // Each index from 0 to count - 1 is asked once and in order, also where the text turns out
    // empty: 3 cards give 0, 1, 2 although only "A" and "C" are listed. For a count of -1 the loop
    // does not run, so the handler must not have been called.
    QList<int> expected;
    for (int i = 0; i < count; ++i)
        expected << i;
    QCOMPARE(asked, expected);
    QCOMPARE(host.supporter->HeaderLabel()->text(),
             found ? u"QX-A Series Settings Program"_qs : u"No QX-A Series Card Found"_qs);
    // The design size has to hold exactly: the memo takes the top 89 pixels, and the button starts
    // 8 below it and ends at 97 + 25 = 122, the form's height.
    QCOMPARE(form->size(), QSize(305, 122));
    QCOMPARE(form->PCIMemo->geometry(), QRect(0, 0, 305, 89));
    QCOMPARE(form->CloseButton->geometry(), QRect(115, 97, 73, 25));
    QCOMPARE(form->PCIMemo->font().family(), u"Tahoma"_qs);
    QVERIFY(form->PCIMemo->font().bold());
}

void TestSetupSupporter::entryOnlyUnderExactFile() {
    FixtureSetNumCards(1);
    // Without the ampersand the caption does not match and the menu stays as it was, yet the card
    // window is still built and filled.
    Host host(u"File"_qs);
    host.supporter->setOnGetCardString([](QObject*, qint32) { return u"A"_qs; });
    host.supporter->BuildSupport();
    QCOMPARE(host.fileEntries(), QStringList{u"&Exit"_qs});
    QVERIFY(host.supporter->PCIForm());
    QCOMPARE(host.supporter->PCIForm()->PCIMemo->toPlainText(), u"A"_qs);
}

void TestSetupSupporter::closeAndShowAgain() {
    FixtureSetNumCards(2);
    Host host;
    host.supporter->setOnGetCardString([](QObject*, qint32 index) { return u"Card %1"_qs.arg(index); });
    host.supporter->BuildSupport();
    TPCIForm* cards = host.supporter->PCIForm();
    // Closing must only hide the form, because the menu entry shows the same object again. Hence
    // one TPCIForm afterwards, with the two lines still there and not added a second time.
    QTest::mouseClick(cards->CloseButton, Qt::LeftButton);
    QVERIFY(!cards->isVisible());
    QAction* entry = host.window.menuBar()->actions().first()->menu()->actions().first();
    QCOMPARE(entry->objectName(), u"DisplayPCI"_qs);
    entry->trigger();
    QVERIFY(cards->isVisible());
    QCOMPARE(host.window.findChildren<TPCIForm*>().size(), 1);
    QCOMPARE(cards->PCIMemo->toPlainText(), u"Card 0\nCard 1"_qs);

    TTechForm* tech = host.supporter->TechForm();
    tech->show();
    QTest::keyClick(tech, Qt::Key_Escape);
    QVERIFY(!tech->isVisible());
}

void TestSetupSupporter::designModeBuildsNothing() {
    Host host;
    // The flag has to be set before BuildSupport, which then returns without building anything.
    setDesigning(host.supporter, true);
    host.supporter->BuildSupport();
    QVERIFY(!host.supporter->HeaderLabel());
    QVERIFY(host.window.findChildren<THelpForm*>().isEmpty());
    // Leaves time for timer ticks, so that a delayed build would be noticed too.
    QTest::qWait(250);
    QVERIFY(host.window.findChildren<THelpForm*>().isEmpty());
}

void TestSetupSupporter::pollAsksEveryChannel() {
    Host host;
    host.supporter->setChannels(4);
    CalibItem first(host.supporter, 4);
    CalibItem second(host.supporter, 4);
    int polls = 0;
    QList<ChannelCall> calls;
    // OnBeginCalib comes at the start of a poll, before its channels, so this counter numbers the
    // polls from 1 and the calls below can be assigned to them. A call with the wrong sender is
    // not counted.
    host.supporter->SetOnBeginCalib([&](QObject* sender) { polls += sender == host.supporter; });
    host.supporter->setOnGetCalibString([&](QObject*, quint8 channel, bool& itsAllBad) {
        calls << ChannelCall{polls, channel, &itsAllBad, itsAllBad};
        if (channel == 2)
            itsAllBad = false;
        // The text carries both channel and poll: channel 3 gives "31 V" in the first poll and "33
        // V" in the third. The check further down looks for "Channel 3", a tab and the leading 3
        // only, as the number of polls run by then is not fixed.
        return u"%1 V"_qs.arg(channel * 10 + polls);
    });
    host.supporter->SetCalibrating(true);
    QTRY_VERIFY(polls >= 3);

    const QList<ChannelCall> firstPoll(calls.begin(), calls.begin() + 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(firstPoll[i].poll, 1);
        QCOMPARE(firstPoll[i].channel, i);
        QCOMPARE(firstPoll[i].itsAllBad, firstPoll[0].itsAllBad);
        // One flag is shared by the whole poll. It starts true, channel 2 clears it, and it is not
        // set again for the next channel, so on entry the four calls see true, true, true, false.
        QCOMPARE(firstPoll[i].itsAllBadOnEntry, i <= 2);
    }
    // A single channel that clears the flag is enough to keep the total failure box away.
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(!first.hidden.isVisible() && !second.hidden.isVisible());
    const QStringList lines = first.lines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[3].startsWith(u"Channel 3\t3"_qs));
    QCOMPARE(second.lines(), lines);
    host.supporter->SetCalibrating(false);
}

void TestSetupSupporter::totalFailure_data() {
    QTest::addColumn<bool>("changeButtons");
    QTest::newRow("buttons restored") << true;
    QTest::newRow("buttons kept") << false;
}

// The handler never clears the flag, so each poll ends in the failure box. Retry after the first
// box starts a second poll, and Cancel after the second ends calibration: two polls, two boxes.
void TestSetupSupporter::totalFailure() {
    QFETCH(bool, changeButtons);
    Host host;
    host.supporter->setChannels(2);
    host.supporter->setChangeButtons(changeButtons);
    CalibItem item(host.supporter, 2);
    int polls = 0;
    QObject* started = nullptr;
    host.supporter->setOnStartButtonClick([&](QObject* sender) { started = sender; });
    host.supporter->setOnGetCalibString([&](QObject*, quint8 channel, bool&) {
        // Channel 0 is asked once per poll, so counting its calls counts the polls.
        polls += channel == 0;
        return QString();
    });
    // While a box is open no poll may run: the timer was stopped before.
    QList<int> pollsDuringBox;
    m_whileBoxOpen = [&] {
        const int before = polls;
        // The wait runs the event loop inside the open box, so a timer that was still active would
        // get its chance to poll.
        QTest::qWait(250);
        pollsDuringBox << polls - before;
    };
    m_answers = {platform::IDRETRY, platform::IDCANCEL};
    host.supporter->SetCalibrating(true);
    QTRY_COMPARE(m_boxes.size(), 2);
    QCOMPARE(polls, 2);
    QCOMPARE(pollsDuringBox, (QList<int>{0, 0}));
    for (const platform::MessageBoxRequest& box : std::as_const(m_boxes)) {
        QCOMPARE(box.text, u"Total A/D failure. The card may not be installed, or it may be installed at a "
                           u"different base address."_qs);
        QCOMPARE(box.caption, u"Total A/D failure"_qs);
        QCOMPARE(box.flags, 0x50135u);
    }
    QVERIFY(!host.supporter->Calibrating());
    // Cancel must stop the timer and not just clear the Calibrating state; a further poll would
    // show in this wait.
    QTest::qWait(250);
    QCOMPARE(polls, 2);

    // With ChangeButtons on, the supporter has set the caption to "Start" and the click goes to
    // OnStartButtonClick instead of the item's own handler. With it off, caption and handler stay
    // the host's, so the item counts the click and nothing is started.
    QTest::mouseClick(&item.button, Qt::LeftButton);
    if (changeButtons) {
        QCOMPARE(item.button.text(), u"Start"_qs);
        QCOMPARE(started, &item.button);
        QCOMPARE(item.stopClicks, 0);
    } else {
        QCOMPARE(item.button.text(), u"Stop"_qs);
        QCOMPARE(started, nullptr);
        QCOMPARE(item.stopClicks, 1);
    }
}

void TestSetupSupporter::pollWithoutHandler() {
    Host host;
    CalibItem item(host.supporter, 8);
    int begun = 0;
    // OnBeginCalib is called even though no string handler is set. A count still at 1 after the
    // wait shows that the error ended calibration and that the box is not repeated at each tick.
    host.supporter->SetOnBeginCalib([&](QObject*) { ++begun; });
    host.supporter->SetCalibrating(true);
    QTRY_COMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, u"Error: calibration begun, but OnGetCalibString isn't assigned."_qs);
    QCOMPARE(m_boxes[0].caption, u"OnGetCalibString Not Assigned"_qs);
    QCOMPARE(m_boxes[0].flags, 0x50030u);
    QCOMPARE(item.button.text(), u"Start"_qs);
    QVERIFY(!host.supporter->Calibrating());
    QTest::qWait(250);
    QCOMPARE(begun, 1);
    QCOMPARE(m_boxes.size(), 1);
}

void TestSetupSupporter::hostErrorReportedWhilePolling() {
    Host host;
    host.supporter->setChannels(4);
    int polls = 0;
    QList<int> firstPollChannels;
    host.supporter->SetOnBeginCalib([&](QObject*) { ++polls; });
    host.supporter->setOnGetCalibString([&](QObject*, quint8 channel, bool& itsAllBad) -> QString {
        if (polls == 1) {
            firstPollChannels << channel;
            // The exception ends this poll at once, so channels 2 and 3 are not asked and the list
            // holds 0 and 1. It is shown as a box with the exception's text, and polling goes on:
            // the test waits for a third poll.
            if (channel == 1)
                throw std::runtime_error("Channel 1 did not answer");
        }
        // Clearing the flag keeps the later polls from ending in a total failure box, which would
        // upset the count of one box.
        itsAllBad = false;
        return u"ok"_qs;
    });
    host.supporter->SetCalibrating(true);
    QTRY_VERIFY(polls >= 3);
    host.supporter->SetCalibrating(false);
    QCOMPARE(firstPollChannels, (QList<int>{0, 1}));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, u"Channel 1 did not answer"_qs);
    QCOMPARE(m_boxes[0].flags, unsigned(platform::MB_OK | platform::MB_ICONSTOP));
}

void TestSetupSupporter::timerRefused() {
    Host host;
    // The starter is static and so applies to all supporters; the former one is kept and put back
    // for the tests that follow.
    const auto previous = TSetupSupporter::setTimerStarter(refuseTimer);
    QVERIFY_THROWS_EXCEPTION(EOutOfResources, host.supporter->SetCalibrating(true));
    // Caught by hand and not with the macro, so that the message can be checked as well.
    try {
        host.supporter->BuildSupport();
        QFAIL("the build went through without a timer");
    } catch (const EOutOfResources& error) {
        QCOMPARE(QString::fromUtf8(error.what()), u"Not enough timers available"_qs);
    }
    TSetupSupporter::setTimerStarter(previous);
    // Everything but the timer was built.
    QVERIFY(host.supporter->HelpForm());
    // The first tick is what shows the help window, and without a timer there is none.
    QVERIFY(!host.supporter->HelpForm()->isVisible());
}

void TestSetupSupporter::destroyedBeforeFirstTick() {
    Host host;
    int polls = 0;
    host.supporter->SetOnBeginCalib([&](QObject*) { ++polls; });
    host.supporter->BuildSupport();
    host.supporter->SetCalibrating(true);
    QPointer<THelpForm> help = host.supporter->HelpForm();
    // Both the build and the calibration have started timers, but no event loop has run since, so
    // the supporter goes before any tick.
    delete host.supporter;
    QTest::qWait(300);
    // The help window belongs to the main window and outlives the supporter; the QPointer would be
    // null had it been deleted too. It stays hidden, and no poll runs, because the ticks ended
    // with the supporter.
    QVERIFY(help);
    QVERIFY(!help->isVisible());
    QCOMPARE(polls, 0);
}

QTEST_MAIN(TestSetupSupporter)
#include "tst_setupsupporter.moc"
