#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/board/BoardDescription.h"

class FormulaError;

// What a generated waveform is made of: its duration, its rate and one formula per channel
// (WaveFormula.h). Row n is the instant t = n / rate.
struct WaveRecipe {
    double durationSeconds = 1;
    int rate = int(board::startRate); // rows per second: one of the player's rates
    std::vector<std::string> formulas;
};

// One hour: at 2,000 rows a second and 8 channels, 57.6 million values, a file of at most 1.44 GB,
// which the loader takes on a computer with 4.4 GB of memory or more (it refuses files larger than
// a third of it).
inline constexpr double maxWaveSeconds = 3600;
inline constexpr int maxWaveChannels = board::channelCount;

// Why a recipe gives no table, in words for the user; channel: 0-based, or -1 when the recipe as a
// whole is wrong; position: in that channel's formula (FormulaError), or -1.
class WaveRecipeError final : public std::runtime_error {
public:
    explicit WaveRecipeError(std::string message, int channel = -1, int position = -1);
    // "Ch 2, character 7: <the library's message>", or "Ch 2, at the end: …" for what is missing
    // there, or "Ch 2: …" when the library says no place.
    static WaveRecipeError inFormula(int channel, const FormulaError& error);
    int channel() const { return m_channel; }
    int position() const { return m_position; }

private:
    int m_channel;
    int m_position;
};

// round(duration × rate), for a recipe that checkWaveRecipe passes.
std::size_t waveRowCount(const WaveRecipe& recipe);

// Throws WaveRecipeError for no channel or more than 8, a duration that is not a positive number
// of seconds up to maxWaveSeconds or gives no row, a rate that is not the player's, and the first
// formula that cannot be read (as inFormula says it).
void checkWaveRecipe(const WaveRecipe& recipe);
