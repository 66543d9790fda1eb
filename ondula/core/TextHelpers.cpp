/*
 * Finds and counts single characters, and groups the digits of a count. The functions share no
 * state.
 */
#include "core/TextHelpers.h"

#include <algorithm>

#if QX_SIMD && defined(__SSE2__)
#include <emmintrin.h>
#endif

std::size_t charPos(char ch, std::string_view text, std::size_t start) {
    // Rejecting 0 here also keeps start - 1 from wrapping around to a huge index.
    if (start < 1 || start > text.size())
        return 0;
    const std::size_t at = text.find(ch, start - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t countChar(char ch, std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
#if QX_SIMD && defined(__SSE2__)
    // Each byte lane counts its matches (a match compares as -1); a lane holds at most 255 before
    // the lanes are summed.
    constexpr std::size_t block = 16;
    constexpr std::size_t blocksPerSum = 255;
    const __m128i wanted = _mm_set1_epi8(ch);
    while (i + block <= text.size()) {
        // Stops at the last whole block or after 255 blocks: 5000 bytes take a round of 4080 and
        // one of 912, leaving 8 to the plain loop.
        const std::size_t stop = std::min(text.size() / block * block, i + blocksPerSum * block);
        __m128i lanes = _mm_setzero_si128();
        for (; i < stop; i += block) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, wanted));
        }
        // Adds up each half's eight lanes, at most 2040, into 16-bit words 0 and 4.
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        count += std::size_t(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    }
#endif
    for (; i < text.size(); ++i)
        count += text[i] == ch;
    return count;
}

std::string groupedCount(std::uint64_t count) {
    std::string digits = std::to_string(count);
    // Going from the right keeps earlier places valid: 1234567 gets commas at 4, then at 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}
