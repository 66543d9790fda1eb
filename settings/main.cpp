#include <QCoreApplication>

#include "Application.h"
#include "CommandLine.h"
#include "MainForm.h"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QX_VERSION));
    platform::CommandLine line(
        QStringLiteral("Setup guide for the QX-4016 USB analog-output board: what each "
                       "connector and jumper is for and how to set it."));
    line.parse(platform::CommandLine::rawArguments(argc, argv));
    if (line.asksForInformation()) {
        // Answered without a display.
        QCoreApplication application(argc, argv);
        line.parse(application.arguments());
        return line.answer().value_or(0);
    }
    platform::Application app(argc, argv);
    line.parse(app.arguments()); // without the toolkit's own options
    if (const std::optional<int> status = line.answer())
        return *status;
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
