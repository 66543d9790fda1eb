/*
 * Takes a range's code from its position in the name list, so that order must stay: "+-5V" becomes
 * "±5V" and gives 1.
 */
#include "BoardRanges.h"

const QStringList& rangeNames() {
    static const QStringList names{QStringLiteral("0-5V"), QStringLiteral("±5V"), QStringLiteral("0-10V"),
                                   QStringLiteral("±10V")};
    return names;
}

std::optional<int> rangeCode(const QString& name) {
    QString shown = name;
    if (shown.startsWith(QStringLiteral("+-")))
        shown.replace(0, 2, QStringLiteral("±"));
    const qsizetype code = rangeNames().indexOf(shown);
    if (code < 0)
        return std::nullopt;
    return int(code);
}
