/*
 * Tests the leading bytes, the UTF-8 mark first, and sends only UTF-16 text through a QString; the
 * other paths hand back the given string.
 */
#include "core/sources/text/TextEncoding.h"

#include <string_view>

#include <QByteArrayView>
#include <QStringDecoder>

std::string tableText(std::string bytes) {
    const std::string_view view(bytes);
    if (view.starts_with("\xEF\xBB\xBF"))
        return bytes.erase(0, 3);
    const bool littleEndian = view.starts_with("\xFF\xFE");
    if (!littleEndian && !view.starts_with("\xFE\xFF"))
        return bytes;
    QStringDecoder decoder(littleEndian ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                           QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(view.substr(2)));
    // The raw bytes are released before the UTF-8 copy is made; view must not be read after this.
    bytes.clear();
    bytes.shrink_to_fit();
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), std::size_t(utf8.size()));
}
