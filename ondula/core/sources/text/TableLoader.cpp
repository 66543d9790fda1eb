#include "core/sources/text/TableLoader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/HugePages.h"
#include "core/InParallel.h"
#include "core/board/BoardDescription.h"
#include "core/sources/LoadLimit.h"
#include "core/sources/RegularFile.h"
#include "core/sources/text/SteppedRuns.h"
#include "core/sources/text/TableChunk.h"
#include "core/sources/text/TableReading.h"
#include "core/sources/text/TextEncoding.h"

namespace {

constexpr std::size_t maxChannels = board::channelCount;

// The text cut into about `parts` pieces of whole lines.
std::vector<std::string_view> piecesOfLines(std::string_view text, std::size_t parts) {
    std::vector<std::string_view> pieces;
    std::size_t begin = 0;
    for (std::size_t k = 1; k < parts && begin < text.size(); ++k) {
        std::size_t at = std::max(begin, text.size() * k / parts);
        while (at < text.size() && text[at] != '\n' && !(text[at] == '\r' && text.substr(at + 1, 1) != "\n"))
            ++at;
        if (at >= text.size())
            break;
        pieces.push_back(text.substr(begin, at + 1 - begin));
        begin = at + 1;
    }
    if (begin < text.size() || pieces.empty())
        pieces.push_back(text.substr(begin));
    return pieces;
}

// The pieces joined in file order: which columns are kept, which cells the cleaning blanks, and
// the first cell the player refuses.
struct Join {
    std::vector<std::size_t> firstRows;               // of each piece
    std::vector<std::vector<std::size_t>> blankUntil; // per piece and column: cells above are blanked
    std::vector<std::size_t> kept;                    // the kept columns, in order
    std::optional<CellFailure> failure;               // its row in the file, from 0
    std::optional<MistypedCell> mistyped;
    std::vector<std::size_t> pastChannels; // columns with numbers beyond the board's channels, from 0
    std::size_t rowCount = 0;              // the file's lines
    std::size_t leadingRows = 0;           // lines above the first that holds a number: no samples
};

// Throws for a number beyond a double's range; leaves `kept` empty when no column besides a time
// column, an index or metadata holds a number. Rows count from below the layout's header lines.
Join join(const std::vector<TableChunk>& chunks, const TableReading& reading) {
    const TableLayout& layout = reading.layout;
    const std::size_t header = layout.headerLines;
    Join joined;
    std::vector<char> found;
    std::vector<std::optional<CellFailure>> failures;  // per column
    std::vector<std::size_t> firstNumeric;             // per column, in the file
    std::vector<std::optional<MistypedCell>> mistyped; // per column, above its first number
    for (const TableChunk& chunk : chunks) {
        const std::vector<TableChunk::Column>& columns = chunk.columns();
        if (columns.size() > found.size()) {
            found.resize(columns.size(), false);
            failures.resize(columns.size());
            firstNumeric.resize(columns.size(), TableChunk::none);
            mistyped.resize(columns.size());
        }
        // Where no earlier piece has a number, the cleaning meets this piece's first one: beyond a
        // double's range, it fails the load; the first such cell in row order is the one reported.
        const TableChunk::Column* overflow = nullptr;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TableChunk::Column& column = columns[c];
            if (!found[c] && !column.overflowCell.empty() &&
                (!overflow || column.firstNumeric < overflow->firstNumeric))
                overflow = &column;
        }
        if (overflow)
            throw LoadError("the number " + overflow->overflowCell + " in row " +
                            std::to_string(header + joined.rowCount + overflow->firstNumeric + 1) +
                            " is too large");

        std::vector<std::size_t>& blankUntil = joined.blankUntil.emplace_back(columns.size(), 0);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const TableChunk::Column& column = columns[c];
            const TableChunk::Failure& failure =
                found[c] ? column.anyFailure : column.failureFromFirstNumeric;
            if (!failures[c] && failure.row != TableChunk::none)
                failures[c] = CellFailure{joined.rowCount + failure.row, int(c), failure.message};
            if (!found[c]) {
                blankUntil[c] = std::min(column.firstNumeric, chunk.rowCount());
                if (column.firstNumeric != TableChunk::none)
                    firstNumeric[c] = joined.rowCount + column.firstNumeric;
                if (!mistyped[c] && column.mistyped.row != TableChunk::none)
                    mistyped[c] = MistypedCell{header + joined.rowCount + column.mistyped.row + 1, int(c) + 1,
                                               column.mistyped.text};
            }
            found[c] = found[c] || column.firstNumeric != TableChunk::none;
        }
        joined.firstRows.push_back(joined.rowCount);
        joined.rowCount += chunk.rowCount();
    }

    const std::size_t time = reading.timeColumn ? std::size_t(reading.timeColumnIndex) : found.size();
    for (std::size_t c = 0; c < found.size(); ++c) {
        if (!found[c] || c == time || layout.skips(c) || (c < 64 && (reading.timeCopies >> c & 1) != 0))
            continue;
        if (joined.kept.size() == maxChannels) {
            joined.pastChannels.push_back(c);
            continue;
        }
        const auto& failure = failures[c];
        if (failure && (!joined.failure || failure->row < joined.failure->row))
            joined.failure = CellFailure{failure->row, int(joined.kept.size()), failure->message};
        joined.kept.push_back(c);
        if (mistyped[c] && (!joined.mistyped || mistyped[c]->fileRow < joined.mistyped->fileRow))
            joined.mistyped = mistyped[c];
    }
    // The first sample is the first line with a number in a kept column, the time column or the
    // index.
    if (!joined.kept.empty()) {
        joined.leadingRows = firstNumeric[joined.kept.front()];
        for (const std::size_t c : joined.kept)
            joined.leadingRows = std::min(joined.leadingRows, firstNumeric[c]);
        const bool index = layout.kind == TableLayout::Kind::IndexWithStep ||
                           layout.kind == TableLayout::Kind::IndexBeforeTime;
        for (const std::size_t c : {time, index ? std::size_t(0) : found.size()})
            if (c < found.size() && found[c])
                joined.leadingRows = std::min(joined.leadingRows, firstNumeric[c]);
    }
    return joined;
}

