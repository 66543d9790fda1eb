/*
 * Keeps the canvas of a scroll area large enough for the controls on it. An event filter watches
 * the canvas and the children added to it; when a child moves, resizes, shows, hides or leaves,
 * the canvas gets a new minimum size.
 */
#include "setupctrls/BoardScrollArea.h"

#include <QChildEvent>

BoardScrollArea::BoardScrollArea(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The canvas now follows the view's size but stops shrinking at its minimum size, the value
    // fitCanvas sets.
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("BoardCanvas"));
    setWidget(canvas);
    canvas->installEventFilter(this);
}

bool BoardScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == canvas()) {
        if (event->type() == QEvent::ChildAdded)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        else if (event->type() == QEvent::ChildRemoved)
            fitCanvas();
    } else if (watched->parent() == canvas()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            fitCanvas();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

// The canvas fills the view and grows to reach every control on it; the scroll bars follow.
void BoardScrollArea::fitCanvas() {
    QSize extent(0, 0);
    for (const QWidget* control : canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Hidden controls claim no room; with right edges at 300 and 350 the width becomes 350.
        if (control->isVisibleTo(canvas()))
            extent = extent.expandedTo({control->x() + control->width(), control->y() + control->height()});
    }
    canvas()->setMinimumSize(extent);
}
