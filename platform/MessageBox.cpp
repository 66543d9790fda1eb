/*
 * Shows a message box described by a flag word and answers with the ID of the chosen button. The
 * lowest hex digit of the flags picks the button set, the next the icon and the third the default
 * button. A request goes to the installed presenter if there is one; otherwise a QMessageBox is
 * configured, run modally and its clicked button translated back through the same button table.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>

#include <utility>

namespace platform {

namespace {

struct ButtonId {
    QMessageBox::StandardButton button;
    int id;
};

// The buttons of each button set, left to right as the flag word orders them.
QList<ButtonId> buttonsOf(unsigned flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon iconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

int showMessageBox(const MessageBoxRequest& request) {
    QMessageBox box(request.parent);
    configureMessageBox(box, request);
    box.exec();
    return messageBoxResult(box, request.flags);
}

MessageBoxPresenter& currentPresenter() {
    // Empty until one is set, which messageBox() takes as a request for the real box.
    static MessageBoxPresenter presenter;
    return presenter;
}

// A window manager cuts a caption wider than its title bar ("DACSetBo… e Error 5"): the box is
// made wide enough for the caption in a bold title font, with room for the frame's buttons.
void keepCaptionWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    constexpr int frameButtons = 160;
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + frameButtons;
    // A spacer of no height in a new row across all columns sets a minimum width without moving
    // the box's contents.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
}

} // namespace

void configureMessageBox(QMessageBox& box, const MessageBoxRequest& request) {
    box.setText(request.text);
    box.setWindowTitle(request.caption);
    box.setIcon(iconOf(request.flags));
    const QList<ButtonId> buttons = buttonsOf(request.flags);
    QMessageBox::StandardButtons standard;
    for (const ButtonId& b : buttons)
        standard |= b.button;
    box.setStandardButtons(standard);
    // The digit counts buttons from 0: 0x100 with Yes and No makes No the default. An index past
    // the end falls back to the first button.
    const qsizetype defaultIndex = (request.flags & 0xF00) >> 8;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()).button);
    if (request.flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Measures the window title, so it has to follow setWindowTitle().
    keepCaptionWhole(box);
}

int messageBoxResult(const QMessageBox& box, unsigned flags) {
    const QAbstractButton* clicked = box.clickedButton();
    // The flags must be those the box was configured with: button() answers null for a button the
    // box lacks, which would equal a null clicked button.
    for (const ButtonId& b : buttonsOf(flags)) {
        if (box.button(b.button) == clicked)
            return b.id;
    }
    // Closed without a button: the cancel answer where there is one, else the only button.
    return (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

MessageBoxPresenter setMessageBoxPresenter(MessageBoxPresenter presenter) {
    // Hands back the previous presenter so that the caller can restore it later.
    return std::exchange(currentPresenter(), std::move(presenter));
}

int messageBox(const QString& text, const QString& caption, unsigned flags, QWidget* parent) {
    const MessageBoxRequest request{parent, text, caption, flags};
    const MessageBoxPresenter& presenter = currentPresenter();
    return presenter ? presenter(request) : showMessageBox(request);
}

} // namespace platform
