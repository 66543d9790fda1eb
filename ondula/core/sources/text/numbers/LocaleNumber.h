#pragma once

#include <string_view>

// A cell's number by the player's rule, "." or the user's decimal separator (docs/table-rules.md,
// "Numbers"); unlike the loader's test (ValNumber.h) it accepts trailing spaces and refuses "e5".
// Correctly rounded.
struct LocaleNumber {
    enum Status { Valid, Invalid, Overflow };

    Status status = Invalid;
    double value = 0;
};

// decimalSeparator: the locale's, in the cell's encoding (one or a few bytes, never a digit).
LocaleNumber parseLocaleNumber(std::string_view cell, std::string_view decimalSeparator);
