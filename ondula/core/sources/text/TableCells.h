#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/sources/text/TableReading.h"

// How a line splits into cells and what the cleaning counts as a number (docs/table-rules.md,
// Readings and Numbers), for the loader's chunks and for the first lines a layout is recognised in.

// A quoted cell at `cell` (spaces, then a quote) up to its end: the closing quote, spaces in all but
// the spaces reading, then the separator or the line's end. `separator`: the reading's
// (separatorChar(), a space for runs of spaces). Answers where the cell ends, the text inside ("" read
// as ") left in `inside`; nullptr when the cell is not one.
const char* quotedCellEnd(const char* cell, const char* lineEnd, char separator, std::string& inside);

// Where a quoted cell whose closing quote stands before `p` ends: at its separator or the line's
// end, past spaces (in the spaces reading at the space that separates); nullptr when anything else
// follows the quote.
const char* endAfterQuote(const char* p, const char* lineEnd, char separator);

// A line's cells as the reading splits them.
std::vector<std::string> splitCells(std::string_view line, const TableReading& reading);

// A number written with points between groups of three digits, as a spreadsheet writes it where
// the comma is the decimal point ("1.000,5", "12.345.678"), without them, in `buffer`; else the
// cell as it is. Only for readings with decimal commas.
std::string_view ungrouped(std::string_view cell, std::string& buffer);

// The cleaning's numeric test (ValNumber.h), "," a decimal point where the reading has decimal
// commas: the cell's value, or none. Throws std::overflow_error for a number beyond a double's range.
std::optional<double> testedNumber(std::string_view cell, bool decimalComma);
