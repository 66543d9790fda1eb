#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace platform {

// Replaces the document's content with what the RTF text says: groups, font and colour tables,
// bold, italic, underline, sizes, colours, paragraphs and alignment, the symbol words, \'hh and
// \u escapes. Unknown words and destinations are skipped; malformed input never fails, it just
// yields what could be read.
void readRtf(QTextDocument* document, const QString& rtf);

// The same for RTF as stored: every byte, and every \'hh escape, is a code page 1252 character.
void readRtf(QTextDocument* document, const QByteArray& rtf);

// The character of code page 1252 for a byte.
QChar fromCp1252(unsigned char byte);

} // namespace platform
