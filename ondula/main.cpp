#include <csignal>
#include <cstdlib>

#include <QCoreApplication>

#include "cli/CommandLineGenerate.h"
#include "cli/CommandLinePlay.h"
#include "cli/PlayerCommandLine.h"
#include "filebrowser/DirectoryListBox.h"
#include "platform/Application.h"
#include "platform/WindowBuffer.h"
#include "window/PlayerWindow.h"

int main(int argc, char** argv) {
    QCoreApplication::setApplicationVersion(QStringLiteral(QX_VERSION));
    // Past a limit on file sizes a write fails instead of ending the program, so that a table
    // being saved is cleaned away and the reason said.
    std::signal(SIGXFSZ, SIG_IGN);
    PlayerCommandLine line;
    if (!line.needsWindow(platform::CommandLine::rawArguments(argc, argv))) {
        // Help, version, playing and generating from a script work without a display.
        QCoreApplication application(argc, argv);
        line.parse(application.arguments());
        if (const std::optional<int> status = line.answer())
            return *status;
        if (const std::optional<GenerateRequest> request = line.generateRequest())
            return generateWithoutWindow(*request);
        return playWithoutWindow(*line.playRequest());
    }
    platform::Application application(argc, argv);
    line.parse(application.arguments()); // without the toolkit's own options
    if (const std::optional<int> status = line.answer())
        return *status;
    DirectoryListBox::loadFolderIcons();
    PlayerWindow window;
    window.arrangeControls();
    window.makeRoomForPreview();
    window.restoreSettings();
    if (const QString file = line.startFile(); !file.isEmpty())
        window.loadAtStart(file);
    window.show();
    platform::prepareWindowBuffer(&window);
    const int status = application.exec();
    window.saveSettings();
    // Quitting during a play: the board call cannot be stopped, and ending normally would wait
    // for it. The virtual board leaves no half-written file.
    if (window.isWorking())
        std::_Exit(status);
    return status;
}
