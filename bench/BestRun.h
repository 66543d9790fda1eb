#pragma once

#include <cstddef>
#include <functional>

// Runs the measured work at least 3 times, and as often as fits in half a second for small tables,
// in processor time (the machine may be shared; the work runs on one thread). Prints the best
// run's seconds, the peak bytes above the resident size before the first run, and the last result.
int printBestRun(const std::function<std::size_t()>& run);
