#include "PopupForm.h"

#include <QCloseEvent>
#include <QCursor>

#include "BoardHighlight.h"
#include "ControlMessage.h"

TPopupForm::TPopupForm(TBoardHighlight* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
    , FHighlight(owner) {}

void TPopupForm::watchControls() {
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool TPopupForm::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        const bool active = event->type() == QEvent::WindowActivate;
        FHighlight->SetPopupActive(active, true);
        if (const TNotifyEvent& handler = active ? OnActivate : OnDeactivate)
            handler(this);
        break;
    }
    default:
        if (event->type() == platform::ControlMessage::eventType() &&
            static_cast<platform::ControlMessage*>(event)->message == platform::CM_MOUSELEAVE) {
            MouseLeave();
            return true;
        }
        break;
    }
    return QWidget::event(event);
}

bool TPopupForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Leave)
        platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
    return QWidget::eventFilter(watched, event);
}

void TPopupForm::leaveEvent(QEvent*) {
    platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
}

void TPopupForm::MouseLeave() {
    if (FEntered && !frameGeometry().contains(QCursor::pos()))
        close();
}

void TPopupForm::closeEvent(QCloseEvent* event) {
    if (OnClose)
        OnClose(this);
    event->accept();
}
