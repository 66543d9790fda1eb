#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace kivusb {

constexpr int wavChannels = 8;

// Writes 8-channel 16-bit PCM: each DAC count minus 32768, so mid-scale is silence.
// False when the data does not fit a WAV file or the write fails.
bool writeWav(std::FILE* file, std::span<const uint16_t> words, uint32_t rowRate);

} // namespace kivusb
