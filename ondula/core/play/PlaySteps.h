#pragma once

#include <QString>

#include <span>

#include "core/board/BoardRange.h"
#include "core/board/Passes.h"

class LoadedTable;
struct SampleBuffer;

// The steps from a loaded table to the board that the window and the command line share, so
// that both send the same words and say the same things.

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
