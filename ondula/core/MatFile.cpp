#include "core/MatFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>

#include <matio.h>

#include "core/BoardDescription.h"
#include "core/RegularFile.h"
#include "core/TextHelpers.h"

namespace {

constexpr std::size_t maxChannels = board::channelCount;
constexpr std::size_t headerSize = 128; // the header text, then the version and byte order
// Names listed in a message before the rest is left as "…".
constexpr std::size_t namesListed = 6;

[[noreturn]] void fail(std::string reason) {
    throw TableLoadError(std::move(reason));
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

bool isTimeName(const std::string& name) {
    return name == "t" || name == "time";
}

// A variable as the file lists it.
struct Entry {
    std::string name;
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::string unplayable; // why it cannot be played ("is a struct"); empty when it can

    bool isVector() const { return rows == 1 || columns == 1; }
    // A row vector is one channel: its values are the table's rows.
    std::size_t tableRows() const { return rows == 1 ? columns : rows; }
    std::size_t tableColumns() const { return rows == 1 ? 1 : columns; }
};

std::string unplayableReason(const matvar_t& variable) {
    if (variable.isComplex)
        return "is complex";
    switch (variable.class_type) {
    case MAT_C_DOUBLE:
    case MAT_C_SINGLE:
    case MAT_C_INT8:
    case MAT_C_UINT8:
    case MAT_C_INT16:
    case MAT_C_UINT16:
    case MAT_C_INT32:
    case MAT_C_UINT32:
    case MAT_C_INT64:
    case MAT_C_UINT64:
        break;
    case MAT_C_CELL:
        return "is a cell array";
    case MAT_C_STRUCT:
        return "is a struct";
    case MAT_C_CHAR:
        return "is text";
    case MAT_C_SPARSE:
        return "is sparse";
    case MAT_C_EMPTY:
        return "is empty";
    default:
        return "is an object";
    }
    if (variable.rank != 2 || !variable.dims)
        return "has " + std::to_string(variable.rank) + " dimensions";
    if (variable.dims[0] == 0 || variable.dims[1] == 0)
        return "is empty";
    return {};
}

// "x, y, z", the first few.
std::string namesOf(const std::vector<const Entry*>& entries) {
    std::string names;
    for (std::size_t i = 0; i < entries.size() && i < namesListed; ++i)
        names += (i ? ", " : "") + entries[i]->name;
    if (entries.size() > namesListed)
        names += ", …";
    return names;
}

struct MatVarFree {
    void operator()(matvar_t* variable) const { Mat_VarFree(variable); }
};
using MatVar = std::unique_ptr<matvar_t, MatVarFree>;

struct MatClose {
    void operator()(mat_t* mat) const { Mat_Close(mat); }
};

// libmatio and HDF5 keep global state (the log function, HDF5's error stack) and are not made for
// threads: one file is read at a time.
std::mutex matioLock;

// What libmatio, and HDF5 through it, report while the lock is held. It prints nothing itself;
// reading on as if nothing happened is its way with damaged files.
std::vector<std::string>* reports = nullptr;

void collectReport(int level, char* message) {
    if (reports && (level & (MATIO_LOG_LEVEL_ERROR | MATIO_LOG_LEVEL_CRITICAL | MATIO_LOG_LEVEL_WARNING)))
        reports->emplace_back(message ? message : "");
}

class ReportsHook final {
public:
    explicit ReportsHook(std::vector<std::string>& into) {
        static std::once_flag hooked;
        std::call_once(hooked, [] { Mat_LogInitFunc("ondula", collectReport); });
        reports = &into;
    }
    ~ReportsHook() { reports = nullptr; }
    ReportsHook(const ReportsHook&) = delete;
    ReportsHook& operator=(const ReportsHook&) = delete;
};

// A little-endian or big-endian 32-bit number from the file.
std::uint32_t word(std::string_view bytes, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[std::size_t(bigEndian ? i : 3 - i)]);
        value = value << 8 | byte;
    }
    return value;
}

