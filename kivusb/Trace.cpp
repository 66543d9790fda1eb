#include "kivusb/Trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "kivusb/WavFile.h"

namespace kivusb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A file to write the WAV into before it has a name, so that a program ended mid-write (a user
// quitting during a long play) leaves nothing behind. Where the file system has no unnamed files,
// a hidden temporary name stands in, removed once linked.
struct PendingFile {
    File file;
    std::string tempPath; // empty for an unnamed file

    bool linkAs(const std::filesystem::path& path) const {
        if (tempPath.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(fileno(file.get()));
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        return link(tempPath.c_str(), path.c_str()) == 0;
    }
};

PendingFile openPending(const std::filesystem::path& folder) {
    PendingFile pending;
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
        pending.tempPath = (folder / ".output-XXXXXX").string();
        fd = mkostemp(pending.tempPath.data(), O_CLOEXEC);
        if (fd < 0)
            return {};
        fchmod(fd, 0644);
    }
    pending.file.reset(fdopen(fd, "wb"));
    if (!pending.file) {
        close(fd);
        if (!pending.tempPath.empty())
            unlink(pending.tempPath.c_str());
        return {};
    }
    return pending;
}

} // namespace

Trace::Trace(std::filesystem::path folder)
    : folder(std::move(folder)) {}

bool Trace::appendCall(const std::string& line) const {
    File log(std::fopen((folder / "calls.log").c_str(), "a"));
    if (!log)
        return false;
    const std::string text = line + '\n';
    const bool written = std::fwrite(text.data(), 1, text.size(), log.get()) == text.size();
    return std::fclose(log.release()) == 0 && written;
}

std::string Trace::writeOutput(std::span<const uint16_t> words, uint32_t rowRate) const {
    PendingFile pending = openPending(folder);
    if (!pending.file)
        return {};
    std::string name;
    if (writeWav(pending.file.get(), words, rowRate) && std::fflush(pending.file.get()) == 0) {
        // Linking never replaces a file: it picks the next free number even when several programs
        // share the folder.
        for (unsigned n = 1; name.empty(); ++n) {
            const std::string candidate = "output-" + std::to_string(n) + ".wav";
            if (pending.linkAs(folder / candidate))
                name = candidate;
            else if (errno != EEXIST)
                break;
        }
    }
    if (!pending.tempPath.empty())
        unlink(pending.tempPath.c_str());
    return name;
}

} // namespace kivusb
