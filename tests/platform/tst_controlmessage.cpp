/*
 * Checks that sendControlMessage hands a message to a QObject synchronously and returns the result
 * left in it. Receiver picks events of ControlMessage's type out of event(), records them and
 * writes its answer into the same event object.
 */
#include <QObject>
#include <QTest>

#include "platform/ControlMessage.h"

using namespace platform;

namespace {

// Answers wParam + lParam for CM_MOUSEENTER and remembers what it was sent.
class Receiver final : public QObject {
public:
    unsigned lastMessage = 0;
    int received = 0;

protected:
    bool event(QEvent* event) override {
        // This check is what makes the static_cast below valid; other events must still reach
        // QObject::event.
        if (event->type() != ControlMessage::eventType())
            return QObject::event(event);
        auto* message = static_cast<ControlMessage*>(event);
        ++received;
        lastMessage = message->message;
        if (message->message == CM_MOUSEENTER)
            message->result = message->wParam + message->lParam;
        return true;
    }
};

} // namespace

class TestControlMessage final : public QObject {
    Q_OBJECT
private slots:
    void deliversAtOnceAndAnswersResult_data() {
        QTest::addColumn<unsigned>("message");
        QTest::addColumn<qintptr>("wParam");
        QTest::addColumn<qintptr>("lParam");
        QTest::addColumn<qintptr>("result");
        QTest::newRow("enter, broadcast") << CM_MOUSEENTER << qintptr(1) << qintptr(0) << qintptr(1);
        // The sum is -5 + 1 = -4, so the sign has to survive both ways.
        QTest::newRow("enter, large parameters") << CM_MOUSEENTER << qintptr(-5) << qintptr(1) << qintptr(-4);
        QTest::newRow("unhandled answers 0") << WM_STARTTOUR << qintptr(3) << qintptr(4) << qintptr(0);
    }

    void deliversAtOnceAndAnswersResult() {
        QFETCH(unsigned, message);
        QFETCH(qintptr, wParam);
        QFETCH(qintptr, lParam);
        QFETCH(qintptr, result);
        Receiver receiver;
        QCOMPARE(sendControlMessage(&receiver, message, wParam, lParam), result);
        // No event loop runs in this test, so a count of 1 here means direct delivery, not a
        // posted event.
        QCOMPARE(receiver.received, 1);
        QCOMPARE(receiver.lastMessage, message);
    }

    void eventTypeIsOwnAndStable() {
        // Custom event types start at QEvent::User; a number that changed between calls would keep
        // Receiver from recognising the message.
        QVERIFY(ControlMessage::eventType() >= QEvent::User);
        QCOMPARE(ControlMessage::eventType(), ControlMessage::eventType());
    }

    void plainObjectIgnoresMessage() {
        QObject plain;
        QCOMPARE(sendControlMessage(&plain, CM_MOUSELEAVE, 1, 2), qintptr(0));
    }
};

QTEST_GUILESS_MAIN(TestControlMessage)
#include "tst_controlmessage.moc"
