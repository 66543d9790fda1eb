#include "core/sources/mat/MatFile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>

#include "core/TextHelpers.h"
#include "core/board/BoardDescription.h"
#include "core/sources/RegularFile.h"
#include "core/sources/mat/MatLibrary.h"
#include "core/sources/mat/MatV5File.h"
#include "core/sources/mat/MatV73File.h"
#include "core/sources/mat/MemoryFile.h"

namespace {

constexpr std::size_t maxChannels = board::channelCount;
constexpr std::size_t headerSize = matHeadSize; // the header text, then the version and byte order
// Names listed in a message before the rest is left as "…".
constexpr std::size_t namesListed = 6;

[[noreturn]] void fail(std::string reason) {
    throw LoadError(std::move(reason));
}

std::string quoted(const std::string& name) {
    return "'" + name + "'";
}

// The names of a time axis, the first preferred.
constexpr std::array<std::string_view, 2> timeNames{"t", "time"};

bool isTimeName(const std::string& name) {
    return std::find(timeNames.begin(), timeNames.end(), name) != timeNames.end();
}

// A variable as the file lists it.
struct Entry {
    std::string name;
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::string unplayable; // why it cannot be played ("is a struct"); empty when it can
    const MatV5Variable* v5 = nullptr;
    const MatV73Variable* v73 = nullptr;

    bool isVector() const { return rows == 1 || columns == 1; }
    // A row vector is one channel: its values are the table's rows.
    std::size_t tableRows() const { return rows == 1 ? columns : rows; }
    std::size_t tableColumns() const { return rows == 1 ? 1 : columns; }
};

// Why a variable of this class, these flags and dimensions cannot be played; empty when it can.
std::string unplayableReason(int type, bool complex, const std::vector<std::uint64_t>& dims) {
    if (complex)
        return "is complex";
    switch (type) {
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
    if (dims.size() != 2)
        return "has " + std::to_string(dims.size()) + " dimensions";
    if (dims[0] == 0 || dims[1] == 0)
        return "is empty";
    return {};
}

Entry entryOf(std::string name, int type, bool complex, const std::vector<std::uint64_t>& dims) {
    Entry entry{std::move(name), 0, 0, unplayableReason(type, complex, dims)};
    if (entry.unplayable.empty()) {
        entry.rows = std::size_t(dims[0]);
        entry.columns = std::size_t(dims[1]);
    }
    return entry;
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
    void operator()(matvar_t* variable) const { matLibrary().free(variable); }
};
using MatVar = std::unique_ptr<matvar_t, MatVarFree>;

struct MatClose {
    void operator()(mat_t* mat) const { matLibrary().close(mat); }
};
using Mat = std::unique_ptr<mat_t, MatClose>;

// libmatio and HDF5 keep global state (the log function, HDF5's error stack) and are not made for
// threads: one file is read at a time.
std::mutex matioLock;

// What libmatio reports while the lock is held. It prints nothing itself; reading on as if nothing
// happened is its way with damaged files.
std::vector<std::string>* reports = nullptr;

void collectReport(int level, char* message) {
    if (reports && (level & (MATIO_LOG_LEVEL_ERROR | MATIO_LOG_LEVEL_CRITICAL | MATIO_LOG_LEVEL_WARNING)))
        reports->emplace_back(message ? message : "");
}

class ReportsHook final {
public:
    explicit ReportsHook(std::vector<std::string>& into) {
        static std::once_flag hooked;
        std::call_once(hooked, [] { matLibrary().logInitFunc("ondula", collectReport); });
        reports = &into;
    }
    ~ReportsHook() { reports = nullptr; }
    ReportsHook(const ReportsHook&) = delete;
    ReportsHook& operator=(const ReportsHook&) = delete;
};

// The version the header's last 4 bytes give: 0x0100 for v5, 0x0200 for v7.3, written in the
// file's byte order, which the two letters "IM" or "MI" after it show.
int versionOf(std::string_view header) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(header[at]); };
    const std::string_view order = header.substr(126, 2);
    if (order == "IM")
        return byte(124) | byte(125) << 8;
    if (order == "MI")
        return byte(124) << 8 | byte(125);
    return 0;
}

// Values as stored, zeroed: what a library leaves unwritten must not be whatever memory held.
template <class T> std::unique_ptr<T[]> zeroed(std::size_t count) {
    try {
        return std::make_unique<T[]>(count);
    } catch (const std::bad_alloc&) {
        fail("too large to load");
    }
}

// Column after column in the file, row after row in the table.
template <class T> void spreadAs(const void* data, std::size_t rows, std::size_t columns, double* out) {
    const T* values = static_cast<const T*>(data);
    for (std::size_t c = 0; c < columns; ++c)
        for (std::size_t r = 0; r < rows; ++r)
            out[r * columns + c] = double(values[c * rows + r]);
}

