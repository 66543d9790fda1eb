// Differential: feeds arbitrary bytes to the table loader and the player's conversion, and checks
// them against a literal, slow rendering of the rules in docs/table-rules.md: cells split one
// character at a time, columns cleaned one by one from the last with removed cells shifting left,
// the lines above the first number dropped, rows stored as text and converted cell by cell by the
// player's rule (a regular expression and strtod), under "." and under a comma locale, read in one
// part or several; where the file's cells stand, the first blanked cell that looks like a mistyped
// number (a regular expression) and the cell a play fails at are checked too. The loader's numeric
// test is checked against a regular expression and strtod too. Only the layout and the time column
// the first lines show are asked of the loader's own function (recognizeLayout, tested by tables of
// its own), and applied literally: header lines dropped, index and metadata columns set aside. The
// time column's steps are timeSteps of the model's times, its axis TimeAxis::of of them; the axis
// is checked to hold a time for each row, each after the one before, and no channel to be an index
// or metadata column.
//
// Input: byte 0 picks the decimal separator and how many parts read the table, bytes 1 to 8 the
// channels' range codes, bits 2 and 3 of byte 1 what the user asks of the first column, the rest
// is the table file.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <regex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/NotPlayed.h"
#include "core/TextHelpers.h"
#include "core/TimeAxis.h"
#include "core/play/SampleConversion.h"
#include "core/sources/text/TableLayout.h"
#include "core/sources/text/TableLoader.h"
#include "core/sources/text/TableReading.h"
#include "core/sources/text/TextEncoding.h"
#include "core/sources/text/numbers/ValNumber.h"

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

using Table = std::vector<std::vector<std::string>>;

// The player's rule, literally: spaces, a sign, digits with "." or the user's separator (a digit
// or the separator at least), an exponent whose digits may be missing, spaces.
struct Reading {
    enum { Number, NotNumber, Overflow } kind;
    double value;
};

Reading referenceNumber(std::string cell, char decimalSeparator) {
    static const std::regex point(R"(^ *[+-]?(?=[0-9.])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]*)? *$)");
    static const std::regex comma(R"(^ *[+-]?(?=[0-9.,])[0-9]*([.,][0-9]*)?([eE][+-]?[0-9]*)? *$)");
    if (cell.find('\0') != std::string::npos ||
        !std::regex_match(cell, decimalSeparator == ',' ? comma : point))
        return {Reading::NotNumber, 0};
    std::replace(cell.begin(), cell.end(), ',', '.');
    while (cell.back() == ' ')
        cell.pop_back();
    while (cell.back() == '+' || cell.back() == '-' || cell.back() == 'e' || cell.back() == 'E')
        cell.pop_back(); // exponent digits missing: exponent 0
    errno = 0;
    const double value = std::strtod(cell.c_str(), nullptr);
    if (errno == ERANGE && std::fabs(value) == HUGE_VAL)
        return {Reading::Overflow, 0};
    return {Reading::Number, value};
}

// How the model reads a file.
struct Way {
    enum Separator { Tab, Comma, Semicolon, Spaces } separator = Tab;
    bool quotes = false;
    bool decimalComma = false;
    TableLayout layout;
    bool time = false;
    std::size_t timeColumn = 0;
    double unit = 1;
    FirstColumn asked = FirstColumn::Auto;
    bool trims() const { return separator == Semicolon || separator == Spaces; }
    char separatorChar() const {
        return separator == Tab ? '\t' : separator == Comma ? ',' : separator == Semicolon ? ';' : ' ';
    }
};

