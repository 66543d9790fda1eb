#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "HugePages.h"
#include "InParallel.h"

namespace {

[[noreturn]] void throwCountOverflow() {
    throw ConversionError("Floating point overflow");
}

} // namespace

SampleConverter::SampleConverter(std::span<const int> channelRanges, int boardRange) {
    for (std::size_t c = 0; c < channelRanges.size() && c < arithmetic.size(); ++c)
        arithmetic[c] = RangeArithmetic(channelRanges[c]);
    initialWords.fill(boardRange & 1 ? 32768 : 0);
}

void SampleConverter::checkRowCount(std::size_t rows) {
    if (rows > maxRows)
        throw ConversionError("Too many rows to play at once: at most " + std::to_string(maxRows) + ".");
}

// The words in force before `row`: each channel's last number above it, or its initial word.
std::array<uint16_t, SampleConverter::channels>
SampleConverter::wordsBefore(std::size_t row, const double* values, std::size_t columns) const {
    std::array<uint16_t, channels> words = initialWords;
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = row; r-- > 0;) {
            const double volts = values[r * columns + c];
            if (!std::isnan(volts)) {
                words[c] = ClampToWord(arithmetic[c].count(volts));
                break;
            }
        }
    }
    return words;
}

// Converts `rows` rows into `out`, 8 words each, starting from the words `previous`; answers
// whether a count went beyond a double.
bool SampleConverter::convertRows(const double* values, std::size_t columns, std::size_t rows, uint16_t* out,
                                  const uint16_t* previous) const {
    bool overflow = false;
    for (std::size_t row = 0; row < rows; ++row, values += columns) {
        for (std::size_t c = 0; c < columns; ++c) {
            const double y = arithmetic[c].count(values[c]);
            overflow |= std::isinf(y);
            // A channel without a number in a row repeats its word of the row before.
            out[c] = std::isnan(y) ? previous[c] : ClampToWord(y);
        }
        std::copy(previous + columns, previous + channels, out + columns);
        previous = out;
        out += channels;
    }
    return overflow;
}

SampleBuffer SampleConverter::convert(const LoadedTable& table) const {
    checkRowCount(table.rowCount());
    SampleBuffer buffer;
    buffer.size = table.rowCount() * channels;
    if (buffer.size == 0)
        return buffer;
    // Every word is written below: no need to clear them first.
    buffer.words = std::make_unique_for_overwrite<uint16_t[]>(buffer.size);
    adviseHugePages(buffer.words.get(), buffer.size * sizeof(uint16_t));

    const std::size_t columns = std::size_t(table.columnCount());
    const double* values = table.values().data();
    const std::optional<CellFailure>& failure = table.firstFailure();
    // Rows before the failing cell's row, on every core; an overflow anywhere among them is the
    // same error, whichever cell it is, and comes before the failing cell.
    const std::size_t fastRows = failure ? failure->row : table.rowCount();
    const std::size_t parts = partsFor(fastRows, std::size_t(1) << 16);
    std::vector<char> overflows(parts, false);
    inParallel(parts, [&](std::size_t part) {
        const std::size_t first = fastRows * part / parts;
        const std::size_t end = fastRows * (part + 1) / parts;
        const std::array<uint16_t, channels> before = wordsBefore(first, values, columns);
        overflows[part] = convertRows(values + first * columns, columns, end - first,
                                      buffer.words.get() + first * channels, before.data());
    });
    if (std::find(overflows.begin(), overflows.end(), true) != overflows.end())
        throwCountOverflow();
    values += fastRows * columns;
    // The failing cell's row: the cells before it are converted first, an overflow there is
    // reported before it.
    if (failure) {
        for (std::size_t c = 0; c < std::size_t(failure->column); ++c)
            if (std::isinf(arithmetic[c].count(values[c])))
                throwCountOverflow();
        throw ConversionError(failure->message);
    }
    return buffer;
}
