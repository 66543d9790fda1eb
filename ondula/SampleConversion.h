#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Turns the loaded table into the board's buffer: 8 words per row, each cell's volts converted by
// its channel's range code (bit 0 bipolar, bit 1 the 10 V span), a missing or empty cell repeating
// its channel's last word.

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
    // code, which sets the words a channel repeats before its first cell.
    explicit SampleConverter(std::span<const int> channelRanges, int boardRange,
                             std::string_view decimalSeparator);

    // Writes the row's 8 words to `words`; the row's cells are its lines.
    void convertRow(std::string_view row, uint16_t* words);

    // The whole table, one buffer allocated at its final size; throws ConversionError.
    template <class Rows> SampleBuffer convert(const Rows& rows) {
        checkRowCount(rows.size());
        SampleBuffer buffer;
        buffer.size = rows.size() * channels;
        if (buffer.size == 0)
            return buffer;
        // Every word is written below: no need to clear them first.
        buffer.words = std::make_unique_for_overwrite<uint16_t[]>(buffer.size);
        uint16_t* out = buffer.words.get();
        for (const std::string_view row : rows) {
            convertRow(row, out);
            out += channels;
        }
        return buffer;
    }

private:
    static void checkRowCount(std::size_t rows);

    std::array<int, channels> ranges{};
    std::array<uint16_t, channels> lastWords{};
    std::string decimalSeparator;
};