// How many variables (top-level elements) a v5 file's tags announce; none when one of them would
// end beyond the file. libmatio reads a variable cut short by the end of the file as if it were
// whole, leaving what its buffer held where the bytes are missing.
std::optional<std::size_t> v5ElementCount(const RegularFile& file, std::string_view header) {
    const bool bigEndian = header.substr(126, 2) == "MI";
    std::size_t count = 0;
    std::uint64_t at = headerSize;
    while (at + 8 <= file.size()) {
        const std::string tag = file.bytesAt(at, 8);
        if (tag.size() < 8)
            return std::nullopt;
        const std::uint32_t type = word(tag, bigEndian);
        // A small element holds its data within its tag.
        at += 8 + (type >> 16 ? 0 : std::uint64_t(word(std::string_view(tag).substr(4), bigEndian)));
        ++count;
    }
    if (at > file.size())
        return std::nullopt;
    return count;
}

// An open MAT file, read under the lock.
class MatSession final {
public:
    explicit MatSession(const std::string& path)
        : m_lock(matioLock)
        , m_file(path)
        , m_hook(m_reports) {
        const std::string header = m_file.bytesAt(0, headerSize);
        if (!looksLikeMat(header))
            fail("not a MAT file (v5 or v7.3)");
        if (header.size() < headerSize)
            fail("the file is truncated");
        // By the descriptor's name, so that libmatio opens the file checked above.
        m_mat.reset(Mat_Open(m_file.pathOfDescriptor().c_str(), MAT_ACC_RDONLY));
        if (!m_mat)
            fail("the MAT file is damaged");
        m_version = Mat_GetVersion(m_mat.get());
        if (m_version != MAT_FT_MAT5 && m_version != MAT_FT_MAT73)
            fail("the MAT file is damaged");
        failOnReports();
        if (m_version == MAT_FT_MAT5) {
            m_elementCount = v5ElementCount(m_file, header);
            if (!m_elementCount)
                fail("the file is truncated");
        }
    }

    const char* versionName() const { return m_version == MAT_FT_MAT73 ? "MAT v7.3" : "MAT v5"; }
    std::uint64_t fileSize() const { return m_file.size(); }

    std::vector<Entry> entries() {
        std::vector<Entry> entries;
        std::size_t count = 0;
        Mat_Rewind(m_mat.get());
        while (const MatVar variable{Mat_VarReadNextInfo(m_mat.get())}) {
            ++count;
            if (!variable->name)
                continue;
            Entry& entry = entries.emplace_back(Entry{variable->name, 0, 0, unplayableReason(*variable)});
            if (entry.unplayable.empty()) {
                entry.rows = variable->dims[0];
                entry.columns = variable->dims[1];
            }
        }
        // libmatio stops at a variable it cannot make out, the rest of the file unread.
        if (m_elementCount && count < *m_elementCount)
            fail("the MAT file is damaged");
        // What it reports of a variable it can list (an object it does not read) concerns only that one.
        m_reports.clear();
        return entries;
    }

    // The playable variable's values as doubles, into `out`: the table's rows one after the
    // other, each holding the variable's columns. Its values as read and as doubles together
    // must stay within `largestBytes`.
    void read(const Entry& entry, std::span<double> out) {
        const MatVar variable{Mat_VarReadInfo(m_mat.get(), entry.name.c_str())};
        failOnReports();
        if (!variable || !unplayableReason(*variable).empty() || variable->dims[0] != entry.rows ||
            variable->dims[1] != entry.columns)
            fail("the MAT file is damaged");
        const std::size_t count = entry.rows * entry.columns;
        const std::size_t width = Mat_SizeOfClass(variable->class_type);
        std::unique_ptr<unsigned char[]> data;
        try {
            // Zeroed: what libmatio leaves unwritten must not be whatever memory held.
            data = std::make_unique<unsigned char[]>(count * width);
        } catch (const std::bad_alloc&) {
            fail("too large to load");
        }
        int start[2] = {0, 0};
        int stride[2] = {1, 1};
        int edge[2] = {int(entry.rows), int(entry.columns)};
        if (Mat_VarReadData(m_mat.get(), variable.get(), data.get(), start, stride, edge) != 0)
            fail("the MAT file is damaged");
        failOnReports();
        spread(variable->class_type, data.get(), entry.tableRows(), entry.tableColumns(), out.data());
    }

private:
    void failOnReports() {
        if (!m_reports.empty())
            fail("the MAT file is damaged");
    }

