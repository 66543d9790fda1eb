#pragma once

#include <QString>

// The texts of the supporter's windows, composed once at its build.

// The help window's RTF document. seriesWord is " Series" or empty; multiPort adds the note on
// option groups, cardList the sentence that points at the installed-cards entry of "&File".
QString helpDocument(const QString& companyName, const QString& cardName, const QString& seriesWord,
                     bool multiPort, bool cardList);

// The technical-support text: two paragraphs parted by an empty line (CR LF line ends).
QString supportText(const QString& companyName, const QString& callHow);
