#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

uint16_t ClampToWord(double y) {
    if (!(y > 0))
        return 0;
    if (y >= 65535)
        return 65535;
    return static_cast<uint16_t>(std::rint(y)); // the default rounding mode: ties to even
}

double voltsToCount(double v, int code) {
    // Step by step in doubles, in this order, so that every count comes out as the board expects.
    double x = v / 5;
    if (code & 2)
        x = x / 2;
    if (code & 1)
        x = (x + 1) / 2;
    const double y = x * 65536;
    if (std::isinf(y))
        throw ConversionError("Floating point overflow");
    return y;
}

SampleConverter::SampleConverter(std::span<const int> channelRanges, int boardRange) {
    for (std::size_t c = 0; c < channelRanges.size() && c < ranges.size(); ++c)
        ranges[c] = channelRanges[c];
    initialWords.fill(boardRange & 1 ? 32768 : 0);
}

void SampleConverter::checkRowCount(std::size_t rows) {
    if (rows > maxRows)
        throw ConversionError("Too many rows to play at once: at most " + std::to_string(maxRows) + ".");
}

SampleBuffer SampleConverter::convert(const LoadedTable& table) const {
    checkRowCount(table.rowCount());
    SampleBuffer buffer;
    buffer.size = table.rowCount() * channels;
    if (buffer.size == 0)
        return buffer;
    // Every word is written below: no need to clear them first.
    buffer.words = std::make_unique_for_overwrite<uint16_t[]>(buffer.size);

    const std::size_t columns = std::size_t(table.columnCount());
    const std::span<const double> values = table.values();
    const std::optional<CellFailure>& failure = table.firstFailure();
    // Rows up to the failing cell are converted first: an overflow there is reported before it.
    const std::size_t failingCell =
        failure ? failure->row * columns + std::size_t(failure->column) : values.size();
    std::array<uint16_t, channels> lastWords = initialWords;
    uint16_t* out = buffer.words.get();
    const double* value = values.data();
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        for (std::size_t c = 0; c < columns; ++c, ++value) {
            if (std::size_t(value - values.data()) == failingCell)
                throw ConversionError(failure->message);
            if (!std::isnan(*value))
                lastWords[c] = ClampToWord(voltsToCount(*value, ranges[c]));
        }
        out = std::copy(lastWords.begin(), lastWords.end(), out);
    }
    return buffer;
}
