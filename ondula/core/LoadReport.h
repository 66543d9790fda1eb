#pragma once

#include <QString>

#include <cstddef>

class LoadedTable;

// What the window's file label and the command line say of a load, so that both say the same.

// What the file label shows after a load: the file name part of `fileName`, " - ", the row count
// and " Rows".
QString loadedReport(const QString& fileName, std::size_t rows);
// The load line: the same, how the file was read in brackets when it was not the plain reading,
// and what the cells hold that the user should know before playing: "data.csv - 1001 Rows
// (semicolons, decimal commas; column 1 is time, 1 ms). Row 7, column 2: 'end' is not a valid
// floating point value; Play will fail."
// `timing`, when given, says how the rows meet the rate ("resampled from …").
QString loadedReport(const QString& fileName, const LoadedTable& table, const QString& timing = {});

// Where a sample's cell stands in the file: "Row 7, column 2".
QString cellPlace(const LoadedTable& table, std::size_t row, int column);

// What the file label shows when a load fails: the file name part, " - not loaded: " and the reason.
QString notLoadedReport(const QString& fileName, const QString& reason);

// What the file label shows when the file browser cannot open a folder: the folder's name,
// " - not opened: " and the system's reason.
QString notOpenedReport(const QString& folder, const QString& reason);
