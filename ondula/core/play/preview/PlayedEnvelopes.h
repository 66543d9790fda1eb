#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "core/board/BoardRange.h"
#include "core/play/preview/EnvelopeSummary.h"

// The envelopes a preview draws: what the board plays. Before a channel's first number that is
// the word it repeats from the board's range, shown on the channel's own range; without a board
// range (none chosen yet) nothing is drawn there.
EnvelopeSummary::Envelopes playedEnvelopes(const EnvelopeSummary& table, std::size_t pixels,
                                           std::span<const BoardRange> channelRanges,
                                           std::optional<BoardRange> boardRange);
