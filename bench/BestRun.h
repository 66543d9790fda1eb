#pragma once

#include <cstddef>
#include <functional>

// Runs the measured work at least 3 times, and as often as fits in half a second for small tables.
// Prints the best run's wall-clock seconds, the peak bytes above the resident size before the
// first run, the last result, and the best run's processor seconds (all threads): on a shared
// machine a thread waiting for a core stretches the wall clock, not the processor time.
int printBestRun(const std::function<std::size_t()>& run);