// A MAT file open for reading, under the lock. A v5 file's structure is read by MatV5File, and
// libmatio reads one checked variable at a time; a v7.3 file is read through HDF5 (MatV73File).
class MatSession final {
public:
    explicit MatSession(const std::string& path)
        : m_lock(matioLock)
        , m_file(path)
        , m_hook(m_reports) {
        std::string header = m_file.bytesAt(0, headerSize);
        if (!looksLikeMat(header))
            fail("not a MAT file (v5 or v7.3)");
        if (header.size() < headerSize)
            fail("the file is truncated");
        switch (versionOf(header)) {
        case 0x0100:
            m_v5.emplace(m_file, std::move(header));
            for (const MatV5Variable& variable : m_v5->variables()) {
                m_entries.push_back(entryOf(variable.name, variable.type, variable.complex, variable.dims));
                m_entries.back().v5 = &variable;
            }
            break;
        case 0x0200:
            // By the descriptor's name, so that HDF5 opens the file checked above.
            m_v73.emplace(pathOfDescriptor(m_file.descriptor()));
            for (const MatV73Variable& variable : m_v73->variables()) {
                m_entries.push_back(entryOf(variable.name, variable.type, variable.complex, variable.dims));
                if (!variable.unclassed.empty())
                    m_entries.back().unplayable = variable.unclassed;
                m_entries.back().v73 = &variable;
            }
            break;
        default:
            fail("damaged MAT file: its header gives an unknown version");
        }
    }

