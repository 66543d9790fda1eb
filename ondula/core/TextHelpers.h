#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// 1-based position of the first `ch` at or after the 1-based `start`, 0 when there is none.
std::size_t charPos(char ch, std::string_view text, std::size_t start);

// How many times `ch` occurs in `text`; 16 bytes a step, for the lines of very wide tables.
std::size_t countChar(char ch, std::string_view text);

// Calls onLine(line) for each line; lines end at CR LF, a lone CR or a lone LF, and a terminator
// at the very end starts no further line (an empty text has no lines).
template <class F> void forEachLine(std::string_view text, F&& onLine) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto find = [end](const char* from, char ch) {
        const auto* hit = from == end ? nullptr : static_cast<const char*>(std::memchr(from, ch, end - from));
        return hit ? hit : end;
    };
    // Each search runs ahead to its next hit and is repeated only once the scan has passed it,
    // so every byte is looked at once per terminator kind.
    const char* nextCr = find(p, '\r');
    const char* nextLf = find(p, '\n');
    while (p < end) {
        const char* lineEnd = nextCr < nextLf ? nextCr : nextLf;
        onLine(std::string_view(p, lineEnd - p));
        if (lineEnd == end)
            return;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p < end && *p == '\n')
            ++p;
        if (nextCr < p)
            nextCr = find(p, '\r');
        if (nextLf < p)
            nextLf = find(p, '\n');
    }
}

// A count with commas between the thousands, as the load line writes counts: "44,100".
std::string groupedCount(std::uint64_t count);
