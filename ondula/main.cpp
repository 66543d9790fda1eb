#include <cstdlib>

#include "Application.h"
#include "MainUnit.h"

int main(int argc, char** argv) {
    platform::Application application(argc, argv);
    TMainForm form; // creating the form runs FormCreate
    form.ArrangeControls();
    form.makeRoomForPreview();
    form.show();
    const int status = application.exec();
    // Quitting during a play: the board call cannot be stopped, and ending normally would wait
    // for it. The virtual board leaves no half-written file.
    if (form.isWorking())
        std::_Exit(status);
    return status;
}
