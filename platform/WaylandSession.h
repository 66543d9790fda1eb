#pragma once

#include <QByteArray>

namespace platform {

// The platform plugin to ask for in a Wayland session: X11 through the session's X server, so that
// the program can place its windows and read the pointer outside them, and Wayland only when no X
// server runs. Empty when the user has chosen a platform or the session is not a Wayland one.
QByteArray platformForSession(const QByteArray& chosenPlatform, const QByteArray& sessionType,
                              const QByteArray& waylandDisplay);

// Asks for that platform, from the process environment; call before the application object exists.
void preferX11InWaylandSession();

} // namespace platform
