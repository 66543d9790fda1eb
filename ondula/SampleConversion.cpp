#include "SampleConversion.h"

#include <cmath>
#include <string>

#include "LocaleNumber.h"
#include "TextHelpers.h"

uint16_t ClampToWord(double y) {
    if (!(y > 0))
        return 0;
    if (y >= 65535)
        return 65535;
    return static_cast<uint16_t>(std::nearbyint(y)); // the default rounding mode: ties to even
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

SampleConverter::SampleConverter(std::span<const int> channelRanges, int boardRange,
                                 std::string_view decimalSeparator)
    : decimalSeparator(decimalSeparator) {
    for (std::size_t c = 0; c < channelRanges.size() && c < ranges.size(); ++c)
        ranges[c] = channelRanges[c];
    lastWords.fill(boardRange & 1 ? 32768 : 0);
}

void SampleConverter::checkRowCount(std::size_t rows) {
    if (rows > maxRows)
        throw ConversionError("Too many rows to play at once: at most " + std::to_string(maxRows) + ".");
}

void SampleConverter::convertRow(std::string_view row, uint16_t* words) {
    std::size_t c = 0;
    forEachLine(row, [&](std::string_view cell) {
        if (c >= channels)
            return;
        if (!cell.empty()) {
            const LocaleNumber number = parseLocaleNumber(cell, decimalSeparator);
            if (number.status == LocaleNumber::Overflow)
                throw ConversionError("Floating point overflow");
            if (number.status != LocaleNumber::Valid)
                throw ConversionError("'" + std::string(cell) + "' is not a valid floating point value.");
            lastWords[c] = ClampToWord(voltsToCount(number.value, ranges[c]));
        }
        ++c;
    });
    for (c = 0; c < channels; ++c)
        words[c] = lastWords[c];
}