// For each row length up to 8, which of the first 8 values are the row's own: all bits set.
constexpr auto ownValues = [] {
    std::array<std::array<std::uint64_t, maxChannels>, maxChannels + 1> masks{};
    for (std::size_t length = 0; length < masks.size(); ++length)
        for (std::size_t j = 0; j < length; ++j)
            masks[length][j] = ~std::uint64_t(0);
    return masks;
}();

// The row's first `width` values, NaN past its end. Reads a fixed 8 values and masks them, as a
// ragged table's row lengths follow no pattern that a branch on the length could learn.
void copyPadded(std::span<const double> row, std::size_t width, double* out) {
    static_assert(TableChunk::readAhead >= maxChannels + 1); // a time column before the channels
    constexpr auto missing = std::bit_cast<std::uint64_t>(double(NAN));
    const std::array<std::uint64_t, maxChannels>& own = ownValues[std::min(row.size(), maxChannels)];
    std::array<double, maxChannels> padded;
    for (std::size_t j = 0; j < maxChannels; ++j) {
        const auto value = std::bit_cast<std::uint64_t>(row.data()[j]);
        padded[j] = std::bit_cast<double>((value & own[j]) | (missing & ~own[j]));
    }
    // The usual width as a constant: its copy compiles to a few vector moves instead of a loop.
    if (width == maxChannels)
        std::copy_n(padded.begin(), maxChannels, out);
    else
        std::copy_n(padded.begin(), width, out);
}

// The table's rows of one piece.
void fillRows(LoadedTable& table, const TableChunk& chunk, const Join& joined, std::size_t piece) {
    const std::vector<std::size_t>& blankUntil = joined.blankUntil[piece];
    const std::size_t width = joined.kept.size();
    // The usual table keeps a run of columns from its first or, beside time, its second: below its
    // header a row's cells are the kept ones in order, with NaN for those a short row lacks.
    const std::size_t first = joined.kept.front();
    const bool leading = first <= 1 && joined.kept.back() == first + width - 1;
    std::size_t blankRows = 0;
    for (const std::size_t c : joined.kept)
        blankRows = std::max(blankRows, c < blankUntil.size() ? blankUntil[c] : 0);
    // Lines above the first sample are none of the table's rows.
    const std::size_t firstRow = joined.firstRows[piece];
    if (firstRow + chunk.rowCount() <= joined.leadingRows)
        return;
    const std::size_t skipped = joined.leadingRows > firstRow ? joined.leadingRows - firstRow : 0;
    double* out = table.values().data() + (firstRow + skipped - joined.leadingRows) * width;
    for (std::size_t r = skipped; r < chunk.rowCount(); ++r, out += width) {
        const std::span<const double> cells = chunk.row(r);
        if (leading && r >= blankRows) {
            copyPadded(cells.subspan(first), width, out); // every row has a first cell
            continue;
        }
        for (std::size_t j = 0; j < width; ++j) {
            const std::size_t c = joined.kept[j];
            out[j] = c < cells.size() && r >= blankUntil[c] ? cells[c] : NAN;
        }
    }
}

} // namespace

