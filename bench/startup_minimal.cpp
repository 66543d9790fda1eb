// The reference of the start-up benchmark: the least a Qt Widgets program does to show a main
// window with some text. With --maximized it opens maximized with a one-item menu bar, as the
// setup guide's window does: the same reference for a window that fills the screen.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal window"), &window));
    if (application.arguments().contains(QStringLiteral("--maximized"))) {
        window.menuBar()->addMenu(QStringLiteral("&File"));
        window.showMaximized();
    } else {
        window.show();
    }
    return application.exec();
}
