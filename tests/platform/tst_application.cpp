/*
 * Checks how the platform layer deals with exceptions that escape event code and with keys pressed
 * in a window. A presenter installed by init() takes the place of real message boxes and collects
 * each request in m_reports, where the tests read text, caption and flags. Faulty and Handler
 * supply the exceptions, one through events and the other through a connected signal, while
 * KeyWindow supplies focus, mnemonics and buttons. main() creates the Application itself, since
 * events have to pass through that class for the errors to be caught.
 */
#include <QTest>

#include <stdexcept>

#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/Handler.h"
#include "platform/MessageBox.h"

using namespace platform;

namespace {

// Types above QEvent::User are free for a program's own events, so these three do not collide with
// Qt's.
const auto throwStd = static_cast<QEvent::Type>(QEvent::User + 1);
const auto throwOther = static_cast<QEvent::Type>(QEvent::User + 2);
const auto harmless = static_cast<QEvent::Type>(QEvent::User + 3);

// Receives the test events: two of the types throw, and the third is counted to show that events
// are still delivered after a throw.
class Faulty final : public QObject {
public:
    int harmlessSeen = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() == throwStd)
            throw std::runtime_error("Floating point overflow");
        if (event->type() == throwOther)
            throw 42;
        if (event->type() == harmless) {
            ++harmlessSeen;
            return true;
        }
        return QObject::event(event);
    }
};

// A component whose published handler fails.
class Handler final : public QObject {
public:
    int clicks = 0;
    void click() {
        // Counted before the throw, so that the test can tell a handler that ran and failed from
        // one that was not called.
        ++clicks;
        throw std::runtime_error("'end' is not a valid floating point value.");
    }
};

// A window as the programs build them: an edit, a list and buttons with mnemonics, one of them
// hidden as a hidden choice is.
class KeyWindow final : public QWidget {
public:
    // The controls are created by the member initializers below, which run before this body. The
    // window is their parent and deletes them.
    KeyWindow() {
        auto* column = new QVBoxLayout(this);
        for (QWidget* control :
             {static_cast<QWidget*>(edit), static_cast<QWidget*>(list), static_cast<QWidget*>(load),
              static_cast<QWidget*>(play), static_cast<QWidget*>(hidden), static_cast<QWidget*>(tool),
              static_cast<QWidget*>(group)})
            column->addWidget(control);
        // Two items begin with L and one with P, like the buttons' mnemonics, so a letter that
        // strayed into the list's keyboard search could move the current row.
        list->addItems({QStringLiteral("left"), QStringLiteral("loud"), QStringLiteral("play")});
        list->setCurrentRow(0);
        hidden->hide();
        group->setEnabled(false);
        tool->setText(QStringLiteral("Tool"));
        // The data rows name their control by these strings, and findChild() looks it up. The
        // hidden button and the group are not looked up, so they have no name.
        edit->setObjectName(QStringLiteral("edit"));
        list->setObjectName(QStringLiteral("list"));
        load->setObjectName(QStringLiteral("load"));
        play->setObjectName(QStringLiteral("play"));
        tool->setObjectName(QStringLiteral("tool"));
    }

    QLineEdit* edit = new QLineEdit(this);
    QListWidget* list = new QListWidget(this);
    QPushButton* load = new QPushButton(QStringLiteral("&Load File"), this);
    QPushButton* play = new QPushButton(QStringLiteral("&Play"), this);
    QPushButton* hidden = new QPushButton(QStringLiteral("&1,000"), this);
    QToolButton* tool = new QToolButton(this);
    QGroupBox* group = new QGroupBox(QStringLiteral("&Range"), this);
};

} // namespace

