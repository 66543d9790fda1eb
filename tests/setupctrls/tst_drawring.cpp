// The ring blend checked pixel by pixel against a separate computation in double precision, with
// casts to float wherever the ring's geometry and blend factors are single precision.
#include <cmath>
#include <cstring>

#include <QImage>
#include <QtTest>

#include "setupctrls/DrawRing.h"

namespace {

// The channels in the order the bytes have in memory on a little-endian machine. They are int, so
// the blend can be computed and compared without wrapping at 255.
struct Bgra {
    int b, g, r, x;
};

Bgra pixelAt(const QImage& image, int x, int y) {
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

// A textured background, the fourth byte included, so that every byte has something to keep.
QImage background(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* p = image.scanLine(y);
        for (int i = 0; i < 4 * width; ++i) {
            // Unsigned overflow wraps by definition, so the fixed seed gives the same texture on
            // every run.
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after a few steps, so the byte is taken from
            // bits 16 to 23.
            p[i] = uchar(seed >> 16);
        }
    }
    return image;
}

// Halves go to the even neighbour: 2.5 has the even floor 2 and stays there, while 1.5 has the odd
// floor 1 and moves up to 2.
int roundHalfEven(double v) {
    const double f = std::floor(v);
    const double frac = v - f;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(f, 2.0) != 0.0))
        return int(f) + 1;
    return int(f);
}

// What one pixel becomes; the expected value of every pixel of the bitmap.
Bgra expected(Bgra p, int x, int y, int W, int H, float I, TColor C, bool glow) {
    // W and H are the last column and row, so x = 0 gives -1 and x = W gives 1; with W = 16, x = 1
    // gives 0.125 - 1 = -0.875. Each cast rounds at that very step, and dropping one could shift a
    // channel by one.
    const float dx = float(double(x) * double(float(2.0 / W))) - 1.0f;
    const float dy = float(double(y) * double(float(2.0 / H))) - 1.0f;
    const float r2 = float(double(float(double(dx) * dx)) + double(float(double(dy) * dy)));
    // The rim itself, where r2 is 1, already keeps its pixel. Written as a negation, the test also
    // returns the pixel unchanged if r2 is not a number.
    if (!(r2 < 1.0f))
        return p;
    double a;
    // 0.5929 is 0.77 squared, which saves a square root for the inner disc. The flat 0.16 matches
    // the ring where they meet: 1 - 8 x (0.875 - 0.77) = 0.16.
    if (r2 < 0.5929f) {
        a = 0.16f;
    } else {
        const float distance = float(std::fabs(double(float(std::sqrt(double(r2)))) - 0.875));
        // The strength peaks at 1 on the circle of radius 0.875 and falls to 0 at the rim, a
        // distance of 0.125.
        a = float(1.0 - 8.0 * distance);
        if (glow) {
            a = float(a * 2.0);
            // Doubled, the strength passes 1 near the middle of the ring. There the colour is
            // blended over white instead of the picture, and the excess is folded back: a strength
            // of 2 becomes 0, which leaves pure white. The fourth byte becomes 0 as well.
            if (a > 1.0) {
                p = {255, 255, 255, 0};
                a = float(2.0 - a);
            }
        }
    }
    const float fa = float(a * double(I));
    const float fb = float(1.0 - fa);
    auto mix = [&](int channel, int colour) {
        // An intensity above 1 can make fa exceed 1 and fb negative, so the sum may leave the
        // range of a byte.
        return std::clamp(roundHalfEven(channel * double(fb) + colour * double(fa)), 0, 255);
    };
    // TColor holds blue in bits 16 to 23 and red in the lowest byte, so 0x00FF0000 is blue. The
    // fourth byte is not blended.
    return {mix(p.b, int(C >> 16) & 0xFF), mix(p.g, int(C >> 8) & 0xFF), mix(p.r, int(C) & 0xFF), p.x};
}

bool sameBgra(Bgra a, Bgra b) {
    return a.b == b.b && a.g == b.g && a.r == b.r && a.x == b.x;
}

} // namespace

