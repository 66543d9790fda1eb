/*
 * Paints a circuit board layer by layer on an oversized canvas, then turns it into a photo-like
 * image. renderBoardPhoto builds the BoardLayout and hands it with one painter from pass to pass.
 * Those passes work in photo pixels because begin scales the painter, while the per-pixel effects
 * run after the canvas has been scaled down. Shadow masks are separate images of canvas size,
 * blurred before they are laid over the canvas.
 */
#include "BoardPhoto.h"

#include <cmath>

#include <QFont>
#include <QPainter>
#include <QRadialGradient>

#include "BoardColors.h"
#include "BoardLayout.h"
#include "PhotoEffects.h"

namespace {

// Rendered at twice the size and scaled down, which softens edges the way a lens does.
constexpr int supersample = 2;
constexpr std::uint32_t grainSeed = 4016;

QImage blank(QSize size) {
    QImage image(size * supersample, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Takes the painter by reference because a QPainter can't be copied, and scales it so that callers
// draw in photo pixels: x = 100 lands on canvas column 200.
QPainter& begin(QPainter& p, QImage& image) {
    p.begin(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    p.scale(supersample, supersample);
    return p;
}

// The mask comes in by value, so blurring leaves the caller's image as it was. It already has
// canvas resolution, so the transform is reset for the draw; with the scale still on, it would
// come out twice too large. The radius is in photo pixels: 4 becomes 8 on the mask.
void drawBlurred(QPainter& p, QImage mask, int radius) {
    photo::blurAlpha(mask, radius * supersample);
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, mask);
    p.restore();
}

void paintShadows(QPainter& p, const BoardLayout& layout) {
    QImage mask = blank(BoardLayout::photoSize);
    QPainter m;
    begin(m, mask);
    m.setPen(Qt::NoPen);
    for (const Part& part : layout.parts) {
        for (const Part::Shadow& s : part.shadows) {
            // Lamp high on the upper left: taller parts throw longer, softer shadows.
            m.setBrush(QColor(0, 0, 0, int(std::min(215.0, 120 + s.height * 6))));
            // A height of 8 gives an alpha of 168 and a shift of 2.8 right and 4 down; the cap of
            // 215 takes over just below a height of 16. The second, barely shifted copy keeps the
            // shadow dark close to the part.
            m.drawPath(s.shape.translated(s.height * 0.35, s.height * 0.5));
            m.setBrush(QColor(0, 0, 0, 150));
            m.drawPath(s.shape.translated(0.8, 1.0));
        }
    }
    m.end();
    drawBlurred(p, mask, 4);
}

void paintBoard(QPainter& p, const BoardLayout& layout) {
    QImage drop = blank(BoardLayout::photoSize);
    QPainter d;
    begin(d, drop);
    d.fillPath(layout.outline.translated(3, 6), QColor(0, 0, 0, 210));
    d.end();
    drawBlurred(p, drop, 9);

    p.fillPath(layout.outline, board::laminateUnderMask);
    layout.copper.paintUnderMask(p);
    // The milled edge shows the pale glass fibre through a thin mask.
    p.strokePath(layout.outline, QPen(QColor(118, 150, 96, 170), 1.4));

    for (const QPointF& h : layout.mountingHoles) {
        QRadialGradient ring(h - QPointF(3, 3), 13);
        ring.setColorAt(0, board::tinBright);
        ring.setColorAt(1, board::tinDark);
        p.setPen(Qt::NoPen);
        p.setBrush(board::laminateUnderMask.darker(120));
        p.drawEllipse(h, 11, 11);
        p.setBrush(ring);
        p.drawEllipse(h, 9.5, 9.5);
        QRadialGradient hole(h + QPointF(1.5, 1.5), 6.5);
        hole.setColorAt(0, QColor(48, 50, 54));
        hole.setColorAt(1, QColor(14, 14, 16));
        p.setBrush(hole);
        p.drawEllipse(h, 5.6, 5.6);
    }
    for (const QPointF& f : layout.fiducials) {
        p.setBrush(board::laminateUnderMask.darker(115));
        p.drawEllipse(f, 4.5, 4.5);
        p.setBrush(board::tinBright);
        p.drawEllipse(f, 2, 2);
    }
    layout.copper.paintPads(p);
}

void paintSilkscreen(QPainter& p, const BoardLayout& layout) {
    p.save();
    const QColor ink = board::silkscreen;
    p.setPen(QPen(ink, 0.9));
    p.setBrush(Qt::NoBrush);
    for (const Part& part : layout.parts)
        p.drawPath(part.silk);
    for (const BoardLayout::Label& l : layout.labels) {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        // The font is set at four times the label size and drawn at a quarter scale, so rounding
        // to whole pixels costs at most an eighth of a photo pixel: 7.3 becomes 29, which shows as
        // 7.25.
        font.setPixelSize(int(std::lround(l.size * 2 * supersample)));
        font.setBold(l.bold);
        p.save();
        p.translate(l.at);
        p.rotate(l.angle);
        p.scale(0.5 / supersample, 0.5 / supersample);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(-400, -100, 800, 200), Qt::AlignCenter, l.text);
        p.restore();
    }
    p.restore();
}

void paintSheen(QPainter& p, const BoardLayout& layout) {
    // The lamp's broad reflection in the glossy mask.
    QRadialGradient glare(QPointF(190, 170), 300);
    glare.setColorAt(0, QColor(255, 255, 250, 46));
    glare.setColorAt(0.6, QColor(255, 255, 250, 10));
    glare.setColorAt(1, QColor(255, 255, 250, 0));
    p.save();
    p.setClipPath(layout.outline);
    p.fillRect(QRectF(QPointF(0, 0), BoardLayout::photoSize), glare);
    p.restore();
}

// Woven glass under the mask and a slightly uneven mask thickness, only on the board.
void addBoardTexture(QImage& image, const BoardLayout& layout) {
    QImage inside(image.size(), QImage::Format_Alpha8);
    inside.fill(0);
    {
        // The image is already at photo size, so the outline needs no scale here. The block ends
        // the painter before the mask is read.
        QPainter p(&inside);
        p.fillPath(layout.outline, Qt::black);
    }
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* in = inside.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (!in[x])
                continue;
            const double weave = std::sin(x * 1.9) * std::sin(y * 1.9) * 0.025;
            const double mottle = (photo::valueNoise(x, y, 14, grainSeed + 11) - 0.5) * 0.07;
            const double f = 1.0 + weave + mottle;
            const QRgb c = row[x];
            // The factor can exceed 1, and qRgb keeps just the low eight bits of a channel, so
            // without the clamp 260 would wrap round to 4.
            row[x] = qRgb(std::clamp(int(qRed(c) * f), 0, 255), std::clamp(int(qGreen(c) * f), 0, 255),
                          std::clamp(int(qBlue(c) * f), 0, 255));
        }
    }
}

} // namespace

QImage renderBoardPhoto() {
    const BoardLayout layout;
    QImage canvas = blank(BoardLayout::photoSize);
    canvas.fill(QColor(46, 48, 52));
    QPainter p;
    begin(p, canvas);
    paintBoard(p, layout);
    paintSilkscreen(p, layout);
    // Shadows come after the silkscreen so that they darken the print, and before the parts so
    // that no part is covered by its own shadow.
    paintShadows(p, layout);
    for (const Part& part : layout.parts)
        part.paint(p);
    paintSheen(p, layout);
    p.end();

    QImage photo = canvas.scaled(BoardLayout::photoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    // The weave changes from pixel to pixel, so it is added after the downscale, which would
    // average much of it away.
    addBoardTexture(photo, layout);
    photo::addDust(photo, 40, grainSeed);
    photo::applyLighting(photo);
    photo::addGrain(photo, 2.4, grainSeed);
    return photo;
}
