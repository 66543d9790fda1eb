#pragma once

#include <QColor>

// The board's materials as they photograph under a soft daylight lamp.
namespace board {

inline const QColor laminateUnderMask(17, 76, 45);
inline const QColor copperUnderMask(40, 116, 64);
inline const QColor copperHighlight(74, 152, 94);
inline const QColor viaHole(10, 30, 18);
inline const QColor silkscreen(236, 238, 228);
inline const QColor tinBright(226, 228, 226);
inline const QColor tinDark(150, 152, 150);
inline const QColor goldBright(252, 226, 150);
inline const QColor goldDark(150, 108, 40);
inline const QColor plasticBlack(26, 26, 28);
inline const QColor chipMarking(150, 150, 146);

} // namespace board
