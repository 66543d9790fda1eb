/*
 * Multiplies the physical page count by the page size; where sysconf gives neither, the limit is
 * effectively none.
 */
#include "core/sources/LoadLimit.h"

#include <limits>

#include <unistd.h>

std::uint64_t largestLoadableBytes() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::numeric_limits<std::uint64_t>::max();
    return std::uint64_t(pages) * std::uint64_t(pageSize) / 3;
}
