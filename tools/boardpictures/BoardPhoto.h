#pragma once

#include <QImage>

// Renders the board's top view as a photograph: soft lamp light, contact shadows, solder-mask
// sheen and sensor grain, at the size the settings program's picture panel expects.
QImage renderBoardPhoto();
