#pragma once

class QKeyEvent;
class QWidget;

namespace platform {

// The keyboard rules both programs follow, applied to a key press before its widget sees it.
// Answers true when the press was taken and must go no further:
// - Alt and a control's mnemonic reach a widget only when that control cannot take them (it is
//   disabled or hidden); the press then does nothing, where it would otherwise type its letter.
// - Return or Enter on a focused push or tool button presses it, as Space does.
bool applyKeyRules(QWidget* receiver, QKeyEvent* event);

} // namespace platform
