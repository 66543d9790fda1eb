#include <QTest>

#include <stdexcept>

#include "Application.h"
#include "Handler.h"
#include "MessageBox.h"

using namespace platform;

namespace {

const auto throwStd = static_cast<QEvent::Type>(QEvent::User + 1);
const auto throwOther = static_cast<QEvent::Type>(QEvent::User + 2);
const auto harmless = static_cast<QEvent::Type>(QEvent::User + 3);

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
        ++clicks;
        throw std::runtime_error("'end' is not a valid floating point value.");
    }
};

} // namespace

class TestApplication final : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_reports.clear();
        setMessageBoxPresenter([this](const MessageBoxRequest& request) {
            m_reports.append(request);
            return int(IDOK);
        });
    }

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
        QCoreApplication::sendEvent(&faulty, &event);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].text, text);
        QCOMPARE(m_reports[0].caption, QCoreApplication::applicationName());
        QCOMPARE(m_reports[0].flags, unsigned(MB_OK | MB_ICONSTOP));

        // Posted events still flow through the loop afterwards.
        QCoreApplication::postEvent(&faulty, new QEvent(static_cast<QEvent::Type>(type)));
        QCoreApplication::postEvent(&faulty, new QEvent(harmless));
        QTRY_COMPARE(faulty.harmlessSeen, 1);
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
        QCoreApplication::setApplicationName(previous);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].caption, QStringLiteral("Player"));
    }

    // The box of a report runs events; the same fault must not open box upon box.
    void faultWhileReportingRaisesNoSecondBox() {
        Faulty faulty;
        setMessageBoxPresenter([this, &faulty](const MessageBoxRequest& request) {
            m_reports.append(request);
            QEvent again(throwStd);
            QCoreApplication::sendEvent(&faulty, &again);
            return int(IDOK);
        });
        reportError(QStringLiteral("First"));
        QCOMPARE(m_reports.size(), 1);
        reportError(QStringLiteral("Later"));
        QCOMPARE(m_reports.size(), 2);
    }

private:
    QList<MessageBoxRequest> m_reports;
};

int main(int argc, char** argv) {
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
