#pragma once

#include <functional>
#include <optional>

#include "core/board/Board.h"

struct SampleBuffer;

// How many times a play sends the table to the board: a number of passes, or until stopped.
struct Passes {
    static constexpr int maxCount = 10000;

    std::optional<int> count = 1; // none: until stopped
    bool operator==(const Passes&) const = default;
};

// What a play of passes came to.
struct PassesPlayed {
    int passes = 0;                  // passes the board played to their end
    bool stopped = false;            // a stop request ended it before all were played
    std::optional<BoardError> error; // the board's answer to the pass after those
};

// Plays the buffer on `board` `passes` times, one board call a pass, each call following the previous one's
// return at once: the buffer is converted once, and nothing but whether a stop is requested is looked at in
// between. A pass under way is never cut short (the board call cannot be). `passStarting` is told
// each pass's number, from 1, just before its call, on the calling thread.
PassesPlayed playPasses(Board& board, const SampleBuffer& buffer, double sampleRate, Passes passes,
                        const std::function<bool()>& stopRequested,
                        const std::function<void(int)>& passStarting);