namespace {

// A column's cell in a piece's row: NaN above its first number and where the player reads none.
double cellAt(const TableChunk& chunk, const Join& joined, std::size_t piece, std::size_t r,
              std::size_t column) {
    const std::vector<std::size_t>& blankUntil = joined.blankUntil[piece];
    const std::span<const double> row = chunk.row(r);
    return column < row.size() && r >= (column < blankUntil.size() ? blankUntil[column] : 0) ? row[column]
                                                                                             : NAN;
}

// A column's cells, row by row.
std::vector<double> cellsOf(const std::vector<TableChunk>& chunks, const Join& joined, std::size_t column) {
    std::vector<double> cells(joined.rowCount);
    inParallel(chunks.size(), [&](std::size_t piece) {
        for (std::size_t r = 0; r < chunks[piece].rowCount(); ++r)
            cells[joined.firstRows[piece] + r] = cellAt(chunks[piece], joined, piece, r, column);
    });
    return cells;
}

// The channels that repeat `times` in every row, as a simulator writes its time axis again before
// each variable it saves; none when no other column is left to play.
std::uint64_t copiesOf(std::span<const double> times, const std::vector<TableChunk>& chunks,
                       const Join& joined) {
    std::uint64_t copies = 0;
    std::size_t count = 0;
    for (const std::size_t column : joined.kept) {
        bool same = column < 64;
        for (std::size_t piece = 0; piece < chunks.size() && same; ++piece)
            for (std::size_t r = 0; r < chunks[piece].rowCount() && same; ++r) {
                const double cell = cellAt(chunks[piece], joined, piece, r, column);
                const double time = times[joined.firstRows[piece] + r];
                same = cell == time || (std::isnan(cell) && std::isnan(time));
            }
        if (same) {
            copies |= std::uint64_t(1) << column;
            ++count;
        }
    }
    return count < joined.kept.size() || !joined.pastChannels.empty() ? copies : 0;
}

// How many lines end in the text: at CR LF, a lone CR or a lone LF.
std::size_t lineCount(std::string_view text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        ends += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return ends;
}

// Where a text's line `line` (from 0) starts; its end when it has fewer lines.
std::size_t startOfLine(std::string_view text, std::size_t line) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < line; ++n) {
        const std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            return text.size();
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return at;
}

// The pieces of a text, the layout's header lines cut off the top.
std::vector<std::string_view> belowHeader(std::span<const std::string_view> pieces, std::size_t headerLines) {
    std::vector<std::string_view> below;
    if (pieces.empty())
        return below;
    const std::string_view text(
        pieces.front().data(),
        std::size_t(pieces.back().data() + pieces.back().size() - pieces.front().data()));
    std::size_t skip = startOfLine(text, headerLines);
    for (const std::string_view piece : pieces) {
        const std::size_t cut = std::min(skip, piece.size());
        skip -= cut;
        if (cut < piece.size())
            below.push_back(piece.substr(cut));
    }
    return below;
}

// The table's text read one way: its pieces' cells, and how they join.
struct Read {
    TableReading reading;
    std::vector<TableChunk> chunks;
    Join joined;
    std::vector<double> times;        // the time column's cells, row by row
    bool plainMayHaveNumbers = false; // see TableChunk::PlainWatch
};

// What the text is read with, whichever way.
struct Source {
    std::span<const std::string_view> pieces;
    std::string_view decimalSeparator;
    bool cutAtNul = false;
};

