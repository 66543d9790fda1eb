/*
 * Parses the file strictly in header order, then takes the rest as 16-bit samples. A failure is
 * recorded in the running test, but readWav still returns normally, so the caller carries on with
 * a Wav that has no samples.
 */
#pragma once

#include <QtTest>

#include <QDataStream>
#include <QFile>
#include <QList>

// Reads back what the virtual board wrote: the canonical 44-byte-header PCM layout, samples in
// file order. Fails the running test on anything else.

struct Wav {
    quint16 format = 0, channels = 0, bits = 0, blockAlign = 0;
    quint32 rate = 0, byteRate = 0;
    QList<qint16> samples;
};

inline Wav readWav(const QString& path) {
    Wav wav;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable("cannot open " + path), __FILE__, __LINE__);
        return wav;
    }
    const QByteArray bytes = file.readAll();
    QDataStream in(bytes);
    // WAV numbers are little-endian, whereas QDataStream reads big-endian by default.
    in.setByteOrder(QDataStream::LittleEndian);
    char tag[4];
    quint32 riffSize = 0, fmtSize = 0, dataSize = 0;
    in.readRawData(tag, 4);
    const bool riff = QByteArray(tag, 4) == "RIFF";
    in >> riffSize;
    in.readRawData(tag, 4);
    const bool wave = QByteArray(tag, 4) == "WAVE";
    in.readRawData(tag, 4);
    const bool fmt = QByteArray(tag, 4) == "fmt ";
    in >> fmtSize >> wav.format >> wav.channels >> wav.rate >> wav.byteRate >> wav.blockAlign >> wav.bits;
    in.readRawData(tag, 4);
    const bool data = QByteArray(tag, 4) == "data";
    in >> dataSize;
    // Sizes must match the file exactly: four samples make 52 bytes, so riffSize is 44 and
    // dataSize 8. An extra chunk therefore fails too.
    if (!riff || !wave || !fmt || !data || fmtSize != 16 || riffSize != quint32(bytes.size() - 8) ||
        dataSize != quint32(bytes.size() - 44)) {
        QTest::qFail("not a canonical PCM WAV", __FILE__, __LINE__);
        return wav;
    }
    // Channels stay interleaved: in stereo, samples 0, 2 and 4 belong to the first.
    while (!in.atEnd()) {
        qint16 s;
        in >> s;
        wav.samples.append(s);
    }
    return wav;
}
