// Load time and peak memory of an audio file as a table; run_audio_bench.py drives it beside
// Python's soundfile.read on the same files.
//
//     audio_bench FILE        prints: seconds (best run) and peak bytes above the start

#include <cstdio>
#include <string>

#include "BestRun.h"
#include "core/sources/AudioFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: audio_bench FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    return printBestRun([&] { return loadAudioFile(path).rowCount(); });
}