class TestApplication final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_reports.clear();
        // Answers OK at once, so a report does not stop the test to wait for a user.
        setMessageBoxPresenter([this](const MessageBoxRequest& request) {
            m_reports.append(request);
            return int(IDOK);
        });
    }

    // QtTest runs this after a failed test too. It drops the presenter with whatever it refers to,
    // such as the local object captured in faultWhileReportingRaisesNoSecondBox().
    void cleanup() { setMessageBoxPresenter({}); }

    void escapingErrorIsReportedAndProgramGoesOn_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("standard exception") << int(throwStd) << "Floating point overflow";
        QTest::newRow("anything else") << int(throwOther) << "Unknown error";
    }

    void escapingErrorIsReportedAndProgramGoesOn() {
        QFETCH(int, type);
        QFETCH(QString, text);
        Faulty faulty;
        QEvent event(static_cast<QEvent::Type>(type));
        // The exception must not come out of sendEvent(), or the checks after it would not be
        // reached.
        QCoreApplication::sendEvent(&faulty, &event);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].text, text);
        QCOMPARE(m_reports[0].caption, QCoreApplication::applicationName());
        QCOMPARE(m_reports[0].flags, unsigned(MB_OK | MB_ICONSTOP));

        // Posted events still flow through the loop afterwards.
        QCoreApplication::postEvent(&faulty, new QEvent(static_cast<QEvent::Type>(type)));
        QCoreApplication::postEvent(&faulty, new QEvent(harmless));
        QTRY_COMPARE(faulty.harmlessSeen, 1);
        // One report from the event sent and one from the event posted. The harmless event was
        // queued after the faulty one, so by now both have been delivered.
        QCOMPARE(m_reports.size(), 2);
    }

    // Caught where Qt calls the handler: emitted outside any event, nothing reaches notify() and
    // the emitting code goes on; a handler may take fewer of the signal's arguments.
    void handlerReportsItsOwnErrors() {
        QObject sender;
        Handler component;
        QStringList seen;
        QObject::connect(&sender, &QObject::objectNameChanged, &component,
                         handler([&seen](const QString& name) { seen.append(name); }));
        QObject::connect(&sender, &QObject::objectNameChanged, &component,
                         handler(&component, &Handler::click));
        QObject::connect(&sender, &QObject::objectNameChanged, &component, handler([] { throw 42; }));
        // The signal calls its receivers directly, in the order of connection. The first does not
        // fail, so the reports are those of click() and of the lambda that throws 42, in that
        // order.
        sender.setObjectName(QStringLiteral("Play"));
        QCOMPARE(seen, QStringList{QStringLiteral("Play")});
        QCOMPARE(component.clicks, 1);
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[0].text, QStringLiteral("'end' is not a valid floating point value."));
        QCOMPARE(m_reports[0].flags, unsigned(MB_OK | MB_ICONSTOP));
        QCOMPARE(m_reports[1].text, QStringLiteral("Unknown error"));
    }

    void captionFollowsApplicationName() {
        const QString previous = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Player"));
        reportError(QStringLiteral("Bad"));
        // The old name is put back before the checks, because a failed check returns at once and
        // would leave the name changed for the tests that follow.
        QCoreApplication::setApplicationName(previous);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].caption, QStringLiteral("Player"));
    }

    // The box of a report runs events; the same fault must not open box upon box.
    void faultWhileReportingRaisesNoSecondBox() {
        Faulty faulty;
        // Stands in for a box whose event loop delivers the same fault again while the first
        // report is still open. A second box would call this presenter again and add to the list.
        setMessageBoxPresenter([this, &faulty](const MessageBoxRequest& request) {
            m_reports.append(request);
            QEvent again(throwStd);
            QCoreApplication::sendEvent(&faulty, &again);
            return int(IDOK);
        });
        reportError(QStringLiteral("First"));
        QCOMPARE(m_reports.size(), 1);
        // The suppression must end with the first report. This one is shown, while the fault sent
        // during it is again left out: 2 in all, not 3 or 4.
        reportError(QStringLiteral("Later"));
        QCOMPARE(m_reports.size(), 2);
    }

    // Alt and the letter of a control that cannot take it: nothing happens, wherever the focus is.
    void mnemonicOfUnavailableControlDoesNothing_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::newRow("disabled button, edit") << "edit" << int(Qt::Key_L);
        QTest::newRow("hidden button, edit") << "edit" << int(Qt::Key_1);
        QTest::newRow("disabled group, edit") << "edit" << int(Qt::Key_R);
    }

    void mnemonicOfUnavailableControlDoesNothing() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        KeyWindow window;
        window.edit->setText(QStringLiteral("table.txt"));
        // The hidden button and the disabled group come that way from KeyWindow; only the Load
        // button has to be disabled here.
        window.load->setEnabled(false);
        showActive(window);
        QWidget* focused = window.findChild<QWidget*>(focus);
        QVERIFY(focused);
        focused->setFocus();
        QSignalSpy clicks(window.play, &QPushButton::clicked);

        // After three presses the edit must hold no extra letter, the list must keep its row and
        // the Play button must not have been clicked.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(focused, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(window.edit->text(), QStringLiteral("table.txt"));
        QCOMPARE(window.list->currentRow(), 0);
        QCOMPARE(clicks.size(), 0);

        // Enabled again, the same keys press the button (shown pressed a moment first).
        window.load->setEnabled(true);
        QSignalSpy loads(window.load, &QPushButton::clicked);
        // Always Alt+L, whatever the row's key, as Load is the control that was enabled. The focus
        // is still where it was, so the mnemonic works from there.
        QTest::keyClick(focused, Qt::Key_L, Qt::AltModifier);
        QTRY_COMPARE(loads.size(), 1);
        QCOMPARE(window.edit->text(), QStringLiteral("table.txt"));
    }

    void enterPressesFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << "load" << int(Qt::Key_Return) << int(Qt::NoModifier);
        // The Enter key of the keypad has its own key code and arrives with KeypadModifier set, so
        // it can miss a test made for plain Return.
        QTest::newRow("keypad Enter") << "load" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space, as always") << "load" << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("tool button") << "tool" << int(Qt::Key_Return) << int(Qt::NoModifier);
    }

    void enterPressesFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        KeyWindow window;
        showActive(window);
        // QAbstractButton is the common base of push and tool buttons, so one test covers both.
        auto* pressed = window.findChild<QAbstractButton*>(button);
        QVERIFY(pressed);
        pressed->setFocus();
        QSignalSpy clicks(pressed, &QAbstractButton::clicked);
        // Watches the Play button, which must stay unpressed when Enter goes to the focused one.
        QSignalSpy others(window.play, &QPushButton::clicked);
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(others.size(), 0);

        // Shift+Return is no press.
        QTest::keyClick(pressed, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(clicks.size(), 1);
    }

private:
    // Focus and mnemonics work in the active window, so a shown window is not enough for the key
    // tests.
    static void showActive(QWidget& window) {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // In the order the reports were raised; init() empties it, so the counts start from zero in
    // each data row.
    QList<MessageBoxRequest> m_reports;
};

// QTEST_MAIN would create a plain QApplication. The exit code is that of qExec(), which is 0 when
// all tests passed.
int main(int argc, char** argv) {
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
