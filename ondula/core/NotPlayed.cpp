/*
 * Turns a NotPlayed record into one phrase for the load line. Each kind of leftover present adds a
 * part in a fixed order, and semicolons join the parts, so an empty record gives an empty string.
 * Column and run numbers pass through counted for the noun and spans for the ranges.
 */
#include "core/NotPlayed.h"

#include <QLocale>
#include <QStringList>

#include <span>

namespace {

// Ascending numbers as runs: "2-3, 5".
QString spans(std::span<const int> numbers) {
    QStringList parts;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        // Moves j to the end of the consecutive numbers: for 2, 3, 5 it stops at 3, giving "2-3",
        // and the next round starts at 5.
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        parts.append(i == j ? QString::number(numbers[i])
                            : QStringLiteral("%1-%2").arg(numbers[i]).arg(numbers[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// The noun follows how many numbers there are, not how many ranges: 9 and 10 give "columns 9-10".
// Callers pass a list that is not empty.
QString counted(std::span<const int> numbers, const QString& one, const QString& several) {
    return (numbers.size() == 1 ? one : several) + u' ' + spans(numbers);
}

} // namespace

QString notPlayedInWords(const NotPlayed& notPlayed) {
    QStringList parts;
    if (!notPlayed.columnsPastChannels.empty())
        parts.append(
            counted(notPlayed.columnsPastChannels, QStringLiteral("column"), QStringLiteral("columns")));
    if (!notPlayed.copiesOfTime.empty())
        parts.append(notPlayed.copiesOfTime.size() == 1
                         ? counted(notPlayed.copiesOfTime, QStringLiteral("column"), {}) +
                               QStringLiteral(", a copy of the time column")
                         : counted(notPlayed.copiesOfTime, {}, QStringLiteral("columns")) +
                               QStringLiteral(", copies of the time column"));
    // A single run leaves nothing out and adds no part. With run 1 of 3 played, the others are 2
    // and 3: "runs 2-3 of 3".
    if (const std::optional<NotPlayed::Runs>& runs = notPlayed.runs; runs && runs->count > 1) {
        std::vector<int> others;
        for (std::size_t run = 1; run <= runs->count; ++run)
            if (run != runs->played)
                others.push_back(int(run));
        parts.append(counted(others, QStringLiteral("run"), QStringLiteral("runs")) +
                     QStringLiteral(" of %1").arg(runs->count));
    }
    if (!notPlayed.otherVariables.empty()) {
        QStringList names;
        for (const std::string& name : notPlayed.otherVariables)
            names.append(u'\'' + QString::fromStdString(name) + u'\'');
        parts.append((names.size() == 1 ? QStringLiteral("variable ") : QStringLiteral("variables ")) +
                     names.join(QStringLiteral(", ")));
    }
    // The byte count is grouped by the default locale; the row number is left ungrouped.
    if (const std::optional<NotPlayed::TextEnd>& end = notPlayed.textEnd)
        parts.append(QStringLiteral("the %1 bytes after the NUL byte in row %2")
                         .arg(QLocale().toString(qulonglong(end->bytesLeft)))
                         .arg(end->fileRow));
    return parts.join(QStringLiteral("; "));
}
