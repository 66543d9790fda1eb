/*
 * Shared drawing helpers for the parts: path builders, gradient brushes and routines that paint a
 * body, a lead or a marking. Shading assumes light from the upper left throughout, so new helpers
 * should follow that. Brushes use the painter's own coordinates and must be given the same
 * rectangle or circle that is then filled.
 */
#include "PartPainting.h"

#include <cmath>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "BoardColors.h"

namespace parts {

namespace {

QFont markFont(double pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    // Font pixel sizes are whole numbers, so text is set at double size and halved by drawMarking,
    // giving steps of 0.5: 3.6 becomes 7 and shows as 3.5.
    f.setPixelSize(qMax(1, int(std::lround(pixels * 2))));
    f.setBold(bold);
    return f;
}

} // namespace

QPainterPath rectPath(const QRectF& r, double radius) {
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPainterPath circlePath(QPointF c, double r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Each corner is cut off at the given radius along both edges and bridged by a curve with the
// corner as control point. Neighbouring points must differ, since their distance is a divisor.
QPainterPath roundedPolygon(const QPolygonF& poly, double radius) {
    QPainterPath path;
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
        const QPointF prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
        const auto towards = [&](QPointF to) {
            const QPointF d = to - cur;
            return cur + d * (radius / std::hypot(d.x(), d.y()));
        };
        if (i == 0)
            path.moveTo(towards(prev));
        else
            path.lineTo(towards(prev));
        path.quadTo(cur, towards(next));
    }
    path.closeSubpath();
    return path;
}

QBrush sheen(const QRectF& r, const QColor& base, int spread) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, base.lighter(spread));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(spread));
    return g;
}

QBrush dome(QPointF c, double r, const QColor& hi, const QColor& lo) {
    QRadialGradient g(c, r, c - QPointF(r * 0.35, r * 0.35));
    g.setColorAt(0, hi);
    g.setColorAt(1, lo);
    return g;
}

void drawMarking(QPainter& p, const QRectF& area, const QStringList& lines, double pixels,
                 const QColor& ink) {
    p.save();
    p.translate(area.center());
    p.scale(0.5, 0.5);
    p.setFont(markFont(pixels));
    p.setPen(ink);
    // Doubled to cancel the 0.5 scale, so the text still centres on the requested area.
    const QRectF box(-area.width(), -area.height(), area.width() * 2, area.height() * 2);
    p.drawText(box, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    p.restore();
}

// Leaves its pen and brush set on the painter, as drawLead does. The inset is larger at the upper
// left, which leaves a brighter edge there.
void drawPackage(QPainter& p, const QRectF& body, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(board::plasticBlack.lighter(150));
    p.drawRoundedRect(body, radius, radius);
    p.setBrush(sheen(body, board::plasticBlack, 112));
    p.drawRoundedRect(body.adjusted(0.7, 0.7, -0.4, -0.4), radius, radius);
}

void drawLead(QPainter& p, const QRectF& lead) {
    p.setPen(Qt::NoPen);
    p.setBrush(sheen(lead, board::tinBright.darker(108), 125));
    p.drawRect(lead);
}

} // namespace parts
