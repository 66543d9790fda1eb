// Resampling a table's time axis onto the board's rate grid, on tables made here or read from a
// file. One measurement per process; run_resample_bench.py drives it and compares with scipy and
// numpy on the same data.
//
//     resample_bench band-limited RATE    1 M rows x 8 at 100 kHz (a scope's capture) to RATE
//     resample_bench linear RATE          1 M rows x 8 on an uneven axis, steps 0.5 to 1.5 ms
//     resample_bench file PATH RATE       the file loaded and resampled as the player does it
//     prints: seconds (best run), peak bytes above the start, rows, processor seconds

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "BestRun.h"
#include "core/sources/LoadedSource.h"
#include "core/sources/resample/Resampling.h"

namespace {

constexpr std::size_t rows = 1000000;
constexpr int channels = 8;

// The same values as run_resample_bench.py's: channel c is a sine of 3 + 7 c Hz at time t.
LoadedTable sines(const std::vector<double>& times) {
    LoadedTable table(times.size(), channels);
    for (std::size_t r = 0; r < times.size(); ++r)
        for (int c = 0; c < channels; ++c)
            table.values()[r * channels + std::size_t(c)] =
                std::sin(2 * std::numbers::pi * (3 + 7 * c) * times[r]);
    return table;
}

// Steps of 0.5 to 1.5 ms by a fixed pattern, as run_resample_bench.py makes them.
std::vector<double> unevenTimes() {
    std::vector<double> times(rows);
    for (std::size_t r = 1; r < rows; ++r)
        times[r] = times[r - 1] + 0.0005 + 0.001 * double((r * 7919) % 1000) / 1000;
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    LoadedTable table;
    std::string path;
    double rate = 0;
    std::function<std::size_t()> run;
    if ((mode == "band-limited" || mode == "linear") && argc == 3) {
        rate = std::atof(argv[2]);
        if (mode == "linear") {
            std::vector<double> times = unevenTimes();
            table = sines(times);
            table.setTimeAxis(TimeAxis::of(std::move(times)));
        } else {
            std::vector<double> times(rows);
            for (std::size_t r = 0; r < rows; ++r)
                times[r] = double(r) * 1e-5;
            table = sines(times);
            table.setTimeAxis(TimeAxis::even(0, 1e-5, rows));
        }
        run = [&] { return resampled(table, rate).rowCount(); };
    } else if (mode == "file" && argc == 4) {
        path = argv[2];
        rate = std::atof(argv[3]);
        run = [&] { return LoadedSource::load(path, sourceKindOf(path), {}, ".")->played(rate)->rowCount(); };
    } else {
        std::fprintf(stderr, "usage: resample_bench band-limited|linear RATE | file PATH RATE\n");
        return 2;
    }
    return printBestRun(run);
}
