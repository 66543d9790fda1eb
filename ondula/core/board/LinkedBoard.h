#pragma once

#include "core/board/Board.h"

// The device library the program is linked with: its two calls as the player makes them.
class LinkedBoard final : public Board {
public:
    std::optional<BoardError> setRange(BoardRange range) override;
    // The board paces rows at twice the clock it is given, so it gets half the sample rate.
    std::optional<BoardError> play(const SampleBuffer& buffer, double sampleRate) override;
};
