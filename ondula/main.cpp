#include "Application.h"
#include "MainUnit.h"

int main(int argc, char** argv) {
    platform::Application application(argc, argv);
    TMainForm form; // creating the form runs FormCreate
    form.ArrangeControls();
    form.makeRoomForPreview();
    form.show();
    return application.exec();
}
