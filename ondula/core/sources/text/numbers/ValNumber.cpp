/*
 * Checks the text against the number grammar by hand, left to right, and leaves the conversion to
 * std::from_chars. One index passes the leading spaces, sign, digits, fraction and exponent, so
 * where the scan stops, that index plus one is the error position. Only text that passes whole is
 * converted. A result out of range is then split by its decimal order into overflow, which throws,
 * and underflow, which returns zero.
 */
#include "core/sources/text/numbers/ValNumber.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <system_error>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// Decimal order of magnitude of a grammar-checked number that has a non-zero digit, saturated far
// beyond any double; only its sign matters, to tell overflow from underflow.
std::int64_t orderOfMagnitude(std::string_view intDigits, std::string_view fracDigits,
                              std::string_view exponent) {
    constexpr std::int64_t limit = std::int64_t(1) << 50;
    std::int64_t order = 0;
    // Integer digits "0012" give order 1; a zero integer part with the fraction "001" gives -3.
    const std::size_t firstInt = intDigits.find_first_not_of('0');
    if (firstInt != std::string_view::npos)
        order = std::int64_t(intDigits.size() - firstInt) - 1;
    else
        order = -std::int64_t(fracDigits.find_first_not_of('0')) - 1;

    bool negative = false;
    std::size_t i = 0;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        negative = exponent[0] == '-';
        ++i;
    }
    std::int64_t e = 0;
    // Stopping at the limit keeps e below about ten times 2^50, so a long exponent cannot overflow
    // the integer.
    for (; i < exponent.size() && e < limit; ++i)
        e = e * 10 + (exponent[i] - '0');
    return order + (negative ? -e : e);
}

} // namespace

ValResult ValNumber(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n)
        return {0.0, n + 1};

    const std::size_t intStart = i;
    i = skipDigits(text, i);
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && text[i] == '.') {
        const std::size_t fracStart = ++i;
        i = skipDigits(text, i);
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    std::string_view exponent;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        const std::size_t expStart = ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t digitsStart = i;
        i = skipDigits(text, i);
        // For "1e" the position is 3, one past the end.
        if (i == digitsStart)
            return {0.0, i + 1};
        exponent = text.substr(expStart, i - expStart);
    }
    if (i != n)
        return {0.0, i + 1};

    const double zero = negative ? -0.0 : 0.0;
    const bool hasNonZero = intDigits.find_first_not_of('0') != std::string_view::npos ||
                            fracDigits.find_first_not_of('0') != std::string_view::npos;
    // No digit has been demanded so far, so "." and "e5" pass as zero here. Past this point
    // orderOfMagnitude is sure to find a non-zero digit.
    if (!hasNonZero)
        return {zero, 0};

    double value = 0.0;
    // std::from_chars refuses a leading "+", so it starts after the sign, which is applied to the
    // result.
    const auto [end, ec] = std::from_chars(text.data() + intStart, text.data() + n, value);
    if (ec == std::errc::result_out_of_range) {
        if (orderOfMagnitude(intDigits, fracDigits, exponent) > 0)
            throw std::overflow_error("Floating point overflow");
        return {zero, 0};
    }
    if (ec != std::errc() || end != text.data() + n)
        return {0.0, std::size_t(end - text.data()) + 1};
    return {negative ? -value : value, 0};
}
