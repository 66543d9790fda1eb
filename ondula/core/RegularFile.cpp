/*
 * Opens a path read-only, refuses anything but a regular file, and reads byte ranges through the
 * descriptor it holds until destruction. Failures are thrown as TableLoadError.
 */
#include "core/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/TableLoader.h"

RegularFile::RegularFile(const std::string& path)
    // Non-blocking so that opening a pipe cannot hang; only regular files get past the check.
    : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    if (m_fd < 0)
        throw TableLoadError(std::strerror(errno));
    struct stat info {};
    const bool statted = ::fstat(m_fd, &info) == 0;
    // Saved before a later call can overwrite errno.
    const int error = errno;
    const char* refusal = !statted                 ? std::strerror(error)
                          : S_ISDIR(info.st_mode)  ? "a folder, not a file"
                          : !S_ISREG(info.st_mode) ? "not a regular file"
                                                   : nullptr;
    // The destructor does not run when a constructor throws, so the descriptor is closed here.
    if (refusal) {
        ::close(m_fd);
        throw TableLoadError(refusal);
    }
    m_size = std::uint64_t(info.st_size);
}

RegularFile::~RegularFile() {
    ::close(m_fd);
}

std::string RegularFile::bytesAt(std::uint64_t offset, std::size_t count) const {
    std::string bytes(count, '\0');
    std::size_t done = 0;
    while (done < count) {
        // A read may return fewer bytes than asked, so each one continues where the last ended.
        const ssize_t got = ::pread(m_fd, bytes.data() + done, count - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw TableLoadError(std::strerror(errno));
        // At the end of the file the result is shorter than count, not an error.
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    bytes.resize(done);
    return bytes;
}

// Valid only while this object keeps the descriptor open.
std::string RegularFile::pathOfDescriptor() const {
    return "/proc/self/fd/" + std::to_string(m_fd);
}
