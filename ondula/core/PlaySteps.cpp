#include "core/PlaySteps.h"

#include <QLocale>

#include "core/LoadedTable.h"
#include "core/SampleConversion.h"
#include "core/TableReading.h"

namespace {

// The file name part of a path: the text after its last separator.
QString fileNamePart(const QString& path) {
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString loadedReport(const QString& fileName, std::size_t rows) {
    return fileNamePart(fileName) + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" Rows");
}

QString loadedReport(const QString& fileName, std::size_t rows, const TableReading& reading) {
    const QString how = describeReading(reading);
    return how.isEmpty() ? loadedReport(fileName, rows)
                         : loadedReport(fileName, rows) + QStringLiteral(" (") + how + u')';
}

QString notLoadedReport(const QString& fileName, const QString& reason) {
    return fileNamePart(fileName) + QStringLiteral(" - not loaded: ") + reason;
}

QString notOpenedReport(const QString& folder, const QString& reason) {
    return fileNamePart(folder) + QStringLiteral(" - not opened: ") + reason;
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
    return double(buffer.size / SampleConverter::channels) / sampleRate;
}

QString playingReport(double seconds) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Playing ") + locale.toString(seconds, 'g', 15) + QStringLiteral("-sec file…");
}
