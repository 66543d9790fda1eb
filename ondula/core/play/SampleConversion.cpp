#include "core/play/SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#if QX_SIMD && defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/HugePages.h"
#include "core/InParallel.h"

namespace {

[[noreturn]] void throwCountOverflow(std::size_t row, std::size_t column) {
    throw ConversionError("Floating point overflow", ConversionError::Cell{row, int(column)});
}

} // namespace

SampleConverter::SampleConverter(std::span<const BoardRange> channelRanges, BoardRange boardRange) {
    for (std::size_t c = 0; c < channelRanges.size() && c < arithmetic.size(); ++c)
        arithmetic[c] = RangeArithmetic(channelRanges[c]);
    initialWords.fill(initialWord(boardRange));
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

namespace {

// Each channel's constants of RangeArithmetic, side by side, for whole-row vector arithmetic.
struct ChannelConstants {
    alignas(16) std::array<double, SampleConverter::channels> halves;
    alignas(16) std::array<double, SampleConverter::channels> offsets;
    alignas(16) std::array<double, SampleConverter::channels> scales;

    explicit ChannelConstants(const std::array<RangeArithmetic, SampleConverter::channels>& arithmetic) {
        for (std::size_t c = 0; c < arithmetic.size(); ++c) {
            halves[c] = arithmetic[c].half;
            offsets[c] = arithmetic[c].offset;
            scales[c] = arithmetic[c].scale;
        }
    }
};

#if QX_SIMD && defined(__SSE2__)
// For each set of channels that repeat their previous word (bit c: channel c), a mask over the
// words of those channels.
constexpr auto repeatMasks = [] {
    std::array<std::array<uint16_t, SampleConverter::channels>, 1 << SampleConverter::channels> masks{};
    for (std::size_t repeat = 0; repeat < masks.size(); ++repeat)
        for (std::size_t c = 0; c < SampleConverter::channels; ++c)
            masks[repeat][c] = repeat >> c & 1 ? 0xFFFF : 0;
    return masks;
}();
#endif

// Writes a row's 8 words: ClampToWord of RangeArithmetic::count for each number, without
// branches; a channel without a number (a NaN count), and every channel past the table's,
// repeats its word of the row before, `previous`. Answers whether a count went beyond a double.
template <std::size_t Columns>
bool convertRow(const ChannelConstants& constants, const double* values, const uint16_t* previous,
                uint16_t* out) {
    constexpr std::size_t channels = SampleConverter::channels;
#if QX_SIMD && defined(__SSE2__)
    // The same IEEE operations two cells at a time; the conversion to integers rounds by the
    // default rounding (ties to even), as ClampToWord does.
    unsigned repeat = 0xFF & ~((1u << Columns) - 1);
    __m128d infinite = _mm_setzero_pd();
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFF'FFFF'FFFF'FFFF));
    const __m128d infinity = _mm_set1_pd(std::numeric_limits<double>::infinity());
    const auto convertCells = [&](std::size_t c, __m128d volts) {
        const __m128d y = _mm_mul_pd(
            _mm_add_pd(_mm_mul_pd(_mm_div_pd(volts, _mm_set1_pd(5)), _mm_load_pd(&constants.halves[c])),
                       _mm_load_pd(&constants.offsets[c])),
            _mm_load_pd(&constants.scales[c]));
        repeat |= unsigned(_mm_movemask_pd(_mm_cmpunord_pd(y, y))) << c;
        infinite = _mm_or_pd(infinite, _mm_cmpeq_pd(_mm_and_pd(y, magnitude), infinity));
        // maxpd answers its second operand for a NaN: 0, as ClampToWord does.
        const __m128d clamped = _mm_min_pd(_mm_max_pd(y, _mm_setzero_pd()), _mm_set1_pd(65535));
        // Shifted down by 32768 so that the words pack as signed 16-bit integers: the shift is
        // exact, and an even shift leaves ties to even where they were.
        return _mm_cvtpd_epi32(_mm_sub_pd(clamped, _mm_set1_pd(32768)));
    };
    // A plain array: std::array would drop the vector type's alignment attribute.
    __m128i pairs[channels / 2] = {};
    for (std::size_t pair = 0; pair < channels / 2; ++pair) {
        const std::size_t c = 2 * pair;
        if (c + 1 < Columns)
            pairs[pair] = convertCells(c, _mm_loadu_pd(values + c));
        else if (c < Columns)
            pairs[pair] = convertCells(c, _mm_load_sd(values + c));
    }
    const __m128i words = _mm_xor_si128(
        _mm_packs_epi32(_mm_unpacklo_epi64(pairs[0], pairs[1]), _mm_unpacklo_epi64(pairs[2], pairs[3])),
        _mm_set1_epi16(std::int16_t(0x8000)));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(repeatMasks[repeat].data()));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_or_si128(_mm_and_si128(mask, before), _mm_andnot_si128(mask, words)));
    return _mm_movemask_pd(infinite) != 0;
#else
    bool infinite = false;
    for (std::size_t c = 0; c < Columns; ++c) {
        const double y = (values[c] / 5 * constants.halves[c] + constants.offsets[c]) * constants.scales[c];
        infinite |= std::isinf(y);
        out[c] = std::isnan(y) ? previous[c] : ClampToWord(y);
    }
    std::copy(previous + Columns, previous + channels, out + Columns);
    return infinite;
#endif
}

// Converts `rows` rows of `Columns` numbers into `out`, 8 words each, starting from the words
// `previous`; answers whether a count went beyond a double. The column count is fixed so that a
// row unrolls.
template <std::size_t Columns>
bool convertRowsOf(const std::array<RangeArithmetic, SampleConverter::channels>& arithmetic,
                   const double* values, std::size_t rows, uint16_t* out, const uint16_t* previous) {
    const ChannelConstants constants(arithmetic);
    bool overflow = false;
    for (std::size_t row = 0; row < rows; ++row, values += Columns) {
        overflow |= convertRow<Columns>(constants, values, previous, out);
        previous = out;
        out += SampleConverter::channels;
    }
    return overflow;
}

using RowsConversion = bool (*)(const std::array<RangeArithmetic, SampleConverter::channels>&, const double*,
                                std::size_t, uint16_t*, const uint16_t*);

template <std::size_t... Columns>
constexpr std::array<RowsConversion, sizeof...(Columns)> rowsConversions(std::index_sequence<Columns...>) {
    return {&convertRowsOf<Columns>...};
}

} // namespace

bool SampleConverter::convertRows(const double* values, std::size_t columns, std::size_t rows, uint16_t* out,
                                  const uint16_t* previous) const {
    static constexpr auto conversions = rowsConversions(std::make_index_sequence<channels + 1>());
    return conversions[columns](arithmetic, values, rows, out, previous);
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
        for (std::size_t r = 0; r < fastRows; ++r) // rare: the cell is looked for only now
            for (std::size_t c = 0; c < columns; ++c)
                if (std::isinf(arithmetic[c].count(values[r * columns + c])))
                    throwCountOverflow(r, c);
    values += fastRows * columns;
    // The failing cell's row: the cells before it are converted first, an overflow there is
    // reported before it.
    if (failure) {
        for (std::size_t c = 0; c < std::size_t(failure->column); ++c)
            if (std::isinf(arithmetic[c].count(values[c])))
                throwCountOverflow(fastRows, c);
        throw ConversionError(failure->message, ConversionError::Cell{failure->row, failure->column});
    }
    return buffer;
}
