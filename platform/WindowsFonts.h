#pragma once

#include <QFont>

namespace platform {

// The font a form has unless it sets another: "MS Sans Serif" of 11 pixels (8 points at 96 dpi).
QFont formFont();

// Maps the Windows faces that the windows are laid out for onto installed free faces of close
// widths, so that texts fit the fixed pixel boxes: "MS Sans Serif" onto Liberation Sans (Arial's
// widths), "Tahoma" onto DejaVu Sans Condensed and "Verdana" onto DejaVu Sans, whose shapes and
// widths those two follow.
void substituteWindowsFonts();

} // namespace platform
