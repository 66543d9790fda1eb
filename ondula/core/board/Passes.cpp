/*
 * Repeats a blocking board call until the count is reached, a stop is requested or the board
 * reports an error.
 */
#include "core/board/Passes.h"

PassesPlayed playPasses(Board& board, const SampleBuffer& buffer, double sampleRate, Passes passes,
                        const std::function<bool()>& stopRequested,
                        const std::function<void(int)>& passStarting) {
    PassesPlayed played;
    while (!passes.count || played.passes < *passes.count) {
        if (stopRequested()) {
            played.stopped = true;
            break;
        }
        passStarting(played.passes + 1);
        played.error = board.play(buffer, sampleRate);
        if (played.error)
            break;
        // Reached only after success: an error in the third pass leaves the count at 2.
        ++played.passes;
    }
    return played;
}
