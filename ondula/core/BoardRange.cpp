/*
 * Converts between ranges, their codes and their displayed names; the names follow the order of
 * board::ranges, so a name's index there also finds its range.
 */
#include "core/BoardRange.h"

std::optional<BoardRange> boardRangeOfCode(int code) {
    return board::rangeOfCode(code);
}

const QStringList& rangeNames() {
    static const QStringList names = [] {
        QStringList all;
        for (const RangeDescription& description : board::ranges)
            all.append(QString::fromUtf8(description.name.data(), qsizetype(description.name.size())));
        return all;
    }();
    return names;
}

QString rangeName(BoardRange range) {
    return QString::fromUtf8(board::describe(range).name.data(),
                             qsizetype(board::describe(range).name.size()));
}

std::optional<BoardRange> rangeNamed(const QString& name) {
    QString shown = name;
    // "+-5V" becomes "±5V" before the lookup; only a leading pair is replaced, and the rest must
    // match exactly, case included.
    if (shown.startsWith(QStringLiteral("+-")))
        shown.replace(0, 2, QStringLiteral("±"));
    const qsizetype index = rangeNames().indexOf(shown);
    if (index < 0)
        return std::nullopt;
    return board::ranges[std::size_t(index)].range;
}
