#pragma once

#include <QWidget>

#include "setupctrls/NotifyEvent.h"

class QStatusBar;
class TBoardHighlight;
namespace platform {
class PointerFollow;
}

// The stay-on-top tool window of a linked group of highlight circles: the option panel, a memo with
// its text, Previous, Next and Done. Built once by the circle that first shows it; closing hides it.
class TPopupForm final : public QWidget {
    Q_OBJECT

public:
    explicit TPopupForm(TBoardHighlight* owner);

    QStatusBar* PopupStatus = nullptr;
    TBoardHighlight* const FHighlight;
    // The mouse came straight from the circle: leaving the window closes it.
    bool FEntered = false;

    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnClose;

    // Passes the mouse leaving any control on the window to the window itself.
    void watchControls();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void MouseLeave();
    // The window's frame and its group's circles: the pointer has left when it is over none.
    QList<QRect> pointerAreas() const;
    // Runs the leave handling that the window's state calls for once the pointer has gone.
    void pointerLeft();

    platform::PointerFollow* const m_pointer;
};
