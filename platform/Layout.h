#pragma once

#include <QFlags>

class QWidget;

namespace platform {

enum class Align { None, Top, Bottom, Left, Right, Client };

enum Anchor { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Stacks the control against its parent's edges; re-applied whenever the parent resizes.
void setAlign(QWidget* control, Align align);
Align align(const QWidget* control);

// Anchored edges keep their distance to the parent's matching edges when the parent resizes.
// An edge pair with neither side anchored keeps the control's centre proportional.
void setAnchors(QWidget* control, Anchors anchors);
Anchors anchors(const QWidget* control);

// Shrinks the window's client area to the bounding box of its controls, moved to the origin.
void fitToControls(QWidget* window);

} // namespace platform