Read readAs(const Source& source, TableReading reading,
            TableChunk::PlainWatch watch = TableChunk::PlainWatch::None) {
    // Where "," is a decimal point, it is the only one beside ".".
    const std::string_view decimalSeparator = reading.decimalComma ? "," : source.decimalSeparator;
    const std::vector<std::string_view> pieces = belowHeader(source.pieces, reading.layout.headerLines);
    std::vector<std::optional<TableChunk>> read(pieces.size());
    inParallel(pieces.size(),
               [&](std::size_t i) { read[i].emplace(pieces[i], reading, decimalSeparator, watch); });
    std::vector<TableChunk> chunks;
    bool plainMayHaveNumbers = false;
    for (std::optional<TableChunk>& chunk : read) {
        plainMayHaveNumbers = plainMayHaveNumbers || chunk->plainMayHaveNumbers();
        chunks.push_back(std::move(*chunk));
    }
    read.clear();

    Join joined = join(chunks, reading);
    std::vector<double> times;
    if (reading.timeColumn) {
        times = cellsOf(chunks, joined, std::size_t(reading.timeColumnIndex));
        reading.steps = timeSteps(times, reading.timeUnit);
    }
    // A column named time, or that the layout makes time, that has no steps, or no other numbers
    // beside it, is a channel, as it was.
    if (reading.timeColumn && reading.firstColumn == FirstColumn::Auto &&
        (joined.kept.empty() || reading.steps.kind == TimeSteps::None)) {
        reading.timeColumn = false;
        reading.timeColumnIndex = 0;
        reading.steps = {};
        times.clear();
        joined = join(chunks, reading);
    }
    // Copies found, columns further right become channels: read again, storing them too.
    if (reading.timeColumn)
        if (const std::uint64_t copies = copiesOf(times, chunks, joined); copies != 0) {
            reading.timeCopies |= copies;
            return readAs(source, reading, watch);
        }
    if (!reading.timeColumn && reading.layout.kind == TableLayout::Kind::IndexWithStep)
        reading.steps = timeSteps(std::array{0.0, reading.layout.step}, 1.0);
    // Rows without a single number would play the board's rest level: that is no table.
    if (joined.kept.empty()) {
        std::string reason =
            reading.timeColumn ? "no column of numbers beside the time column" : "no column of numbers";
        if (source.cutAtNul)
            reason += "; the file holds NUL bytes and may not be text";
        throw LoadError(reason);
    }
    return {reading, std::move(chunks), std::move(joined), std::move(times), plainMayHaveNumbers};
}

// When each sample stands, in seconds: by the time column, where every sample has a time after the
// one before (else the reading's timeFault says where not); by the header's start and step.
std::optional<TimeAxis> timeAxisOf(const Read& read, TableReading& reading) {
    const Join& joined = read.joined;
    const std::size_t rows = joined.rowCount - joined.leadingRows;
    if (!reading.timeColumn)
        return reading.layout.kind == TableLayout::Kind::IndexWithStep
                   ? std::optional(TimeAxis::even(reading.layout.start, reading.layout.step, rows))
                   : std::nullopt;
    std::vector<double> seconds(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        seconds[r] = read.times[joined.leadingRows + r] * reading.timeUnit;
        const std::size_t fileRow = reading.layout.headerLines + joined.leadingRows + r + 1;
        if (std::isnan(seconds[r])) {
            reading.timeFault = {TimeFault::Missing, fileRow};
            return std::nullopt;
        }
        if (r > 0 && !(seconds[r] > seconds[r - 1] && std::isfinite(seconds[r] - seconds[r - 1]))) {
            reading.timeFault = {TimeFault::NotIncreasing, fileRow};
            return std::nullopt;
        }
    }
    return TimeAxis::of(std::move(seconds));
}

// A reading's table, or why it cannot be loaded.
struct Outcome {
    std::optional<Read> read;
    std::exception_ptr error;

    bool plays() const { return read && !read->joined.failure; }
};

Outcome tryRead(const Source& source, const TableReading& reading,
                TableChunk::PlainWatch watch = TableChunk::PlainWatch::None) {
    try {
        return {readAs(source, reading, watch), nullptr};
    } catch (const LoadError&) {
        return {std::nullopt, std::current_exception()};
    }
}

// The wider reading's table is taken when the plain one cannot play the table, the wider one loads,
// and the plain one did not load or the wider one plays (docs/table-rules.md, Readings).
bool widerChosen(const Outcome& plain, const Outcome& wider) {
    return !plain.plays() && wider.read && (!plain.read || wider.plays());
}

