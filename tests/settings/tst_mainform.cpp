/*
 * Builds the settings main window in-process and checks its frame, its menu bar and the way Exit
 * ends the program. The tests share no state, since each one builds a form of its own. The menu
 * test runs once per row of its data function, while the exit test runs the event loop itself and
 * judges by the code it returns.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "settings/MainForm.h"

class TestMainForm final : public QObject {
    Q_OBJECT
private slots:
    void frame() {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Setup"));
        QCOMPARE(form.objectName(), QStringLiteral("MainForm"));
        QCOMPARE(form.menuBar(), form.MainMenu1);
        QCOMPARE(form.centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(form.centralWidget()->autoFillBackground());
    }

    void menu_data() {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("topCaption");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("File") << "File1"
                              << "&File" << QStringList{"Exit2"} << QStringList{"&Exit"};
        QTest::newRow("Help") << "Help1"
                              << "&Help" << QStringList{"Howtousethisprogram1", "TechnicalSupport1"}
                              << QStringList{"H&ow to use this program", "&Technical Support"};
    }

    void menu() {
        QFETCH(QString, top);
        QFETCH(QString, topCaption);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, captions);
        TMainForm form;
        QCOMPARE(form.MainMenu1->objectName(), QStringLiteral("MainMenu1"));
        QStringList tops;
        for (const QAction* action : form.MainMenu1->actions())
            tops << action->menu()->objectName();
        // The form is never shown here, so the bar holds just these two menus; the circles add
        // their groups when first painted.
        QCOMPARE(tops, (QStringList{"File1", "Help1"}));

        auto* menu = form.findChild<QMenu*>(top);
        QVERIFY(menu);
        QCOMPARE(menu->title(), topCaption);
        const QList<QAction*> actions = menu->actions();
        // A failed comparison leaves the test, so entries and captions are not indexed past their
        // ends below.
        QCOMPARE(actions.size(), entries.size());
        for (qsizetype i = 0; i < actions.size(); ++i) {
            QCOMPARE(actions[i]->objectName(), entries[i]);
            QCOMPARE(actions[i]->text(), captions[i]);
        }
    }

    // Exit ends the program although another window of it is still open.
    void exitEndsProgramWithOtherWindowsOpen() {
        // On the heap because WA_DeleteOnClose deletes the form when it closes.
        auto* form = new TMainForm;
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        // While this window is visible, closing the form does not close the last window, so Qt's
        // own quitting on that event cannot end the loop.
        QWidget other;
        other.setWindowTitle(QStringLiteral("Technical Support"));
        other.show();

        QTimer::singleShot(0, form, [form] { form->Exit2->trigger(); });
        // Only a program that never ends reaches this.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, this, [] { QCoreApplication::exit(1); });
        stuck.start(10000);
        // A normal quit returns 0; the timer turns a hang into 1 after ten seconds.
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
