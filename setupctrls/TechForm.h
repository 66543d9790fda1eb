#pragma once

#include "setupctrls/NotifyEvent.h"
#include "setupctrls/SupportWindow.h"

class QPlainTextEdit;
class QPushButton;

// The technical-support window: how to reach the maker, in a read-only text view.
class TTechForm final : public SupportWindow {
    Q_OBJECT
public:
    // closeClick: what the Close button runs, with the button as sender.
    TTechForm(QWidget* owner, const QString& text, const TNotifyEvent& closeClick);

    QPlainTextEdit* const TechMemo;
    QPushButton* const CloseButton;
};
