#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "core/LoadedTable.h"
#include "core/TimeAxis.h"
#include "core/sources/RowReader.h"

// Playing a table whose time axis is not the rate's grid: its channels brought onto
// start + n / rate, so that a waveform keeps its timing whatever it was captured or computed at.
enum class Resampling {
    None,        // the axis steps at 1 / rate (within 0.1 %): the rows play one per sample
    Linear,      // uneven, or slower than the rate: straight lines between the points, as a
                 // simulator's piecewise-linear output means them
    BandLimited, // even and faster than the rate: what lies above half the rate is filtered out,
                 // not folded down into the audible band (aliased); each channel is carried on
                 // beyond its ends by linear prediction, so that its first and last rows do not ring
};

Resampling resamplingFor(const TimeAxis& axis, double rate);

// The rows the axis gives at `rate`: an even axis lasts its points times its step (each point
// stands for one step), an uneven one from its first time to its last.
std::size_t resampledRows(const TimeAxis& axis, double rate);

// The table's channels at start + n / rate for n below resampledRows, by resamplingFor's method.
// A channel's NaN before its first number stays NaN (the board's start word) until the time of
// that number; a NaN after it holds the last number, as when played. The result has an even axis
// at 1 / rate and keeps the table's reading, source note, mistyped cell and file columns. The
// table must have a time axis and no cell the player refuses.
LoadedTable resampled(const LoadedTable& table, double rate);

// resampled()'s rows for a band-limited source of `width` channels of numbers alone (no NaN) on an
// even `axis`, read in order through readers that `open` gives, one for each thread, so that the
// source is never held whole. Only the result's time axis is set.
LoadedTable bandLimitedFrom(const TimeAxis& axis, int width,
                            const std::function<std::unique_ptr<RowReader>()>& open, double rate);
