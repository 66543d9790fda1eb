#include "core/sources/text/TableReading.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/StepWords.h"
#include "core/TextHelpers.h"
#include "core/board/BoardDescription.h"

namespace {

std::string_view firstLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? text : text.substr(0, end);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Seconds per unit of a unit's name, or nothing for a name that is no unit of time.
std::optional<double> secondsPer(std::string_view unit) {
    std::string name;
    for (const char c : unit)
        name.push_back(lower(c));
    for (const char* micro : {"\xC2\xB5", "\xCE\xBC"}) // micro sign, Greek mu
        if (name.starts_with(micro))
            name = 'u' + name.substr(std::strlen(micro));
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

namespace {

// Names of time as people head a column, lower case; "t" last, as the others start with it.
constexpr std::array<std::string_view, 15> timeNames{"time",
                                                     "zeit",
                                                     "temps",
                                                     "tiempo",
                                                     "tempo",
                                                     "tid",
                                                     "czas",
                                                     "aika",
                                                     "\xC4\x8D"
                                                     "as" /* čas */,
                                                     "id\xC5\x91" /* idő */,
                                                     "\xD0\xB2\xD1\x80\xD0\xB5\xD0\xBC\xD1\x8F" /* время */,
                                                     "\xE6\x99\x82\xE9\x96\x93" /* 時間 */,
                                                     "\xE6\x97\xB6\xE9\x97\xB4" /* 时间 */,
                                                     "\xEC\x8B\x9C\xEA\xB0\x84" /* 시간 */,
                                                     "t"};

// The line in lower case, where it is UTF-8 ("ZEIT", "Время"); other bytes as they are, ASCII
// letters lowered.
std::string lowered(std::string_view line) {
    const QByteArray bytes = QByteArray::fromRawData(line.data(), qsizetype(line.size()));
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() == bytes) {
        const QByteArray lower = decoded.toLower().toUtf8();
        // Only where lowering keeps every letter's length, so that positions stay meaningful.
        if (lower.size() == bytes.size())
            return lower.toStdString();
    }
    std::string text(line);
    for (char& c : text)
        c = lower(c);
    return text;
}

// A unit at `at` in the cell: (unit), [unit], /unit or _unit, with spaces inside the brackets.
// Where it ends goes into `end`.
std::optional<double> unitAt(std::string_view line, std::size_t at, std::size_t& end) {
    if (at >= line.size() || (line[at] != '(' && line[at] != '[' && line[at] != '/' && line[at] != '_'))
        return std::nullopt;
    const char open = line[at];
    const std::size_t begin = skipSpaces(line, at + 1);
    std::size_t i = begin;
    while (i < line.size() && isUnitByte(line[i]))
        ++i;
    const std::optional<double> seconds = secondsPer(line.substr(begin, i - begin));
    if (!seconds)
        return std::nullopt;
    if (open == '(' || open == '[') {
        i = skipSpaces(line, i);
        if (i >= line.size() || line[i] != (open == '(' ? ')' : ']'))
            return std::nullopt;
        ++i;
    }
    end = i;
    return seconds;
}

// Whether the first cell, read from `i` (past its name and unit), ends there: at the line's end,
// at a separator, or for spaces at a space; a cell opened by a quote closes it first.
bool cellEndsAt(std::string_view line, std::size_t i, bool quoted, const TableReading& reading) {
    std::size_t at = skipSpaces(line, i);
    if (quoted) {
        if (at >= line.size() || line[at] != '"')
            return false;
        i = at + 1;
        at = skipSpaces(line, i);
    }
    if (at == line.size())
        return true;
    if (reading.separator == TableReading::Separator::Spaces)
        return at > i;
    return line[at] == reading.separatorChar();
}

// Where the first cell's text begins: past spaces, a comment sign and an opening quote.
std::size_t cellTextStart(std::string_view line, bool& quoted) {
    std::size_t i = skipSpaces(line, 0);
    if (i < line.size() && (line[i] == '#' || line[i] == '%'))
        i = skipSpaces(line, i + 1);
    quoted = i < line.size() && line[i] == '"';
    return quoted ? i + 1 : i;
}

struct NameWithUnit {
    std::optional<double> unit; // none when the name gives no unit
};

// One of `names` in the lowered line from `start`, with a unit of time after it or none, ending
// where `endsAt` accepts the end; nothing when none fits.
template <class EndsAt>
std::optional<NameWithUnit> nameAt(const std::string& line, std::size_t start,
                                   std::span<const std::string_view> names, const EndsAt& endsAt) {
    for (const std::string_view name : names) {
        if (!std::string_view(line).substr(start).starts_with(name))
            continue;
        const std::size_t afterName = start + name.size();
        std::size_t end = afterName;
        const std::optional<double> unit = unitAt(line, skipSpaces(line, afterName), end);
        if (endsAt(end))
            return NameWithUnit{unit};
    }
    return std::nullopt;
}

// A unit of time written as a word from `begin` ("ms", "sec"); where it ends goes into `end`.
std::optional<double> unitWordAt(std::string_view line, std::size_t begin, std::size_t& end) {
    end = begin;
    while (end < line.size() && isUnitByte(line[end]))
        ++end;
    return secondsPer(line.substr(begin, end - begin));
}

// A unit of time alone from `start` to the cell's end: "(ms)", "[s]", "µs", "sec".
std::optional<double> unitAloneAt(const std::string& line, std::size_t start, bool quoted,
                                  const TableReading& reading) {
    std::size_t end = start;
    std::optional<double> unit = unitAt(line, start, end);
    if (!unit)
        unit = unitWordAt(line, start, end);
    return unit && cellEndsAt(line, end, quoted, reading) ? unit : std::nullopt;
}

// A unit of time that ends the cell begun at `start`, however the quantity before it is named:
// "X[s]", "Zeit/ms", "in s", "Time in ms". Headers name time in too many ways for a list of names;
// a unit of time closing the first cell says it.
std::optional<double> closingTimeUnit(const std::string& line, std::size_t start, bool quoted,
                                      const TableReading& reading) {
    const bool spaces = reading.separator == TableReading::Separator::Spaces;
    for (std::size_t at = start; at < line.size() && (spaces || line[at] != reading.separatorChar()); ++at) {
        if (spaces && line[at] == ' ')
            break;
        std::size_t end = at;
        std::optional<double> unit = line[at] == '_' ? std::nullopt : unitAt(line, at, end);
        // "in s": the word "in" at the cell's start or after a space, then the unit.
        if (!unit && !spaces && std::string_view(line).substr(at).starts_with("in ") &&
            (at == start || line[at - 1] == ' '))
            unit = unitWordAt(line, skipSpaces(line, at + 2), end);
        if (unit && cellEndsAt(line, end, quoted, reading))
            return unit;
    }
    return std::nullopt;
}

// The first cell as a name of time with an optional unit, or a unit of time alone ("sec",
// "(ms)"); nothing when it is neither.
std::optional<NameWithUnit> timeNameIn(std::string_view firstLine, const TableReading& reading) {
    const std::string line = lowered(firstLine);
    bool quoted = false;
    const std::size_t start = cellTextStart(line, quoted);
    if (std::optional<NameWithUnit> named = nameAt(
            line, start, timeNames, [&](std::size_t end) { return cellEndsAt(line, end, quoted, reading); }))
        return named;
    std::optional<double> unit = closingTimeUnit(line, start, quoted, reading);
    if (!unit)
        unit = unitAloneAt(line, start, quoted, reading);
    return unit ? std::optional(NameWithUnit{unit}) : std::nullopt;
}

// A line's first cell that is a unit alone.
std::optional<double> unitCellIn(std::string_view unitLine, const TableReading& reading) {
    const std::string line = lowered(unitLine);
    bool quoted = false;
    return unitAloneAt(line, cellTextStart(line, quoted), quoted, reading);
}

std::string_view secondLine(std::string_view text) {
    const std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos)
        return {};
    const std::size_t next = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    return firstLine(text.substr(next));
}

} // namespace

