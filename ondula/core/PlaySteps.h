#pragma once

#include <QString>

#include <cstddef>
#include <span>

#include "core/BoardRange.h"
#include "core/Passes.h"

class LoadedTable;
struct SampleBuffer;
struct TableReading;

// The steps from a loaded table to the board that the window and the command line share, so
// that both send the same words and say the same things.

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

// A play that a cell ended, as the window's error report and the command line say it: the cell's
// place, when there is one, before the message: "Row 3, column 1: 'CH1' is not a valid floating
// point value."
QString playFailedReport(const QString& message, const QString& place);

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

// How a play of `asked` passes ended: "Played 3 passes.", "Stopped after pass 2 of 3.",
// "Stopped after pass 4." (until Stop), "Played 1 of 5 passes." (the board refused the next).
QString passesReport(const PassesPlayed& played, Passes asked);
