#pragma once

#include <functional>

class QObject;

// An event handler of a component: called with the component that raised it, only when assigned.
using TNotifyEvent = std::function<void(QObject* Sender)>;
