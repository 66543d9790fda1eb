#pragma once

#include <stdexcept>

// Why a file could not be loaded, in words for the user, whatever reads it: it cannot be opened or
// read, it is too large, damaged or of no kind the player reads, or holds nothing to play.
class LoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
