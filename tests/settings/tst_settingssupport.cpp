/*
 * Runs the main form in the test's own process and checks what its supporter builds: the header,
 * the help and technical support windows, and the first circle's popup behind the Start button.
 * Those windows do not exist when the form's constructor returns; they are built once an event
 * loop goes idle. Tests that need them go through StartedForm, which shows the form and spins
 * runUntil, while others take a bare TMainForm to see the state before the build. Each test makes
 * its own form, so no state passes between them.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "SupportWindowRows.h"
#include "settings/MainForm.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/BoardScrollArea.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/SetupSupporter.h"

namespace {

// Runs a real event loop, which goes idle whenever its queue is empty, until done or the time is up.
void runUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    // The 5 ms gaps let the queue run empty between polls. The condition is first asked after one
    // gap, so even one that already holds costs a tick.
    check.start(5);
    // With the loop as context, a shot still pending is dropped when an earlier finish destroys
    // the loop. Running out of time is not reported, so a caller that cares must check the
    // condition again.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Compares the whole caption and skips hidden windows, so a window that is built but closed gives
// nullptr, like a missing one.
QWidget* visibleWindow(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == caption)
            return window;
    }
    return nullptr;
}

// The main window, shown, after the supporter's first tick has shown the help window.
struct StartedForm {
    StartedForm() {
        form.showMaximized();
        // HelpForm() is null until the build has run, so the pointer is tested before its
        // visibility.
        runUntil([this] { return form.SetSup->HelpForm() && form.SetSup->HelpForm()->isVisible(); });
    }
    TMainForm form;
};

} // namespace

class TestSettingsSupport final : public QObject {
    Q_OBJECT
private slots:
    void supporterValues();
    void startUp();
    void menuBeforeBuildDoesNothing();
    void helpMenu_data();
    void helpMenu();
    void closeHelpAndDisplay();
    void startOpensTheFirstCircle();
    void smallWindowScrollsBoardBelowHeader();
};

void TestSettingsSupport::supporterValues() {
    TMainForm form;
    TSetupSupporter* sup = form.SetSup;
    QCOMPARE(sup->objectName(), u"SetSup"_qs);
    QCOMPARE(sup->parent(), &form);
    QCOMPARE(sup->CompanyName(), u"Tavrin"_qs);
    QCOMPARE(sup->CardNameA(), u"QX-4016"_qs);
    QCOMPARE(sup->CardNameB(), u"QX-4016"_qs);
    QCOMPARE(sup->Channels(), 4);
    QVERIFY(sup->ChangeButtons());
    QVERIFY(!sup->UseCardNameB());
    QVERIFY(!sup->MultiPort());
    QVERIFY(sup->bSeries());
    QVERIFY(!sup->OnGetCardString() && !sup->OnGetCalibString() && !sup->OnBeginCalib());
    // Hours with a time zone and a telephone number.
    QVERIFY(sup->CallHow().contains(u"UTC"_qs));
    QVERIFY(sup->CallHow().contains(QRegularExpression(u"\\d{3}-\\d{4}"_qs)));
}

void TestSettingsSupport::startUp() {
    TMainForm form;
    // FormCreate only arms the build: nothing exists until the loop goes idle.
    QVERIFY(!form.SetSup->HeaderLabel());
    form.showMaximized();
    QElapsedTimer sinceShown;
    sinceShown.start();
    runUntil([&] { return form.SetSup->HelpForm() && form.SetSup->HelpForm()->isVisible(); });
    QVERIFY(form.SetSup->HelpForm()->isVisible());
    qInfo("help window visible %lld ms after the main window was shown", sinceShown.elapsed());

    QCOMPARE(form.SetSup->HeaderLabel()->text(), u"QX-4016 Series Settings Program"_qs);
    QCOMPARE(form.SetSup->HeaderLabel()->parentWidget(), form.centralWidget());
    QVERIFY(form.SetSup->HelpForm()->HelpRich->toPlainText().startsWith(
        u"Tavrin QX-4016 Series Settings Program"_qs));
    QVERIFY(!form.SetSup->TechForm()->isVisible());
    QVERIFY(!form.SetSup->PCIForm());
    QCOMPARE(form.File1->actions().size(), 1);
    QCOMPARE(form.File1->actions().first(), form.Exit2);

    // Going idle again builds nothing more.
    runUntil([] { return false; }, 300);
    // findChildren searches the whole tree below the form, so a second build would show up as a
    // count of 2.
    QCOMPARE(form.findChildren<THelpForm*>().size(), 1);
    QCOMPARE(form.findChildren<QLabel*>(u"HeaderLabel"_qs).size(), 1);
}

// No event loop has run, so the menu entries and click handlers meet a supporter whose windows are
// still null. They must neither crash nor build a window on demand.
void TestSettingsSupport::menuBeforeBuildDoesNothing() {
    TMainForm form;
    form.Howtousethisprogram1->trigger();
    form.TechnicalSupport1->trigger();
    form.Closehelpdialog1Click();
    form.DisplayClick();
    QVERIFY(form.findChildren<THelpForm*>().isEmpty());
    QVERIFY(form.findChildren<TTechForm*>().isEmpty());
}

void TestSettingsSupport::helpMenu_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("caption");
    for (const SupportWindowRow& row : supportWindowRows())
        QTest::newRow(row.tag) << row.menuEntry << row.caption;
}

void TestSettingsSupport::helpMenu() {
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    StartedForm started;
    TMainForm& form = started.form;
    auto* action = form.findChild<QAction*>(entry);
    // A caption other than Technical Support selects the help window. The cast gives both arms of
    // the conditional a common type.
    QWidget* window = caption == u"Technical Support"_qs ? static_cast<QWidget*>(form.SetSup->TechForm())
                                                         : form.SetSup->HelpForm();
    window->hide();
    action->trigger();
    QVERIFY(window->isVisible());
    // Already showing: left where it is.
    window->move(window->pos() + QPoint(40, 30));
    // Read back after the move, so the comparison uses the position the window really got, not the
    // one requested.
    const QPoint moved = window->pos();
    action->trigger();
    QCOMPARE(window->pos(), moved);
    QCOMPARE(visibleWindow(caption), window);
    QCOMPARE(form.findChildren<SupportWindow*>().size(), 2);
}

void TestSettingsSupport::closeHelpAndDisplay() {
    StartedForm started;
    started.form.Closehelpdialog1Click();
    QVERIFY(!started.form.SetSup->HelpForm()->isVisible());
    started.form.DisplayClick();
    QVERIFY(!started.form.SetSup->PCIForm());
}

void TestSettingsSupport::startOpensTheFirstCircle() {
    StartedForm started;
    TMainForm& form = started.form;
    QTest::mouseClick(form.SetSup->HelpForm()->StartButton, Qt::LeftButton);
    QVERIFY(!form.SetSup->HelpForm()->isVisible());
    // The popup's caption lacks the ampersand that marks the shortcut in the circle's title, hence
    // the two spellings in this test.
    QWidget* popup = visibleWindow(u"5V/3.3V Digital"_qs);
    QVERIFY(popup);
    const QList<TBoardHighlight*> circles = form.BoardImage1->findChildren<TBoardHighlight*>();
    const auto digital = std::find_if(circles.begin(), circles.end(), [](TBoardHighlight* circle) {
        return circle->Title() == u"&5V/3.3V Digital"_qs;
    });
    QVERIFY(digital != circles.end());
    QVERIFY((*digital)->Pinned());
}

// A window made smaller than the board: the board keeps its size below the header and scrolls;
// Tab to the lower connector circle, out of view at first, brings it into view.
void TestSettingsSupport::smallWindowScrollsBoardBelowHeader() {
    StartedForm started;
    TMainForm& form = started.form;
    form.SetSup->HelpForm()->hide();
    // The form was started maximized and goes back to normal so that the size set next applies.
    // 560 by 480 is smaller than the 600 by 642 board in both directions, so both scroll bars get
    // a range.
    form.showNormal();
    form.resize(560, 480);
    // QApplication::focusWidget() is null while no window of the program is active, and the Tab
    // loop below sends its keys to that widget.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* area = form.findChild<BoardScrollArea*>(u"BoardArea"_qs);
    QVERIFY(area);
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0 && area->horizontalScrollBar()->maximum() > 0);
    QVERIFY(area->geometry().top() > form.SetSup->HeaderLabel()->geometry().bottom());
    QCOMPARE(form.BoardImage1->size(), QSize(600, 642));

    auto* lower = form.findChild<TBoardHighlight*>(u"MainConnHighlight1"_qs);
    // The control's whole rectangle, in viewport coordinates, must lie inside the viewport; a
    // circle cut off at the edge counts as out of view.
    const auto inView = [area](const QWidget* control) {
        return area->viewport()->rect().contains(
            QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size()));
    };
    QVERIFY(!inView(lower));
    form.BoardImage1->setFocus();
    // Focus moves with the Tab key, so the receiver is looked up anew for each press. The limit of
    // 12 ends the loop if the circle is not reached, and the comparison after it then fails.
    for (int i = 0; i < 12 && QApplication::focusWidget() != lower; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), lower);
    QVERIFY(inView(lower));
}

QTEST_MAIN(TestSettingsSupport)
#include "tst_settingssupport.moc"
