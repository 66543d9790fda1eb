#pragma once

#include <cstdint>

// The most bytes a load may hold: a third of the machine's memory. A text file up to this size is
// read (loading holds the text and its numbers at once, about twice the file); a decoded audio or
// MAT file's samples, as doubles, must fit in it. Files beyond it are refused instead of letting
// the system run out of memory.
std::uint64_t largestLoadableBytes();
