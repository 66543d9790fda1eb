#pragma once

#include <QImage>

// The two programs' application icons, drawn from shapes alone (no text), so that one drawing
// serves every size of the desktop's icon theme.

// The setup guide: a circuit board with a chip, a jumper block and a glowing highlight ring.
QImage renderSettingsIcon(int size);

// The waveform player: a sine and a square wave on a dark screen.
QImage renderPlayerIcon(int size);
