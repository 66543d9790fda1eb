/*
 * Writes a 44-byte RIFF header, then the samples in chunks of up to 64 KiB. The sizes come from
 * the span before anything is written, so the header needs no patching and the file no seeking.
 * Numbers go through putLe16, which stores the low byte first on any host and advances the
 * caller's pointer.
 */
#include "kivusb/WavFile.h"

#include <algorithm>
#include <array>
#include <limits>

namespace kivusb {

namespace {

constexpr uint32_t headerBytes = 44;

void putLe16(unsigned char*& out, uint16_t v) {
    *out++ = static_cast<unsigned char>(v);
    *out++ = static_cast<unsigned char>(v >> 8);
}

void putLe32(unsigned char*& out, uint32_t v) {
    putLe16(out, static_cast<uint16_t>(v));
    putLe16(out, static_cast<uint16_t>(v >> 16));
}

void putTag(unsigned char*& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        *out++ = static_cast<unsigned char>(tag[i]);
}

} // namespace

bool writeWav(std::FILE* file, std::span<const uint16_t> words, uint32_t rowRate) {
    constexpr uint16_t blockAlign = wavChannels * 2;
    const uint64_t dataBytes = uint64_t{words.size()} * 2;
    // The RIFF size leaves out its own tag and size field, so it is 36 with no samples. It and the
    // byte rate must each fit 32 bits.
    if (dataBytes + headerBytes - 8 > std::numeric_limits<uint32_t>::max() ||
        uint64_t{rowRate} * blockAlign > std::numeric_limits<uint32_t>::max())
        return false;

    std::array<unsigned char, headerBytes> header;
    unsigned char* out = header.data();
    putTag(out, "RIFF");
    putLe32(out, static_cast<uint32_t>(dataBytes + headerBytes - 8));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    // Length of the fmt fields up to the data tag: 2 + 2 + 4 + 4 + 2 + 2.
    putLe32(out, 16);
    putLe16(out, 1); // integer PCM
    putLe16(out, wavChannels);
    putLe32(out, rowRate);
    putLe32(out, rowRate * blockAlign);
    putLe16(out, blockAlign);
    putLe16(out, 16);
    putTag(out, "data");
    putLe32(out, static_cast<uint32_t>(dataBytes));
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size())
        return false;

    std::array<unsigned char, 64 * 1024> chunk;
    while (!words.empty()) {
        // At most 32768 words a pass; the last may be shorter.
        const auto n = std::min(words.size(), chunk.size() / 2);
        out = chunk.data();
        // Offset binary to two's complement: flipping the top bit subtracts 32768.
        for (const uint16_t w : words.first(n))
            putLe16(out, static_cast<uint16_t>(w ^ 0x8000));
        if (std::fwrite(chunk.data(), 1, n * 2, file) != n * 2)
            return false;
        words = words.subspan(n);
    }
    return true;
}

} // namespace kivusb
