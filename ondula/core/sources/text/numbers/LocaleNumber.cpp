#include "core/sources/text/numbers/LocaleNumber.h"

#include <charconv>
#include <optional>
#include <utility>
#include <string>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

const char* skipDigits(const char* p, const char* end) {
    while (p < end && isDigit(*p))
        ++p;
    return p;
}

// Only for a number std::from_chars found out of range: whether it was too large (rather than too
// small), from the position of its first significant digit and its exponent.
bool tooLarge(std::string_view integer, std::string_view fraction, std::string_view exponent) {
    long long magnitude = 0;
    if (const auto first = integer.find_first_not_of('0'); first != std::string_view::npos)
        magnitude = static_cast<long long>(integer.size() - first);
    else
        magnitude = -static_cast<long long>(fraction.find_first_not_of('0'));
    long long e = 0;
    const bool negative = !exponent.empty() && exponent.front() == '-';
    for (const char c : exponent)
        if (isDigit(c) && e < 1'000'000'000)
            e = e * 10 + (c - '0');
    return magnitude + (negative ? -e : e) > 0;
}

// The common case: std::from_chars reads a number with "." as the rule has it. Answers the value
// and where the number ends, past an exponent mark without digits; nothing when the full rule must
// decide (a bare separator, out of range, no number).
std::optional<std::pair<double, const char*>> readPointNumber(const char* p, const char* end) {
    if (p == end || !(isDigit(*p) || (*p == '.' && end - p > 1 && isDigit(p[1]))))
        return std::nullopt;
    double value = 0;
    const auto [rest, error] = std::from_chars(p, end, value);
    if (error != std::errc())
        return std::nullopt;
    const char* q = rest;
    if (q < end && (*q == 'e' || *q == 'E') &&
        std::string_view(p, q).find_first_of("eE") == std::string_view::npos) {
        ++q;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
    }
    return std::pair{value, q};
}

const char* skipSpaces(const char* p, const char* end) {
    while (p < end && *p == ' ')
        ++p;
    return p;
}

const char* skipSign(const char* p, const char* end, bool& negative) {
    negative = p < end && *p == '-';
    return p < end && (*p == '+' || *p == '-') ? p + 1 : p;
}

} // namespace

LocaleNumber parseLocaleNumber(std::string_view cell, std::string_view decimalSeparator) {
    const char* end = cell.data() + cell.size();
    const char* p = skipSpaces(cell.data(), end);
    while (end > p && end[-1] == ' ')
        --end;
    bool negative = false;
    p = skipSign(p, end, negative);
    if (const auto number = readPointNumber(p, end); number && number->second == end)
        return {LocaleNumber::Valid, negative ? -number->first : number->first};

    const char* const integerBegin = p;
    p = skipDigits(p, end);
    const std::string_view integer(integerBegin, p);
    // "." in every locale, and the locale's own separator where it differs.
    std::size_t separatorSize = 0;
    if (p < end && *p == '.')
        separatorSize = 1;
    else if (std::string_view(p, end).starts_with(decimalSeparator))
        separatorSize = decimalSeparator.size();
    const bool hasSeparator = separatorSize > 0;
    const bool localSeparator = hasSeparator && *p != '.';
    std::string_view fraction;
    if (hasSeparator) {
        const char* fractionBegin = p + separatorSize;
        p = skipDigits(fractionBegin, end);
        fraction = std::string_view(fractionBegin, p);
    }
    if (integer.empty() && fraction.empty() && !hasSeparator)
        return {};
    const char* const exponentMark = p;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        p = skipDigits(p, end);
    }
    if (p != end)
        return {};
    if (integer.empty() && fraction.empty())
        return {LocaleNumber::Valid, negative ? -0.0 : 0.0};

    // std::from_chars reads "." only. A number with "." passes as it stands; the locale's own
    // separator is replaced in a copy of the number. Missing exponent digits end the read at the
    // "e", which is what exponent 0 means.
    const std::string_view exponent(exponentMark, end);
    std::string_view number(integerBegin, end);
    char local[64];
    std::string spill;
    if (localSeparator) {
        const std::size_t size = integer.size() + 1 + fraction.size() + exponent.size();
        char* const mapped = size <= sizeof local ? local : (spill.resize(size), spill.data());
        char* out = integer.copy(mapped, integer.size()) + mapped;
        *out++ = '.';
        out += fraction.copy(out, fraction.size());
        exponent.copy(out, exponent.size());
        number = std::string_view(mapped, size);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (tooLarge(integer, fraction, exponent.empty() ? exponent : exponent.substr(1)))
            return {LocaleNumber::Overflow, 0};
        value = 0;
    } else if (result.ec != std::errc()) {
        return {};
    }
    return {LocaleNumber::Valid, negative ? -value : value};
}
