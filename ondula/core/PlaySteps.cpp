/*
 * Words the reports around loading and playing, and turns a loaded table into the buffer that is
 * played. Nothing is kept between calls. The full load line starts from the short one and appends
 * notes and warnings, and the reports that name a file or folder first cut its path to the last
 * part.
 */
#include "core/PlaySteps.h"

#include <QLocale>

#include "core/LoadedTable.h"
#include "core/SampleConversion.h"
#include "core/TableReading.h"

namespace {

// The file name part of a path: the text after its last separator.
QString fileNamePart(const QString& path) {
    // With no separator lastIndexOf gives -1, so the cut starts at 0 and keeps the whole text;
    // "data/a.csv" has it at 4 and keeps "a.csv" from 5.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString loadedReport(const QString& fileName, std::size_t rows) {
    return fileNamePart(fileName) + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" Rows");
}

QString cellPlace(const LoadedTable& table, std::size_t row, int column) {
    // The table translates its own row and column indexes to their places in the file.
    return QStringLiteral("Row %1, column %2").arg(table.fileRow(row)).arg(table.fileColumn(column));
}

QString loadedReport(const QString& fileName, const LoadedTable& table, const QString& timing) {
    QString line = loadedReport(fileName, table.rowCount());
    QStringList notes;
    // Empty notes are dropped, so the brackets never hold a stray "; ".
    for (const QString& note :
         {QString::fromStdString(table.sourceNote()), describeReading(table.reading()), timing})
        if (!note.isEmpty())
            notes.append(note);
    if (!notes.isEmpty())
        line += QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + u')';
    const QString notPlayed = notPlayedInWords(table.notPlayed());
    if (!notPlayed.isEmpty())
        line += QStringLiteral(". Not played: ") + notPlayed;
    // The cell's text is filled in last, so a "%1" inside it is not taken for a placeholder.
    if (const std::optional<MistypedCell>& cell = table.mistypedCell())
        line +=
            QStringLiteral(". Row %1, column %2: '%3' is not a number; read as a header and played as held")
                .arg(cell->fileRow)
                .arg(cell->fileColumn)
                .arg(QString::fromStdString(cell->text));
    if (const std::optional<CellFailure>& failure = table.firstFailure()) {
        QString message = QString::fromStdString(failure->message);
        // The sentence goes on with "; Play will fail", and the closing full stop is added at the
        // end.
        if (message.endsWith(u'.'))
            message.chop(1);
        line += QStringLiteral(". ") + cellPlace(table, failure->row, failure->column) +
                QStringLiteral(": ") + message + QStringLiteral("; Play will fail");
    }
    // Only a line that gained a warning sentence ends in a full stop; a bare row count, with or
    // without brackets, does not.
    return table.mistypedCell() || table.firstFailure() || !notPlayed.isEmpty() ? line + u'.' : line;
}

QString notLoadedReport(const QString& fileName, const QString& reason) {
    return fileNamePart(fileName) + QStringLiteral(" - not loaded: ") + reason;
}

QString notOpenedReport(const QString& folder, const QString& reason) {
    return fileNamePart(folder) + QStringLiteral(" - not opened: ") + reason;
}

QString playFailedReport(const QString& message, const QString& place) {
    return place.isEmpty() ? message : place + QStringLiteral(": ") + message;
}

QString parsingReport() {
    return QStringLiteral("Parsing file…");
}

SampleBuffer convertTable(const LoadedTable& table, std::span<const BoardRange> channelRanges,
                          BoardRange boardRange) {
    const SampleConverter converter(channelRanges, boardRange);
    return converter.convert(table);
}

double playSeconds(const SampleBuffer& buffer, double sampleRate) {
    // The size counts the samples of all channels, so the division gives rows: 1000 rows at 500
    // rows per second last 2 seconds.
    return double(buffer.size / SampleConverter::channels) / sampleRate;
}

QString passesReport(const PassesPlayed& played, Passes asked) {
    if (played.stopped)
        return asked.count
                   ? QStringLiteral("Stopped after pass %1 of %2.").arg(played.passes).arg(*asked.count)
                   : QStringLiteral("Stopped after pass %1.").arg(played.passes);
    // An error in a play without a count has no total to name, so it falls through to the plain
    // count below.
    if (played.error && asked.count)
        return QStringLiteral("Played %1 of %2 passes.").arg(played.passes).arg(*asked.count);
    return played.passes == 1 ? QStringLiteral("Played 1 pass.")
                              : QStringLiteral("Played %1 passes.").arg(played.passes);
}

QString playingReport(double seconds) {
    // Uses the default locale's decimal separator without digit grouping; 15 significant digits
    // hide binary rounding, so 0.30000000000000004 shows as 0.3.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Playing ") + locale.toString(seconds, 'g', 15) + QStringLiteral("-sec file…");
}
