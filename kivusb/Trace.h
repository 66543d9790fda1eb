#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kivusb {

// What the virtual board did, made visible in a folder: calls.log with one line per call, and one
// WAV file per output.
class Trace final {
public:
    explicit Trace(std::filesystem::path folder);

    bool appendCall(const std::string& line) const;

    // Writes the next free output-<n>.wav and answers its name, or an empty string on failure. The
    // file appears under its name complete, or not at all.
    std::string writeOutput(std::span<const uint16_t> words, uint32_t rowRate) const;

private:
    std::filesystem::path folder;
};

} // namespace kivusb