class TestDrawRing final : public QObject {
    Q_OBJECT

private slots:
    void matchesReference_data();
    void matchesReference();
    void cornersKeepThePicture();
    void innerTintAtCentre();
    void glowHasWhiteCoreAtSevenEighths();
    void glowInsideInnerRadiusIsPlainTint();
    void tiesRoundToEven();
    void tooSmallBitmapStaysUnchanged_data();
    void tooSmallBitmapStaysUnchanged();
};

void TestDrawRing::matchesReference_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("intensity");
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<bool>("glow");

    struct Look {
        const char* name;
        TColor colour;
        float idle, glowing, lit;
    };
    const Look looks[] = {{"options", 0x00FF0000, 0.25f, 1.0f, 0.5f},
                          {"settings", 0x0000FFFF, 0.5f, 1.0f, 0.75f},
                          {"calibration", 0x000000FF, 0.5f, 1.0f, 0.75f}};
    // The odd sizes have a pixel exactly at the centre, and the unequal ones turn the ring into an
    // ellipse. At 2 x 2 every pixel is a corner with r2 = 2, so nothing may change.
    const QSize sizes[] = {{65, 65}, {17, 17}, {40, 25}, {9, 30}, {2, 2}};
    for (const Look& look : looks) {
        for (const QSize& size : sizes) {
            const QByteArray base = QByteArray(look.name) + ' ' + QByteArray::number(size.width()) + 'x' +
                                    QByteArray::number(size.height());
            QTest::newRow(base + " idle")
                << size.width() << size.height() << look.idle << look.colour << false;
            QTest::newRow(base + " glow")
                << size.width() << size.height() << look.glowing << look.colour << true;
            QTest::newRow(base + " lit") << size.width() << size.height() << look.lit << look.colour << false;
        }
    }
}

void TestDrawRing::matchesReference() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, intensity);
    QFETCH(TColor, colour);
    QFETCH(bool, glow);

    const QImage before = background(width, height);
    QImage after = before;
    // DrawRing takes the last column and row, not the width and height, and expected() is given
    // the same values.
    DrawRing(after, width - 1, height - 1, intensity, colour, glow);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Bgra want =
                expected(pixelAt(before, x, y), x, y, width - 1, height - 1, intensity, colour, glow);
            const Bgra got = pixelAt(after, x, y);
            if (!sameBgra(want, got)) {
                QFAIL(qPrintable(QString("pixel (%1, %2): got %3 %4 %5 %6, expected %7 %8 %9 %10")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got.b)
                                     .arg(got.g)
                                     .arg(got.r)
                                     .arg(got.x)
                                     .arg(want.b)
                                     .arg(want.g)
                                     .arg(want.r)
                                     .arg(want.x)));
            }
        }
    }
}

void TestDrawRing::cornersKeepThePicture() {
    const QImage before = background(65, 65);
    for (const bool glow : {false, true}) {
        QImage after = before;
        DrawRing(after, 64, 64, 1.0f, 0x0000FFFF, glow);
        // The point (8, 8) is no corner of the bitmap but still lies outside the ring: both
        // offsets are -0.75, so r2 is 1.125.
        for (const QPoint corner : {QPoint(0, 0), QPoint(64, 0), QPoint(0, 64), QPoint(64, 64), QPoint(8, 8)})
            QVERIFY(
                sameBgra(pixelAt(after, corner.x(), corner.y()), pixelAt(before, corner.x(), corner.y())));
    }
}

void TestDrawRing::innerTintAtCentre() {
    // At rest an options circle tints its middle with 0.16 x 0.25 of blue.
    QImage image(17, 17, QImage::Format_RGB32);
    image.fill(QColor(100, 100, 100));
    DrawRing(image, 16, 16, 0.25f, 0x00FF0000, false);
    // With 16 as the last index, pixel 8 maps to exactly 0 both ways, so r2 is 0 and the flat
    // inner tint applies.
    const Bgra centre = pixelAt(image, 8, 8);
    QCOMPARE(centre.b, 106); // 100 x 0.96 + 255 x 0.04 = 106.2
    QCOMPARE(centre.g, 96);
    QCOMPARE(centre.r, 96);
}

