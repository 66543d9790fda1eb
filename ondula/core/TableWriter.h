#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

class LoadedTable;

// Writes a table of finite values (a generated one) as a table file that the loader reads back
// value for value: a line per row ("\n"), the channels separated by tabs, no header, each value in
// its shortest form that reads back as the same double, "." as the decimal point in every locale.
// Formatted on all cores.
//
//     writeTableFile("/x/y.txt", table);  // throws TableWriteError; on failure nothing is left

// Why a table file could not be written: names the file and the system's reason.
class TableWriteError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, handed to `write` in order, a few megabytes at a time, so that a large table's
// text need never be held at once. An exception from `write` ends the writing.
void writeTableText(const LoadedTable& table, const std::function<void(std::string_view)>& write,
                    char separator = '\t');

// All of the file's bytes at once.
std::string tableFileText(const LoadedTable& table);

// Written to a temporary file in the same folder and renamed into place: a failure (disk full, no
// permission, the folder gone) leaves neither the file nor the temporary one. `header`, when given,
// is written first as it is (its lines ended).
void writeTableFile(const std::string& path, const LoadedTable& table, std::string_view header = {},
                    char separator = '\t');
