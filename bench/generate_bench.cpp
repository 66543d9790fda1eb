// Generating and writing a waveform table: the generator and the table writer on all cores, for a
// recipe given on the command line. One measurement per process; run_generate_bench.py drives it
// and compares with numpy evaluating the same formulas and writing them with numpy.savetxt.
//
//     generate_bench all|generate|write FILE SECONDS RATE FORMULA…
//         all: generate and write FILE; generate: only generate; write: only write a table
//         generated once beforehand.
//     prints: seconds (best run), peak bytes above the start, rows, processor seconds

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BestRun.h"
#include "core/TableWriter.h"
#include "core/generate/WaveGenerator.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: generate_bench all|generate|write FILE SECONDS RATE FORMULA...\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    WaveRecipe recipe{std::atof(argv[3]), std::atoi(argv[4]),
                      std::vector<std::string>(argv + 5, argv + argc)};
    std::function<std::size_t()> run;
    LoadedTable generated;
    if (mode == "all") {
        run = [&] {
            const LoadedTable table = generateWave(recipe);
            writeTableFile(path, table);
            return table.rowCount();
        };
    } else if (mode == "generate") {
        run = [&] { return generateWave(recipe).rowCount(); };
    } else if (mode == "write") {
        generated = generateWave(recipe);
        run = [&] {
            writeTableFile(path, generated);
            return generated.rowCount();
        };
    } else {
        return 2;
    }
    return printBestRun(run);
}
