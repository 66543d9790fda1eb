#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "core/LoadedTable.h"
#include "core/board/BoardRange.h"
#include "core/board/SampleBuffer.h"

// Turns the loaded table into the board's buffer: 8 words per row, each number's volts converted by
// its channel's range, a row without a number for a
// channel repeating the channel's last word.

// A cell that is no number or too large; its text is the message the user sees, and where it
// stands (a sample's row and channel, from 0) when it is a cell's.
class ConversionError final : public std::runtime_error {
public:
    struct Cell {
        std::size_t row;
        int column;
    };

    explicit ConversionError(const std::string& message, std::optional<Cell> cell = std::nullopt)
        : std::runtime_error(message)
        , m_cell(cell) {}
    const std::optional<Cell>& cell() const { return m_cell; }

private:
    std::optional<Cell> m_cell;
};

// 0 for 0 or less (and for NaN), 65535 for 65535 or more, otherwise the nearest count with ties to
// even. Without branches, so that a row of channels compiles to vector instructions.
inline uint16_t ClampToWord(double y) {
    const double atLeastZero = y > 0 ? y : 0;
    const double clamped = atLeastZero < 65535 ? atLeastZero : 65535;
    // Above 2^52 a double holds only integers: adding 1.5 × 2^52 rounds y to one by the default
    // rounding (ties to even), and taking it away again is exact. A library call per word costs more.
    constexpr double roundingShift = 6755399441055744.0;
    return static_cast<uint16_t>(static_cast<int32_t>((clamped + roundingShift) - roundingShift));
}

// The arithmetic of a range: y = (v ÷ 5 × half + offset) × scale. Halving and scaling by a
// power of two are exact, so this gives the very doubles of the step-by-step rule
// x := v ÷ 5; x := x ÷ 2 for a 10 V range; x := (x + 1) ÷ 2 for a bipolar range; y := x × 65536.
struct RangeArithmetic {
    double half = 1;
    double offset = 0;
    double scale = 65536;

    RangeArithmetic() = default;
    explicit RangeArithmetic(BoardRange range)
        : half(5 / spanVolts(range))
        , offset(isBipolar(range) ? 1 : 0)
        , scale(isBipolar(range) ? 32768 : 65536) {}
    // NaN for NaN volts, infinite beyond a double.
    double count(double volts) const { return (volts / 5 * half + offset) * scale; }
};

class SampleConverter final {
public:
    static constexpr int channels = board::channelCount;
    // The board takes its word count as a 32-bit integer.
    static constexpr std::size_t maxRows = std::numeric_limits<int32_t>::max() / channels;

    // channelRanges: each table column's range (at most 8); boardRange: the board's, which sets
    // the words a channel repeats before its first number.
    explicit SampleConverter(std::span<const BoardRange> channelRanges, BoardRange boardRange);

    // The whole table, one buffer allocated at its final size. Throws ConversionError at the
    // table's first failing cell, or at a count beyond a double, whichever comes first.
    SampleBuffer convert(const LoadedTable& table) const;

    // Refuses a table too long for the board before any memory is taken.
    static void checkRowCount(std::size_t rows);

    // The word every channel repeats before its first number: mid-scale on a bipolar board range,
    // the bottom on a unipolar one.
    static uint16_t initialWord(BoardRange boardRange) { return isBipolar(boardRange) ? 32768 : 0; }
    // The volts a word plays on a channel's range.
    static double wordVolts(uint16_t word, BoardRange range) {
        const RangeLimits limits = rangeLimits(range);
        return limits.low + double(word) * (limits.high - limits.low) / 65536;
    }

private:
    std::array<uint16_t, channels> wordsBefore(std::size_t row, const double* values,
                                               std::size_t columns) const;
    bool convertRows(const double* values, std::size_t columns, std::size_t rows, uint16_t* out,
                     const uint16_t* previous) const;

    std::array<RangeArithmetic, channels> arithmetic{};
    std::array<uint16_t, channels> initialWords{};
};
