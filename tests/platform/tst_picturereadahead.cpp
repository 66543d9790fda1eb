// A picture read ahead before the application exists, as a program's main does. Qt takes the first
// thread that uses it for the main thread, and the window system's reader wakes that thread's event
// loop: were it the reading thread, the program would not see its input until a timer woke it.
// A QtTest suite cannot show this (its application exists before the first test), hence a main of
// its own: nothing here touches Qt before the read ahead.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Picture.h"

int main(int argc, char** argv) {
    char folder[] = "/tmp/tst_picturereadaheadXXXXXX";
    if (!mkdtemp(folder))
        return EXIT_FAILURE;
    const std::string pipe = std::string(folder) + "/picture";
    if (mkfifo(pipe.c_str(), 0600) != 0)
        return EXIT_FAILURE;
    platform::Picture::readAhead(QString::fromLocal8Bit(pipe.c_str()));
    // Opening the pipe for writing waits for the reading thread to open it, which it does with Qt.
    const int writer = open(pipe.c_str(), O_WRONLY);

    QCoreApplication application(argc, argv);
    QAbstractEventDispatcher* woken = QCoreApplication::eventDispatcher();
    const bool mainIsCaller = woken && woken == QThread::currentThread()->eventDispatcher();

    close(writer);
    platform::Picture picture;
    try {
        picture.loadFromFile(QString::fromLocal8Bit(pipe.c_str()));
    } catch (const std::runtime_error&) {
        // An empty pipe is no picture; only whose thread is the main one matters here.
    }
    unlink(pipe.c_str());
    rmdir(folder);
    if (!mainIsCaller) {
        std::fputs("FAIL: the application's thread is not Qt's main thread after a read ahead\n", stderr);
        return EXIT_FAILURE;
    }
    std::puts("PASS: the caller of the read ahead stays Qt's main thread");
    return EXIT_SUCCESS;
}
