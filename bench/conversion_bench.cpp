// Throughput and peak memory of turning a table file into the board's buffer, one measurement
// per process; run_conversion_bench.py drives it beside loader_bench and numpy.
//
//     conversion_bench convert FILE    the conversion alone, of a table loaded beforehand
//     conversion_bench play FILE       loading plus conversion, as Load then Play do
//
// Prints: the best processor seconds of a run, the peak bytes above the start, and the number of
// words.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SampleConversion.h"
#include "TableLoader.h"

namespace {

// As loader_bench: the best of at least 3 runs, more for small tables, for half a second.
constexpr int minimumRuns = 3;
constexpr double runSeconds = 0.5;

// Bytes from /proc/self/status, field "VmRSS:" or "VmHWM:".
long long statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(field)) * 1024;
    return 0;
}

// On a shared machine the processor time says more than the clock.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every channel on "±5V" under a "±5V" board, so every cell goes through the whole arithmetic.
std::size_t convert(const LoadedTable& table) {
    const std::vector<int> ranges(std::size_t(table.columnCount), 1);
    SampleConverter converter(ranges, 1, ".");
    return converter.convert(table.rows).size;
}

int measure(const std::string& mode, const std::string& path) {
    LoadedTable loaded;
    std::function<std::size_t()> run;
    if (mode == "convert") {
        loaded = loadTableFile(path);
        run = [&] { return convert(loaded); };
    } else if (mode == "play") {
        run = [&] { return convert(loadTableFile(path)); };
    } else {
        return 2;
    }

    const long long before = statusBytes("VmRSS:");
    double best = 1e300;
    std::size_t words = 0;
    const double first = cpuSeconds();
    for (int i = 0; i < minimumRuns || cpuSeconds() - first < runSeconds; ++i) {
        const double start = cpuSeconds();
        words = run();
        best = std::min(best, cpuSeconds() - start);
    }
    std::printf("%.6f %lld %zu\n", best, statusBytes("VmHWM:") - before, words);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return measure(argv[1], argv[2]);
    std::fprintf(stderr, "usage: conversion_bench convert|play FILE\n");
    return 2;
}
