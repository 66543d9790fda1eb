#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/LoadedTable.h"
#include "core/TableReading.h"

// The table loader: a waveform table file to a LoadedTable (LoadedTable.h), every number read
// once. The text is cut at line ends into one part per core, each read on its own thread; the
// parts are joined in file order, as the cleaning reads a column from the top.
//
//     LoadedTable table = loadTableFile(path, decimalSeparator); // throws TableLoadError

// Why a table could not be loaded, in words for the user: the file could not be opened or read,
// it is too large, a number is beyond a double's range, or no column holds a number.
class TableLoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, read in full. Only regular files are read (a device or a pipe could block
// or never end). Throws TableLoadError when it cannot be opened or read.
std::string readWholeFile(const std::string& fileName);

// Reads a table's text (see tableText) as docs/table-rules.md says: the cleaning into at most 8
// channels, their numbers by the player's rule with "." or `decimalSeparator` (the user's); the
// table's reading() tells how it was read. `parts`: how many threads read it, 0 for one per core on
// large texts. `run`: which of a simulator's stepped runs plays (SteppedRuns.h), from 1. Throws
// TableLoadError when the table cannot be loaded.
LoadedTable loadTable(std::string text, std::string_view decimalSeparator, std::size_t parts = 0,
                      FirstColumn firstColumn = FirstColumn::Auto, std::size_t run = 1);

LoadedTable loadTableFile(const std::string& fileName, std::string_view decimalSeparator,
                          FirstColumn firstColumn = FirstColumn::Auto, std::size_t run = 1);
