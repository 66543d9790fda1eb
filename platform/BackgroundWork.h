#pragma once

#include <utility>

#include "platform/Handler.h"
#include "platform/core/BackgroundRun.h"

namespace platform {

// runThen for a window: one exception that `done` lets out goes to the default error report, as a
// handler's does.
template <class Work, class Done> void runInBackground(QObject* context, Work work, Done done) {
    runThen(context, std::move(work), handler(std::move(done)));
}

} // namespace platform