std::optional<double> timeNamedIn(std::string_view text, const TableReading& reading) {
    return timeNamedBy(firstLine(text), secondLine(text), reading);
}

std::optional<double> timeNamedBy(std::string_view name, std::string_view unit, const TableReading& reading) {
    const std::optional<NameWithUnit> named = timeNameIn(name, reading);
    if (!named)
        return std::nullopt;
    if (named->unit)
        return named->unit;
    // A units line under the names gives the time column's unit.
    return unitCellIn(unit, reading).value_or(1.0);
}

std::optional<double> timeUnitOf(std::string_view cell, const TableReading& reading) {
    return unitCellIn(cell, reading);
}

std::optional<double> namedWithUnit(std::string_view cell, std::span<const std::string_view> names) {
    const std::string text = lowered(cell);
    const std::optional<NameWithUnit> named = nameAt(text, skipSpaces(text, 0), names, [&](std::size_t end) {
        return skipSpaces(text, end) == text.size();
    });
    return named ? std::optional(named->unit.value_or(1.0)) : std::nullopt;
}

namespace {

// The layout the first lines show, and the time column: the one it or the first line names, unless
// the user asks otherwise; asked for without one, the first column that is no index or metadata.
void decideLayout(std::string_view text, TableReading& reading) {
    reading.layout = recognizeLayout(text, reading);
    const TableLayout& layout = reading.layout;
    // An index whose start and step the header gives is the time already: asked for, no column is.
    const bool timeAsked =
        reading.firstColumn == FirstColumn::Time && layout.kind != TableLayout::Kind::IndexWithStep;
    reading.timeColumn =
        timeAsked || (reading.firstColumn == FirstColumn::Auto && layout.timeColumn.has_value());
    reading.timeColumnIndex = reading.timeColumn ? layout.timeColumn.value_or(layout.firstUnskipped()) : 0;
    reading.timeUnit = reading.timeColumn && layout.timeColumn ? layout.timeUnit : 1.0;
}

} // namespace

