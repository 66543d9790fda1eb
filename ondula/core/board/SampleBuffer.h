#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The board's buffer, rows × 8 words interleaved by row; no memory at all (a null address) for an
// empty table.
struct SampleBuffer {
    std::unique_ptr<uint16_t[]> words;
    std::size_t size = 0;
};
