/*
 * Works out from a table's text how it is to be read: separator, quotes, decimal commas, and
 * whether column 1 is time. inspectTable gives the first reading from the characters the text
 * holds, and widerReading gives a second one to try, or nothing when it has no other. Both settle
 * the separator before decideTime looks for a time name in the first line, as the name's cell must
 * end at that separator. timeSteps judges the times themselves, and describeReading puts a
 * finished reading into words.
 */
#include "core/TableReading.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/PlaySteps.h"
#include "core/TextHelpers.h"

namespace {

bool contains(std::string_view text, char ch) {
    return !text.empty() && std::memchr(text.data(), ch, text.size()) != nullptr;
}

std::string_view firstLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Semicolons separate when every line that holds a comma holds a semicolon too, and every comma
// stands between two digits: there, the commas are decimal commas, not separators. A comma table
// with a semicolon in a text cell has a comma beside a letter or a space.
bool commasAreDecimalCommas(std::string_view text) {
    bool decimal = true;
    forEachLine(text, [&decimal](std::string_view line) {
        if (!decimal || !contains(line, ','))
            return;
        if (!contains(line, ';'))
            decimal = false;
        for (std::size_t at = line.find(','); decimal && at != std::string_view::npos;
             at = line.find(',', at + 1))
            decimal = at > 0 && at + 1 < line.size() && isDigit(line[at - 1]) && isDigit(line[at + 1]);
    });
    // Also true for a text without a comma, so inspectTable looks for one before it asks.
    return decimal;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// `word` must be in lower case already, as only `text` is lowered.
bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

// Seconds per unit of a unit's name, or nothing for a name that is no unit of time.
std::optional<double> secondsPer(std::string_view unit) {
    std::string name;
    for (const char c : unit)
        name.push_back(lower(c));
    // Either µ is two bytes in UTF-8; turned into "u", both are found in the list with "us" below.
    for (const char* micro : {"\xC2\xB5", "\xCE\xBC"}) // micro sign, Greek mu
        if (name.starts_with(micro))
            name.replace(0, std::strlen(micro), "u");
    for (const char* seconds : {"s", "sec", "secs", "second", "seconds"})
        if (name == seconds)
            return 1.0;
    for (const char* milli : {"ms", "msec", "millisecond", "milliseconds"})
        if (name == milli)
            return 1e-3;
    for (const char* micro : {"us", "usec", "microsecond", "microseconds"})
        if (name == micro)
            return 1e-6;
    return std::nullopt;
}

// The last four are the bytes of the two µ signs, taken one by one: a wrong mix passes here and is
// refused by secondsPer.
bool isUnitByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || byte == 0xC2 || byte == 0xB5 || byte == 0xCE ||
           byte == 0xBC;
}

std::size_t skipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

// A time in seconds, ms or µs as `scale` suits, without the unit; and the unit.
QString number(double seconds, double scale) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(scale);
    // The same limits as in unit, or number and unit would disagree: a scale of 0.002 gives 1e3
    // here and "ms" there.
    const double factor = magnitude >= 1 || magnitude == 0 ? 1 : magnitude >= 1e-4 ? 1e3 : 1e6;
    return locale.toString(seconds * factor, 'g', 4);
}

QString unit(double scale) {
    const double magnitude = std::fabs(scale);
    return magnitude >= 1 || magnitude == 0 ? QStringLiteral(" s")
           : magnitude >= 1e-4              ? QStringLiteral(" ms")
                                            : QStringLiteral(" µs");
}

} // namespace

char TableReading::separatorChar() const {
    switch (separator) {
    case Separator::Tab:
        return '\t';
    case Separator::Comma:
        return ',';
    case Separator::Semicolon:
        return ';';
    case Separator::Spaces:
        break;
    }
    return ' ';
}

