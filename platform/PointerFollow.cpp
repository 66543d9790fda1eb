/*
 * Polls the pointer's screen position on a timer and calls back when it goes from inside the areas
 * to outside. Starting records the present side, and each tick compares the new side with the last
 * one, so staying outside reports nothing more.
 */
#include "platform/PointerFollow.h"

#include <algorithm>

#include <QCursor>

#include "platform/Handler.h"

namespace platform {

namespace {
// Often enough that a popup closes as the pointer leaves it, rarely enough to cost nothing.
constexpr int lookInterval = 40;
} // namespace

PointerFollow::PointerFollow(QObject* parent, Areas areas, std::function<void()> left)
    : QObject(parent)
    , m_areas(std::move(areas))
    , m_left(std::move(left)) {
    m_timer.setInterval(lookInterval);
    connect(&m_timer, &QTimer::timeout, this, handler(this, &PointerFollow::look));
}

void PointerFollow::start() {
    m_inside = pointerInside();
    m_timer.start();
}

void PointerFollow::stop() {
    m_timer.stop();
}

bool PointerFollow::pointerInside() const {
    const QPoint pointer = QCursor::pos();
    const QList<QRect> areas = m_areas();
    return std::any_of(areas.begin(), areas.end(),
                       [pointer](const QRect& area) { return area.contains(pointer); });
}

void PointerFollow::look() {
    const bool inside = pointerInside();
    const bool left = m_inside && !inside;
    // Stored before the callback runs, so that a start() made from the callback keeps the state it
    // sets.
    m_inside = inside;
    if (left)
        m_left();
}

} // namespace platform
