/*
 * Keeps bytes in an anonymous memory file that one descriptor holds open for the object's
 * lifetime, so new contents replace the old under the same descriptor.
 */
#include "core/sources/mat/MemoryFile.h"

#include <cerrno>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "core/sources/LoadError.h"
#include "core/sources/RegularFile.h"

MemoryFile::MemoryFile()
    : m_fd(::memfd_create("ondula", MFD_CLOEXEC)) {
    if (m_fd < 0)
        throw LoadError(std::strerror(errno));
}

MemoryFile::~MemoryFile() {
    ::close(m_fd);
}

void MemoryFile::hold(std::string_view bytes) {
    // Without this, shorter bytes would leave the tail of longer earlier ones behind them.
    if (::ftruncate(m_fd, 0) != 0)
        throw LoadError(std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may be partial: if 4 of 10 bytes go, the next starts at offset 4.
        const ssize_t wrote = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            throw LoadError(errno == ENOMEM || errno == ENOSPC ? "too large to load" : std::strerror(errno));
        done += std::size_t(wrote);
    }
}

std::string MemoryFile::path() const {
    return pathOfDescriptor(m_fd);
}
