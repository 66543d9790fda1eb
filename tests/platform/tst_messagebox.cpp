/*
 * Checks how a word of MB_ flags becomes a QMessageBox and how the user's choice comes back as an
 * ID number. configureMessageBox sets up a box that can be inspected directly; messageBox either
 * opens a real dialog or, with a presenter installed, passes it the request and returns its
 * answer. The real dialog blocks its caller, so pressWhenShown has to be armed beforehand. The
 * presenter outlasts a single test and is therefore reset in cleanup().
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/MessageBox.h"

using namespace platform;

using Buttons = QList<int>;

namespace {

// Presses the given button of the next message box that opens.
void pressWhenShown(QMessageBox::StandardButton which, QObject* context) {
    // The timer belongs to the context and dies with it, so the context must live until the box
    // has been answered. The ticks arrive through the event loop that the modal dialog runs.
    auto* timer = new QTimer(context);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, context, [timer, which] {
        // Until the box is open there is no active modal widget; the cast then gives null and the
        // next tick tries again.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the click, so that no later tick can press a button in another box.
        timer->stop();
        // A button the box lacks, such as NoButton, gives null here, and the box is rejected as
        // Escape would do.
        if (QAbstractButton* button = box->button(which))
            button->click();
        else
            box->reject();
    });
    timer->start();
}

} // namespace

class TestMessageBox final : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and data row; the empty presenter brings the real
    // dialogs back.
    void cleanup() { setMessageBoxPresenter({}); }

    void flagWordConfiguresBox_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<bool>("topMost");
        QTest::newRow("ok") << unsigned(MB_OK) << Buttons{QMessageBox::Ok} << int(QMessageBox::NoIcon)
                            << int(QMessageBox::Ok) << false;
        QTest::newRow("ok cancel, stop")
            << unsigned(MB_OKCANCEL | MB_ICONSTOP) << Buttons{QMessageBox::Ok, QMessageBox::Cancel}
            << int(QMessageBox::Critical) << int(QMessageBox::Ok) << false;
        // MB_DEFBUTTON3 counts in the order of the buttons listed, so the third of Abort, Retry,
        // Ignore is Ignore.
        QTest::newRow("abort retry ignore, default 3")
            << unsigned(MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION | MB_DEFBUTTON3)
            << Buttons{QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}
            << int(QMessageBox::Warning) << int(QMessageBox::Ignore) << false;
        QTest::newRow("yes no cancel, default 2, top-most")
            << unsigned(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2 | MB_TOPMOST)
            << Buttons{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel} << int(QMessageBox::Question)
            << int(QMessageBox::No) << true;
        QTest::newRow("yes no, information")
            << unsigned(MB_YESNO | MB_ICONINFORMATION) << Buttons{QMessageBox::Yes, QMessageBox::No}
            << int(QMessageBox::Information) << int(QMessageBox::Yes) << false;
        QTest::newRow("retry cancel, default 2")
            << unsigned(MB_RETRYCANCEL | MB_DEFBUTTON2) << Buttons{QMessageBox::Retry, QMessageBox::Cancel}
            << int(QMessageBox::NoIcon) << int(QMessageBox::Cancel) << false;
        // The third button is asked for but there is only one, so the default falls back to the
        // first, Ok.
        QTest::newRow("default beyond the buttons")
            << unsigned(MB_OK | MB_DEFBUTTON3) << Buttons{QMessageBox::Ok} << int(QMessageBox::NoIcon)
            << int(QMessageBox::Ok) << false;
    }

    void flagWordConfiguresBox() {
        QFETCH(unsigned, flags);
        QFETCH(Buttons, buttons);
        QFETCH(int, icon);
        QFETCH(int, defaultButton);
        QFETCH(bool, topMost);
        QMessageBox box;
        configureMessageBox(box, {nullptr, QStringLiteral("Text"), QStringLiteral("Caption"), flags});
        QCOMPARE(box.text(), QStringLiteral("Text"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Caption"));
        // The equal count, together with the lookup of each expected button below, rules out extra
        // buttons.
        QCOMPARE(box.buttons().size(), buttons.size());
        for (int button : buttons)
            QVERIFY2(box.button(QMessageBox::StandardButton(button)),
                     qPrintable(QString::number(button, 16)));
        QCOMPARE(int(box.icon()), icon);
        // defaultButton() returns a QPushButton pointer and button() a QAbstractButton one;
        // QCOMPARE wants both sides of the same type.
        QCOMPARE(static_cast<QAbstractButton*>(box.defaultButton()),
                 box.button(QMessageBox::StandardButton(defaultButton)));
        QCOMPARE(box.windowFlags().testFlag(Qt::WindowStaysOnTopHint), topMost);
    }

    void realDialogAnswersButtonPressed_data() {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << unsigned(MB_OK) << int(QMessageBox::Ok) << int(IDOK);
        QTest::newRow("cancel") << unsigned(MB_OKCANCEL) << int(QMessageBox::Cancel) << int(IDCANCEL);
        QTest::newRow("abort") << unsigned(MB_ABORTRETRYIGNORE) << int(QMessageBox::Abort) << int(IDABORT);
        QTest::newRow("retry") << unsigned(MB_RETRYCANCEL) << int(QMessageBox::Retry) << int(IDRETRY);
        QTest::newRow("ignore") << unsigned(MB_ABORTRETRYIGNORE) << int(QMessageBox::Ignore) << int(IDIGNORE);
        QTest::newRow("yes") << unsigned(MB_YESNO) << int(QMessageBox::Yes) << int(IDYES);
        QTest::newRow("no") << unsigned(MB_YESNOCANCEL) << int(QMessageBox::No) << int(IDNO);
        // NoButton makes pressWhenShown reject the box, which must answer the same as a click on
        // Cancel.
        QTest::newRow("escape without button")
            << unsigned(MB_OKCANCEL) << int(QMessageBox::NoButton) << int(IDCANCEL);
    }

    void realDialogAnswersButtonPressed() {
        QFETCH(unsigned, flags);
        QFETCH(int, press);
        QFETCH(int, expected);
        QObject context;
        pressWhenShown(QMessageBox::StandardButton(press), &context);
        QCOMPARE(messageBox(QStringLiteral("Question"), QStringLiteral("Caption"), flags), expected);
    }

    // The caption of the board's range error was cut to "DACSetBo… e Error 5" by the title bar.
    void boxIsWideEnoughForItsCaption() {
        const QString caption = QStringLiteral("DACSetBoardRange Error 2147483649");
        QMessageBox box;
        configureMessageBox(box, {nullptr, QStringLiteral("Error 5."), caption, MB_OK | MB_ICONEXCLAMATION});
        box.show();
        // The box may still change its size while it is being shown, so the width is read only
        // after it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        // The caption is measured in the bold title font, and the box must exceed it by more than
        // 100 pixels; a box just as wide as the text fails.
        QVERIFY(box.width() > QFontMetrics(titleFont).horizontalAdvance(caption) + 100);
    }

    void presenterReceivesRequestAndAnswers() {
        QWidget parent;
        MessageBoxRequest seen{};
        // The presenter holds a reference to seen, which ends with this function; cleanup() takes
        // it out before the next test can call messageBox.
        setMessageBoxPresenter([&seen](const MessageBoxRequest& request) {
            seen = request;
            return int(IDRETRY);
        });
        // No button press is armed, because with a presenter in place no dialog may open; one that
        // did would block here.
        QCOMPARE(messageBox(QStringLiteral("Disk full"), QStringLiteral("Copy"), MB_RETRYCANCEL | MB_ICONSTOP,
                            &parent),
                 int(IDRETRY));
        QCOMPARE(seen.parent, &parent);
        QCOMPARE(seen.text, QStringLiteral("Disk full"));
        QCOMPARE(seen.caption, QStringLiteral("Copy"));
        QCOMPARE(seen.flags, unsigned(MB_RETRYCANCEL | MB_ICONSTOP));
    }

    void replacingReturnsPreviousPresenter() {
        setMessageBoxPresenter([](const MessageBoxRequest&) { return int(IDYES); });
        const MessageBoxPresenter previous =
            setMessageBoxPresenter([](const MessageBoxRequest&) { return int(IDNO); });
        QVERIFY(previous);
        // The replaced presenter can still be called and answers IDYES, while messageBox already
        // uses the new one and answers IDNO. The empty request does because neither lambda looks
        // at it.
        QCOMPARE(previous({}), int(IDYES));
        QCOMPARE(messageBox({}, {}, MB_YESNO), int(IDNO));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
