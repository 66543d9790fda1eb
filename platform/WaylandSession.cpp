/*
 * Picks the Qt platform plugin from three environment variables and writes the choice back to the
 * environment, where Qt reads it when the application object is created.
 */
#include "platform/WaylandSession.h"

#include <QtGlobal>

namespace platform {

QByteArray platformForSession(const QByteArray& chosenPlatform, const QByteArray& sessionType,
                              const QByteArray& waylandDisplay) {
    if (!chosenPlatform.isEmpty())
        return {};
    // Either sign of Wayland is enough: the session type or a display name.
    if (sessionType != "wayland" && waylandDisplay.isEmpty())
        return {};
    return "xcb;wayland";
}

void preferX11InWaylandSession() {
    const QByteArray platform = platformForSession(qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                                   qgetenv("WAYLAND_DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
