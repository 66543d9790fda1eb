#include <QCoreApplication>

#include "platform/Application.h"
#include "platform/Picture.h"
#include "platform/WaylandSession.h"
#include "platform/WindowBuffer.h"
#include "platform/WindowsFonts.h"
#include "platform/core/CommandLine.h"
#include "settings/BoardDefinition.h"
#include "settings/MainForm.h"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QX_VERSION));
    platform::CommandLine line(
        QStringLiteral("Setup guide for the QX-4016 USB analog-output board: what each "
                       "connector and jumper is for and how to set it."));
    line.parse(platform::CommandLine::rawArguments(argc, argv));
    if (line.answersWithoutWindow()) {
        // Help, version and usage errors are answered without a display.
        QCoreApplication application(argc, argv);
        line.parse(application.arguments());
        return line.answer().value_or(0);
    }
    // The guide places its windows itself and follows the pointer outside them: X11 only allows it.
    platform::preferX11InWaylandSession();
    // The photograph is decoded on another core while the toolkit starts and the window is built.
    platform::Picture::readAhead(QString::fromLatin1(board::photoResource));
    platform::Application app(argc, argv);
    platform::substituteWindowsFonts();
    line.parse(app.arguments()); // without the toolkit's own options
    if (const std::optional<int> status = line.answer())
        return *status;
    TMainForm form;
    form.showMaximized();
    platform::prepareWindowBuffer(&form);
    return app.exec();
}