// Answers the seconds per unit when the line's first cell names a time, 1 when it gives no unit,
// and nothing for any other cell. With commas, "# time (ms),ch1" passes "#", "time" and "(ms)",
// ends at the comma and gives 0.001.
std::optional<double> timeNamedIn(std::string_view line, const TableReading& reading) {
    // [spaces] [# or %] [spaces] ["] t|time [spaces] [(unit) | [unit] | /unit | _unit] [spaces] ["]
    // and then the cell's end.
    std::size_t i = skipSpaces(line, 0);
    if (i < line.size() && (line[i] == '#' || line[i] == '%'))
        i = skipSpaces(line, i + 1);
    const bool quoted = i < line.size() && line[i] == '"';
    if (quoted)
        ++i;
    const std::string_view rest = line.substr(i);
    // "time" goes first, as "t" would match it too and stop before "ime". A word such as "temp"
    // passes as "t" and is refused at the cell's end.
    if (startsWithNoCase(rest, "time"))
        i += 4;
    else if (startsWithNoCase(rest, "t"))
        i += 1;
    else
        return std::nullopt;

    // i: where the name's last part ends; at: past the spaces after it.
    double unit = 1;
    std::size_t at = skipSpaces(line, i);
    if (at < line.size() && (line[at] == '(' || line[at] == '[' || line[at] == '/' || line[at] == '_')) {
        const char open = line[at];
        const std::size_t begin = skipSpaces(line, at + 1);
        std::size_t end = begin;
        while (end < line.size() && isUnitByte(line[end]))
            ++end;
        const std::optional<double> seconds = secondsPer(line.substr(begin, end - begin));
        if (!seconds)
            return std::nullopt;
        unit = *seconds;
        i = end;
        if (open == '(' || open == '[') {
            i = skipSpaces(line, i);
            if (i >= line.size() || line[i] != (open == '(' ? ')' : ']'))
                return std::nullopt;
            ++i;
        }
        at = skipSpaces(line, i);
    }
    if (quoted) {
        if (at >= line.size() || line[at] != '"')
            return std::nullopt;
        // From past the closing quote, so that the test for spaces below counts only those after
        // the cell.
        i = at + 1;
        at = skipSpaces(line, i);
    }
    // The cell ends here: at the line's end, at a separator, or for spaces at a space.
    if (at == line.size())
        return unit;
    // `at` is already past any spaces, so a space ended the cell only if `at` lies beyond `i`:
    // "time x" passes, "timex" does not.
    if (reading.separator == TableReading::Separator::Spaces)
        return at > i ? std::optional(unit) : std::nullopt;
    if (line[at] == reading.separatorChar())
        return unit;
    return std::nullopt;
}

namespace {

// Needs the separator set. Both fields are written anew on each call, so widerReading can call
// again after changing the separator. A first column declared to be time but without a readable
// name counts in seconds; one declared a channel is not searched for a name.
void decideTime(std::string_view text, TableReading& reading) {
    std::optional<double> unit;
    if (reading.firstColumn != FirstColumn::Channel)
        unit = timeNamedIn(firstLine(text), reading);
    reading.timeColumn = reading.firstColumn == FirstColumn::Time || unit.has_value();
    reading.timeUnit = unit.value_or(1.0);
}

} // namespace

// A tab anywhere decides for tabs. Semicolons need the proof of decimal commas: "0,5;1,5" gets
// them at once, while "0.5;1.5" holds no comma, starts as a comma table and gets its semicolons
// from widerReading.
TableReading inspectTable(std::string_view text, FirstColumn firstColumn) {
    TableReading reading;
    reading.firstColumn = firstColumn;
    if (contains(text, '\t')) {
        reading.separator = TableReading::Separator::Tab;
    } else if (contains(text, ';') && contains(text, ',') && commasAreDecimalCommas(text)) {
        reading.separator = TableReading::Separator::Semicolon;
        reading.quotes = true;
        reading.decimalComma = true;
        reading.decimalCommasRead = true;
    } else {
        reading.separator = TableReading::Separator::Comma;
    }
    decideTime(text, reading);
    return reading;
}

