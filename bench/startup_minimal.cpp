// The reference of the start-up benchmark: the least a Qt Widgets program does to show a main
// window with some text.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal window"), &window));
    window.show();
    return application.exec();
}
