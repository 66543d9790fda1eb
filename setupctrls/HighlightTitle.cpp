/*
 * Derives plain captions and component names from titles that may carry menu accelerators. Letters
 * and digits are tested against ASCII only, so an accented letter is dropped from an identifier.
 */
#include "setupctrls/HighlightTitle.h"

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool canStart(QChar c) {
    return isAsciiLetter(c) || c == u'_';
}

bool canFollow(QChar c) {
    return canStart(c) || (c >= u'0' && c <= u'9');
}

bool isIdentifier(const QString& text) {
    return !text.isEmpty() && canStart(text.front()) && std::all_of(text.begin(), text.end(), canFollow);
}

} // namespace

QString StripAmpersands(const QString& title) {
    QString result = title;
    result.remove(u'&');
    return result;
}

// Skips to the first letter or underscore, then drops whatever cannot follow: "2nd A/D" becomes
// "ndAD". A title with no letter or underscore, such as "123", gives an empty string.
QString MakeIdentifier(const QString& title) {
    if (title.isEmpty() || isIdentifier(title))
        return title;
    qsizetype start = 0;
    while (start < title.size() && !canStart(title.at(start)))
        ++start;
    QString result;
    for (qsizetype i = start; i < title.size(); ++i) {
        if (i == start || canFollow(title.at(i)))
            result.append(title.at(i));
    }
    return result;
}