void TestDrawRing::glowHasWhiteCoreAtSevenEighths() {
    // In a 17 x 17 bitmap the pixel (1, 8) lies exactly at 0.875 of the radius.
    QImage image(17, 17, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    DrawRing(image, 16, 16, 1.0f, 0x000000FF, true);
    // Comparing the whole 32-bit pixel also checks that the fourth byte was cleared. Column 15
    // mirrors column 1: 15 x 0.125 - 1 = 0.875.
    QCOMPARE(reinterpret_cast<const quint32*>(image.constScanLine(8))[1], 0x00FFFFFFu);
    QCOMPARE(reinterpret_cast<const quint32*>(image.constScanLine(8))[15], 0x00FFFFFFu);
}

void TestDrawRing::glowInsideInnerRadiusIsPlainTint() {
    const QImage before = background(65, 65);
    QImage glow = before;
    DrawRing(glow, 64, 64, 1.0f, 0x0000FFFF, true);
    QImage plain = before;
    DrawRing(plain, 64, 64, 1.0f, 0x0000FFFF, false);
    int inner = 0;
    for (int y = 0; y < 65; ++y) {
        for (int x = 0; x < 65; ++x) {
            const double dx = x / 32.0 - 1, dy = y / 32.0 - 1;
            // The limit is slightly below 0.5929, so rounding at the edge of the inner disc cannot
            // decide whether a pixel counts.
            if (dx * dx + dy * dy < 0.59) {
                ++inner;
                QVERIFY(sameBgra(pixelAt(glow, x, y), pixelAt(plain, x, y)));
                // The tint colour has no blue, so at a strength of 0.16 blue reaches at most 255 x
                // 0.84, about 214. Blue and green both at 255 would mean the white core had spread
                // inwards.
                QVERIFY(pixelAt(glow, x, y).b != 255 || pixelAt(glow, x, y).g != 255);
            }
        }
    }
    // Makes sure the loop compared something: the disc holds about 3.14 x 32 x 32 x 0.59, or 1900,
    // pixels.
    QVERIFY(inner > 1000);
}

void TestDrawRing::tiesRoundToEven() {
    // 0.16 x 3.125 is 0.5 in single precision, so each channel lands exactly halfway.
    QImage image(17, 17, QImage::Format_RGB32);
    image.fill(QColor(5, 3, 1)); // red 5, green 3, blue 1
    DrawRing(image, 16, 16, 3.125f, 0x00000000, false);
    const Bgra centre = pixelAt(image, 8, 8);
    // Rounding halves upwards would give 1, 2 and 3 here, so blue and red tell the two methods
    // apart.
    QCOMPARE(centre.b, 0); // 0.5
    QCOMPARE(centre.g, 2); // 1.5
    QCOMPARE(centre.r, 2); // 2.5
}

void TestDrawRing::tooSmallBitmapStaysUnchanged_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1x1") << QSize(1, 1);
    QTest::newRow("1x40") << QSize(1, 40);
    QTest::newRow("40x1") << QSize(40, 1);
}

void TestDrawRing::tooSmallBitmapStaysUnchanged() {
    QFETCH(QSize, size);
    const QImage before = background(size.width(), size.height());
    QImage after = before;
    // At least one of the two last indices is 0 here, so the step 2 / W or 2 / H has no finite
    // value.
    DrawRing(after, size.width() - 1, size.height() - 1, 1.0f, 0x0000FFFF, true);
    // Rows of 4-byte pixels have no padding, so the whole buffer can be compared, the fourth bytes
    // included.
    QCOMPARE(std::memcmp(after.constBits(), before.constBits(), size_t(before.sizeInBytes())), 0);
}

// QImage works without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestDrawRing)
#include "tst_drawring.moc"
