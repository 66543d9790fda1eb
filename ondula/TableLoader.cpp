#include "TableLoader.h"

#include "HugePages.h"
#include "TextHelpers.h"
#include "ValNumber.h"

#include <algorithm>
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

// Row index of a column's first numeric cell; a table is capped below this many rows.
using RowIndex = std::uint32_t;
constexpr RowIndex noNumber = std::numeric_limits<RowIndex>::max();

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

[[noreturn]] void fail(const std::string& fileName, const char* what) {
    throw TableLoadError(fileName + ": " + what);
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

} // namespace

std::string ReadWholeFile(const std::string& fileName) {
    // Non-blocking so that opening a pipe cannot hang; only regular files get past the check.
    FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        fail(fileName, std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        fail(fileName, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        fail(fileName, "not a regular file");
    if (std::uint64_t(info.st_size) > largestLoadableFile())
        fail(fileName, "too large to load");

    std::string text;
    reserveLarge(text, std::size_t(info.st_size));
    text.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(fileName, std::strerror(errno));
        if (got == 0)
            break; // the file shrank while being read
        done += std::size_t(got);
    }
    text.resize(done);
    return text;
}

LoadedTable loadTable(std::string text) {
    text.resize(std::strlen(text.c_str()));
    if (CharPos('\t', text, 1) == 0)
        text = ReplaceChar(std::move(text), ',', '\t');

    // One pass finds, per column, the first row whose cell passes the numeric test. Cells above
    // it are blanked, a column without one is removed; columns are independent, so this gives
    // the same table as cleaning them one by one.
    std::vector<RowIndex> firstNumber;
    RowIndex rowCount = 0;
    std::size_t cellCount = 0;
    forEachLine(text, [&](std::string_view line) {
        if (rowCount == noNumber)
            throw TableLoadError("too many rows");
        std::size_t column = 0;
        SplitByChar(line, '\t', [&](std::string_view cell) {
            if (column == firstNumber.size())
                firstNumber.push_back(noNumber);
            if (firstNumber[column] == noNumber && !cell.empty() && ValNumber(cell).errorPos == 0)
                firstNumber[column] = rowCount;
            ++column;
        });
        cellCount += column;
        ++rowCount;
    });

    // The kept columns, at most 8 of them, in file order; a cell's new place is its rank among them.
    std::vector<bool> keep(firstNumber.size(), false);
    std::size_t kept = 0;
    for (std::size_t column = 0; column < firstNumber.size() && kept < maxChannels; ++column) {
        if (firstNumber[column] != noNumber) {
            keep[column] = true;
            ++kept;
        }
    }

    LoadedTable table;
    table.columnCount = int(kept);
    table.rows.reserve(text.size() + cellCount + 2 * std::size_t(rowCount));
    RowIndex row = 0;
    forEachLine(text, [&](std::string_view line) {
        std::size_t column = 0;
        SplitByChar(line, '\t', [&](std::string_view cell) {
            if (keep[column])
                table.rows.appendCell(row < firstNumber[column] ? std::string_view() : cell);
            ++column;
        });
        table.rows.endRow();
        ++row;
    });
    return table;
}

LoadedTable loadTableFile(const std::string& fileName) {
    return loadTable(ReadWholeFile(fileName));
}
