#pragma once

#include "TableRows.h"

#include <stdexcept>
#include <string>

// Why a table could not be loaded, in words for the user: the file could not be opened or read,
// it is too large, a number is beyond a double's range, or no column holds a number.
class TableLoadError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LoadedTable {
    TableRows rows;
    int columnCount = 0; // 0 to 8
};

// The file's bytes, read in full. Only regular files are read (a device or a pipe could block
// or never end). Throws TableLoadError when it cannot be opened or read.
std::string ReadWholeFile(const std::string& fileName);

// Cleans a table's text into at most 8 numeric columns. The text (see tableText) ends at its
// first NUL; cells are separated by tabs, or by commas when there is no tab at all. Throws
// TableLoadError when the table cannot be loaded; a text without lines loads as an empty table.
LoadedTable loadTable(std::string text);

LoadedTable loadTableFile(const std::string& fileName);
