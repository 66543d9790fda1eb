/*
 * Wraps one descriptor, opened and checked in the constructor and closed in the destructor. Size
 * is taken once at opening, while reads go by explicit offset and may come back shorter if the
 * file has since shrunk. bytesAt and readWholeFile both size a string, fill it through readInto
 * and cut it to what arrived.
 */
#include "core/sources/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/HugePages.h"
#include "core/sources/LoadError.h"
#include "core/sources/LoadLimit.h"

RegularFile::RegularFile(const std::string& path)
    // Non-blocking so that opening a pipe cannot hang; only regular files get past the check.
    : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (m_fd < 0)
        throw LoadError(std::strerror(errno));
    struct stat info {};
    const bool statted = ::fstat(m_fd, &info) == 0;
    // Kept at once, before another call can overwrite errno.
    const int error = errno;
    const char* refusal = !statted                 ? std::strerror(error)
                          : S_ISDIR(info.st_mode)  ? "a folder, not a file"
                          : !S_ISREG(info.st_mode) ? "not a regular file"
                                                   : nullptr;
    if (refusal) {
        ::close(m_fd);
        // A constructor that throws never runs its destructor, hence the close just before.
        throw LoadError(refusal);
    }
    m_size = std::uint64_t(info.st_size);
}

RegularFile::~RegularFile() {
    ::close(m_fd);
}

std::string RegularFile::bytesAt(std::uint64_t offset, std::size_t count) const {
    // Clamped to what the file holds: with size 10, offset 8 and count 4 give 2 bytes. An offset
    // past the end gives 0, as the unsigned subtraction would otherwise wrap to a huge number.
    std::string bytes(std::size_t(std::min<std::uint64_t>(count, offset < m_size ? m_size - offset : 0)),
                      '\0');
    bytes.resize(readInto(offset, bytes.data(), bytes.size()));
    return bytes;
}

std::size_t RegularFile::readInto(std::uint64_t offset, char* into, std::size_t count) const {
    std::size_t done = 0;
    while (done < count) {
        // pread leaves the descriptor's own position alone, so these reads do not disturb a
        // library using the same descriptor. It may return less than asked, hence the loop.
        const ssize_t got = ::pread(m_fd, into + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw LoadError(std::strerror(errno));
        // Zero means the end of the file, so the caller gets a short count, not an error.
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return done;
}

std::string pathOfDescriptor(int fd) {
    // Linux's /proc names each open descriptor, so the name works only while that descriptor stays
    // open.
    return "/proc/self/fd/" + std::to_string(fd);
}

std::string readWholeFile(const std::string& fileName) {
    const RegularFile file(fileName);
    // Checked before any memory is taken for the text.
    if (file.size() > largestLoadableBytes())
        throw LoadError("too large to load");
    std::string text;
    reserveLarge(text, std::size_t(file.size()));
    text.resize(std::size_t(file.size()));
    // The file may have shrunk while being read.
    text.resize(file.readInto(0, text.data(), text.size()));
    return text;
}
