#pragma once

#include "TableRows.h"

#include <stdexcept>
#include <string>

// Why a table could not be loaded: the file could not be opened or read, or it is too large.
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

// Cleans a table's text into at most 8 numeric columns. The text ends at its first NUL; cells
// are separated by tabs, or by commas when there is no tab at all. Throws TableLoadError (or
// std::overflow_error for a number beyond a double's range) when the table cannot be loaded.
LoadedTable loadTable(std::string text);

LoadedTable loadTableFile(const std::string& fileName);
