#include "TableLoader.h"

#include "HugePages.h"
#include "TextHelpers.h"
#include "ValNumber.h"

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

    // One pass stores every row. A column's cells above its first numeric one are blanked, and
    // that is known by the time they are reached; which columns have no number at all is known
    // only at the end. Columns are independent, so this gives the same table as cleaning them
    // one by one from the last.
    LoadedTable table;
    table.rows.reserve(storedSizeBound(text));
    std::vector<char> hasNumber;
    forEachLine(text, [&](std::string_view line) {
        std::size_t column = 0;
        SplitByChar(line, '\t', [&](std::string_view cell) {
            if (column == hasNumber.size())
                hasNumber.push_back(false);
            char& found = hasNumber[column++];
            if (!found) {
                found = !cell.empty() && ValNumber(cell).errorPos == 0;
                if (!found)
                    cell = {};
            }
            table.rows.appendCell(cell);
        });
        table.rows.endRow();
    });

    // The kept columns: those with a number, the first 8 of them.
    std::vector<bool> keep(hasNumber.size(), false);
    std::size_t kept = 0;
    for (std::size_t column = 0; column < hasNumber.size() && kept < maxChannels; ++column) {
        if (hasNumber[column]) {
            keep[column] = true;
            ++kept;
        }
    }
    if (kept < hasNumber.size())
        table.rows.keepColumns(keep);
    table.columnCount = int(kept);
    return table;
}

LoadedTable loadTableFile(const std::string& fileName) {
    return loadTable(ReadWholeFile(fileName));
}
