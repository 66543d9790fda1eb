#include "TableLoader.h"

#include "HugePages.h"
#include "TextEncoding.h"
#include "TextHelpers.h"
#include "ValNumber.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t maxChannels = 8;

// The lowest indices of the numeric columns found so far, up to 8: no column right of the 8th
// of them can be kept, whatever is found later.
class FirstNumericColumns final {
public:
    void add(std::size_t column) {
        if (m_count == maxChannels && column > m_columns.back())
            return;
        const auto at = std::upper_bound(m_columns.begin(), m_columns.begin() + m_count, column);
        std::copy_backward(at, m_columns.begin() + std::min(m_count, maxChannels - 1),
                           m_columns.begin() + std::min(m_count + 1, maxChannels));
        *at = column;
        m_count = std::min(m_count + 1, maxChannels);
    }
    std::size_t storeLimit() const {
        return m_count == maxChannels ? m_columns.back() + 1 : std::numeric_limits<std::size_t>::max();
    }

private:
    std::array<std::size_t, maxChannels> m_columns{};
    std::size_t m_count = 0;
};

// An upper bound of the stored rows' size: every cell gains its CR LF, every row its end.
std::size_t storedSizeBound(std::string_view text) {
    std::size_t bound = text.size() + 3;
    for (const char c : text)
        bound += (c == '\t') + 3 * ((c == '\n') + (c == '\r'));
    return bound;
}

class FileDescriptor final {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void fail(const char* reason) {
    throw TableLoadError(reason);
}

// Loading holds the text and the cleaned rows at once, about twice the file; refuse files that
// would not fit in memory instead of letting the system run out of it.
std::uint64_t largestLoadableFile() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 3;
}

// The loader's numeric test; a number beyond a double's range fails the load.
bool isNumber(std::string_view cell, std::size_t row) {
    try {
        return ValNumber(cell).errorPos == 0;
    } catch (const std::overflow_error&) {
        throw TableLoadError("the number " + std::string(cell) + " in row " + std::to_string(row) +
                             " is too large");
    }
}

} // namespace

std::string ReadWholeFile(const std::string& fileName) {
    // Non-blocking so that opening a pipe cannot hang; only regular files get past the check.
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail(std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        fail("a folder, not a file");
    if (!S_ISREG(info.st_mode))
        fail("not a regular file");
    if (std::uint64_t(info.st_size) > largestLoadableFile())
        fail("too large to load");

    std::string text;
    reserveLarge(text, std::size_t(info.st_size));
    text.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(std::strerror(errno));
        if (got == 0)
            break; // the file shrank while being read
        done += std::size_t(got);
    }
    text.resize(done);
    return text;
}

LoadedTable loadTable(std::string text) {
    text = tableText(std::move(text));
    const std::size_t nul = text.find('\0');
    const bool cutAtNul = nul != std::string::npos;
    if (cutAtNul)
        text.resize(nul);
    if (CharPos('\t', text, 1) == 0)
        text = ReplaceChar(std::move(text), ',', '\t');

    // One pass stores every row. A column's cells above its first numeric one are blanked, and
    // that is known by the time they are reached; which columns have no number at all is known
    // only at the end. Columns are independent, so this gives the same table as cleaning them
    // one by one from the last.
    LoadedTable table;
    table.rows.reserve(storedSizeBound(text));
    std::vector<char> hasNumber;
    FirstNumericColumns firstNumeric;
    // dirtyRows[k]: how many rows lead up to the last one storing more than k cells.
    std::array<std::size_t, maxChannels + 1> dirtyRows{};
    std::size_t rowCount = 0;
    forEachLine(text, [&](std::string_view line) {
        std::size_t column = 0;
        std::size_t stored = 0;
        SplitByChar(line, '\t', [&](std::string_view cell) {
            if (column == hasNumber.size())
                hasNumber.push_back(false);
            char& found = hasNumber[column];
            if (!found) {
                found = !cell.empty() && isNumber(cell, rowCount + 1);
                if (found)
                    firstNumeric.add(column);
                else
                    cell = {};
            }
            // Cells right of the 8th numeric column can never be kept.
            if (column++ < firstNumeric.storeLimit()) {
                table.rows.appendCell(cell);
                ++stored;
            }
        });
        table.rows.endRow();
        ++rowCount;
        for (std::size_t k = 0; k < std::min(stored, dirtyRows.size()); ++k)
            dirtyRows[k] = rowCount;
    });

    // The kept columns: those with a number, the first 8 of them. Rows store a leading run of
    // columns, so only rows reaching past the first column not kept need rewriting.
    std::vector<bool> keep(hasNumber.size(), false);
    std::size_t kept = 0;
    for (std::size_t column = 0; column < hasNumber.size() && kept < maxChannels; ++column) {
        if (hasNumber[column]) {
            keep[column] = true;
            ++kept;
        }
    }
    const auto firstDropped = std::size_t(std::find(keep.begin(), keep.end(), false) - keep.begin());
    if (firstDropped < keep.size())
        table.rows.keepColumns(keep, dirtyRows[firstDropped]);
    // Rows without a single number would play the board's rest level: that is no table.
    if (kept == 0 && rowCount > 0)
        fail(cutAtNul ? "no column of numbers; the file holds NUL bytes and may not be text"
                      : "no column of numbers");
    table.columnCount = int(kept);
    return table;
}

LoadedTable loadTableFile(const std::string& fileName) {
    return loadTable(ReadWholeFile(fileName));
}
