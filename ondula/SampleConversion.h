#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "LoadedTable.h"

// Turns the loaded table into the board's buffer: 8 words per row, each number's volts converted by
// its channel's range code (bit 0 bipolar, bit 1 the 10 V span), a row without a number for a
// channel repeating the channel's last word.

// A cell that is no number or too large; its text is the message the user sees.
class ConversionError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 0 for 0 or less, 65535 for 65535 or more, otherwise the nearest count with ties to even.
uint16_t ClampToWord(double y);

// y, the count before ClampToWord, for v volts in range `code`; throws on overflow.
double voltsToCount(double v, int code);

// The board's buffer, rows × 8 words interleaved by row; no memory at all (a null address) for an
// empty table.
struct SampleBuffer {
    std::unique_ptr<uint16_t[]> words;
    std::size_t size = 0;
};

class SampleConverter final {
public:
    static constexpr int channels = 8;
    // The board takes its word count as a 32-bit integer.
    static constexpr std::size_t maxRows = std::numeric_limits<int32_t>::max() / channels;

    // channelRanges: each table column's range code (at most 8); boardRange: the board's range
    // code, which sets the words a channel repeats before its first number.
    explicit SampleConverter(std::span<const int> channelRanges, int boardRange);

    // The whole table, one buffer allocated at its final size. Throws ConversionError at the
    // table's first failing cell, or at a count beyond a double, whichever comes first.
    SampleBuffer convert(const LoadedTable& table) const;

    // Refuses a table too long for the board before any memory is taken.
    static void checkRowCount(std::size_t rows);

private:
    std::array<int, channels> ranges{};
    std::array<uint16_t, channels> initialWords{};
};
