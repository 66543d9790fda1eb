#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The frame that the window manager draws around a normal window, learnt from the application's
// windows once they are shown: a window gets its frame only then, so sizes and positions meant for
// the outer frame are turned into client ones with what earlier windows had. A maximised window's
// frame (often without side borders) serves only until a normal window has been seen; 0 before any
// window is shown, and 0 without a window manager.
QMargins frameExtents();

// The frame around this window as it stands (none before the window manager has framed it).
QMargins frameOf(const QWidget* window);

// The client size of a window whose outer frame is to have this size.
QSize clientSize(QSize outer);
// The outer size of a window with this client size.
QSize outerSize(QSize client);

} // namespace platform
