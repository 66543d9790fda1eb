#pragma once

#include <QApplication>

namespace platform {

// The application object: an exception escaping an event handler is shown in a message box
// (stop icon, the application's title as caption) and the program keeps running. The title is
// QCoreApplication::applicationName(), the executable's name unless the program sets another;
// unlike the display name it does not change window captions. Key presses follow the programs'
// keyboard rules (KeyRules.h). The system's fonts are read in the background from the start.
class Application final : public QApplication {
    Q_OBJECT
public:
    explicit Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The default error report, also for callers that catch errors themselves.
void reportError(const QString& text);

} // namespace platform
