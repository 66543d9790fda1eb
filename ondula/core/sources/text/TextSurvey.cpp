#include "core/sources/text/TextSurvey.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/InParallel.h"

#if QX_SIMD && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool contains(std::string_view text, char ch) {
    return !text.empty() && std::memchr(text.data(), ch, text.size()) != nullptr;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Whether a byte occurs in any piece of the text, one piece a thread.
bool anyHolds(std::span<const std::string_view> pieces, char ch) {
    std::vector<char> holds(pieces.size());
    inParallel(pieces.size(), [&](std::size_t i) { holds[i] = contains(pieces[i], ch); });
    return std::find(holds.begin(), holds.end(), true) != holds.end();
}

// How a piece's commas stand: between two digits or not, and on lines with or without a semicolon.
// A table with decimal commas has a comma in nearly every cell: 16 bytes a step where the processor
// allows, each compared with its neighbours at once.
void countCommas(std::string_view piece, TextSurvey& survey) {
    bool lineComma = false;
    bool lineSemicolon = false;
    const auto endLine = [&] {
        survey.commaLineWithoutSemicolon = survey.commaLineWithoutSemicolon || (lineComma && !lineSemicolon);
        lineComma = lineSemicolon = false;
    };
    const std::size_t size = piece.size();
    const auto countByte = [&](std::size_t i) {
        const char c = piece[i];
        if (c == ',') {
            lineComma = true;
            if (i > 0 && i + 1 < size && isDigit(piece[i - 1]) && isDigit(piece[i + 1]))
                ++survey.commasBetweenDigits;
            else
                ++survey.otherCommas;
        } else if (c == ';') {
            lineSemicolon = true;
        } else if (isLineEnd(c)) {
            endLine();
        }
    };
    std::size_t i = 0;
#if QX_SIMD && defined(__SSE2__)
    // Each byte lane counts its commas (a match compares as -1); a lane holds at most 255 before the
    // lanes are summed.
    constexpr std::size_t block = 16;
    constexpr std::size_t blocksPerSum = 255;
    if (size > 0)
        countByte(i++); // the first byte has no byte before it
    const auto digits = [](__m128i bytes) {
        const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
    };
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(piece.data() + at));
    };
    const auto sum = [](__m128i lanes) {
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        return std::size_t(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    while (i + block + 1 <= size) {
        const std::size_t stop = std::min((size - 1) / block * block, i + blocksPerSum * block);
        __m128i allCommas = _mm_setzero_si128();
        __m128i betweenDigits = _mm_setzero_si128();
        for (; i + block + 1 <= size && i < stop; i += block) {
            const __m128i bytes = load(i);
            const __m128i commaBytes = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
            allCommas = _mm_sub_epi8(allCommas, commaBytes);
            betweenDigits = _mm_sub_epi8(
                betweenDigits,
                _mm_and_si128(commaBytes, _mm_and_si128(digits(load(i - 1)), digits(load(i + 1)))));
            const auto commas = unsigned(_mm_movemask_epi8(commaBytes));
            const auto semicolons = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'))));
            auto lineEnds = unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))));
            // Each line end closes the bytes before it; the rest of the block goes on to the next.
            unsigned rest = 0xFFFF;
            while (lineEnds) {
                const unsigned end = lineEnds & -lineEnds;
                lineComma = lineComma || (commas & rest & (end - 1));
                lineSemicolon = lineSemicolon || (semicolons & rest & (end - 1));
                endLine();
                rest = ~((end << 1) - 1) & 0xFFFF;
                lineEnds &= lineEnds - 1;
            }
            lineComma = lineComma || (commas & rest);
            lineSemicolon = lineSemicolon || (semicolons & rest);
        }
        const std::size_t between = sum(betweenDigits);
        survey.commasBetweenDigits += between;
        survey.otherCommas += sum(allCommas) - between;
        if (survey.commaLineWithoutSemicolon)
            return; // the commas separate, however many stand between digits
    }
#endif
    for (; i < size; ++i)
        countByte(i);
    endLine();
}

} // namespace

bool TextSurvey::decimalCommas() const {
    return !commaLineWithoutSemicolon && commasBetweenDigits > otherCommas;
}

TextSurvey surveyText(std::span<const std::string_view> pieces) {
    TextSurvey survey;
    survey.tab = anyHolds(pieces, '\t');
    if (survey.tab)
        return survey;
    survey.semicolon = anyHolds(pieces, ';');
    survey.comma = anyHolds(pieces, ',');
    if (!survey.semicolon || !survey.comma)
        return survey;
    std::vector<TextSurvey> surveys(pieces.size());
    inParallel(pieces.size(), [&](std::size_t i) { countCommas(pieces[i], surveys[i]); });
    for (const TextSurvey& piece : surveys) {
        survey.commaLineWithoutSemicolon =
            survey.commaLineWithoutSemicolon || piece.commaLineWithoutSemicolon;
        survey.commasBetweenDigits += piece.commasBetweenDigits;
        survey.otherCommas += piece.otherCommas;
    }
    return survey;
}

void surveyQuotes(std::span<const std::string_view> pieces, TextSurvey& survey) {
    if (!survey.quote)
        survey.quote = anyHolds(pieces, '"');
}
