#include "core/BoardRange.h"

std::optional<BoardRange> boardRangeOfCode(int code) {
    if (code < 0 || code >= int(boardRanges.size()))
        return std::nullopt;
    return boardRanges[std::size_t(code)];
}

const QStringList& rangeNames() {
    static const QStringList names{QStringLiteral("0-5V"), QStringLiteral("±5V"), QStringLiteral("0-10V"),
                                   QStringLiteral("±10V")};
    return names;
}

QString rangeName(BoardRange range) {
    return rangeNames()[rangeCode(range)];
}

std::optional<BoardRange> rangeNamed(const QString& name) {
    QString shown = name;
    if (shown.startsWith(QStringLiteral("+-")))
        shown.replace(0, 2, QStringLiteral("±"));
    return boardRangeOfCode(int(rangeNames().indexOf(shown)));
}
