#pragma once

#include <cstddef>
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
std::string ReadWholeFile(const std::string& fileName);

// Cleans a table's text (see tableText) into at most 8 numeric columns and reads their numbers by
// the player's rule, with "." or `decimalSeparator` (the user's) as the decimal separator. The
// text ends at its first NUL; cells are separated by tabs, or by commas when there is no tab at
// all, unless the table is another tool's that this reading cannot play (TableReading.h), which
// the table's reading() then tells. `parts`: how many threads read it, 0 for one per core on large
// texts. Throws TableLoadError when the table cannot be loaded; a text without lines loads as an
// empty table.
LoadedTable loadTable(std::string text, std::string_view decimalSeparator, std::size_t parts = 0,
                      FirstColumn firstColumn = FirstColumn::Auto);

LoadedTable loadTableFile(const std::string& fileName, std::string_view decimalSeparator,
                          FirstColumn firstColumn = FirstColumn::Auto);
