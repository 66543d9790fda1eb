#pragma once

#include <atomic>
#include <cstddef>
#include <exception>

#include "core/LoadedTable.h"
#include "core/generate/WaveRecipe.h"

// Evaluates a recipe (WaveRecipe.h) into a table of volts, every row and channel, on all cores.
//
//     GenerationProgress progress;                          // shared with the thread that shows it
//     LoadedTable table = generateWave(recipe, &progress);  // throws WaveRecipeError, GenerationCancelled

// Read while generating (rowsDone, of waveRowCount rows) and set to stop it (cancel).
struct GenerationProgress {
    std::atomic<bool> cancel{false};
    std::atomic<std::size_t> rowsDone{0};
};

class GenerationCancelled final : public std::exception {
public:
    const char* what() const noexcept override { return "The waveform was not generated: cancelled."; }
};

// Checks the recipe (checkWaveRecipe), then evaluates channel c at row n with t = n / rate.
// Throws WaveRecipeError for a value that is no number (NaN or infinite), naming the channel and
// the first t where one does ("Ch 2 gives no number at t = 0.25 s."), and GenerationCancelled soon
// after progress->cancel is set.
LoadedTable generateWave(const WaveRecipe& recipe, GenerationProgress* progress = nullptr);