bool has(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The layout as the loader recognises it, and the time column: the layout's unless the user asks
// otherwise; asked for without one, the first column the layout does not set aside.
void decideLayout(const std::string& text, Way& way) {
    TableReading reading;
    reading.separator = way.separator == Way::Tab         ? TableReading::Separator::Tab
                        : way.separator == Way::Comma     ? TableReading::Separator::Comma
                        : way.separator == Way::Semicolon ? TableReading::Separator::Semicolon
                                                          : TableReading::Separator::Spaces;
    reading.quotes = way.quotes;
    reading.decimalComma = way.decimalComma;
    way.layout = recognizeLayout(text, reading);
    // An index whose start and step the header gives is the time, whatever is asked.
    way.time = (way.asked == FirstColumn::Time && way.layout.kind != TableLayout::Kind::IndexWithStep) ||
               (way.asked == FirstColumn::Auto && way.layout.timeColumn);
    way.timeColumn = std::size_t(way.layout.timeColumn.value_or(way.layout.firstUnskipped()));
    way.unit = way.layout.timeColumn ? way.layout.timeUnit : 1.0;
}

Way plainWay(const std::string& text, FirstColumn asked) {
    Way way;
    way.asked = asked;
    // Every comma line has a semicolon, and more commas stand between digits than not.
    bool commasBesideSemicolons = true;
    std::ptrdiff_t decimalCommas = 0, otherCommas = 0;
    static const std::regex decimalComma(R"([0-9],(?=[0-9]))");
    for (const std::string& line : linesOf(text)) {
        if (!has(line, ','))
            continue;
        if (!has(line, ';'))
            commasBesideSemicolons = false;
        const std::ptrdiff_t decimal = std::distance(
            std::sregex_iterator(line.begin(), line.end(), decimalComma), std::sregex_iterator());
        decimalCommas += decimal;
        otherCommas += std::count(line.begin(), line.end(), ',') - decimal;
    }
    commasBesideSemicolons = commasBesideSemicolons && decimalCommas > otherCommas;
    if (has(text, '\t')) {
        way.separator = Way::Tab;
    } else if (has(text, ';') && has(text, ',') && commasBesideSemicolons) {
        way.separator = Way::Semicolon;
        way.quotes = way.decimalComma = true;
    } else {
        way.separator = Way::Comma;
    }
    decideLayout(text, way);
    return way;
}

std::optional<Way> widerWay(const std::string& text, Way way) {
    way.quotes = true;
    if (way.separator == Way::Tab) {
        if (!has(text, '"'))
            return std::nullopt;
    } else if (way.separator != Way::Comma) {
        return std::nullopt;
    } else if (has(text, ',')) {
        if (!has(text, '"'))
            return std::nullopt;
        way.decimalComma = true;
    } else {
        way.separator = has(text, ';') ? Way::Semicolon : Way::Spaces;
    }
    decideLayout(text, way);
    return way;
}

std::string trimmed(std::string cell) {
    while (!cell.empty() && cell.front() == ' ')
        cell.erase(cell.begin());
    while (!cell.empty() && cell.back() == ' ')
        cell.pop_back();
    return cell;
}

// A line's cells, one character at a time.
std::vector<std::string> cellsOf(std::string line, const Way& way) {
    const char separator = way.separatorChar();
    if (way.separator == Way::Spaces)
        line = trimmed(line);
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (true) {
        std::size_t end = std::string::npos;
        if (way.quotes) {
            std::size_t k = at;
            while (k < line.size() && line[k] == ' ')
                ++k;
            if (k < line.size() && line[k] == '"') {
                std::string inside;
                bool closed = false;
                for (++k; k < line.size();) {
                    if (line[k] == '"' && k + 1 < line.size() && line[k + 1] == '"') {
                        inside += '"';
                        k += 2;
                    } else if (line[k] == '"') {
                        closed = true;
                        ++k;
                        break;
                    } else {
                        inside += line[k++];
                    }
                }
                if (closed) {
                    if (way.separator != Way::Spaces)
                        while (k < line.size() && line[k] == ' ')
                            ++k;
                    if (k == line.size() || line[k] == separator) {
                        cells.push_back(inside);
                        end = k;
                    }
                }
            }
        }
        if (end == std::string::npos) {
            end = std::min(line.find(separator, at), line.size());
            const std::string cell = line.substr(at, end - at);
            cells.push_back(way.trims() ? trimmed(cell) : cell);
        }
        if (end == line.size())
            break;
        at = end + 1;
        if (way.separator == Way::Spaces)
            while (line[at] == ' ')
                ++at;
    }
    // Where the comma is the decimal point, points between groups of three digits are no part of a
    // number: "1.000,5", "12.345.678"; one point alone may be a decimal point.
    static const std::regex grouped(R"(^ *[+-]?[0-9]{1,3}(\.[0-9]{3})+(,[0-9]*)? *$)");
    if (way.decimalComma)
        for (std::string& cell : cells)
            if (std::regex_match(cell, grouped) &&
                (std::count(cell.begin(), cell.end(), '.') >= 2 || has(cell, ',')))
                cell.erase(std::remove(cell.begin(), cell.end(), '.'), cell.end());
    return cells;
}

// The loader's numeric test, with "," as a point where the reading has decimal commas.
bool numericCell(std::string cell, const Way& way) {
    if (way.decimalComma)
        std::replace(cell.begin(), cell.end(), ',', '.');
    return ValNumber(cell).errorPos == 0; // throws std::overflow_error
}

// A cell blanked by the cleaning: its row in the file, from 0, and its text.
struct Blanked {
    std::size_t row;
    std::string text;
};

// One column cleaned from the top: cells above its first number blanked (into `blanked` when
// given); whether it has one.
bool cleanColumn(Table& table, std::size_t column, const Way& way, std::vector<Blanked>* blanked = nullptr) {
    for (std::size_t r = 0; r < table.size(); ++r) {
        auto& row = table[r];
        if (column >= row.size() || row[column].empty())
            continue;
        if (numericCell(row[column], way))
            return true;
        if (blanked)
            blanked->push_back({r, row[column]});
        row[column].clear();
    }
    return false;
}

// A number mistyped: a number's start, then more digits, or one or two characters that are no
// ordinal's ending.
bool looksMistyped(const std::string& cell) {
    static const std::regex start(R"(^ *[+-]?\.?[0-9][0-9.]*([\s\S]*)$)");
    std::smatch match;
    if (!std::regex_match(cell, match, start))
        return false;
    std::string rest = match[1].str();
    if (rest.find_first_of("0123456789") != std::string::npos)
        return true;
    rest = trimmed(rest);
    std::transform(rest.begin(), rest.end(), rest.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return rest.size() <= 2 && rest != "st" && rest != "nd" && rest != "rd" && rest != "th";
}

struct Model {
    bool loads = false;
    Way way;
    std::vector<std::string> rows; // the samples
    int columns = 0;
    std::vector<std::string> times;       // the time column's cells after cleaning, every line's
    bool refuses = false;                 // a kept cell that the player refuses
    std::size_t leadingLines = 0;         // above the first sample
    std::vector<std::size_t> fileColumns; // each channel's, from 0
    std::optional<MistypedCell> mistyped;
    NotPlayed notPlayed;
    std::string text; // as read: up to a NUL, the first of a simulator's runs
};

char pointOf(const Way& way, char decimalSeparator) {
    return way.decimalComma ? ',' : decimalSeparator;
}

// The cleaning as a reader of the rules would write it, the time column cleaned on its own.
Model readThisWay(const std::string& text, Way way, char decimalSeparator) {
    Model model;
    Table table;
    const std::vector<std::string> lines = linesOf(text);
    for (std::size_t line = way.layout.headerLines; line < lines.size(); ++line)
        table.push_back(cellsOf(lines[line], way));
    const bool indexed = way.layout.kind == TableLayout::Kind::IndexWithStep ||
                         way.layout.kind == TableLayout::Kind::IndexBeforeTime;
    std::vector<std::string> index(table.size()); // the index column's cells after cleaning
    model.times.resize(table.size());
    try {
        // The time column and the index and metadata columns are set aside, each cleaned on its own.
        std::size_t width = 0;
        for (const auto& row : table)
            width = std::max(width, row.size());
        std::vector<std::size_t> original; // each remaining column's in the file
        for (std::size_t column = width; column-- > 0;) {
            const bool time = way.time && column == way.timeColumn;
            if (!time && !way.layout.skips(column)) {
                original.insert(original.begin(), column);
                continue;
            }
            Table aside;
            for (auto& row : table)
                aside.push_back({column < row.size() ? row[column] : std::string()});
            cleanColumn(aside, 0, way);
            for (std::size_t r = 0; r < table.size(); ++r) {
                if (time)
                    model.times[r] = aside[r][0];
                if (indexed && column == 0)
                    index[r] = aside[r][0];
                if (column < table[r].size())
                    table[r].erase(table[r].begin() + std::ptrdiff_t(column));
            }
        }
        std::size_t count = original.size();
        std::vector<std::vector<Blanked>> blanked(count);
        for (std::size_t column = count; column-- > 0;) {
            if (cleanColumn(table, column, way, &blanked[column]))
                continue;
            --count;
            original.erase(original.begin() + std::ptrdiff_t(column));
            blanked.erase(blanked.begin() + std::ptrdiff_t(column));
            for (auto& row : table)
                if (column < row.size())
                    row.erase(row.begin() + std::ptrdiff_t(column));
        }
        if (way.time && way.asked == FirstColumn::Auto) {
            // A time column with fewer than two times, or beside no numbers, is a channel.
            std::size_t times = 0;
            for (const std::string& cell : model.times)
                times += !cell.empty() &&
                         referenceNumber(cell, pointOf(way, decimalSeparator)).kind == Reading::Number;
            if (count == 0 || times < 2) {
                way.time = false;
                return readThisWay(text, way, decimalSeparator);
            }
        }
        if (way.time) {
            // Columns that repeat the time column row by row are no channels, unless no other is.
            const auto valueOf = [&](const std::string& cell) {
                const Reading reading = cell.empty() ? Reading{Reading::NotNumber, 0}
                                                     : referenceNumber(cell, pointOf(way, decimalSeparator));
                return reading.kind == Reading::Number ? reading.value : NAN;
            };
            // Sought from the left until there are eight channels.
            std::vector<std::size_t> copies;
            std::size_t channels = 0;
            for (std::size_t column = 0; column < count && channels < 8; ++column) {
                bool same = original[column] < 64;
                for (std::size_t r = 0; r < table.size() && same; ++r) {
                    const double cell = valueOf(column < table[r].size() ? table[r][column] : std::string());
                    const double time = valueOf(model.times[r]);
                    same = cell == time || (std::isnan(cell) && std::isnan(time));
                }
                if (same)
                    copies.push_back(column);
                else
                    ++channels;
            }
            if (channels > 0)
                for (std::size_t k = copies.size(); k-- > 0;) {
                    const std::size_t column = copies[k];
                    model.notPlayed.copiesOfTime.insert(model.notPlayed.copiesOfTime.begin(),
                                                        int(original[column]) + 1);
                    original.erase(original.begin() + std::ptrdiff_t(column));
                    blanked.erase(blanked.begin() + std::ptrdiff_t(column));
                    for (auto& row : table)
                        if (column < row.size())
                            row.erase(row.begin() + std::ptrdiff_t(column));
                    --count;
                }
        }
        for (std::size_t column = 8; column < count; ++column)
            model.notPlayed.columnsPastChannels.push_back(int(original[column]) + 1);
        count = std::min<std::size_t>(count, 8);
        original.resize(count);
        for (std::size_t column = 0; column < count; ++column)
            for (const Blanked& cell : blanked[column])
                if (looksMistyped(cell.text)) {
                    const std::size_t fileRow = way.layout.headerLines + cell.row + 1;
                    if (!model.mistyped || fileRow < model.mistyped->fileRow)
                        model.mistyped = MistypedCell{fileRow, int(original[column]) + 1, cell.text};
                    break;
                }
        // Lines above the first that holds a number, the time's and the index's included, are no
        // samples.
        const auto holdsNumber = [&](std::size_t r) {
            const auto& row = table[r];
            const bool time = way.time && !model.times[r].empty();
            return time || !index[r].empty() ||
                   std::any_of(row.begin(),
                               row.begin() + std::ptrdiff_t(std::min<std::size_t>(row.size(), 8)),
                               [](const std::string& cell) { return !cell.empty(); });
        };
        while (model.leadingLines < table.size() && !holdsNumber(model.leadingLines))
            ++model.leadingLines;
        for (std::size_t r = model.leadingLines; r < table.size(); ++r) {
            auto& row = table[r];
            if (row.size() > 8)
                row.resize(8);
            std::string stored;
            for (const auto& cell : row) {
                stored += cell + "\r\n";
                if (!cell.empty() &&
                    referenceNumber(cell, pointOf(way, decimalSeparator)).kind != Reading::Number)
                    model.refuses = true;
            }
            model.rows.push_back(stored);
        }
        model.columns = int(count);
        model.fileColumns = original;
        model.loads = count > 0; // rows without a number, or none, are no table
    } catch (const std::overflow_error&) {
        model.loads = false;
    }
    model.way = way;
    return model;
}

// A simulator's stepped runs, the first played: every line from the first "Step Information:"
// line to the second, the first's included, left empty; the text ends at the second.
std::optional<NotPlayed::Runs> firstRun(std::string& text) {
    std::vector<std::string> lines; // with their ends
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        end = end == std::string::npos ? text.size() : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    std::vector<std::size_t> marks;
    for (std::size_t line = 0; line < lines.size(); ++line)
        if (const std::size_t mark = lines[line].find("Step Information:");
            mark != std::string::npos && mark == lines[line].find_first_not_of(' '))
            marks.push_back(line);
    if (marks.empty())
        return std::nullopt;
    std::string cut;
    for (std::size_t line = 0; line < (marks.size() > 1 ? marks[1] : lines.size()); ++line)
        cut += line < marks[0] ? lines[line] : line == marks[0] ? "\n" : lines[line];
    text = cut;
    return NotPlayed::Runs{marks.size(), 1};
}

// The plain reading, or the wider one where the plain one cannot play and the wider can do better.
Model referenceLoad(std::string text, char decimalSeparator, FirstColumn asked, bool& quotesInText) {
    text = tableText(std::move(text));
    const std::size_t nul = std::strlen(text.c_str());
    std::optional<NotPlayed::TextEnd> textEnd;
    if (nul + 1 < text.size())
        textEnd = NotPlayed::TextEnd{linesOf(text.substr(0, nul) + "x").size(), text.size() - nul - 1};
    text.resize(nul);
    const std::optional<NotPlayed::Runs> runs = firstRun(text);
    quotesInText = has(text, '"');
    const Way plain = plainWay(text, asked);
    Model model = readThisWay(text, plain, decimalSeparator);
    if (!model.loads || model.refuses) {
        if (const std::optional<Way> wider = widerWay(text, plain)) {
            Model widerModel = readThisWay(text, *wider, decimalSeparator);
            if (widerModel.loads && (!model.loads || !widerModel.refuses))
                model = widerModel;
        }
    }
    model.notPlayed.textEnd = textEnd;
    model.notPlayed.runs = runs;
    model.text = text;
    return model;
}

std::vector<std::string> storedCells(const std::string& row) {
    std::vector<std::string> cells;
    forEachLine(row, [&](std::string_view cell) { cells.emplace_back(cell); });
    return cells;
}

// The time column as the model reads it: each cleaned cell by the player's rule, NaN for none.
std::vector<double> timesOf(const Model& model, char decimalSeparator) {
    std::vector<double> times;
    for (const std::string& cell : model.times) {
        const Reading reading = cell.empty() ? Reading{Reading::NotNumber, 0}
                                             : referenceNumber(cell, pointOf(model.way, decimalSeparator));
        times.push_back(reading.kind == Reading::Number ? reading.value : NAN);
    }
    return times;
}

// When each sample stands: the time column's times in seconds, where every sample has one after the
// one before (else `fault` says where not); the header's start and step.
std::optional<TimeAxis> expectedAxis(const Model& model, char decimalSeparator, TimeFault& fault) {
    const Way& way = model.way;
    if (!way.time)
        return way.layout.kind == TableLayout::Kind::IndexWithStep
                   ? std::optional(TimeAxis::even(way.layout.start, way.layout.step, model.rows.size()))
                   : std::nullopt;
    const std::vector<double> times = timesOf(model, decimalSeparator);
    std::vector<double> seconds;
    for (std::size_t r = model.leadingLines; r < times.size(); ++r) {
        const double time = times[r] * way.unit;
        const std::size_t fileRow = way.layout.headerLines + r + 1;
        if (std::isnan(time)) {
            fault = {TimeFault::Missing, fileRow};
            return std::nullopt;
        }
        if (!seconds.empty() && !(time > seconds.back() && std::isfinite(time - seconds.back()))) {
            fault = {TimeFault::NotIncreasing, fileRow};
            return std::nullopt;
        }
        seconds.push_back(time);
    }
    return TimeAxis::of(seconds);
}

// A time for every row, each after the one before; the loader's the model's.
void checkAxis(const LoadedTable& table, const Model& model, char decimalSeparator) {
    const std::optional<TimeAxis>& axis = table.timeAxis();
    if (axis && axis->size() != table.rowCount())
        fault("a time axis of another size than the table");
    for (std::size_t r = 1; axis && r < axis->size(); ++r)
        if (!(axis->at(r) > axis->at(r - 1)))
            fault("a time axis that does not increase");
    TimeFault expectedFault;
    const std::optional<TimeAxis> expected = expectedAxis(model, decimalSeparator, expectedFault);
    if (axis.has_value() != expected.has_value() || table.reading().timeFault != expectedFault)
        fault("time axis or why there is none");
    for (std::size_t r = 0; axis && r < axis->size(); ++r)
        if (axis->at(r) != expected->at(r))
            fault("a row's time");
}

// How the model's way is written in the loader's terms.
void checkReading(const TableReading& reading, const Model& model, char decimalSeparator, bool quotesInText) {
    const Way& way = model.way;
    const TableReading::Separator separator = way.separator == Way::Tab     ? TableReading::Separator::Tab
                                              : way.separator == Way::Comma ? TableReading::Separator::Comma
                                              : way.separator == Way::Semicolon
                                                  ? TableReading::Separator::Semicolon
                                                  : TableReading::Separator::Spaces;
    if (reading.separator != separator || reading.quotes != way.quotes ||
        reading.decimalComma != way.decimalComma)
        fault("reading");
    if (!(reading.layout == way.layout))
        fault("layout");
    if (reading.timeColumn != way.time ||
        (way.time &&
         (reading.timeUnit != way.unit || std::size_t(reading.timeColumnIndex) != way.timeColumn)))
        fault("time column");
    if (reading.quotedCellsRead != (way.quotes && quotesInText))
        fault("quoted cells read");
    if (way.time && !(reading.steps == timeSteps(timesOf(model, decimalSeparator), way.unit)))
        fault("time steps");
    if (!way.time && way.layout.kind == TableLayout::Kind::IndexWithStep &&
        !(reading.steps == timeSteps(std::array{0.0, way.layout.step}, 1.0)))
        fault("the header's step");
}

// Play, literally: each stored cell in order, converted step by step or repeating the last word;
// the words, or the message of the first failure and its cell (a sample's row and channel).
std::string referencePlay(const std::vector<std::string>& rows, const int* ranges, int columns,
                          char decimalSeparator, std::vector<std::uint16_t>& words,
                          ConversionError::Cell& failedCell) {
    std::uint16_t last[8];
    std::fill(std::begin(last), std::end(last), std::uint16_t(ranges[8] & 1 ? 32768 : 0));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> cells = storedCells(rows[r]);
        for (std::size_t c = 0; c < 8; ++c) {
            failedCell = {r, int(c)};
            if (c < cells.size() && !cells[c].empty()) {
                const Reading reading = referenceNumber(cells[c], decimalSeparator);
                if (reading.kind == Reading::NotNumber)
                    return "'" + cells[c] + "' is not a valid floating point value.";
                const int code = int(c) < columns ? ranges[c] : 0;
                double x = reading.value / 5;
                if (code & 2)
                    x = x / 2;
                if (code & 1)
                    x = (x + 1) / 2;
                const double y = x * 65536;
                if (reading.kind == Reading::Overflow || std::isinf(y))
                    return "Floating point overflow";
                last[c] = y <= 0 ? 0 : y >= 65535 ? 65535 : std::uint16_t(std::nearbyint(y));
            }
            words.push_back(last[c]);
        }
    }
    return {};
}

// Every value the loader keeps is the player's reading of the stored cell; NaN where the player
// repeats a word or fails.
void checkValues(const LoadedTable& table, const std::vector<std::string>& rows, char decimalSeparator) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<std::string> cells = storedCells(rows[r]);
        for (int c = 0; c < table.columnCount(); ++c) {
            const double value = table.value(r, c);
            const std::size_t column = std::size_t(c);
            const bool hasCell = column < cells.size() && !cells[column].empty();
            const Reading reading = hasCell ? referenceNumber(cells[column], decimalSeparator) : Reading{};
            if (!hasCell || reading.kind != Reading::Number) {
                if (!std::isnan(value))
                    fault("a value where the player reads none");
            } else if (!(value == reading.value) || std::signbit(value) != std::signbit(reading.value)) {
                // Below a double's normal range the loader reads 0, strtod a subnormal number.
                if (!(value == 0 && std::fabs(reading.value) < DBL_MIN))
                    fault("value");
            }
        }
    }
}

