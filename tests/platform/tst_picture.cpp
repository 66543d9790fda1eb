/*
 * Checks that Picture reports its changes and loads JPEG, BMP and PNG files. QSignalSpy counts the
 * changed signals: one for a real change, none for a setting that stays the same or a load that
 * fails. The load tests run each case with and without readAhead, so that both ways must give the
 * same picture or the same error.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include "JpegFixture.h"
#include "platform/Picture.h"

using namespace platform;

class TestPicture final : public QObject {
    Q_OBJECT
private slots:
    void changesAreNotified() {
        Picture picture;
        QSignalSpy changed(&picture, &Picture::changed);
        QVERIFY(picture.isEmpty());
        picture.setImage(quadrantImage(8, 4));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(picture.width(), 8);
        QCOMPARE(picture.height(), 4);

        // A new picture is not transparent, so setting false changes nothing and the count stays
        // at 1.
        picture.setTransparent(false);
        QCOMPARE(changed.size(), 1);
        picture.setTransparent(true);
        QCOMPARE(changed.size(), 2);

        Picture copy;
        QSignalSpy copyChanged(&copy, &Picture::changed);
        // The image and the transparent flag both arrive, but with a single signal rather than one
        // for each.
        copy.assign(picture);
        QCOMPARE(copyChanged.size(), 1);
        QCOMPARE(copy.image(), picture.image());
        QVERIFY(copy.transparent());
    }

    // Each load either reads the file itself or takes what a read ahead on another thread got.
    void loadsEachFormat_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("ahead");
        for (const bool ahead : {false, true}) {
            const char* how = ahead ? ", read ahead" : "";
            QTest::addRow("jpeg%s", how) << QByteArray("JPEG") << ahead;
            QTest::addRow("bmp%s", how) << QByteArray("BMP") << ahead;
            QTest::addRow("png%s", how) << QByteArray("PNG") << ahead;
        }
    }

    void loadsEachFormat() {
        QFETCH(QByteArray, format);
        QFETCH(bool, ahead);
        QTemporaryDir dir;
        // The name has no extension, so the format has to be told from the content.
        const QString path = dir.filePath(QStringLiteral("picture"));
        const QImage source = quadrantImage(117, 48);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (format == "JPEG") {
            file.write(encodeJpeg(source, true));
            file.close();
        } else {
            // The empty file is closed first because save() opens the path itself; the format is
            // passed since the name does not reveal it.
            file.close();
            QVERIFY(source.save(path, format.constData()));
        }
        // A read ahead may start on another thread at once, so the file has to be complete and
        // closed before this.
        if (ahead)
            Picture::readAhead(path);
        Picture picture;
        QSignalSpy changed(&picture, &Picture::changed);
        picture.loadFromFile(path);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(picture.image().size(), source.size());
        // The point lies in the top left quadrant; the bound of 200 leaves room for JPEG loss.
        QCOMPARE(picture.image().pixelColor(10, 10).red() > 200, true);
    }

    void unreadableFileThrowsAndKeepsPicture_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("ahead");
        const QByteArray jpeg = encodeJpeg(quadrantImage(64, 64), false);
        for (const bool ahead : {false, true}) {
            const char* how = ahead ? ", read ahead" : "";
            QTest::addRow("missing%s", how) << QByteArray() << "No such file" << ahead;
            QTest::addRow("truncated jpeg%s", how) << jpeg.left(jpeg.size() / 2) << "Premature end" << ahead;
            // The data starts with the PNG signature, so it must be reported as a damaged PNG and
            // not as an unknown format.
            QTest::addRow("damaged png%s", how)
                << QByteArray("\x89PNG\r\n\x1A\n garbage") << "damaged" << ahead;
            QTest::addRow("unknown format%s", how)
                << QByteArray("GIF89a") << "not a JPEG, BMP or PNG" << ahead;
        }
    }

    void unreadableFileThrowsAndKeepsPicture() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QFETCH(bool, ahead);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("board.jpg"));
        // The row without content writes no file at all, which is how the missing path comes
        // about.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // This stands outside the try block: a failed read ahead must keep its error until
        // loadFromFile throws it.
        if (ahead)
            Picture::readAhead(path);
        Picture picture;
        picture.setImage(quadrantImage(4, 4));
        // The spy is attached after setImage(), so that change is not counted.
        QSignalSpy changed(&picture, &Picture::changed);
        try {
            picture.loadFromFile(path);
            QFAIL("no error");
        } catch (const std::runtime_error& error) {
            const QString text = QString::fromUtf8(error.what());
            QVERIFY2(text.startsWith(path) && text.contains(reason), qPrintable(text));
        }
        // The failed load sent no signal, and the width of 4 shows that the earlier picture is
        // still there.
        QCOMPARE(changed.size(), 0);
        QCOMPARE(picture.width(), 4);
    }
};

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
