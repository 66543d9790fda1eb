#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/LoadedTable.h"
#include "core/sources/LoadError.h"
#include "core/sources/text/TableReading.h"

// The table loader: a waveform table file to a LoadedTable (LoadedTable.h), every number read
// once. The text is cut at line ends into one part per core, each read on its own thread; the
// parts are joined in file order, as the cleaning reads a column from the top.
//
//     LoadedTable table = loadTableFile(path, decimalSeparator); // throws LoadError

// Reads a table's text (see tableText) as docs/table-rules.md says: the cleaning into at most 8
// channels, their numbers by the player's rule with "." or `decimalSeparator` (the user's); the
// table's reading() tells how it was read. `parts`: how many threads read it, 0 for one per core on
// large texts. `run`: which of a simulator's stepped runs plays (SteppedRuns.h), from 1. Throws
// LoadError when the table cannot be loaded.
LoadedTable loadTable(std::string text, std::string_view decimalSeparator, std::size_t parts = 0,
                      FirstColumn firstColumn = FirstColumn::Auto, std::size_t run = 1);

LoadedTable loadTableFile(const std::string& fileName, std::string_view decimalSeparator,
                          FirstColumn firstColumn = FirstColumn::Auto, std::size_t run = 1);
