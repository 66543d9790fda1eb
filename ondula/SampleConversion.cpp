#include "SampleConversion.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Writes a row's words as ClampToWord of RangeArithmetic::count, without branches; answers NaN
// when a count is NaN or infinite (y - y is then NaN, else 0), for the caller to mend the row.
template <std::size_t Columns>
double convertRow(const ChannelConstants& constants, const double* values, uint16_t* out) {
#ifdef __SSE2__
    // The same IEEE operations two cells at a time; the conversion to integers rounds by the
    // default rounding (ties to even), as ClampToWord does.
    alignas(16) std::array<int32_t, SampleConverter::channels> words;
    __m128d special = _mm_setzero_pd();
    const auto convertCells = [&](std::size_t c, __m128d volts) {
        const __m128d y = _mm_mul_pd(
            _mm_add_pd(_mm_mul_pd(_mm_div_pd(volts, _mm_set1_pd(5)), _mm_load_pd(&constants.halves[c])),
                       _mm_load_pd(&constants.offsets[c])),
            _mm_load_pd(&constants.scales[c]));
        special = _mm_add_pd(special, _mm_sub_pd(y, y));
        // maxpd answers its second operand for a NaN: 0, as ClampToWord does.
        const __m128d clamped = _mm_min_pd(_mm_max_pd(y, _mm_setzero_pd()), _mm_set1_pd(65535));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&words[c]), _mm_cvtpd_epi32(clamped));
    };
    for (std::size_t c = 0; c + 1 < Columns; c += 2)
        convertCells(c, _mm_loadu_pd(values + c));
    if constexpr (Columns % 2 == 1)
        convertCells(Columns - 1, _mm_load_sd(values + Columns - 1));
    for (std::size_t c = 0; c < Columns; ++c)
        out[c] = static_cast<uint16_t>(words[c]);
    return _mm_cvtsd_f64(_mm_add_sd(special, _mm_unpackhi_pd(special, special)));
#else
    double special = 0;
    for (std::size_t c = 0; c < Columns; ++c) {
        const double y = (values[c] / 5 * constants.halves[c] + constants.offsets[c]) * constants.scales[c];
        special += y - y;
        out[c] = ClampToWord(y);
    }
    return special;
#endif
}

// Converts `rows` rows of `Columns` numbers into `out`, 8 words each, starting from the words
// `previous`; answers whether a count went beyond a double. The column count is fixed so that a
// row unrolls; a row with a NaN or an infinite count is mended cell by cell.
template <std::size_t Columns>
bool convertRowsOf(const std::array<RangeArithmetic, SampleConverter::channels>& arithmetic,
                   const double* values, std::size_t rows, uint16_t* out, const uint16_t* previous) {
    constexpr std::size_t channels = SampleConverter::channels;
    const ChannelConstants constants(arithmetic);
    bool overflow = false;
    for (std::size_t row = 0; row < rows; ++row, values += Columns) {
        if (convertRow<Columns>(constants, values, out) != 0) {
            for (std::size_t c = 0; c < Columns; ++c) {
                const double y = arithmetic[c].count(values[c]);
                overflow |= std::isinf(y);
                // A channel without a number in a row repeats its word of the row before.
                if (std::isnan(y))
                    out[c] = previous[c];
            }
        }
        std::copy(previous + Columns, previous + channels, out + Columns);
        previous = out;
        out += channels;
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
