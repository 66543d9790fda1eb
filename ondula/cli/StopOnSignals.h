#pragma once

#include <atomic>
#include <csignal>

// While it lives, the first SIGINT or SIGTERM asks a play to stop after the pass being played,
// and a second one ends the program at once (status 130, as a shell reports an interrupt).
class StopOnSignals final {
public:
    StopOnSignals();
    ~StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

    // Set by the first signal.
    static const std::atomic<bool>& stopRequested();

private:
    struct sigaction m_previousInterrupt {};
    struct sigaction m_previousTerminate {};
};
