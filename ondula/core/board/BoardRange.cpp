/*
 * Turns range codes and names into ranges and back. The name list follows the order of the board's
 * description, so one index serves both.
 */
#include "core/board/BoardRange.h"

std::optional<BoardRange> boardRangeOfCode(int code) {
    return board::rangeOfCode(code);
}

const QStringList& rangeNames() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const QStringList names = [] {
        QStringList all;
        for (const RangeDescription& description : board::ranges)
            all.append(QString::fromUtf8(description.name.data(), qsizetype(description.name.size())));
        return all;
    }();
    return names;
}

QString rangeName(BoardRange range) {
    return rangeNames()[qsizetype(board::indexOf(range))];
}

std::optional<BoardRange> rangeNamed(const QString& name) {
    // Only a leading "+-" is replaced: "+-10v" becomes "±10v", which matches "±10V".
    QString shown = name;
    if (shown.startsWith(QStringLiteral("+-")))
        shown.replace(0, 2, QStringLiteral("±"));
    // "±5v" as well as "±5V": nothing else tells the ranges apart by case.
    for (qsizetype i = 0; i < rangeNames().size(); ++i)
        if (shown.compare(rangeNames()[i], Qt::CaseInsensitive) == 0)
            return board::ranges[std::size_t(i)].range;
    return std::nullopt;
}
