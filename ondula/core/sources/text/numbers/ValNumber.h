#pragma once

#include <cstddef>
#include <string_view>

struct ValResult {
    double value = 0.0;
    // 0 when the whole text is a number, else the 1-based position of the first offending
    // character (one past the end when the text stops too soon).
    std::size_t errorPos = 0;
};

// The loader's numeric test, by which the cleaning finds a column's first number
// (docs/table-rules.md, "Numbers"); "." whatever the locale. Throws std::overflow_error for a
// valid number beyond a double's range; one too small for a double is 0.
ValResult ValNumber(std::string_view text);
