/*
 * Converts file names between raw bytes and text without losing bytes that are not valid UTF-8.
 * Both directions collect a run of ordinary content, convert it in one go when an escape
 * interrupts it, and convert the remainder at the end. Because validSequence rejects encoded
 * surrogates, a lone surrogate in text made by fileNameText can only stand for an escaped byte.
 */
#include "platform/core/FileNameBytes.h"

namespace {

constexpr char16_t escapeBase = 0xDC00;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `bytes`, 0 when there is none.
qsizetype validSequence(QByteArrayView bytes) {
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // `bytes` must not be empty; the caller's loop condition ensures it.
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's bounds: no overlong forms or surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the name is refused before its
    // missing bytes are read.
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!isContinuation(at(i)))
            return 0;
    return length;
}

} // namespace

QString fileNameText(QByteArrayView bytes) {
    QString text;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        if (const qsizetype length = validSequence(bytes.sliced(i))) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(runStart, i - runStart));
        // One byte is escaped at a time and scanning resumes right after it: 61 FF 62 becomes "a",
        // U+DCFF, "b".
        text += QChar(char16_t(escapeBase + static_cast<unsigned char>(bytes[i])));
        runStart = ++i;
    }
    return text + QString::fromUtf8(bytes.sliced(runStart));
}

QByteArray fileNameBytes(const QString& text) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper pair is skipped whole, since its low half may lie in the escape range: U+1F480
        // is D83D DC80, and DC80 alone would turn into the byte 80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unit < escapeBase + 0x80 || unit > escapeBase + 0xFF)
            continue;
        bytes += QStringView(text).sliced(runStart, i - runStart).toUtf8();
        bytes += char(unit - escapeBase);
        runStart = i + 1;
    }
    return bytes + QStringView(text).sliced(runStart).toUtf8();
}
