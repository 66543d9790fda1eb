#include "platform/Application.h"

#include <exception>

#include <QFontDatabase>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QThreadPool>
#include <QWidget>

#include "platform/Handler.h"
#include "platform/KeyRules.h"
#include "platform/MessageBox.h"

namespace platform {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    // Reading the system's fonts is the largest part of showing a first window. Another core reads
    // them while this thread builds the window, which waits for them (behind the font database's
    // lock) only where it first measures text.
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The last net: handlers connected through handler() report their own errors.
    try {
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType() &&
            applyKeyRules(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event)))
            return true;
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
    }
    return true;
}

void reportCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
}

void reportError(const QString& text) {
    // While a report is up its box runs events; the same fault would raise box after box.
    static bool reporting = false;
    if (reporting)
        return;
    const QScopedValueRollback guard(reporting, true);
    // Over the window the user was working in, not somewhere of its own.
    QWidget* over = QApplication::activeModalWidget();
    messageBox(text, QCoreApplication::applicationName(), MB_OK | MB_ICONSTOP,
               over ? over : QApplication::activeWindow());
}

} // namespace platform