    // Column after column in the file, row after row in the table.
    template <class T>
    static void spread(const unsigned char* data, std::size_t rows, std::size_t columns, double* out) {
        const T* values = reinterpret_cast<const T*>(data);
        for (std::size_t c = 0; c < columns; ++c)
            for (std::size_t r = 0; r < rows; ++r)
                out[r * columns + c] = double(values[c * rows + r]);
    }

    static void spread(matio_classes type, const unsigned char* data, std::size_t rows, std::size_t columns,
                       double* out) {
        switch (type) {
        case MAT_C_DOUBLE:
            return spread<double>(data, rows, columns, out);
        case MAT_C_SINGLE:
            return spread<float>(data, rows, columns, out);
        case MAT_C_INT8:
            return spread<std::int8_t>(data, rows, columns, out);
        case MAT_C_UINT8:
            return spread<std::uint8_t>(data, rows, columns, out);
        case MAT_C_INT16:
            return spread<std::int16_t>(data, rows, columns, out);
        case MAT_C_UINT16:
            return spread<std::uint16_t>(data, rows, columns, out);
        case MAT_C_INT32:
            return spread<std::int32_t>(data, rows, columns, out);
        case MAT_C_UINT32:
            return spread<std::uint32_t>(data, rows, columns, out);
        case MAT_C_INT64:
            return spread<std::int64_t>(data, rows, columns, out);
        case MAT_C_UINT64:
            return spread<std::uint64_t>(data, rows, columns, out);
        default:
            fail("the MAT file is damaged");
        }
    }

    std::lock_guard<std::mutex> m_lock;
    RegularFile m_file;
    std::vector<std::string> m_reports;
    ReportsHook m_hook;
    std::unique_ptr<mat_t, MatClose> m_mat;
    mat_ft m_version = MAT_FT_UNDEFINED;
    std::optional<std::size_t> m_elementCount; // of a v5 file
};

const Entry& chosenEntry(const std::vector<Entry>& entries, const std::string& variable) {
    std::vector<const Entry*> playable;
    std::vector<const Entry*> candidates; // besides time axes
    for (const Entry& entry : entries) {
        if (!entry.unplayable.empty())
            continue;
        playable.push_back(&entry);
        if (!(isTimeName(entry.name) && entry.isVector()))
            candidates.push_back(&entry);
    }
    if (!variable.empty()) {
        const auto named = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.name == variable; });
        if (named == entries.end())
            fail("no variable " + quoted(variable) + " to play" +
                 (playable.empty() ? std::string() : " (" + namesOf(playable) + ")"));
        if (!named->unplayable.empty())
            fail(quoted(variable) + " cannot be played: it " + named->unplayable);
        return *named;
    }
    if (candidates.empty())
        candidates = playable; // a file of a time vector alone plays it
    if (candidates.size() == 1)
        return *candidates.front();
    if (candidates.size() > 1)
        fail("the file holds " + groupedCount(candidates.size()) + " variables (" + namesOf(candidates) +
             "): choose one");
    if (entries.empty())
        fail("the file holds no variables");
    std::string reasons;
    for (std::size_t i = 0; i < entries.size() && i < namesListed; ++i)
        reasons += (i ? ", " : "") + quoted(entries[i].name) + " " + entries[i].unplayable;
    fail("no variable to play: " + reasons + (entries.size() > namesListed ? ", …" : ""));
}

// The vector named t or time that is the time axis of `chosen`; else the first one there is, which
// the source note says is not, or none.
const Entry* timeEntry(const std::vector<Entry>& entries, const Entry& chosen) {
    const Entry* first = nullptr;
    for (const char* name : {"t", "time"}) {
        for (const Entry& entry : entries) {
            if (entry.name != name || &entry == &chosen || !entry.unplayable.empty() || !entry.isVector())
                continue;
            if (entry.tableRows() == chosen.tableRows())
                return &entry;
            if (!first)
                first = &entry;
        }
    }
    return first;
}

