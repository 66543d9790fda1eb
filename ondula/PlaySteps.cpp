/*
 * Words the messages about loading and playing, and runs a whole play in the calling thread:
 * convert the rows, send them to the board, return its error if there is one.
 */
#include "PlaySteps.h"

#include <QLocale>

#include "SampleConversion.h"
#include "TableRows.h"

namespace {

// The file name part of a path: the text after its last separator.
QString fileNamePart(const QString& path) {
    // Without a separator lastIndexOf gives -1, so mid(0) keeps the whole name; "data/a.txt" gives
    // "a.txt".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString loadedReport(const QString& fileName, std::size_t rows) {
    return fileNamePart(fileName) + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" Rows");
}

QString notLoadedReport(const QString& fileName, const std::exception& reason) {
    return fileNamePart(fileName) + QStringLiteral(" - not loaded: ") + QString::fromUtf8(reason.what());
}

std::optional<BoardError> playTable(const TableRows& rows, std::span<const int> channelRanges, int boardRange,
                                    double sampleRate, const std::function<void(const QString&)>& report) {
    report(QStringLiteral("Parsing file…"));
    QLocale locale;
    SampleConverter converter(channelRanges, boardRange, locale.decimalPoint().toStdString());
    const SampleBuffer buffer = converter.convert(rows);

    // The duration is rows over rate: 1500 rows at 1000 Hz read as 1.5, in the user's locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    report(QStringLiteral("Playing ") + locale.toString(double(rows.size()) / sampleRate, 'g', 15) +
           QStringLiteral("-sec file…"));
    std::optional<BoardError> error = outputProcess(buffer, sampleRate);
    report(QString());
    return error;
}
