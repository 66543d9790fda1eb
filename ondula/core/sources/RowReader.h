#pragma once

#include <cstddef>
#include <span>

// A source's rows read a chunk at a time, interleaved as a LoadedTable holds them: how a source
// too long to hold twice (minutes of audio) reaches the resampling without a table of its own.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Rows [first, first + count), valid until the next call; throws when the source cannot give
    // them all.
    virtual std::span<const double> rows(std::size_t first, std::size_t count) = 0;
};
