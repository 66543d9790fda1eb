/*
 * Builds the default form font under its Windows face name and registers substitutes for such
 * names, which Qt tries in list order when the face is not installed.
 */
#include "platform/WindowsFonts.h"

#include <QFont>
#include <QStringList>

namespace platform {

QFont formFont() {
    QFont font(u"MS Sans Serif"_qs);
    font.setPixelSize(11);
    return font;
}

void substituteWindowsFonts() {
    QFont::insertSubstitutions(u"MS Sans Serif"_qs, {u"Liberation Sans"_qs, u"Nimbus Sans"_qs});
    QFont::insertSubstitutions(u"Tahoma"_qs, {u"DejaVu Sans Condensed"_qs, u"Liberation Sans"_qs});
    QFont::insertSubstitutions(u"Verdana"_qs, {u"DejaVu Sans"_qs});
}

} // namespace platform