// Whether the file could hold the variable's values: a byte each at the least (a file may store
// doubles as bytes where they are small integers), compressed at most as far as zlib goes.
// Dimensions beyond that are a damaged or hostile header, and reading them would only fill memory.
bool plausible(const Entry& entry, std::uint64_t fileSize) {
    constexpr std::uint64_t deflateMostRatio = 1032;
    const std::uint64_t most = fileSize * deflateMostRatio;
    return entry.rows > 0 && entry.rows <= most && entry.columns <= most / entry.rows;
}

// Whether the values of a variable, as read and as doubles, fit within `largestBytes`.
bool fits(const Entry& entry, std::uint64_t largestBytes) {
    // libmatio counts the rows and columns it reads in ints.
    return entry.rows <= INT_MAX && entry.columns <= INT_MAX &&
           std::uint64_t(entry.rows) * entry.columns <= largestBytes / (2 * sizeof(double));
}

} // namespace

bool looksLikeMat(std::string_view head) {
    return head.starts_with("MATLAB 5.0 MAT-file") || head.starts_with("MATLAB 7.3 MAT-file");
}

std::vector<MatVariable> matVariables(const std::string& path) {
    MatSession session(path);
    std::vector<MatVariable> variables;
    for (const Entry& entry : session.entries())
        if (entry.unplayable.empty())
            variables.push_back({entry.name, entry.rows, entry.columns});
    return variables;
}

LoadedTable loadMatFile(const std::string& path, const std::string& variable, std::uint64_t largestBytes) {
    MatSession session(path);
    const std::vector<Entry> entries = session.entries();
    const Entry& chosen = chosenEntry(entries, variable);
    const std::size_t rows = chosen.tableRows();
    const std::size_t columns = chosen.tableColumns();
    if (columns > maxChannels)
        fail(quoted(chosen.name) + " has " + groupedCount(columns) + " columns; the board plays at most " +
             std::to_string(maxChannels));
    if (!plausible(chosen, session.fileSize()))
        fail("the MAT file is damaged");
    if (!fits(chosen, largestBytes))
        fail("too large to load");

    std::optional<LoadedTable> table;
    try {
        table.emplace(rows, int(columns));
    } catch (const std::bad_alloc&) {
        fail("too large to load");
    }
    session.read(chosen, table->values());
    const std::span<const double> values = table->values();
    const auto infinite = std::find_if(values.begin(), values.end(), [](double v) { return std::isinf(v); });
    if (infinite != values.end()) {
        const auto at = std::size_t(infinite - values.begin());
        fail((chosen.isVector() ? "value " + groupedCount(at + 1)
                                : "the value in row " + groupedCount(at / columns + 1) + ", column " +
                                      std::to_string(at % columns + 1)) +
             " of " + quoted(chosen.name) + " is infinite");
    }

    std::string note = std::string(session.versionName()) + ", " + quoted(chosen.name) + " " +
                       groupedCount(chosen.rows) + " × " + groupedCount(chosen.columns);
    if (const Entry* time = timeEntry(entries, chosen); time && rows > 1) {
        std::optional<TimeAxis> axis;
        if (time->tableRows() == rows) {
            std::vector<double> seconds(rows);
            session.read(*time, seconds);
            axis = TimeAxis::of(std::move(seconds));
        }
        if (axis)
            note += ", time from " + quoted(time->name);
        else if (time->tableRows() == rows)
            note += "; " + quoted(time->name) + " does not increase; rows played one per sample";
        else
            note += "; " + quoted(time->name) + " has " + groupedCount(time->tableRows()) + " values for " +
                    groupedCount(rows) + " rows; rows played one per sample";
        table->setTimeAxis(std::move(axis));
    }
    table->setSourceNote(std::move(note));
    table->setFilePlacesInOrder();
    return std::move(*table);
}
