#pragma once

#include <string_view>

// A cell's number by the player's rule: spaces allowed on both sides, an optional sign, digits
// with a decimal separator, "." or the user's own (at least a digit or the separator), then optionally "e" or
// "E", a sign and digits, where missing exponent digits mean exponent 0. Unlike the loader's test
// it accepts trailing spaces and refuses "e5". Correctly rounded.
struct LocaleNumber {
    enum Status { Valid, Invalid, Overflow };

    Status status = Invalid;
    double value = 0;
};

// decimalSeparator: the locale's, in the cell's encoding (one or a few bytes, never a digit).
LocaleNumber parseLocaleNumber(std::string_view cell, std::string_view decimalSeparator);
