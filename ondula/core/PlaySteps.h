#pragma once

#include <QString>

#include <cstddef>
#include <span>

#include "core/BoardRange.h"

class LoadedTable;
struct SampleBuffer;
struct TableReading;

// The steps from a loaded table to the board that the window and the command line share, so
// that both send the same words and say the same things.

// What the file label shows after a load: the file name part of `fileName`, " - ", the row count
// and " Rows".
QString loadedReport(const QString& fileName, std::size_t rows);
// The same, and how the file was read in brackets when it was not the plain reading:
// "data.csv - 1001 Rows (semicolons, decimal commas; column 1 is time, 1 ms)".
QString loadedReport(const QString& fileName, std::size_t rows, const TableReading& reading);

// What the file label shows when a load fails: the file name part, " - not loaded: " and the reason.
QString notLoadedReport(const QString& fileName, const QString& reason);

// What the file label shows when the file browser cannot open a folder: the folder's name,
// " - not opened: " and the system's reason.
QString notOpenedReport(const QString& folder, const QString& reason);

// The play report's first text, shown while the table is converted.
QString parsingReport();

// Converts the table (each channel by its range, the words before a channel's first cell by the
// board's). Throws ConversionError for a cell that is no number.
SampleBuffer convertTable(const LoadedTable& table, std::span<const BoardRange> channelRanges,
                          BoardRange boardRange);

// How long the board takes to play the buffer at `sampleRate`, in seconds.
double playSeconds(const SampleBuffer& buffer, double sampleRate);

// The play report while the board plays: "Playing …-sec file…".
QString playingReport(double seconds);
