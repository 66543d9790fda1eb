// The gap between passes: from one board call's return to the next call's entry, over 1,000
// passes of a short table. The board here is a stand-in defined in this file (the program's calls
// bind to it rather than to the virtual board), which notes the time at its entry and return and
// plays nothing. Beside the player's pass loop, as the command line and as the window run it, the
// same stand-in is called back to back by a bare loop: the reference.
//
//     build/release/bench/pass_gap_bench

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/board/LinkedBoard.h"
#include "core/board/PassClock.h"
#include "core/board/Passes.h"
#include "core/play/SampleConversion.h"
#include "kivusb/KivUSB.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<Clock::time_point> entries;
std::vector<Clock::time_point> returns;

constexpr int passes = 1000;

struct Gaps {
    double medianUs;
    double maxUs;
};

Gaps gapsOfLastRun() {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < entries.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::micro>(entries[i] - returns[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    entries.clear();
    returns.clear();
    return {gaps[gaps.size() / 2], gaps.back()};
}

void print(const char* name, Gaps gaps, Gaps reference) {
    std::printf("%-34s median %8.3f us  max %8.3f us  | x reference: median %6.2f  max %6.2f\n", name,
                gaps.medianUs, gaps.maxUs, gaps.medianUs / reference.medianUs, gaps.maxUs / reference.maxUs);
}

} // namespace

extern "C" uint32_t DACOutputProcess(int32_t, double*, int32_t, uint16_t*) {
    entries.push_back(Clock::now());
    returns.push_back(Clock::now());
    return 0;
}

int main() {
    entries.reserve(passes);
    returns.reserve(passes);
    SampleBuffer buffer;
    buffer.size = 100 * SampleConverter::channels;
    buffer.words = std::make_unique<uint16_t[]>(buffer.size);
    double clock = 500;

    for (int pass = 0; pass < passes; ++pass)
        DACOutputProcess(0, &clock, int32_t(buffer.size), buffer.words.get());
    const Gaps reference = gapsOfLastRun();

    LinkedBoard board;
    const std::atomic<bool> stop{false};
    const auto stopRequested = [&stop] { return stop.load(std::memory_order_relaxed); };
    playPasses(board, buffer, 1000, Passes{passes}, stopRequested, [](int) {});
    const Gaps commandLine = gapsOfLastRun();

    // The window's worker marks each pass on a clock that its progress bar reads.
    PassClock passClock;
    playPasses(board, buffer, 1000, Passes{passes}, stopRequested,
               [&passClock](int pass) { passClock.startPass(pass); });
    const Gaps window = gapsOfLastRun();

    std::printf("%d passes of a 100-row table, stand-in board\n", passes);
    print("bare loop of board calls", reference, reference);
    print("pass loop, as the command line", commandLine, reference);
    print("pass loop, as the window", window, reference);
    return passClock.pass() == passes ? 0 : 1;
}
