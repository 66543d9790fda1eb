/*
 * Paints two application icons with code, at whatever pixel size is asked for. Each render
 * function picks its base colours and hands drawIcon a callback; drawIcon prepares the scaled
 * painter, paints the rounded square and then runs the callback on top. Later shapes cover earlier
 * ones, so the order of drawing within a callback matters.
 */
#include "AppIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// Both icons are drawn on a 256-unit square; lines keep at least one pixel at small sizes.
constexpr double design = 256.0;

// One pixel is 256 / size units. At size 16 that is 16 units, so a 6-unit line is widened to 16;
// at size 256 it stays 6.
double penWidth(double units, int size) {
    return std::max(units, design / size);
}

struct Base {
    QColor top, bottom, edge;
};

// A rounded square in the base's colours, then the icon's own drawing in design units.
QImage drawIcon(int size, const Base& base, const std::function<void(QPainter&)>& details) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / design, size / design);
    // The gradient runs in design units from the square's top edge, 16, to its bottom edge, 240.
    QLinearGradient fill(0, 16, 0, 240);
    fill.setColorAt(0, base.top);
    fill.setColorAt(1, base.bottom);
    painter.setBrush(fill);
    painter.setPen(QPen(base.edge, penWidth(6, size)));
    painter.drawRoundedRect(QRectF(16, 16, 224, 224), 36, 36);
    // The painter still carries the base's pen and brush here, so the callback must set its own.
    details(painter);
    return image;
}

} // namespace

QImage renderSettingsIcon(int size) {
    const Base board{QColor(0x2e, 0x8b, 0x57), QColor(0x1b, 0x5e, 0x3a), QColor(0x0f, 0x3d, 0x24)};
    return drawIcon(size, board, [size](QPainter& painter) {
        // Copper traces from the chip towards the edges.
        painter.setPen(QPen(QColor(0xd4, 0xa8, 0x4a), penWidth(7, size), Qt::SolidLine, Qt::RoundCap));
        for (const double y : {70.0, 100.0, 130.0})
            painter.drawLine(QPointF(40, y), QPointF(84, y));
        // Starts at x 150, inside the chip's right edge at 156, so the chip painted later hides
        // the line's end.
        painter.drawPolyline(QPolygonF{QPointF(150, 86), QPointF(196, 86), QPointF(196, 52)});

        // The chip with its pins.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xc8, 0xc8, 0xc8));
        // Pins stand at x 92, 108, 124 and 140, and reach 2 units under the body, which is drawn
        // after them to leave no gap.
        for (int i = 0; i < 4; ++i) {
            painter.drawRect(QRectF(92 + i * 16, 52, 8, 12));
            painter.drawRect(QRectF(92 + i * 16, 140, 8, 12));
        }
        painter.setBrush(QColor(0x22, 0x22, 0x22));
        painter.drawRoundedRect(QRectF(84, 62, 72, 80), 6, 6);

        // A three-pin jumper block with its cap on two pins.
        painter.setBrush(QColor(0x11, 0x11, 0x11));
        painter.drawRect(QRectF(52, 176, 84, 32));
        painter.setBrush(QColor(0xf2, 0xd0, 0x2e));
        // Centres fall at x 66, 94 and 122. The cap drawn next spans 54 to 106, so only the third
        // pin stays visible.
        for (int i = 0; i < 3; ++i)
            painter.drawEllipse(QPointF(66 + i * 28, 192), 7, 7);
        painter.setBrush(QColor(0x20, 0x50, 0xc0));
        painter.drawRoundedRect(QRectF(54, 178, 52, 28), 5, 5);

        // The soft highlight ring the guide draws over settings.
        const QPointF centre(180, 176);
        // Transparent out to 0.55 of the radius, about 29 units, strongest near 41 and gone at 52,
        // which leaves a ring instead of a disc.
        QRadialGradient glow(centre, 52);
        glow.setColorAt(0.55, QColor(255, 230, 40, 0));
        glow.setColorAt(0.78, QColor(255, 230, 40, 230));
        glow.setColorAt(1.0, QColor(255, 230, 40, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, 52, 52);
    });
}

QImage renderPlayerIcon(int size) {
    const Base screen{QColor(0x1d, 0x2b, 0x45), QColor(0x0b, 0x12, 0x22), QColor(0x05, 0x08, 0x10)};
    return drawIcon(size, screen, [size](QPainter& painter) {
        // A faint grid, left out where it would only blur a small icon.
        if (size >= 48) {
            painter.setPen(QPen(QColor(255, 255, 255, 40), penWidth(2, size)));
            for (int i = 1; i < 4; ++i) {
                painter.drawLine(QPointF(16 + i * 56, 28), QPointF(16 + i * 56, 228));
                painter.drawLine(QPointF(28, 16 + i * 56), QPointF(228, 16 + i * 56));
            }
        }

        QPainterPath sine;
        for (int x = 36; x <= 220; x += 2) {
            // One full period over 184 units. Since y grows downwards, the minus sign puts the
            // crest first: y is 48 at x 82 and 152 at x 174.
            const double y = 100 - 52 * std::sin((x - 36) / 184.0 * 2 * std::numbers::pi);
            if (x == 36)
                sine.moveTo(x, y);
            else
                sine.lineTo(x, y);
        }
        // Without this, drawPath would fill the curve with the base's gradient.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(
            QPen(QColor(0x4d, 0xe8, 0xff), penWidth(14, size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(sine);

        painter.setPen(
            QPen(QColor(0xff, 0x9f, 0x1c), penWidth(12, size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Each level lasts 46 units, a quarter of the sine's width, so two square periods fit
        // under one sine period.
        painter.drawPolyline(QPolygonF{QPointF(36, 212), QPointF(82, 212), QPointF(82, 168),
                                       QPointF(128, 168), QPointF(128, 212), QPointF(174, 212),
                                       QPointF(174, 168), QPointF(220, 168)});
    });
}
