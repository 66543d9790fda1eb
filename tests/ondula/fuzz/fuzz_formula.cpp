// Any bytes as the formulas of a generated waveform, with any duration and rate: a message or a
// table, never a crash. A table is checked against its formulas evaluated one value at a time, then
// written as a table file's text and read back by the loader, under "." and under a comma locale,
// every value the very same double.
//
// Input: byte 0 picks the rate (one of the player's or not) and how the duration is read: from
// byte 1, a few rows' worth, or as the raw bits of bytes 1 to 8, any double (only a short one is
// generated; the recipe check sees them all). The rest is the formulas, one per line.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/TableWriter.h"
#include "core/generate/WaveFormula.h"
#include "core/generate/WaveGenerator.h"
#include "core/sources/text/TableLoader.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

// Long enough for the rows of two parts of the generator, short enough for many runs a second.
constexpr double longestGenerated = 0.25;

std::vector<std::string> lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            result.emplace_back();
        else
            result.back().push_back(char(data[i]));
    }
    return result;
}

void checkReadBack(const LoadedTable& table, const std::string& text, const char* decimalSeparator) {
    const LoadedTable read = loadTable(text, decimalSeparator);
    if (read.rowCount() != table.rowCount() || read.columnCount() != table.columnCount() ||
        read.firstFailure())
        fault("shape read back");
    for (std::size_t i = 0; i < table.values().size(); ++i)
        if (std::bit_cast<std::uint64_t>(read.values()[i]) != std::bit_cast<std::uint64_t>(table.values()[i]))
            fault("value read back");
}

void checkTable(const WaveRecipe& recipe, const LoadedTable& table) {
    if (table.rowCount() != waveRowCount(recipe) || table.columnCount() != int(recipe.formulas.size()))
        fault("shape");
    for (int c = 0; c < table.columnCount(); ++c) {
        WaveFormula formula(recipe.formulas[std::size_t(c)]);
        for (std::size_t r = 0; r < table.rowCount(); ++r) {
            const double value = formula.valueAt(double(r) / recipe.rate, double(r));
            if (!std::isfinite(value) ||
                std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(table.value(r, c)))
                fault("value");
        }
    }
    const std::string text = tableFileText(table);
    checkReadBack(table, text, ".");
    checkReadBack(table, text, ",");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9)
        return 0;
    static const int rates[] = {500, 1000, 2000, 1000, 0, -1000, 44100, 1};
    WaveRecipe recipe;
    recipe.rate = rates[data[0] & 7];
    const bool rawDuration = data[0] & 8;
    if (rawDuration) {
        double duration = 0;
        std::memcpy(&duration, data + 1, sizeof duration);
        recipe.durationSeconds = duration;
    } else {
        recipe.durationSeconds = data[1] * longestGenerated / 255;
    }
    recipe.formulas = lines(data + 9, size - 9);
    if (size == 9)
        recipe.formulas.clear();

    if (!(recipe.durationSeconds <= longestGenerated)) {
        try {
            checkWaveRecipe(recipe);
        } catch (const WaveRecipeError& error) {
            if (!*error.what())
                fault("empty message");
        }
        return 0;
    }
    try {
        checkTable(recipe, generateWave(recipe));
    } catch (const WaveRecipeError& error) {
        if (!*error.what() || error.channel() >= int(recipe.formulas.size()))
            fault("message");
    }
    return 0;
}
