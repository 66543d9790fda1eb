#include "Application.h"

#include <exception>

#include <QScopedValueRollback>

#include "MessageBox.h"

namespace platform {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
    return true;
}

void reportError(const QString& text) {
    // While a report is up its box runs events; the same fault would raise box after box.
    static bool reporting = false;
    if (reporting)
        return;
    const QScopedValueRollback guard(reporting, true);
    messageBox(text, QCoreApplication::applicationName(), MB_OK | MB_ICONSTOP);
}

} // namespace platform