// Tabs or commas without a double quote in the text, and readings already by semicolons or spaces,
// have no wider form.
std::optional<TableReading> widerReading(std::string_view text, const TableReading& plain) {
    TableReading wider = plain;
    wider.quotes = true;
    switch (plain.separator) {
    case TableReading::Separator::Tab:
        if (!contains(text, '"'))
            return std::nullopt;
        return wider;
    case TableReading::Separator::Comma:
        if (contains(text, ',')) {
            if (!contains(text, '"'))
                return std::nullopt;
            // A comma within quotes can only be a decimal comma.
            wider.decimalComma = true;
            return wider;
        }
        wider.separator =
            contains(text, ';') ? TableReading::Separator::Semicolon : TableReading::Separator::Spaces;
        // The separator has changed, and with it where the name's cell ends: "time ch1" is no time
        // with commas but is one with spaces.
        decideTime(text, wider);
        return wider;
    case TableReading::Separator::Semicolon:
    case TableReading::Separator::Spaces:
        break;
    }
    return std::nullopt;
}

// Steps are in seconds per row: a NaN time is passed over and the step across it shared out, so 0,
// NaN, 2 in ms gives 0.001. With fewer than two numbers the steps stay as constructed.
TimeSteps timeSteps(std::span<const double> times, double unit) {
    TimeSteps steps;
    std::size_t previous = times.size();
    bool any = false;
    for (std::size_t r = 0; r < times.size(); ++r) {
        if (std::isnan(times[r]))
            continue;
        if (previous < times.size()) {
            const double step = (times[r] - times[previous]) * unit / double(r - previous);
            if (!any || step < steps.smallest)
                steps.smallest = step;
            if (!any || step > steps.largest)
                steps.largest = step;
            any = true;
        }
        previous = r;
    }
    if (!any)
        return steps;
    // Both extremes must be within 0.1 % of the rate's step, so the steps between them are too:
    // for a rate of 1000, from 0.999 to 1.001 ms.
    for (const double rate : board::rates)
        if (std::fabs(steps.smallest * rate - 1) <= 0.001 && std::fabs(steps.largest * rate - 1) <= 0.001)
            steps.rate = rate;
    const bool even = steps.largest - steps.smallest <= 0.001 * std::fabs(steps.largest);
    // A matching rate is enough by itself: for a rate of 1000, steps of 0.9992 and 1.0008 ms
    // differ by 0.0016 ms, over the limit of about 0.001 ms, yet count as even.
    steps.kind = steps.rate || even ? TimeSteps::Even : TimeSteps::Uneven;
    return steps;
}

QString describeReading(const TableReading& reading) {
    QStringList cells;
    // Tabs and commas go unnamed, so a plain table without a time column gives an empty text.
    if (reading.separator == TableReading::Separator::Semicolon)
        cells.append(QStringLiteral("semicolons"));
    else if (reading.separator == TableReading::Separator::Spaces)
        cells.append(QStringLiteral("spaces"));
    if (reading.decimalCommasRead)
        cells.append(QStringLiteral("decimal commas"));
    if (reading.quotedCellsRead)
        cells.append(QStringLiteral("quoted cells"));
    QString text = cells.join(QStringLiteral(", "));
    if (!reading.timeColumn)
        return text;

    if (!text.isEmpty())
        text += QStringLiteral("; ");
    text += QStringLiteral("column 1 is time");
    const TimeSteps& steps = reading.steps;
    const double scale = std::max(std::fabs(steps.smallest), std::fabs(steps.largest));
    // Shows the rate's own step, not the measured one.
    if (steps.rate)
        text += QStringLiteral(", ") + number(1 / *steps.rate, scale) + unit(scale);
    else if (steps.kind == TimeSteps::Even)
        text += QStringLiteral(", steps of ") + number(steps.largest, scale) + unit(scale) +
                QStringLiteral(", played at the chosen rate");
    else if (steps.kind == TimeSteps::Uneven)
        text += QStringLiteral(", uneven steps ") + number(steps.smallest, scale) + QStringLiteral(" to ") +
                number(steps.largest, scale) + unit(scale) + QStringLiteral(", played at the chosen rate");
    return text;
}
