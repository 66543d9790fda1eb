#pragma once

#include <functional>

class QObject;

namespace platform {

// Runs handler the first time the event queue runs empty, then never again.
// Nothing runs if context is destroyed first.
void runOnFirstIdle(QObject* context, std::function<void()> handler);

} // namespace platform
