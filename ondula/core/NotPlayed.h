#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a file holds that does not play, so that the load line accounts for every number in it:
// each is played, or named here (or, for a layout's index, metadata and time columns, in how the
// file was read).
struct NotPlayed {
    // Where a NUL byte ended the text: the file's line that holds it (from 1), and the bytes after it.
    struct TextEnd {
        std::size_t fileRow = 0;
        std::uint64_t bytesLeft = 0;

        bool operator==(const TextEnd&) const = default;
    };
    // A file of several runs of one simulation, one after the other: how many, and which plays
    // (from 1).
    struct Runs {
        std::size_t count = 0;
        std::size_t played = 0;

        bool operator==(const Runs&) const = default;
    };

    std::optional<TextEnd> textEnd;
    std::vector<int> columnsPastChannels; // the file's columns with numbers (from 1) beyond the board's
    std::vector<int> copiesOfTime;        // the file's columns (from 1) that repeat the time column
    std::optional<Runs> runs;
    std::vector<std::string> otherVariables; // a MAT file's variables besides the one played and its time

    bool empty() const {
        return !textEnd && columnsPastChannels.empty() && copiesOfTime.empty() && !runs &&
               otherVariables.empty();
    }
    bool operator==(const NotPlayed&) const = default;
};

// The load line's words for it, "" when nothing is left out: "columns 9-10; runs 2-3 of 3".
QString notPlayedInWords(const NotPlayed& notPlayed);
