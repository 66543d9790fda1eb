#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/LoadedTable.h"
#include "core/sources/LoadError.h"
#include "core/sources/LoadLimit.h"

// MATLAB files as tables: v5, compressed or not, read by libmatio, and v7.3 through HDF5. One
// variable is played: a real numeric 2-D matrix (any numeric class or logical), its columns the
// channels, a row vector one channel. A vector named `t` or `time` as long as the rows is the time axis, in
// seconds, and never played as a signal unless it is named. The source note says what was read
// ("MAT v5, 'x' 1,000 × 2, time from 't'"); the table's notPlayed() names the other variables.
//
//     if (looksLikeMat(file's first matHeadSize bytes))
//         table = loadMatFile(path);   // throws LoadError, e.g. "… (x, y): choose one"
//         matVariables(path)           // the signals the user may choose from

// How many of the file's first bytes looksLikeMat needs to decide.
inline constexpr std::size_t matHeadSize = 128;

// The bytes start as a MAT v5 or v7.3 file's header does: its text, or its version and byte order
// at the header's end.
bool looksLikeMat(std::string_view head);

// A variable as the file holds it: `rows` × `columns`.
struct MatVariable {
    std::string name;
    std::size_t rows;
    std::size_t columns;
};

// The signals: the variables that can be played besides time vectors (`t`, `time`), in the order
// the file lists them (a v7.3 file by name); a file of time vectors alone offers them. Throws
// LoadError for a file that is no MAT v5 or v7.3 file or is damaged. Files are read one at a
// time, whatever the thread: libmatio and HDF5 are not made for threads.
std::vector<MatVariable> matVariables(const std::string& path);

// What loadMatFile plays of a file of several signals when no variable is named.
enum class SeveralSignals {
    Refused,   // a script must name one
    FirstPlays // the window plays the first it offers, and offers the others
};

// `variable`, or when it is empty the file's one signal (matVariables). Refused in words: no such
// or no playable variable, several signals to choose from (unless `several` takes the first), more
// than 8 columns, an infinite value, a damaged file, and values that as doubles would pass
// `largestBytes`. NaN values stay NaN: held when played.
LoadedTable loadMatFile(const std::string& path, const std::string& variable = {},
                        SeveralSignals several = SeveralSignals::Refused,
                        std::uint64_t largestBytes = largestLoadableBytes());
