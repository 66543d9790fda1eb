#include "core/generate/WaveGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/InParallel.h"
#include "core/ShortestNumber.h"
#include "core/generate/WaveFormula.h"

namespace {

// Rows between looks at Cancel and reports of progress: a few milliseconds of the slowest formulas.
constexpr std::size_t blockRows = 4096;
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

struct NoNumber {
    std::size_t row = none;
    int channel = 0;
};

// Lowers `first` to `row` unless an earlier row is there already.
void lowerTo(std::atomic<std::size_t>& first, std::size_t row) {
    std::size_t seen = first.load();
    while (row < seen && !first.compare_exchange_weak(seen, row)) {
    }
}

} // namespace

LoadedTable generateWave(const WaveRecipe& recipe, GenerationProgress* progress) {
    checkWaveRecipe(recipe);
    const std::size_t rows = waveRowCount(recipe);
    const int columns = int(recipe.formulas.size());
    const double rate = recipe.rate;
    LoadedTable table(rows, columns);

    const std::size_t parts = partsFor(rows, blockRows);
    std::vector<NoNumber> noNumbers(parts);
    // Parts past the first row without a number stop: what they would find comes later.
    std::atomic<std::size_t> firstNoNumber{none};
    inParallel(parts, [&](std::size_t part) {
        std::vector<WaveFormula> formulas;
        for (const std::string& text : recipe.formulas)
            formulas.emplace_back(text);
        const std::size_t end = rows * (part + 1) / parts;
        double* out = table.values().data();
        for (std::size_t begin = rows * part / parts; begin < end; begin += blockRows) {
            if (progress && progress->cancel)
                throw GenerationCancelled();
            if (begin > firstNoNumber)
                return;
            const std::size_t blockEnd = std::min(end, begin + blockRows);
            for (std::size_t row = begin; row < blockEnd; ++row) {
                const double n = double(row);
                const double t = n / rate;
                for (int c = 0; c < columns; ++c) {
                    double value = 0;
                    try {
                        value = formulas[std::size_t(c)].valueAt(t, n);
                    } catch (const FormulaError& error) {
                        throw WaveRecipeError::inFormula(c, error);
                    }
                    if (!std::isfinite(value)) {
                        noNumbers[part] = {row, c};
                        lowerTo(firstNoNumber, row);
                        return;
                    }
                    out[row * std::size_t(columns) + std::size_t(c)] = value;
                }
            }
            if (progress)
                progress->rowsDone += blockEnd - begin;
        }
    });
    // Parts hold rows in order: the first part with a row without a number has the first one.
    for (const NoNumber& noNumber : noNumbers)
        if (noNumber.row != none)
            throw WaveRecipeError("Ch " + std::to_string(noNumber.channel + 1) + " gives no number at t = " +
                                      readableNumber(double(noNumber.row) / rate) + " s.",
                                  noNumber.channel);
    return table;
}
