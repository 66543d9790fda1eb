#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace platform {

// The classic flag word: buttons in the low nibble, icon, default button, window flags.
enum MessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_SETFOREGROUND = 0x10000,
    MB_TOPMOST = 0x40000,
};

// The button pressed.
enum MessageBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

struct MessageBoxRequest {
    QWidget* parent;
    QString text;
    QString caption;
    unsigned flags;
};

// Shows the box and answers the button pressed; replaced by tests so that nothing blocks.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Installs a presenter (an empty one restores the real dialog) and returns the previous one.
MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter);

int messageBox(const QString& text, const QString& caption, unsigned flags, QWidget* parent = nullptr);

// The real dialog's parts, for presenters that show a box of their own.
void configureMessageBox(QMessageBox& box, const MessageBoxRequest& request);
int messageBoxResult(const QMessageBox& box, unsigned flags);

} // namespace platform
