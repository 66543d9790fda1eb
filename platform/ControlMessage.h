#pragma once

#include <QEvent>

#include <cstdint>

class QObject;

namespace platform {

// Numbered messages sent synchronously to a control, with two parameters.
inline constexpr unsigned CM_MOUSEENTER = 0xB013;
inline constexpr unsigned CM_MOUSELEAVE = 0xB014;
inline constexpr unsigned WM_STARTTOUR = 0x04A2;

// The one event class that carries a numbered message; a control handles it in event().
class ControlMessage final : public QEvent {
public:
    ControlMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam);

    static QEvent::Type eventType();

    unsigned message;
    std::intptr_t wParam;
    std::intptr_t lParam;
    std::intptr_t result = 0;
};

// Delivers the message at once (no queue) and answers the receiver's result.
std::intptr_t sendControlMessage(QObject* target, unsigned message, std::intptr_t wParam = 0,
                                 std::intptr_t lParam = 0);

} // namespace platform
