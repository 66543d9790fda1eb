// Any bytes as an audio file: a table or a LoadError with a reason, never a crash, a hang or
// more memory than the size limit. A table has 1 to 8 channels, a row for each point of its even
// time axis, finite volts, within the full scale where the file holds integers, and a source note;
// decoded in one part or in three side by side, the file gives the same table, or is refused both
// ways (perhaps in other words: where a damaged file is first noticed depends on the parts).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/sources/AudioFile.h"
#include "core/sources/mat/MemoryFile.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

constexpr double fullScale = 2.5;
// Well below the fuzzer's memory limit, and many frames beyond the seeds.
constexpr std::uint64_t largestBytes = std::uint64_t(64) << 20;

void check(const LoadedTable& table) {
    if (table.columnCount() < 1 || table.columnCount() > 8 || table.rowCount() == 0)
        fault("shape");
    const auto& axis = table.timeAxis();
    if (!axis || axis->size() != table.rowCount() || !axis->isEven() || !(axis->smallestStep() > 0))
        fault("time axis");
    if (table.sourceNote().empty())
        fault("source note");
    // "WAV, 16-bit, …", not "WAV, 32-bit float, …"
    const std::string& note = table.sourceNote();
    const bool integers = note.find("-bit,") != std::string::npos && note.find("float") == std::string::npos;
    for (const double value : table.values())
        if (!std::isfinite(value) || (integers && std::abs(value) > fullScale))
            fault("value");
}

// The table's values, or none when the file is refused.
std::optional<std::vector<double>> load(const std::string& path, std::size_t parts) {
    try {
        const LoadedTable table = loadAudioFile(path, fullScale, largestBytes, parts);
        check(table);
        return std::vector<double>(table.values().begin(), table.values().end());
    } catch (const LoadError& error) {
        if (!*error.what())
            fault("empty reason");
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    file.hold({reinterpret_cast<const char*>(data), size});
    if (load(file.path(), 1) != load(file.path(), 3))
        fault("parts");
    return 0;
}
