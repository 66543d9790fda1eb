/*
 * Splits a line into cells and tests a cell for a number. splitCells tries each cell as a quoted
 * one through quotedCellEnd, which leaves the check of what follows the quote to endAfterQuote,
 * and otherwise cuts at the next separator. For decimal commas, a cell goes through ungrouped
 * before testedNumber, so that its thousands points are gone when the comma becomes a point.
 */
#include "core/sources/text/TableCells.h"

#include <algorithm>
#include <cstring>

#include "core/sources/text/numbers/ValNumber.h"

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

const char* quotedCellEnd(const char* cell, const char* lineEnd, char separator, std::string& inside) {
    const char* p = cell;
    while (p < lineEnd && *p == ' ')
        ++p;
    if (p == lineEnd || *p != '"')
        return nullptr;
    ++p;
    inside.clear();
    while (true) {
        const auto* quote = static_cast<const char*>(std::memchr(p, '"', std::size_t(lineEnd - p)));
        // Without a closing quote on the line this is no quoted cell, though `inside` may already
        // hold part of the text.
        if (!quote)
            return nullptr;
        inside.append(p, quote);
        p = quote + 1;
        // A doubled quote is one quote of the text and the cell goes on: "a""b" gives a"b.
        if (p < lineEnd && *p == '"') {
            inside.push_back('"');
            ++p;
            continue;
        }
        break;
    }
    return endAfterQuote(p, lineEnd, separator);
}

const char* endAfterQuote(const char* p, const char* lineEnd, char separator) {
    // Here a space is itself the separator, so it must not be skipped: the answer points at the
    // first one.
    if (separator == ' ')
        return p == lineEnd || *p == ' ' ? p : nullptr;
    while (p < lineEnd && *p == ' ')
        ++p;
    return p == lineEnd || *p == separator ? p : nullptr;
}

std::vector<std::string> splitCells(std::string_view line, const TableReading& reading) {
    const bool spaces = reading.separator == TableReading::Separator::Spaces;
    if (spaces)
        line = trimmed(line);
    std::vector<std::string> cells;
    std::string inside;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        const char* cellEnd =
            reading.quotes ? quotedCellEnd(p, end, reading.separatorChar(), inside) : nullptr;
        if (cellEnd) {
            cells.push_back(inside);
        } else {
            const auto* separator =
                static_cast<const char*>(std::memchr(p, reading.separatorChar(), std::size_t(end - p)));
            cellEnd = separator ? separator : end;
            const std::string_view cell(p, std::size_t(cellEnd - p));
            cells.emplace_back(reading.trimsCells() ? trimmed(cell) : cell);
        }
        // A separator at the very end does not stop the loop: "a;b;" split at ";" gives a third,
        // empty cell, and an empty line gives one empty cell.
        if (cellEnd == end)
            return cells;
        p = cellEnd + 1;
        if (spaces)
            while (*p == ' ') // the line's end has no spaces: a cell follows
                ++p;
    }
}

std::string_view ungrouped(std::string_view cell, std::string& buffer) {
    std::size_t at = cell.find_first_not_of(' ');
    if (at == std::string_view::npos)
        return cell;
    at += cell[at] == '+' || cell[at] == '-';
    const auto digitsFrom = [&cell](std::size_t from) {
        std::size_t end = from;
        while (end < cell.size() && cell[end] >= '0' && cell[end] <= '9')
            ++end;
        return end - from;
    };
    const std::size_t lead = digitsFrom(at);
    if (lead < 1 || lead > 3)
        return cell;
    std::size_t end = at + lead;
    std::size_t groups = 0;
    // Each group is a point and exactly three digits, hence the 4. In "1.234.567,8" the lead is 1,
    // two groups bring end to 9 and the decimals to 11, the cell's end, so the result is
    // "1234567,8".
    while (end < cell.size() && cell[end] == '.' && digitsFrom(end + 1) == 3) {
        end += 4;
        ++groups;
    }
    const bool decimals = end < cell.size() && cell[end] == ',';
    if (decimals)
        end += 1 + digitsFrom(end + 1);
    // One point alone may be a decimal point: "1.000" is 1 in a table that also writes "1,5".
    if (groups == 0 || (groups == 1 && !decimals) ||
        cell.find_first_not_of(' ', end) != std::string_view::npos)
        return cell;
    // The answer then views `buffer`, and holds only until the buffer changes.
    buffer.assign(cell);
    buffer.erase(std::remove(buffer.begin(), buffer.end(), '.'), buffer.end());
    return buffer;
}

std::optional<double> testedNumber(std::string_view cell, bool decimalComma) {
    ValResult result;
    if (decimalComma && cell.find(',') != std::string_view::npos) {
        std::string pointed(cell);
        std::replace(pointed.begin(), pointed.end(), ',', '.');
        result = ValNumber(pointed);
    } else {
        result = ValNumber(cell);
    }
    return result.errorPos == 0 ? std::optional(result.value) : std::nullopt;
}
