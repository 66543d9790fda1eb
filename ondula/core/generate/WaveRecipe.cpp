/*
 * Checks a waveform recipe and words what is wrong with it. The checks run in a fixed order and
 * the first failure throws, so later ones can rely on what earlier ones established. A formula's
 * error is turned into a recipe error that keeps its channel and position.
 */
#include "core/generate/WaveRecipe.h"

#include <algorithm>
#include <cmath>

#include "core/ShortestNumber.h"
#include "core/board/BoardRates.h"
#include "core/generate/WaveFormula.h"

WaveRecipeError::WaveRecipeError(std::string message, int channel, int position)
    : std::runtime_error(std::move(message))
    , m_channel(channel)
    , m_position(position) {}

namespace {

// "Ch 2, character 7: <the message>" counting characters from 1 as people do; "at the end" for
// what is missing there.
std::string formulaMessage(int channel, const FormulaError& error) {
    std::string where = "Ch " + std::to_string(channel + 1);
    // Asked first, because an error at the end also has a position, the formula's length. A
    // position of -1 adds no place at all.
    if (error.atEnd())
        where += ", at the end";
    else if (error.position() >= 0)
        where += ", character " + std::to_string(error.position() + 1);
    return where + ": " + error.what();
}

} // namespace

WaveRecipeError WaveRecipeError::inFormula(int channel, const FormulaError& error) {
    return WaveRecipeError(formulaMessage(channel, error), channel, error.position());
}

std::size_t waveRowCount(const WaveRecipe& recipe) {
    // Rounds to the nearest row, so a product that lands just below a whole number does not lose
    // its last row.
    return std::size_t(std::llround(recipe.durationSeconds * recipe.rate));
}

void checkWaveRecipe(const WaveRecipe& recipe) {
    const std::size_t channels = recipe.formulas.size();
    if (channels == 0)
        throw WaveRecipeError("There is no channel: give each channel a formula.");
    if (channels > std::size_t(maxWaveChannels))
        throw WaveRecipeError(std::to_string(channels) + " channels are too many: the board has " +
                              std::to_string(maxWaveChannels) + ".");
    if (std::find(board::rates.begin(), board::rates.end(), double(recipe.rate)) == board::rates.end())
        throw WaveRecipeError("The rate must be " + rateChoices().toStdString() + " rows per second, not " +
                              std::to_string(recipe.rate) + ".");
    const double duration = recipe.durationSeconds;
    // Negated comparisons also refuse NaN, for which both would be false. This has to come before
    // the row count, since rounding NaN or a huge product to an integer has no defined result.
    if (!(duration > 0) || !(duration <= maxWaveSeconds))
        throw WaveRecipeError("The duration must be more than 0 and at most " +
                              readableNumber(maxWaveSeconds) + " seconds (one hour), not " +
                              readableNumber(duration) + ".");
    // A positive duration can still round to nothing: 0.0004 s at 1000 rows per second is 0.4, so
    // 0 rows, while at 2000 it is 0.8, so 1.
    if (waveRowCount(recipe) == 0)
        throw WaveRecipeError("The duration of " + readableNumber(duration) + " s gives no row at " +
                              std::to_string(recipe.rate) + " rows per second.");
    for (std::size_t c = 0; c < channels; ++c) {
        try {
            // Built only to see whether it throws, then dropped; generateWave compiles its own set
            // for each part.
            WaveFormula formula(recipe.formulas[c]);
        } catch (const FormulaError& error) {
            throw WaveRecipeError::inFormula(int(c), error);
        }
    }
}
