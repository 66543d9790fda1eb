#pragma once

#include <charconv>
#include <string>

// A double in its shortest form that reads back as the same double, with "." as the decimal
// point in every locale ("0.25", "-1.5", "1e-05"): how generated tables and formulas write numbers.
inline constexpr int shortestNumberMaxSize = 24; // "-2.2250738585072014e-308"

// Writes into [first, first + shortestNumberMaxSize); answers the end.
inline char* writeShortestNumber(char* first, double value) {
    return std::to_chars(first, first + shortestNumberMaxSize, value).ptr;
}

inline std::string shortestNumber(double value) {
    char text[shortestNumberMaxSize];
    return std::string(text, writeShortestNumber(text, value));
}

// For messages: without an exponent where that stays short ("0.0005", not "5e-04").
inline std::string readableNumber(double value) {
    const double size = value < 0 ? -value : value;
    if (!(size >= 1e-6 && size < 1e15))
        return shortestNumber(value);
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}
