/*
 * Wraps a numbered message in a stack-allocated Qt event, delivers it directly and returns the
 * result the receiver left in it, 0 if untouched.
 */
#include "platform/ControlMessage.h"

#include <QCoreApplication>

namespace platform {

ControlMessage::ControlMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(eventType())
    , message(message)
    , wParam(wParam)
    , lParam(lParam) {}

QEvent::Type ControlMessage::eventType() {
    // Registered once, on first use, so every message shares one type number.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

std::intptr_t sendControlMessage(QObject* target, unsigned message, std::intptr_t wParam,
                                 std::intptr_t lParam) {
    ControlMessage event(message, wParam, lParam);
    QCoreApplication::sendEvent(target, &event);
    return event.result;
}

} // namespace platform