// The table the rules choose. Where the first lines show that the wider reading will be chosen
// (quoted cells, runs of spaces), it is read first, watching for any cell the plain reading could
// find a number in, its header lines too: with none, the plain reading cannot load, and the text is
// read once. Where they play plainly, the wider reading is asked for only if the text does not.
Read readChosen(std::string_view text, const Source& source, const TableReading& plain, TextSurvey& survey) {
    std::optional<std::optional<TableReading>> wider;
    const auto widerReadingOf = [&]() -> const std::optional<TableReading>& {
        if (!wider) {
            surveyQuotes(source.pieces, survey);
            wider = widerReading(text, survey, plain);
        }
        return *wider;
    };
    std::optional<Outcome> widerOutcome;
    const std::string_view head = tableHead(text);
    if (head.size() < text.size()) {
        const Source headSource{std::span(&head, 1), source.decimalSeparator, source.cutAtNul};
        const Outcome plainHead = tryRead(headSource, plain);
        if (!plainHead.plays() && widerReadingOf() &&
            widerChosen(plainHead, tryRead(headSource, *widerReadingOf()))) {
            const TableReading& reading = *widerReadingOf();
            const auto watch = reading.separator == plain.separator ? TableChunk::PlainWatch::Cells
                                                                    : TableChunk::PlainWatch::Lines;
            widerOutcome = tryRead(source, reading, watch);
            const std::string_view header = text.substr(0, startOfLine(text, reading.layout.headerLines));
            if (widerOutcome->read && !widerOutcome->read->plainMayHaveNumbers &&
                !TableChunk(header, reading, source.decimalSeparator, watch).plainMayHaveNumbers())
                return std::move(*widerOutcome->read);
        }
    }
    Outcome plainOutcome = tryRead(source, plain);
    if (!plainOutcome.plays() && !widerOutcome && widerReadingOf())
        widerOutcome = tryRead(source, *widerReadingOf());
    if (widerOutcome && widerChosen(plainOutcome, *widerOutcome))
        return std::move(*widerOutcome->read);
    if (!plainOutcome.read)
        std::rethrow_exception(plainOutcome.error);
    return std::move(*plainOutcome.read);
}

} // namespace

LoadedTable loadTable(std::string text, std::string_view decimalSeparator, std::size_t parts,
                      FirstColumn firstColumn, std::size_t run) {
    text = tableText(std::move(text));
    const std::size_t nul = text.find('\0');
    const bool cutAtNul = nul != std::string::npos;
    NotPlayed notPlayed;
    if (cutAtNul) {
        if (nul + 1 < text.size())
            notPlayed.textEnd = NotPlayed::TextEnd{lineCount(std::string_view(text).substr(0, nul)) + 1,
                                                   text.size() - nul - 1};
        text.resize(nul);
    }
    notPlayed.runs = cutToRun(text, run);
    // Nothing to play is no table: the board would be sent no words at all.
    if (text.empty())
        throw LoadError(cutAtNul ? "no column of numbers; the file holds NUL bytes and may not be text"
                                 : "the file is empty");
    if (parts == 0)
        parts = partsFor(text.size(), std::size_t(1) << 20);
    const std::vector<std::string_view> pieces = piecesOfLines(text, parts);

    // The plain reading, unless it cannot play the table and a wider one can (TableReading.h).
    TextSurvey survey = surveyText(pieces);
    const TableReading plain = inspectTable(text, survey, firstColumn);
    Read read = readChosen(text, {pieces, decimalSeparator, cutAtNul}, plain, survey);
    TableReading reading = read.reading;
    if (reading.quotes)
        surveyQuotes(pieces, survey);
    reading.quotedCellsRead = reading.quotes && *survey.quote;
    std::string().swap(text); // the numbers are read: the text's memory goes before the table's comes

    std::optional<TimeAxis> axis = timeAxisOf(read, reading);
    std::vector<double>().swap(read.times);

    const std::vector<TableChunk>& chunks = read.chunks;
    const Join& joined = read.joined;
    LoadedTable table(joined.rowCount - joined.leadingRows, int(joined.kept.size()));
    if (!joined.kept.empty())
        inParallel(chunks.size(), [&](std::size_t i) { fillRows(table, chunks[i], joined, i); });
    std::optional<CellFailure> failure = joined.failure;
    if (failure)
        failure->row -= joined.leadingRows;
    table.setFirstFailure(std::move(failure));
    table.setMistypedCell(joined.mistyped);
    table.setFilePlaces(reading.layout.headerLines + joined.leadingRows,
                        std::vector<int>(joined.kept.begin(), joined.kept.end()));
    table.setReading(reading);
    table.setTimeAxis(std::move(axis));
    for (const std::size_t column : joined.pastChannels)
        notPlayed.columnsPastChannels.push_back(int(column) + 1);
    for (int column = 0; column < 64; ++column)
        if ((reading.timeCopies >> column & 1) != 0)
            notPlayed.copiesOfTime.push_back(column + 1);
    table.setNotPlayed(std::move(notPlayed));
    return table;
}

LoadedTable loadTableFile(const std::string& fileName, std::string_view decimalSeparator,
                          FirstColumn firstColumn, std::size_t run) {
    return loadTable(readWholeFile(fileName), decimalSeparator, 0, firstColumn, run);
}