TableReading inspectTable(std::string_view text, const TextSurvey& survey, FirstColumn firstColumn) {
    TableReading reading;
    reading.firstColumn = firstColumn;
    if (survey.tab) {
        reading.separator = TableReading::Separator::Tab;
    } else if (survey.semicolon && survey.comma && survey.decimalCommas()) {
        reading.separator = TableReading::Separator::Semicolon;
        reading.quotes = true;
        reading.decimalComma = true;
        reading.decimalCommasRead = true;
    } else {
        reading.separator = TableReading::Separator::Comma;
    }
    decideLayout(text, reading);
    return reading;
}

std::optional<TableReading> widerReading(std::string_view text, const TextSurvey& survey,
                                         const TableReading& plain) {
    TableReading wider = plain;
    wider.quotes = true;
    switch (plain.separator) {
    case TableReading::Separator::Tab:
        if (!survey.quote.value())
            return std::nullopt;
        break;
    case TableReading::Separator::Comma:
        if (survey.comma) {
            if (!survey.quote.value())
                return std::nullopt;
            // A comma within quotes can only be a decimal comma.
            wider.decimalComma = true;
            break;
        }
        wider.separator =
            survey.semicolon ? TableReading::Separator::Semicolon : TableReading::Separator::Spaces;
        break;
    case TableReading::Separator::Semicolon:
    case TableReading::Separator::Spaces:
        return std::nullopt;
    }
    // Its own cells may show a layout the plain ones hide ("0" in quotes is an index).
    decideLayout(text, wider);
    return wider;
}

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
    for (const double rate : board::rates)
        if (std::fabs(steps.smallest * rate - 1) <= 0.001 && std::fabs(steps.largest * rate - 1) <= 0.001)
            steps.rate = rate;
    const bool even = steps.largest - steps.smallest <= 0.001 * std::fabs(steps.largest);
    steps.kind = steps.rate || even ? TimeSteps::Even : TimeSteps::Uneven;
    return steps;
}

namespace {

// What the first lines showed the table to be, in a few words.
QString describeLayout(const TableLayout& layout) {
    switch (layout.kind) {
    case TableLayout::Kind::None:
        break;
    case TableLayout::Kind::IndexWithStep:
        return QStringLiteral("index column 1, start ") + secondsInWords(layout.start, layout.start) +
               QStringLiteral(", step ") + secondsInWords(layout.step, layout.step) +
               QStringLiteral(" from the header");
    case TableLayout::Kind::IndexBeforeTime:
        return QStringLiteral("index column 1");
    case TableLayout::Kind::Metadata: // two columns at least
        return QStringLiteral("metadata in columns 1-%1").arg(std::popcount(layout.skipped));
    case TableLayout::Kind::NamesAndUnits:
        return QStringLiteral("names and units lines");
    }
    return {};
}

// Why the time column gives no time axis.
QString describeTimeFault(const TimeFault& fault) {
    switch (fault.kind) {
    case TimeFault::None:
        break;
    case TimeFault::Missing:
        return QStringLiteral("no time in row %1: rows play one per sample").arg(fault.fileRow);
    case TimeFault::NotIncreasing:
        return QStringLiteral("time does not increase in row %1: rows play one per sample")
            .arg(fault.fileRow);
    }
    return {};
}

} // namespace

QString describeReading(const TableReading& reading) {
    QStringList cells;
    if (reading.separator == TableReading::Separator::Semicolon)
        cells.append(QStringLiteral("semicolons"));
    else if (reading.separator == TableReading::Separator::Spaces)
        cells.append(QStringLiteral("spaces"));
    if (reading.decimalCommasRead)
        cells.append(QStringLiteral("decimal commas"));
    if (reading.quotedCellsRead)
        cells.append(QStringLiteral("quoted cells"));
    QString text = cells.join(QStringLiteral(", "));
    const auto append = [&text](const QString& words) {
        if (!text.isEmpty() && !words.isEmpty())
            text += QStringLiteral("; ");
        text += words;
    };
    append(describeLayout(reading.layout));
    if (!reading.timeColumn)
        return text;

    append(QStringLiteral("column %1 is time").arg(reading.timeColumnIndex + 1));
    const TimeSteps& steps = reading.steps;
    const double scale = std::max(std::fabs(steps.smallest), std::fabs(steps.largest));
    if (steps.rate)
        text += QStringLiteral(", ") + secondsInWords(1 / *steps.rate, scale);
    else if (steps.kind == TimeSteps::Even)
        text += QStringLiteral(", steps of ") + secondsInWords(steps.largest, scale);
    else if (steps.kind == TimeSteps::Uneven)
        text += QStringLiteral(", uneven steps ") + stepsInWords(steps.smallest, steps.largest);
    append(describeTimeFault(reading.timeFault));
    return text;
}
