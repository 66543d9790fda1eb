/*
 * Plays one buffer repeatedly until the count is reached, a stop is seen between passes or a pass
 * fails.
 */
#include "core/Passes.h"

PassesPlayed playPasses(const SampleBuffer& buffer, double sampleRate, Passes passes,
                        const std::atomic<bool>& stop, const std::function<void(int)>& passStarting) {
    PassesPlayed played;
    while (!passes.count || played.passes < *passes.count) {
        if (stop.load(std::memory_order_relaxed)) {
            played.stopped = true;
            break;
        }
        passStarting(played.passes + 1);
        played.error = outputProcess(buffer, sampleRate);
        if (played.error)
            break;
        // Reached only after a pass without error, so failed passes aren't counted.
        ++played.passes;
    }
    return played;
}
