#pragma once

#include "setupctrls/NotifyEvent.h"

class QPlainTextEdit;
class QPushButton;
class QWidget;
class QString;

// The controls that the technical-support and installed-cards windows share: a read-only text view
// at 8, 8 (305 x 89) with a vertical scroll bar, and a Close button (73 x 25, top 105) that comes
// first in the tab order.
QPlainTextEdit* createSupportMemo(QWidget* window, const QString& name);
QPushButton* createCloseButton(QWidget* window, int left, const TNotifyEvent& click);
