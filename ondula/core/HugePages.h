#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Asks the system to back a large buffer with huge pages: a large table touches hundreds of
// megabytes, and on some machines faulting them in page by page costs more than the loading
// itself. Only a hint: where huge pages are unavailable the buffer keeps small ones.
void adviseHugePages(const void* data, std::size_t bytes);

// Reserves room for `count` elements in `buffer`, backed by huge pages.
template <class Buffer> void reserveLarge(Buffer& buffer, std::size_t count) {
    buffer.reserve(count);
    adviseHugePages(buffer.data(), buffer.capacity() * sizeof(*buffer.data()));
}
