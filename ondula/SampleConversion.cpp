#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "LocaleNumber.h"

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
    // The row's cells are its lines, ended by CR LF, a lone CR or a lone LF. This runs for every
    // cell of tables of millions of rows: a cell is found and read in the same pass, and the
    // counts are worked out once the row is read, so that their divisions overlap.
    std::array<double, channels> volts;
    unsigned read = 0; // bit c: channel c has a number in this row
    const auto toWords = [&] {
        for (std::size_t c = 0; c < channels; ++c)
            if (read & (1u << c))
                lastWords[c] = ClampToWord(voltsToCount(volts[c], ranges[c]));
    };
    const char* p = row.data();
    const char* const end = p + row.size();
    for (std::size_t c = 0; c < channels && p < end; ++c) {
        const char* cellEnd = p;
        if (*p != '\r' && *p != '\n') {
            const CellNumber cell = readCellNumber(p, end, decimalSeparator);
            cellEnd = cell.cellEnd;
            if (cell.number.status != LocaleNumber::Valid) {
                toWords(); // an earlier cell's overflow is reported first
                if (cell.number.status == LocaleNumber::Overflow)
                    throw ConversionError("Floating point overflow");
                throw ConversionError("'" + std::string(p, cellEnd) +
                                      "' is not a valid floating point value.");
            }
            volts[c] = cell.number.value;
            read |= 1u << c;
        }
        if (cellEnd == end)
            break;
        p = cellEnd + 1;
        if (*cellEnd == '\r' && p < end && *p == '\n')
            ++p;
    }
    toWords();
    std::copy(lastWords.begin(), lastWords.end(), words);
}
