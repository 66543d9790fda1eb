/*
 * Reduces a stepped simulation's text to a single run, in place. cutToRun collects the run lines
 * through runLines, counts with pastLine the lines from the first of them to the chosen one, then
 * edits the string. Whatever stands above the first run line is kept.
 */
#include "core/sources/text/SteppedRuns.h"

#include <string_view>
#include <vector>

#include "core/TextHelpers.h"
#include "core/sources/LoadError.h"

namespace {

constexpr std::string_view runMark = "Step Information:";

// Where each run's line starts: the mark at a line's start, after spaces.
std::vector<std::size_t> runLines(std::string_view text) {
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find(runMark); at != std::string_view::npos; at = text.find(runMark, at + 1)) {
        std::size_t line = at;
        // Stepping back over spaces lets an indented mark count, while one that follows other text
        // on its line does not.
        while (line > 0 && text[line - 1] == ' ')
            --line;
        if (line == 0 || text[line - 1] == '\n' || text[line - 1] == '\r')
            starts.push_back(line);
    }
    return starts;
}

// Where the line that starts at `at` ends, its line end included.
std::size_t pastLine(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos)
        return text.size();
    return end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
}

} // namespace

std::optional<NotPlayed::Runs> cutToRun(std::string& text, std::size_t run) {
    const std::vector<std::size_t> starts = runLines(text);
    if (starts.empty())
        return std::nullopt;
    if (run < 1 || run > starts.size())
        throw LoadError("the file holds " + groupedCount(starts.size()) + " runs: choose one from 1 to " +
                        groupedCount(starts.size()));
    const std::string_view all(text);
    std::size_t blanked = 0;
    for (std::size_t at = starts.front(); at < starts[run - 1] + 1; at = pastLine(all, at))
        ++blanked;
    const std::size_t begin = pastLine(all, starts[run - 1]);
    const std::size_t end = run < starts.size() ? starts[run] : text.size();
    // The tail is cut first, as both offsets refer to the uncut text and the replacement moves
    // what follows it. With two rows in each run, choosing run 2 blanks 1 + 2 + 1 = 4 lines.
    text.resize(end);
    text.replace(starts.front(), begin - starts.front(), blanked, '\n');
    return NotPlayed::Runs{starts.size(), run};
}
