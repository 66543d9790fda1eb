/*
 * Checks decodeJpeg on data that encodeJpeg makes from quadrantImage: whole files must come back
 * with the right size and nearly the right colours, damaged ones must throw std::runtime_error
 * with a fitting reason. decodeError turns the exception into text, and an empty text means that
 * decoding succeeded.
 */
#include <QTest>

#include <stdexcept>

#include "JpegFixture.h"
#include "platform/JpegDecoder.h"

using namespace platform;

namespace {

// The index of the first byte of entropy-coded data (after the first SOS segment).
qsizetype scanDataStart(const QByteArray& jpeg) {
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    // The segment length is big-endian and counts its own two bytes but not the marker's, hence
    // the extra 2 below: a length of 12 puts the data at sos + 14. The data must contain an SOS
    // marker.
    const int length = (uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]);
    return sos + 2 + length;
}

QString decodeError(const QByteArray& data) {
    try {
        decodeJpeg(data);
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace

class TestJpegDecoder final : public QObject {
    Q_OBJECT
private slots:
    void decodesWholeImage_data() {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("grey");
        QTest::newRow("baseline colour") << false << false;
        QTest::newRow("progressive colour") << true << false;
        QTest::newRow("progressive grey") << true << true;
    }

    void decodesWholeImage() {
        QFETCH(bool, progressive);
        QFETCH(bool, grey);
        // Width 61 is 7 x 8 + 5, so the last column of blocks is only partly picture and its
        // padding must not show up in the size.
        const QImage source = quadrantImage(61, 40, grey);
        const QImage decoded = decodeJpeg(encodeJpeg(source, progressive));
        QCOMPARE(decoded.size(), source.size());
        // One pixel inside each quadrant, away from the block edges.
        for (const QPoint p : {QPoint(10, 8), QPoint(50, 8), QPoint(10, 32), QPoint(50, 32)}) {
            const QColor want = source.pixelColor(p);
            const QColor got = decoded.pixelColor(p);
            // JPEG is lossy, so each channel may be off by up to 11.
            QVERIFY2(
                qAbs(got.red() - want.red()) < 12 && qAbs(got.green() - want.green()) < 12 &&
                    qAbs(got.blue() - want.blue()) < 12,
                qPrintable(
                    QStringLiteral("%1,%2: %3 for %4").arg(p.x()).arg(p.y()).arg(got.name(), want.name())));
        }
    }

    void damagedDataThrowsReason_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const QByteArray progressive = encodeJpeg(quadrantImage(64, 64), true);
        const QByteArray baseline = encodeJpeg(quadrantImage(64, 64), false);
        const qsizetype scan = scanDataStart(progressive);

        QTest::newRow("empty") << QByteArray() << "Empty";
        QTest::newRow("not a JPEG") << QByteArray("GIF89a not a jpeg at all") << "Not a JPEG file";
        // The cut lies 20 bytes before the first entropy-coded byte, so there is no scan to
        // decode.
        QTest::newRow("cut inside the header") << progressive.left(scan - 20) << "";
        QTest::newRow("progressive cut after first scan") << progressive.left(scan + 40) << "Premature end";
        QTest::newRow("progressive cut near the end")
            << progressive.left(progressive.size() - 30) << "Premature end";
        QTest::newRow("baseline cut in half") << baseline.left(baseline.size() / 2) << "Premature end";
        // Only the two-byte end marker is missing; the picture data is complete, yet this must
        // fail too.
        QTest::newRow("baseline without end marker") << baseline.chopped(2) << "Premature end";

        QByteArray marker = baseline;
        // Two bytes are overwritten by two, so the length stays the same and nothing after them
        // moves.
        marker.replace(scanDataStart(baseline) + 100, 2, "\xFF\xD0");
        QTest::newRow("stray restart marker in scan") << marker << "Corrupt JPEG data";

        QByteArray width = baseline;
        const qsizetype sof = width.indexOf("\xFF\xC0");
        // After the marker (2 bytes), length (2), precision (1) and height (2), the width takes
        // bytes 7 and 8 of the SOF segment.
        width[sof + 7] = 0;
        width[sof + 8] = 0;
        QTest::newRow("zero width") << width << "Empty JPEG image";
    }

    void damagedDataThrowsReason() {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        const QString error = decodeError(data);
        QVERIFY2(!error.isEmpty(), "decoded without an error");
        QVERIFY2(error.contains(reason, Qt::CaseInsensitive), qPrintable(error));
    }

    // Damage anywhere in the scans must be caught: never a silently grey or smeared picture.
    void everyTruncationFails() {
        const QByteArray jpeg = encodeJpeg(quadrantImage(32, 32), true);
        // Lengths run 0, 7, 14 and so on, and stop short of the full size, which would decode.
        for (qsizetype length = 0; length < jpeg.size(); length += 7)
            QVERIFY2(!decodeError(jpeg.left(length)).isEmpty(), qPrintable(QString::number(length)));
    }
};

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
