#pragma once

#include <QImage>

// The DC jack polarity symbol shown beside the power connector's explanation: a centre dot
// inside a ring open to the right, the ring wired to GND, the dot to +12V. 117 x 48, black
// on white.
QImage renderJackSymbol();
