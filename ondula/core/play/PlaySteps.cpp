/*
 * Holds the conversion call, the playing time and the report texts of a play. The functions keep
 * no state between calls.
 */
#include "core/play/PlaySteps.h"

#include <QLocale>

#include "core/LoadedTable.h"
#include "core/play/SampleConversion.h"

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
    // The size counts words, 8 to a row: 16,000 words are 2,000 rows, which last 1 second at 2,000
    // rows a second.
    return double(buffer.size / SampleConverter::channels) / sampleRate;
}

QString passesReport(const PassesPlayed& played, Passes asked) {
    if (played.stopped)
        return asked.count
                   ? QStringLiteral("Stopped after pass %1 of %2.").arg(played.passes).arg(*asked.count)
                   : QStringLiteral("Stopped after pass %1.").arg(played.passes);
    // An error in a play without an asked count has no total to name, so it falls through to the
    // plain count.
    if (played.error && asked.count)
        return QStringLiteral("Played %1 of %2 passes.").arg(played.passes).arg(*asked.count);
    return played.passes == 1 ? QStringLiteral("Played 1 pass.")
                              : QStringLiteral("Played %1 passes.").arg(played.passes);
}

QString playingReport(double seconds) {
    QLocale locale;
    // An hour reads 3600, without a thousands separator; 15 digits hide binary rounding, so 0.1 +
    // 0.2 reads 0.3.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Playing ") + locale.toString(seconds, 'g', 15) + QStringLiteral("-sec file…");
}
