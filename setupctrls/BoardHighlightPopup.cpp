// The circle's side of its popup window: building, placing and showing it, and its closing.
#include "setupctrls/BoardHighlight.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include "platform/Forms.h"
#include "platform/FrameExtents.h"
#include "platform/Handler.h"
#include "platform/Layout.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"

namespace {

constexpr int popupMinWidth = 194;
constexpr int popupMinHeight = 122;

// A child of the window, placed before it joins so that the anchors measure from its final bounds.
template <typename Control>
Control* addControl(QWidget* window, Control* control, const char* name, const QRect& bounds,
                    platform::Anchors anchors) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(bounds);
    control->setParent(window);
    platform::setAnchors(control, anchors);
    return control;
}

// Keeps [start, start + length) within [0, limit) where it can, the start edge first.
int clampToScreen(int start, int length, int limit) {
    if (start < 0)
        return 0;
    if (start + length > limit)
        return limit - length;
    return start;
}

} // namespace

void TBoardHighlight::ShowPopup() {
    if (FPopup) {
        if (FPopup->isHidden())
            FPinned = false;
        FPopup->show();
        FPopup->raise();
        FPopup->activateWindow();
        return;
    }
    // The group's window may already belong to another circle, which the link broadcast shows.
    for (const QWidget* form : platform::applicationForms()) {
        if (form->windowTitle() == FPopupCaption && platform::formTag(form) == int(m_highlightType))
            return;
    }

    auto* popup = new TPopupForm(this);
    FPopup = popup;
    // Sizes and positions are the outer frame's; Qt places and sizes the client area.
    FPinned = false;
    TRadioPanel* panel = m_radioPanel;
    int M = 58;
    QPoint designPos(0, 0);
    if (panel) {
        M = panel->MemoHeight();
        popup->OnActivate = panel->OnActivate;
        popup->OnDeactivate = panel->OnDeactivate;
        designPos = panel->pos();
        panel->move(0, 0);
        popup->resize(panel->width(), panel->height() + M + 51);
        panel->setParent(popup);
        panel->setVisible(true);
        platform::setAnchors(panel, panel->FinalAnchors());
        panel->FInPopup = true;
    } else {
        popup->resize(platform::clientSize({popupMinWidth, 141}));
    }
    popup->setWindowTitle(FPopupCaption);

    const QSize outer = platform::outerSize(popup->size());
    popup->resize(platform::clientSize(
        {std::max(popupMinWidth, outer.width()), std::max(popupMinHeight, outer.height())}));
    popup->setMinimumSize(popup->size());
    platform::setFormTag(popup, int(m_highlightType));

    QPoint shift(0, 0);
    const QWidget* board = parentWidget();
    const TBoardImage* image = boardImage();
    if (image)
        shift = QPoint(image->originLeft(), image->originTop()) - designPos;
    if (!panel)
        shift = QPoint(0, -(board ? board->height() : 0) - 38);
    // A scrolled board counts where it is seen, so that the window opens beside the circle.
    const QPoint boardPos = image ? image->positionOnForm() : board ? board->pos() : QPoint(0, 0);
    const QPoint outerPos = boardPos - shift;

    popup->OnClose = [this](QObject*) { PopupClosed(); };

    const int CW = popup->width();
    const int CH = popup->height();
    using namespace platform;
    auto* status = new QStatusBar;
    // Without an explicit minimum the bar's own layout would grow it to its size hint.
    status->setMinimumHeight(0);
    popup->PopupStatus =
        addControl(popup, status, "PopupStatus", {0, CH - 19, CW, 19}, akLeft | akRight | akBottom);
    auto* previous = addControl(popup, new QPushButton("Previous"), "PreviousButton", {6, CH - 44, 58, 25},
                                akLeft | akBottom);
    auto* next = addControl(popup, new QPushButton("Next"), "NextButton", {(CW - 58) / 2, CH - 44, 58, 25},
                            Anchors(akBottom));
    auto* done = addControl(popup, new QPushButton("Done"), "DoneButton", {CW - 64, CH - 44, 58, 25},
                            akRight | akBottom);
    auto* memo = addControl(popup, new QPlainTextEdit, "StatusMemo", {6, done->y() - 6 - M, CW - 12, M},
                            akLeft | akTop | akRight | akBottom);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Focus goes down the window as it is drawn: the panel, the memo, then the buttons left to right.
    QWidget::setTabOrder(memo, previous);
    QWidget::setTabOrder(previous, next);
    QWidget::setTabOrder(next, done);
    connect(previous, &QPushButton::clicked, this, platform::handler(this, &TBoardHighlight::PreviousClick));
    connect(next, &QPushButton::clicked, this, platform::handler(this, &TBoardHighlight::NextClick));
    connect(done, &QPushButton::clicked, this, platform::handler(this, &TBoardHighlight::DoneClick));
    if (panel) {
        memo->setPlainText(panel->explanation());
        panel->FPopupMemo = memo;
    }
    popup->watchControls();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize bounds = platform::outerSize(popup->size());
    // A position that includes the frame: window managers honour it more uniformly than a client one.
    popup->move(clampToScreen(outerPos.x(), bounds.width(), screen.width()),
                clampToScreen(outerPos.y(), bounds.height(), screen.height()));

    popup->show();
    popup->activateWindow();
    if (panel)
        panel->setFocus();
    else
        done->setFocus();
}

void TBoardHighlight::PopupClosed() {
    CheckMenuEntry(false);
    FPopup->FEntered = false;
    Unlight();
    for (TBoardHighlight* circle : linkedCircles())
        circle->Unlight();
}

void TBoardHighlight::DoneClick() {
    if (FPopup)
        FPopup->close();
}
