#pragma once

#include "setupctrls/NotifyEvent.h"
#include "setupctrls/SupportWindow.h"

class QPlainTextEdit;
class QPushButton;

// The installed-cards window: one line per card that the driver reports. It is shown as soon as
// it is created.
class TPCIForm final : public SupportWindow {
    Q_OBJECT
public:
    // closeClick: what the Close button runs, with the button as sender.
    TPCIForm(QWidget* owner, const QString& cardName, const TNotifyEvent& closeClick);

    QPlainTextEdit* const PCIMemo;
    QPushButton* const CloseButton;
};