void checkNumber(std::string_view text) {
    static const std::regex grammar(R"(^ *[+-]?(?=[\s\S])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?$)");
    const std::string s(text);
    const bool valid = s.find('\0') == std::string::npos && std::regex_match(s, grammar);
    double value = 0;
    bool overflow = false;
    std::size_t errorPos = 0;
    try {
        const ValResult result = ValNumber(text);
        value = result.value;
        errorPos = result.errorPos;
    } catch (const std::overflow_error&) {
        overflow = true;
    }
    if (overflow && !valid)
        fault("overflow for a text that is not a number");
    if (!overflow && (errorPos == 0) != valid)
        fault("grammar");
    if (!valid || s.find_first_of("0123456789") == std::string::npos)
        return;
    errno = 0;
    const double expected = std::strtod(s.c_str(), nullptr);
    if (overflow != (std::fabs(expected) == HUGE_VAL))
        fault("overflow");
    if (overflow)
        return;
    const bool tiny = errno == ERANGE && std::fabs(expected) < DBL_MIN;
    if (value != expected && !(tiny && value == 0))
        fault("value");
}

} // namespace

// Every number in the text is played, or the load line accounts for it: a header line, an index,
// metadata or the time column (how the file was read), or what does not play.
void checkAccounted(const LoadedTable& table, const Model& model) {
    const Way& way = model.way;
    const NotPlayed& notPlayed = table.notPlayed();
    const auto named = [](const std::vector<int>& columns, std::size_t column) {
        return std::find(columns.begin(), columns.end(), int(column) + 1) != columns.end();
    };
    std::vector<bool> played;
    for (int c = 0; c < table.columnCount(); ++c) {
        const std::size_t column = std::size_t(table.fileColumn(c) - 1);
        played.resize(std::max(played.size(), column + 1), false);
        played[column] = true;
    }
    const std::vector<std::string> lines = linesOf(model.text);
    for (std::size_t line = way.layout.headerLines; line < lines.size(); ++line) {
        const std::vector<std::string> cells = cellsOf(lines[line], way);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            bool numeric = true;
            try {
                numeric = numericCell(cells[column], way);
            } catch (const std::overflow_error&) {
                // a number all the same
            }
            if (!numeric || way.layout.skips(column) || (way.time && column == way.timeColumn) ||
                named(notPlayed.columnsPastChannels, column) || named(notPlayed.copiesOfTime, column))
                continue;
            if (column >= played.size() || !played[column] || line + 1 < table.fileRow(0))
                fault("a number neither played nor accounted for");
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size <= 64)
        checkNumber(std::string(reinterpret_cast<const char*>(data), size));
    if (size < 9)
        return 0;
    const char userSeparator = data[0] & 1 ? ',' : '.';
    const std::size_t parts = 1 + (data[0] >> 1) % 3;
    const FirstColumn asked = FirstColumn((data[1] >> 2) % 3);
    int ranges[9]; // the channels', then the board's
    for (int i = 0; i < 9; ++i)
        ranges[i] = data[i] & 3;
    const std::string text(reinterpret_cast<const char*>(data) + 9, size - 9);

    bool quotesInText = false;
    const Model expected = referenceLoad(text, userSeparator, asked, quotesInText);
    std::optional<LoadedTable> table;
    try {
        table = loadTable(text, std::string(1, userSeparator), parts, asked);
    } catch (const LoadError&) {
        if (expected.loads)
            fault("failed a table that should load");
        return 0;
    }
    if (!expected.loads)
        fault("loaded a table that should fail");
    if (table->columnCount() != expected.columns || table->rowCount() != expected.rows.size())
        fault("shape");
    if (table->fileRow(0) != expected.way.layout.headerLines + expected.leadingLines + 1)
        fault("first sample's line");
    for (int c = 0; c < expected.columns; ++c)
        if (table->fileColumn(c) != int(expected.fileColumns[std::size_t(c)]) + 1)
            fault("channel's column");
    // No channel is an index, metadata or the time column, whatever the model says.
    const TableReading& reading = table->reading();
    for (int c = 0; c < table->columnCount(); ++c) {
        const int column = table->fileColumn(c) - 1;
        if (reading.layout.skips(std::size_t(column)) ||
            (reading.timeColumn && column == reading.timeColumnIndex))
            fault("an index, metadata or time column played as a channel");
    }
    const auto& mistyped = table->mistypedCell();
    if (mistyped.has_value() != expected.mistyped.has_value() ||
        (mistyped && (mistyped->fileRow != expected.mistyped->fileRow ||
                      mistyped->fileColumn != expected.mistyped->fileColumn ||
                      mistyped->text != expected.mistyped->text)))
        fault("mistyped cell");
    const char decimalSeparator = pointOf(expected.way, userSeparator);
    checkReading(table->reading(), expected, userSeparator, quotesInText);
    checkValues(*table, expected.rows, decimalSeparator);
    checkAxis(*table, expected, userSeparator);
    if (!(table->notPlayed() == expected.notPlayed))
        fault("what does not play");
    checkAccounted(*table, expected);

    std::vector<std::uint16_t> expectedWords;
    ConversionError::Cell failedCell{};
    const std::string expectedError =
        referencePlay(expected.rows, ranges, expected.columns, decimalSeparator, expectedWords, failedCell);
    try {
        std::array<BoardRange, 8> channelRanges{};
        for (int c = 0; c < 8; ++c)
            channelRanges[std::size_t(c)] = BoardRange(ranges[c]);
        const SampleBuffer buffer =
            SampleConverter(std::span(channelRanges.data(), std::size_t(expected.columns)),
                            BoardRange(ranges[8]))
                .convert(*table);
        if (!expectedError.empty())
            fault("played a table that should fail");
        if (!std::equal(expectedWords.begin(), expectedWords.end(), buffer.words.get(),
                        buffer.words.get() + buffer.size))
            fault("words");
    } catch (const ConversionError& error) {
        if (error.what() != expectedError)
            fault("conversion error");
        if (!error.cell() || error.cell()->row != failedCell.row || error.cell()->column != failedCell.column)
            fault("conversion error's cell");
    }
    return 0;
}
