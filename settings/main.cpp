#include "Application.h"
#include "MainForm.h"
#include "WaylandSession.h"
#include "WindowsFonts.h"

int main(int argc, char** argv) {
    // The guide places its windows itself and follows the pointer outside them: X11 only allows it.
    platform::preferX11InWaylandSession();
    platform::Application app(argc, argv);
    platform::substituteWindowsFonts();
    TMainForm form;
    form.showMaximized();
    return app.exec();
}
