#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The `count` values that would follow `values` (in time order), by linear prediction from their
// own past: a model of `values` less their mean by Burg's method, run on. A sum of tones goes on as
// it was, noise fades to the mean; a waveform sampled far faster than it changes goes on along its
// curve. Used to carry a capture on beyond its ends, so that a filter meets no edge there.
std::vector<double> continued(std::span<const double> values, std::size_t count);