    std::string versionName() const { return m_v5 ? "MAT v5" : "MAT v7.3"; }
    std::uint64_t fileSize() const { return m_file.size(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    [[noreturn]] void damaged(const std::string& what) const {
        fail("damaged " + versionName() + " file: " + what);
    }

    // The playable variable's values as doubles, into `out`: the table's rows one after the
    // other, each holding the variable's columns. Held as stored, as read and as doubles, they
    // must stay within `largestBytes`.
    void read(const Entry& entry, std::span<double> out, std::uint64_t largestBytes) {
        if (m_v73) {
            const std::size_t count = entry.rows * entry.columns;
            const std::unique_ptr<double[]> values = zeroed<double>(count);
            m_v73->read(*entry.v73, {values.get(), count});
            return spreadAs<double>(values.get(), entry.tableRows(), entry.tableColumns(), out.data());
        }
        MemoryFile alone;
        alone.hold(m_v5->alone(*entry.v5, largestBytes));
        readAlone(alone.path(), entry, out);
    }

private:
    // A v5 variable from the file of it alone, by libmatio.
    void readAlone(const std::string& path, const Entry& entry, std::span<double> out) {
        const Mat mat(matLibrary().open(path.c_str(), MAT_ACC_RDONLY));
        const MatVar variable{mat ? matLibrary().readInfo(mat.get(), entry.name.c_str()) : nullptr};
        if (!m_reports.empty() || !variable || variable->rank != 2 || variable->dims[0] != entry.rows ||
            variable->dims[1] != entry.columns || variable->isComplex)
            damaged(quoted(entry.name) + " cannot be read");
        const matio_classes type = variable->class_type;
        const std::unique_ptr<unsigned char[]> data =
            zeroed<unsigned char>(entry.rows * entry.columns * matLibrary().sizeOfClass(type));
        int start[2] = {0, 0};
        int stride[2] = {1, 1};
        int edge[2] = {int(entry.rows), int(entry.columns)};
        if (matLibrary().readData(mat.get(), variable.get(), data.get(), start, stride, edge) != 0 ||
            !m_reports.empty() ||
            !spreadValues(type, data.get(), entry.tableRows(), entry.tableColumns(), out.data()))
            damaged(quoted(entry.name) + " cannot be read");
    }

    // The values spread, when they are of a numeric class: whether they were.
    static bool spreadValues(matio_classes type, const void* data, std::size_t rows, std::size_t columns,
                             double* out) {
        switch (type) {
        case MAT_C_DOUBLE:
            spreadAs<double>(data, rows, columns, out);
            return true;
        case MAT_C_SINGLE:
            spreadAs<float>(data, rows, columns, out);
            return true;
        case MAT_C_INT8:
            spreadAs<std::int8_t>(data, rows, columns, out);
            return true;
        case MAT_C_UINT8:
            spreadAs<std::uint8_t>(data, rows, columns, out);
            return true;
        case MAT_C_INT16:
            spreadAs<std::int16_t>(data, rows, columns, out);
            return true;
        case MAT_C_UINT16:
            spreadAs<std::uint16_t>(data, rows, columns, out);
            return true;
        case MAT_C_INT32:
            spreadAs<std::int32_t>(data, rows, columns, out);
            return true;
        case MAT_C_UINT32:
            spreadAs<std::uint32_t>(data, rows, columns, out);
            return true;
        case MAT_C_INT64:
            spreadAs<std::int64_t>(data, rows, columns, out);
            return true;
        case MAT_C_UINT64:
            spreadAs<std::uint64_t>(data, rows, columns, out);
            return true;
        default:
            return false;
        }
    }

    std::lock_guard<std::mutex> m_lock;
    RegularFile m_file;
    std::vector<std::string> m_reports;
    ReportsHook m_hook;
    std::optional<MatV5File> m_v5;
    std::optional<MatV73File> m_v73;
    std::vector<Entry> m_entries;
};

// The variables that play as signals when none is named, in the file's order: a vector named t or
// time is taken for a time axis, unless nothing else could play.
std::vector<const Entry*> signalsOf(const std::vector<Entry>& entries) {
    std::vector<const Entry*> playable;
    std::vector<const Entry*> signalEntries;
    for (const Entry& entry : entries) {
        if (!entry.unplayable.empty())
            continue;
        playable.push_back(&entry);
        if (!(isTimeName(entry.name) && entry.isVector()))
            signalEntries.push_back(&entry);
    }
    return signalEntries.empty() ? playable : signalEntries;
}

const Entry& chosenEntry(const std::vector<Entry>& entries, const std::string& variable,
                         SeveralSignals several) {
    const std::vector<const Entry*> offered = signalsOf(entries);
    if (!variable.empty()) {
        const auto named = std::find_if(entries.begin(), entries.end(),
                                        [&](const Entry& entry) { return entry.name == variable; });
        if (named == entries.end())
            fail("no variable " + quoted(variable) + " to play" +
                 (offered.empty() ? std::string() : " (" + namesOf(offered) + ")"));
        if (!named->unplayable.empty())
            fail(quoted(variable) + " cannot be played: it " + named->unplayable);
        return *named;
    }
    if (offered.size() == 1 || (offered.size() > 1 && several == SeveralSignals::FirstPlays))
        return *offered.front();
    if (offered.size() > 1)
        fail("the file holds " + groupedCount(offered.size()) + " variables (" + namesOf(offered) +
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
    for (const std::string_view name : timeNames) {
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

// Whether the values of a variable, as stored, as read and as doubles, fit within `largestBytes`.
bool fits(const Entry& entry, std::uint64_t largestBytes) {
    // libmatio counts the rows and columns it reads in ints.
    return entry.rows <= INT_MAX && entry.columns <= INT_MAX &&
           std::uint64_t(entry.rows) * entry.columns <= largestBytes / (3 * sizeof(double));
}

} // namespace

bool looksLikeMat(std::string_view head) {
    // The words, or where a damaged byte has changed them, the version and byte order after them.
    return head.starts_with("MATLAB 5.0 MAT-file") || head.starts_with("MATLAB 7.3 MAT-file") ||
           (head.size() >= headerSize && (versionOf(head) == 0x0100 || versionOf(head) == 0x0200));
}

std::vector<MatVariable> matVariables(const std::string& path) {
    MatSession session(path);
    std::vector<MatVariable> variables;
    for (const Entry* entry : signalsOf(session.entries()))
        variables.push_back({entry->name, entry->rows, entry->columns});
    return variables;
}

LoadedTable loadMatFile(const std::string& path, const std::string& variable, SeveralSignals several,
                        std::uint64_t largestBytes) {
    MatSession session(path);
    const std::vector<Entry>& entries = session.entries();
    const Entry& chosen = chosenEntry(entries, variable, several);
    const std::size_t rows = chosen.tableRows();
    const std::size_t columns = chosen.tableColumns();
    if (columns > maxChannels)
        fail(quoted(chosen.name) + " has " + groupedCount(columns) + " columns; the board plays at most " +
             std::to_string(maxChannels));
    if (!plausible(chosen, session.fileSize()))
        session.damaged(quoted(chosen.name) + " claims " + groupedCount(chosen.rows) + " × " +
                        groupedCount(chosen.columns) + " values");
    if (!fits(chosen, largestBytes))
        fail("too large to load");

    std::optional<LoadedTable> table;
    try {
        table.emplace(rows, int(columns));
    } catch (const std::bad_alloc&) {
        fail("too large to load");
    }
    session.read(chosen, table->values(), largestBytes);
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
    // The time vector the note names, when there are rows to time.
    const Entry* const time = rows > 1 ? timeEntry(entries, chosen) : nullptr;
    if (time) {
        std::optional<TimeAxis> axis;
        if (time->tableRows() == rows) {
            std::vector<double> seconds(rows);
            session.read(*time, seconds, largestBytes);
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
    NotPlayed notPlayed;
    for (const Entry& entry : entries)
        if (&entry != &chosen && &entry != time)
            notPlayed.otherVariables.push_back(entry.name);
    table->setNotPlayed(std::move(notPlayed));
    table->setSourceNote(std::move(note));
    table->setFilePlacesInOrder();
    return std::move(*table);
}
