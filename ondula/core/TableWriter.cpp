/*
 * Writes a table as text, one line per row, to a callback, a string or a file. writeTableText does
 * the work for all three: threads format blocks of rows side by side, and the calling thread
 * passes the blocks on in row order. Only one round of blocks is held at a time, so a large table
 * needs no full copy of its text here.
 */
#include "core/TableWriter.h"

#include <algorithm>
#include <vector>

#include <QFile>
#include <QSaveFile>

#include "core/InParallel.h"
#include "core/LoadedTable.h"
#include "core/ShortestNumber.h"

namespace {

// Rows formatted by one thread at a time: with 8 channels, up to 13 MB of text.
constexpr std::size_t partRows = std::size_t(1) << 16;

void appendRows(const LoadedTable& table, std::size_t begin, std::size_t end, char separator,
                std::string& text) {
    const std::size_t columns = std::size_t(table.columnCount());
    // Room for each number at its longest plus one separator, so the loop needs no bounds checks;
    // the unused rest is cut off at the end.
    text.resize((end - begin) * columns * (shortestNumberMaxSize + 1));
    char* out = text.data();
    const double* value = table.values().data() + begin * columns;
    for (std::size_t row = begin; row < end; ++row) {
        for (std::size_t c = 0; c < columns; ++c) {
            out = writeShortestNumber(out, *value++);
            *out++ = c + 1 < columns ? separator : '\n';
        }
    }
    text.resize(std::size_t(out - text.data()));
}

[[noreturn]] void fail(const std::string& path, const QString& reason) {
    throw TableWriteError("Could not write " + path + ": " + reason.toStdString() + ".");
}

} // namespace

void writeTableText(const LoadedTable& table, const std::function<void(std::string_view)>& write,
                    char separator) {
    const std::size_t rows = table.rowCount();
    const std::size_t parts = partsFor(rows, partRows / 16);
    std::vector<std::string> texts(parts);
    for (std::size_t begin = 0; begin < rows; begin += parts * partRows) {
        const std::size_t end = std::min(rows, begin + parts * partRows);
        inParallel(parts, [&](std::size_t part) {
            // Both ends are capped, so in a short last round a thread may get no rows. Its text
            // then becomes empty, which keeps the round before from being written twice: with 2
            // parts and 140000 rows, round two gives part 0 the last 8928 and part 1 none.
            appendRows(table, std::min(end, begin + part * partRows),
                       std::min(end, begin + (part + 1) * partRows), separator, texts[part]);
        });
        for (const std::string& text : texts)
            write(text);
    }
}

std::string tableFileText(const LoadedTable& table) {
    std::string text;
    writeTableText(table, [&](std::string_view part) { text += part; });
    return text;
}

void writeTableFile(const std::string& path, const LoadedTable& table, std::string_view header,
                    char separator) {
    // QSaveFile writes to a temporary file, and only commit puts it in place; when fail throws
    // before that, a file already at `path` stays as it was.
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    const auto write = [&](std::string_view text) {
        // A write cut short (the disk filled) says why only when tried again.
        while (!text.empty()) {
            const qint64 written = file.write(text.data(), qint64(text.size()));
            if (written <= 0)
                fail(path, file.errorString());
            text.remove_prefix(std::size_t(written));
        }
    };
    write(header);
    writeTableText(table, write, separator);
    if (!file.commit())
        fail(path, file.errorString());
}
