#include <QTest>

#include <stdexcept>

#include "Application.h"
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
