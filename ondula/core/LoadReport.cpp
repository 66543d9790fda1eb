/*
 * Words the one-line messages about a table that was loaded, or a file or folder that was not. The
 * full load report extends the short one with notes in brackets, then with warnings that run on as
 * sentences.
 */
#include "core/LoadReport.h"

#include <QStringList>

#include "core/LoadedTable.h"
#include "core/sources/text/TableReading.h"

namespace {

// The file name part of a path: the text after its last separator.
QString fileNamePart(const QString& path) {
    // Without a separator lastIndexOf gives -1, so the text is taken from 0 and the whole path is
    // kept.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString loadedReport(const QString& fileName, std::size_t rows) {
    return fileNamePart(fileName) + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" Rows");
}

QString cellPlace(const LoadedTable& table, std::size_t row, int column) {
    return QStringLiteral("Row %1, column %2").arg(table.fileRow(row)).arg(table.fileColumn(column));
}

QString loadedReport(const QString& fileName, const LoadedTable& table, const QString& timing) {
    QString line = loadedReport(fileName, table.rowCount());
    QStringList notes;
    for (const QString& note :
         {QString::fromStdString(table.sourceNote()), describeReading(table.reading()), timing})
        if (!note.isEmpty())
            notes.append(note);
    if (!notes.isEmpty())
        line += QStringLiteral(" (") + notes.join(QStringLiteral("; ")) + u')';
    const QString notPlayed = notPlayedInWords(table.notPlayed());
    if (!notPlayed.isEmpty())
        line += QStringLiteral(". Not played: ") + notPlayed;
    // This cell already carries its place in the file, while the failure below holds table indices
    // that cellPlace converts. The cell's text is filled in last, so that a "%1" inside it is not
    // taken for a place marker.
    if (const std::optional<MistypedCell>& cell = table.mistypedCell())
        line +=
            QStringLiteral(". Row %1, column %2: '%3' is not a number; read as a header and played as held")
                .arg(cell->fileRow)
                .arg(cell->fileColumn)
                .arg(QString::fromStdString(cell->text));
    if (const std::optional<CellFailure>& failure = table.firstFailure()) {
        QString message = QString::fromStdString(failure->message);
        // The message's own full stop goes, because the sentence runs on after a semicolon.
        if (message.endsWith(u'.'))
            message.chop(1);
        line += QStringLiteral(". ") + cellPlace(table, failure->row, failure->column) +
                QStringLiteral(": ") + message + QStringLiteral("; Play will fail");
    }
    // Each warning opens with ". " and leaves its end open, so the last one is closed here; a
    // report without warnings, such as "a.csv - 12 Rows", gets no full stop.
    return table.mistypedCell() || table.firstFailure() || !notPlayed.isEmpty() ? line + u'.' : line;
}

QString notLoadedReport(const QString& fileName, const QString& reason) {
    return fileNamePart(fileName) + QStringLiteral(" - not loaded: ") + reason;
}

QString notOpenedReport(const QString& folder, const QString& reason) {
    return fileNamePart(folder) + QStringLiteral(" - not opened: ") + reason;
}
