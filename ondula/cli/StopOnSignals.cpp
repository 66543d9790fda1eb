/*
 * Turns SIGINT and SIGTERM into a process-wide flag that can be polled, and restores the previous
 * handlers on destruction.
 */
#include "cli/StopOnSignals.h"

#include <unistd.h>

namespace {

std::atomic<bool> stopFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onStopSignal(int) {
    // The exchange returns the old value, so only a signal that finds the flag already set exits.
    if (stopFlag.exchange(true))
        _exit(130);
}

} // namespace

StopOnSignals::StopOnSignals() {
    // Cleared before the handlers go in, so that no signal they catch is erased.
    stopFlag = false;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    sigaction(SIGTERM, &action, &m_previousTerminate);
}

StopOnSignals::~StopOnSignals() {
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
    sigaction(SIGTERM, &m_previousTerminate, nullptr);
}

const std::atomic<bool>& StopOnSignals::stopRequested() {
    return stopFlag;
}
