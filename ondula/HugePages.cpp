#include "HugePages.h"

#include <cstdint>

#include <sys/mman.h>

void reserveLarge(std::string& buffer, std::size_t bytes) {
    buffer.reserve(bytes);
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + buffer.capacity()) & ~(hugePage - 1);
    // Only a hint: where huge pages are unavailable the buffer simply keeps small ones.
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}
