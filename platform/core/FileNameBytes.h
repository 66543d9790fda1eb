#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file name's bytes need not be UTF-8. To show such a name and open it again, each byte that is
// no part of valid UTF-8 becomes the lone surrogate U+DC80 + (byte − 0x80) in the text, and back;
// the rest is plain UTF-8. So every name round-trips: fileNameBytes(fileNameText(b)) == b.
QString fileNameText(QByteArrayView bytes);
QByteArray fileNameBytes(const QString& text);
