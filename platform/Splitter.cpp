/*
 * A vertical bar that resizes the left-aligned sibling touching it when dragged. The press looks
 * up that sibling and records its width and the pointer's position; each move works out the new
 * width from these, and the release lets go of it.
 */
#include "platform/Splitter.h"

#include <algorithm>

#include <QMouseEvent>

#include "platform/Layout.h"

namespace platform {

namespace {

constexpr int minimumPaneSize = 30;

} // namespace

Splitter::Splitter(QWidget* parent)
    : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setCursor(Qt::SplitHCursor);
}

// The left-aligned sibling whose right edge touches the bar.
QWidget* Splitter::resizedControl() const {
    for (QWidget* sibling : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // right() is the last pixel inside: a pane at 0 with width 200 ends at 199 and touches a
        // bar at 200.
        if (sibling != this && align(sibling) == Align::Left && sibling->geometry().right() + 1 == x())
            return sibling;
    }
    return nullptr;
}

void Splitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_control = resizedControl();
    // Screen coordinates do not shift when the bar itself moves.
    m_pressX = int(event->globalPosition().x());
    m_startWidth = m_control ? m_control->width() : 0;
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
    if (!m_control || !(event->buttons() & Qt::LeftButton))
        return QFrame::mouseMoveEvent(event);
    // Whatever lies right of the bar keeps at least the minimum too.
    const int room = parentWidget()->width() - (x() + width()) + m_control->width();
    const int wanted = m_startWidth + int(event->globalPosition().x()) - m_pressX;
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // does not allow.
    const int width = std::clamp(wanted, minimumPaneSize, std::max(minimumPaneSize, room - minimumPaneSize));
    m_control->resize(width, m_control->height());
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
    m_control = nullptr;
    QFrame::mouseReleaseEvent(event);
}

} // namespace platform
