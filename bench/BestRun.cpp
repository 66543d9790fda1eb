#include "BestRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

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

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Wall-clock time: the loader uses every core, which processor time would count against it.
double seconds() {
    return seconds(CLOCK_MONOTONIC);
}

// Processor time of all threads: what a run costs, whatever else the machine is doing.
double processorSeconds() {
    return seconds(CLOCK_PROCESS_CPUTIME_ID);
}

} // namespace

int printBestRun(const std::function<std::size_t()>& run) {
    const long long before = statusBytes("VmRSS:");
    double best = 1e300;
    double bestProcessor = 1e300;
    std::size_t result = 0;
    const double first = seconds();
    for (int i = 0; i < minimumRuns || seconds() - first < runSeconds; ++i) {
        const double start = seconds();
        const double startProcessor = processorSeconds();
        result = run();
        best = std::min(best, seconds() - start);
        bestProcessor = std::min(bestProcessor, processorSeconds() - startProcessor);
    }
    std::printf("%.6f %lld %zu %.6f\n", best, statusBytes("VmHWM:") - before, result, bestProcessor);
    return 0;
}
