#pragma once

class QWidget;

namespace platform {

// Readies the pixel buffer of a top-level window that has just been shown, before its first
// paint: the buffer is made at the size the window will be placed at (a maximized or full-screen
// window: its screen's area) and another core faults its pages in while the window manager maps
// the window. Painting into fresh pages one at a time made up most of a large window's first paint.
void prepareWindowBuffer(QWidget* window);

} // namespace platform
