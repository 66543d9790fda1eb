// Any bytes as a MAT file: its list of variables and a table of each, or a LoadError with a
// reason, never a crash, a hang or more memory than the size limit. A listed variable is not
// empty; a table has 1 to 8 channels, no infinite value, a time axis as long as its rows when it
// has one, and a source note naming its variable.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/sources/mat/MatFile.h"
#include "core/sources/mat/MemoryFile.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

constexpr std::uint64_t largestBytes = std::uint64_t(64) << 20;

void check(const LoadedTable& table, const std::string& variable) {
    if (table.columnCount() < 1 || table.columnCount() > 8 || table.rowCount() == 0)
        fault("shape");
    if (table.timeAxis() && table.timeAxis()->size() != table.rowCount())
        fault("time axis");
    if (!variable.empty() && table.sourceNote().find("'" + variable + "'") == std::string::npos)
        fault("source note");
    for (const double value : table.values())
        if (std::isinf(value))
            fault("value");
}

void load(const std::string& path, const std::string& variable) {
    try {
        check(loadMatFile(path, variable, SeveralSignals::Refused, largestBytes), variable);
    } catch (const LoadError& error) {
        if (!*error.what())
            fault("empty reason");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    file.hold({reinterpret_cast<const char*>(data), size});
    const std::string path = file.path();
    std::vector<MatVariable> variables;
    try {
        variables = matVariables(path);
    } catch (const LoadError& error) {
        if (!*error.what())
            fault("empty reason");
    }
    for (const MatVariable& variable : variables)
        if (variable.rows == 0 || variable.columns == 0)
            fault("listed");
    load(path, {});
    // A few by name: every one would make a file of many variables slow to run.
    for (std::size_t i = 0; i < variables.size() && i < 3; ++i)
        load(path, variables[i].name);
    return 0;
}
