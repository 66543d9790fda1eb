#include "Application.h"
#include "MainForm.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
