#pragma once

#include <QString>

#include <optional>

#include "core/BoardRange.h"

struct SampleBuffer;

// The device library's two calls as the player makes them, with the message the user gets when
// the board answers a non-zero status.
struct BoardError {
    QString text;
    QString caption;
};

// Sets the first board's range.
std::optional<BoardError> setBoardRange(BoardRange range);

// Plays the buffer on the first board and returns when it is done; the board paces rows at twice
// the clock it is given, so it gets half the sample rate.
std::optional<BoardError> outputProcess(const SampleBuffer& buffer, double sampleRate);
