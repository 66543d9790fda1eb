#include "Trace.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

#include "WavFile.h"

namespace kivusb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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
    // Exclusive creation picks the next free number even when several programs share the folder.
    for (unsigned n = 1;; ++n) {
        const std::string name = "output-" + std::to_string(n) + ".wav";
        const std::filesystem::path path = folder / name;
        File wav(std::fopen(path.c_str(), "wbx"));
        if (!wav) {
            if (errno == EEXIST)
                continue;
            return {};
        }
        const bool written = writeWav(wav.get(), words, rowRate);
        if (std::fclose(wav.release()) == 0 && written)
            return name;
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return {};
    }
}

} // namespace kivusb
