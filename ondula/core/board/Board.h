#pragma once

#include <QString>

#include <optional>

#include "core/board/BoardRange.h"

struct SampleBuffer;

// What the user is told when the board answers a non-zero status.
struct BoardError {
    QString text;
    QString caption;
};

// The first board, as the player drives it: its range, and the output of a buffer. The program
// drives the linked device library (LinkedBoard.h); tests may drive a board of their own.
class Board {
public:
    virtual ~Board() = default;

    virtual std::optional<BoardError> setRange(BoardRange range) = 0;
    // Plays the buffer at `sampleRate` rows a second and returns when it is done. Called from the
    // thread that plays, never while the range is being set.
    virtual std::optional<BoardError> play(const SampleBuffer& buffer, double sampleRate) = 0;
};
