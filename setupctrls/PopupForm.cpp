#include "setupctrls/PopupForm.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>

#include "platform/AccessibleClasses.h"
#include "platform/ControlMessage.h"
#include "platform/Handler.h"
#include "platform/PointerFollow.h"
#include "platform/WindowsFonts.h"
#include "setupctrls/BoardHighlight.h"

namespace {

// A window named by its caption, not an anonymous area.
const platform::AccessibleAtStart accessible(TPopupForm::staticMetaObject, QAccessible::Window);

} // namespace

TPopupForm::TPopupForm(TBoardHighlight* owner)
    // A tool window shows a close box only.
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
    , FHighlight(owner)
    , m_pointer(new platform::PointerFollow(
          this, [this] { return pointerAreas(); }, [this] { pointerLeft(); })) {
    setFont(platform::formFont());
}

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

// Escape does what Done does, wherever the focus is in the window.
void TPopupForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        platform::handler(FHighlight, &TBoardHighlight::DoneClick)();
    else
        QWidget::keyPressEvent(event);
}

void TPopupForm::leaveEvent(QEvent*) {
    platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
}

void TPopupForm::MouseLeave() {
    if (FEntered && !frameGeometry().contains(QCursor::pos()))
        close();
}

// The window manager's frame sends no leave event: a window left through its title bar or border
// would stay open, so the pointer is followed while the window is shown.
void TPopupForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_pointer->start();
}

void TPopupForm::hideEvent(QHideEvent* event) {
    m_pointer->stop();
    QWidget::hideEvent(event);
}

QList<QRect> TPopupForm::pointerAreas() const {
    QList<QRect> areas{frameGeometry()};
    QList<TBoardHighlight*> circles = FHighlight->linkedCircles();
    if (circles.isEmpty())
        circles.append(FHighlight);
    // Only what is seen of a circle counts: on a scrolled board, part of it may be out of view.
    for (const TBoardHighlight* circle : circles) {
        const QRect seen = circle->visibleRegion().boundingRect();
        areas.append(QRect(circle->mapToGlobal(seen.topLeft()), seen.size()));
    }
    return areas;
}

void TPopupForm::pointerLeft() {
    if (FEntered)
        platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
    else if (!FHighlight->Pinned())
        platform::sendControlMessage(FHighlight, platform::CM_MOUSELEAVE);
}

void TPopupForm::closeEvent(QCloseEvent* event) {
    if (OnClose)
        OnClose(this);
    event->accept();
}
