// Throughput and peak memory of turning a table file into the board's buffer, one measurement
// per process; run_conversion_bench.py drives it beside loader_bench and numpy.
//
//     conversion_bench convert FILE    the conversion alone, of a table loaded beforehand
//     conversion_bench play FILE       loading plus conversion, as Load then Play do
//
// Prints: the best seconds of a run, the peak bytes above the start, and the number of
// words.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BestRun.h"
#include "core/play/SampleConversion.h"
#include "core/sources/text/TableLoader.h"

namespace {

// Every channel on "±5V" under a "±5V" board, so every cell goes through the whole arithmetic.
std::size_t convert(const LoadedTable& table) {
    const std::vector<BoardRange> ranges(std::size_t(table.columnCount()), BoardRange::Bipolar5V);
    const SampleConverter converter(ranges, BoardRange::Bipolar5V);
    return converter.convert(table).size;
}

int measure(const std::string& mode, const std::string& path) {
    LoadedTable loaded;
    std::function<std::size_t()> run;
    if (mode == "convert") {
        loaded = loadTableFile(path, ".");
        run = [&] { return convert(loaded); };
    } else if (mode == "play") {
        run = [&] { return convert(loadTableFile(path, ".")); };
    } else {
        return 2;
    }

    return printBestRun(run);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return measure(argv[1], argv[2]);
    std::fprintf(stderr, "usage: conversion_bench convert|play FILE\n");
    return 2;
}
