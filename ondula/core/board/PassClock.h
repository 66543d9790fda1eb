#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

// Which pass a play is in and since when: set by the worker that plays, read by whatever shows the
// progress, without locks or queued calls, so that marking a pass costs the worker next to nothing.
class PassClock final {
public:
    using Clock = std::chrono::steady_clock;

    // Pass `pass` (from 1) begins now.
    void startPass(int pass) {
        m_start.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
        m_pass.store(pass, std::memory_order_release);
    }
    // 0 before the first pass.
    int pass() const { return m_pass.load(std::memory_order_acquire); }
    double secondsIntoPass() const {
        const Clock::duration since =
            Clock::now().time_since_epoch() - Clock::duration(m_start.load(std::memory_order_relaxed));
        return std::chrono::duration<double>(since).count();
    }

private:
    std::atomic<int> m_pass{0};
    std::atomic<Clock::rep> m_start{0};
};
