/*
 * Makes the board's components, one factory function per kind of package. A factory works out its
 * shapes around a given centre in board coordinates, lists the pin positions, fills in the shadow
 * shapes and for most kinds a silkscreen outline, and adds the pads it has to the caller's copper.
 * It also stores a paint closure, which draws the body later with whatever painter it is handed.
 * The closures capture by value, because the factory's local variables are gone by the time they
 * run. Callers wire parts by pin index, so the order in which pins are appended is part of each
 * factory's contract.
 */
#include "BoardParts.h"

#include <cmath>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "BoardColors.h"
#include "Copper.h"

namespace parts {

namespace {

// With a radius of zero or less the corners are plain right angles.
QPainterPath rectPath(const QRectF& r, double radius = 0) {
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

// A polygon whose corners are rounded off by quadratic curves of the given reach.
QPainterPath roundedPolygon(const QPolygonF& poly, double radius) {
    // Each edge must be longer than twice the radius, or the curves at its two ends overlap, and
    // two equal neighbouring corners would divide by zero. Either winding direction works.
    QPainterPath path;
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the index from going negative: for i = 0 and n = 4
        // the previous corner is 3.
        const QPointF prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
        const auto towards = [&](QPointF to) {
            const QPointF d = to - cur;
            // The point at distance `radius` from the corner along the edge. From (0, 0) towards
            // (10, 0) with radius 2 it is (2, 0).
            return cur + d * (radius / std::hypot(d.x(), d.y()));
        };
        if (i == 0)
            path.moveTo(towards(prev));
        else
            path.lineTo(towards(prev));
        // The corner itself is the control point, so the curve leaves and meets both edges along
        // their own direction, without a kink.
        path.quadTo(cur, towards(next));
    }
    // Draws the last straight edge, from the end of the final curve back to the start of the first
    // one.
    path.closeSubpath();
    return path;
}

// Light falls from the upper left across the picture, so the gradient runs from that corner to the
// opposite one. The spread is a percentage for QColor: 120 brightens and darkens by a fifth, 100
// would give a flat colour, and less would swap light and shade.
QBrush sheen(const QRectF& r, const QColor& base, int spread = 120) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, base.lighter(spread));
    g.setColorAt(0.45, base);
    g.setColorAt(1, base.darker(spread));
    return g;
}

// The bright spot sits up and to the left by 0.35 of the radius on each axis, about half a radius
// from the centre, which keeps the focal point inside the circle.
QBrush dome(QPointF c, double r, const QColor& hi, const QColor& lo) {
    QRadialGradient g(c, r, c - QPointF(r * 0.35, r * 0.35));
    g.setColorAt(0, hi);
    g.setColorAt(1, lo);
    return g;
}

// The size is doubled because drawMarking halves its scale. Font sizes are whole pixels, so this
// allows steps of half a pixel: 4.2 becomes 8.4, rounds to 8 and shows as 4.0. The lower bound of
// 1 is there because Qt does not accept a pixel size of zero.
QFont markFont(double pixels, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setPixelSize(qMax(1, int(std::lround(pixels * 2))));
    f.setBold(bold);
    return f;
}

// Laser marking on a black package: pale grey, slightly blurred by the package texture.
void drawMarking(QPainter& p, const QRectF& area, const QStringList& lines, double pixels) {
    p.save();
    p.translate(area.center());
    p.scale(0.5, 0.5);
    p.setFont(markFont(pixels));
    p.setPen(board::chipMarking);
    // The origin is now the area's centre and a unit is half a pixel, so the box needs twice the
    // area's size. For an area of 30 x 20 it runs from (-30, -20) and is 60 x 40, which covers
    // exactly the same spot.
    const QRectF box(-area.width(), -area.height(), area.width() * 2, area.height() * 2);
    p.drawText(box, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    // Undoes the shift and the scale; without this, whatever the caller paints next would land in
    // the wrong place at half size.
    p.restore();
}

// Black moulded body with a faint bevel toward the light.
void drawPackage(QPainter& p, const QRectF& body, double radius = 0.8) {
    p.setPen(Qt::NoPen);
    p.setBrush(board::plasticBlack.lighter(150));
    p.drawRoundedRect(body, radius, radius);
    p.setBrush(sheen(body, board::plasticBlack, 112));
    // The second layer is inset by 0.7 at the top and left but by 0.4 at the right and bottom, so
    // the lighter layer beneath shows as a rim that is wider towards the light.
    p.drawRoundedRect(body.adjusted(0.7, 0.7, -0.4, -0.4), radius, radius);
}

void drawLead(QPainter& p, const QRectF& lead) {
    p.setPen(Qt::NoPen);
    p.setBrush(sheen(lead, board::tinBright.darker(108), 125));
    p.drawRect(lead);
}

} // namespace

// The long row of 19 contacts comes first, as indices 0 to 18 on the wide side of the shell,
// followed by the 18 others as 19 to 36; both run from left to right whichever way the shell
// faces. No pads are added, which is why the copper is unused.
Part dsub37(Copper& cu, QPointF c, bool male, Facing wideSide) {
    Q_UNUSED(cu);
    Part part;
    // Multiplies the vertical offsets: with 1 the wide side is at the top, with -1 the whole shape
    // is mirrored top to bottom.
    const double s = wideSide == Facing::Up ? 1.0 : -1.0;
    const QRectF flange(c.x() - 189, c.y() - 34, 378, 68);
    const double pitch = 15.1, rowGap = 7.75;
    for (int i = 0; i < 19; ++i)
        part.pins.append({c.x() + (i - 9) * pitch, c.y() - s * rowGap});
    // The short row is shifted by half a pitch: it starts 8.5 * 15.1 = 128.35 left of the centre,
    // while the long row starts at 135.9, so each contact sits between two of the other row.
    for (int i = 0; i < 18; ++i)
        part.pins.append({c.x() + (i - 8.5) * pitch, c.y() + s * rowGap});

    const auto trapezoid = [&](double wideHalf, double narrowHalf, double halfHeight) {
        return QPolygonF{{c.x() - wideHalf, c.y() - s * halfHeight},
                         {c.x() + wideHalf, c.y() - s * halfHeight},
                         {c.x() + narrowHalf, c.y() + s * halfHeight},
                         {c.x() - narrowHalf, c.y() + s * halfHeight}};
    };
    const QPainterPath shell = roundedPolygon(trapezoid(151, 143.5, 21.5), 7);
    const QPainterPath inner = roundedPolygon(trapezoid(147, 140, 18), 5.5);
    part.shadows = {{rectPath(flange, 2), 8}, {shell, 13}};
    part.silk = rectPath(flange.adjusted(-3, -3, 3, 3));

    // The pins are captured on their own, because naming the part inside the closure would copy
    // the whole part into it.
    part.paint = [=, pins = part.pins](QPainter& p) {
        p.setPen(QPen(QColor(90, 92, 95), 0.8));
        p.setBrush(sheen(flange, QColor(188, 190, 193), 118));
        p.drawRoundedRect(flange, 2, 2);
        // Brushed steel: faint streaks along the flange.
        for (int i = 0; i < 60; ++i) {
            // Multiples of 37.7 wrapped to the usable height look scattered but come out the same
            // on each run. With a height of 64, streak 2 lands at 75.4 - 64 = 11.4.
            const double y = flange.top() + 2 + std::fmod(i * 37.7, flange.height() - 4);
            p.setPen(QPen(QColor(255, 255, 255, 10 + (i * 13) % 18), 0.5));
            p.drawLine(QPointF(flange.left() + 2 + (i * 53) % 40, y),
                       QPointF(flange.right() - 2 - (i * 29) % 50, y));
        }
        // The stamped ridge that stiffens the flange around the shell.
        const QRectF ridge = flange.adjusted(26, 7, -26, -7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
        // A light line shifted up and left and a dark one shifted down and right make the ridge
        // look raised; swapping the shifts would make it look sunken.
        p.drawRoundedRect(ridge.translated(-0.6, -0.6), 5, 5);
        p.setPen(QPen(QColor(60, 60, 64, 110), 1.0));
        p.drawRoundedRect(ridge.translated(0.6, 0.6), 5, 5);

        // A hexagon of radius 13.5 at 172.6 from the centre spans 159.1 to 186.1, which fits
        // between the shell's half width of 151 and the flange's of 189.
        for (double sx : {-172.6, 172.6}) {
            const QPointF hc(c.x() + sx, c.y());
            QPolygonF hex;
            for (int k = 0; k < 6; ++k)
                hex << hc + QPointF(13.5 * std::cos(M_PI / 3 * k), 13.5 * std::sin(M_PI / 3 * k));
            p.setPen(QPen(QColor(80, 80, 82), 0.7));
            p.setBrush(sheen(hex.boundingRect(), QColor(200, 200, 196), 130));
            p.drawPolygon(hex);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 50));
            p.drawEllipse(hc, 10.5, 10.5);
            p.setBrush(dome(hc + QPointF(1, 1), 5.5, QColor(70, 70, 70), QColor(12, 12, 12)));
            p.drawEllipse(hc, 5.2, 5.2);
            p.setPen(QPen(QColor(120, 120, 118, 160), 0.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(hc, 3.8, 3.8);
        }

        p.setPen(QPen(QColor(70, 72, 76), 0.8));
        p.setBrush(sheen(shell.boundingRect(), QColor(210, 212, 215), 125));
        p.drawPath(shell);
        p.setPen(Qt::NoPen);
        // The two kinds share shell and contact positions. One shows gold pins standing in a
        // recess, the other dark holes in a solid insert.
        if (male) {
            p.setBrush(QColor(42, 44, 52));
            p.drawPath(inner);
            // The shell wall throws a shadow into the recess.
            p.setBrush(QColor(0, 0, 0, 90));
            // Taking the shifted shape away from the original leaves a strip 2.5 wide along the
            // upper and left walls. It has to be painted before the pins, so that they stand out
            // of the shadow.
            p.drawPath(inner.subtracted(inner.translated(2.5, 2.5)));
            for (const QPointF& pin : pins) {
                // A pin is drawn as a shadow offset to the lower right with the gold dome over it,
                // in that order for each pin.
                p.setBrush(QColor(0, 0, 0, 110));
                p.drawEllipse(pin + QPointF(1.4, 1.6), 3.0, 3.0);
                p.setBrush(dome(pin, 3.0, board::goldBright, board::goldDark));
                p.drawEllipse(pin, 2.9, 2.9);
            }
        } else {
            p.setBrush(QColor(30, 30, 33));
            p.drawPath(inner);
            p.setBrush(QColor(255, 255, 255, 22));
            // The same strip as in the other kind, but narrower and faintly white, so it reads as
            // a lit edge of the insert.
            p.drawPath(inner.subtracted(inner.translated(1.5, 1.5)));
            for (const QPointF& pin : pins) {
                // The lighter disc lies half a pixel lower and to the right, so a thin rim shows
                // there beside the black hole.
                p.setBrush(QColor(70, 70, 74));
                p.drawEllipse(pin + QPointF(0.5, 0.5), 2.6, 2.6);
                p.setBrush(QColor(6, 6, 6));
                p.drawEllipse(pin, 2.4, 2.4);
                p.setBrush(QColor(150, 120, 60, 120));
                p.drawEllipse(pin + QPointF(0.6, 0.6), 0.8, 0.8);
            }
        }
    };
    return part;
}

// The opening faces left. The four pins are listed from top to bottom, 7 apart, and lie beneath
// the body, so traces to them come out from under the metal. They get no pads; the two shield tabs
// get pads but are not listed as pins.
Part usbTypeB(Copper& cu, QPointF c) {
    Part part;
    const QRectF body(c.x() - 45, c.y() - 33, 90, 66);
    for (double dy : {-10.5, -3.5, 3.5, 10.5})
        part.pins.append({c.x() + 32, c.y() + dy});
    // Each tab reaches 1 pixel into the body, which is painted over it, so no gap shows at the
    // joint.
    const QRectF tabs[] = {{c.x() + 4, body.top() - 5, 9, 6}, {c.x() + 4, body.bottom() - 1, 9, 6}};
    for (const QRectF& t : tabs)
        cu.addPad(t.adjusted(-2, -2, 2, 2));
    part.shadows = {{rectPath(body, 2), 11}};
    // The silkscreen starts 8 pixels inside the body's left end, since the opening may stand over
    // the board's edge, where nothing can be printed. The other sides are 3 outside.
    part.silk = rectPath(body.adjusted(8, -3, 3, 3));

    // Capturing by value copies the array of tabs with its elements, so the closure does not
    // depend on this function's stack.
    part.paint = [=](QPainter& p) {
        for (const QRectF& t : tabs) {
            p.setPen(Qt::NoPen);
            p.setBrush(sheen(t, QColor(190, 192, 190), 120));
            p.drawRect(t);
        }
        p.setPen(QPen(QColor(96, 98, 100), 0.8));
        p.setBrush(sheen(body, QColor(196, 198, 200), 122));
        p.drawRoundedRect(body, 2.5, 2.5);
        // Folded edges read as a bright line just inside the outline.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1.0));
        p.drawRoundedRect(body.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
        // Flared lip at the opening.
        const QRectF lip(body.left(), body.top() + 2, 4, body.height() - 4);
        p.setPen(Qt::NoPen);
        p.setBrush(sheen(lip, QColor(225, 226, 228), 130));
        p.drawRect(lip);
        // Two spring tongues cut out of the top near the opening: a U-shaped slit around each.
        for (double dy : {-14.0, 14.0}) {
            const QRectF tongue(body.left() + 9, c.y() + dy - 4, 22, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(sheen(tongue, QColor(176, 178, 182), 118));
            p.drawRect(tongue);
            p.setPen(QPen(QColor(40, 42, 46), 0.9));
            // The line is left open at the left end, where the tongue stays joined to the metal.
            p.drawPolyline(
                QPolygonF{tongue.topLeft(), tongue.topRight(), tongue.bottomRight(), tongue.bottomLeft()});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawEllipse(QPointF(tongue.right() - 4, tongue.center().y()), 1.6, 1.6);
        }
        // Raised stamping toward the back: lit on its upper left, shaded on its lower right.
        const QRectF boss(body.left() + 42, body.top() + 12, 34, body.height() - 24);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 130), 1.1));
        // This stroke and the next split the outline at two opposite corners, top right and bottom
        // left, so that light and shade meet there.
        p.drawPolyline(QPolygonF{boss.bottomLeft(), boss.topLeft(), boss.topRight()});
        p.setPen(QPen(QColor(70, 72, 76, 140), 1.1));
        p.drawPolyline(QPolygonF{boss.topRight(), boss.bottomRight(), boss.bottomLeft()});
        // The side walls show as darker bands along the top and bottom edges.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 62, 66, 70));
        p.drawRect(QRectF(body.left() + 4, body.top(), body.width() - 4, 2.2));
        p.drawRect(QRectF(body.left() + 4, body.bottom() - 2.2, body.width() - 4, 2.2));
        p.setBrush(QColor(20, 20, 22, 150));
        p.drawRect(QRectF(lip.right(), lip.top(), 1.2, lip.height()));
    };
    return part;
}

// Pin 0 is the lug at the right end and pin 1 the one at the bottom; the order of the lug array
// decides this, and the board's wiring depends on it.
Part dcJack(Copper& cu, QPointF c) {
    Part part;
    const QRectF body(c.x() - 38, c.y() - 24.5, 76, 49);
    // The barrel is 26 wide while the box begins 20 from the left, so they overlap by 6. The
    // barrel is painted later and covers the box's edge.
    const QRectF barrel(body.left(), body.top() + 3, 26, body.height() - 6);
    const QRectF lugs[] = {{body.right() - 1, c.y() - 6, 9, 12}, {c.x() + 6, body.bottom() - 1, 12, 8}};
    for (const QRectF& l : lugs) {
        cu.addPad(l.adjusted(-2.5, -2.5, 2.5, 2.5));
        part.pins.append(l.center());
    }
    part.shadows = {{rectPath(body, 3), 11}};
    // The outline goes around the box part and leaves out the barrel, which points to the board's
    // edge.
    part.silk = rectPath(body.adjusted(20, -3, 3, 3));

    part.paint = [=](QPainter& p) {
        for (const QRectF& l : lugs) {
            p.setPen(Qt::NoPen);
            p.setBrush(sheen(l, QColor(200, 200, 198), 125));
            p.drawRoundedRect(l, 1.5, 1.5);
        }
        p.setPen(QPen(QColor(8, 8, 8), 0.8));
        QLinearGradient box(body.topLeft(), body.bottomLeft());
        box.setColorAt(0, QColor(58, 58, 60));
        box.setColorAt(0.3, QColor(40, 40, 42));
        box.setColorAt(1, QColor(20, 20, 22));
        p.setBrush(box);
        p.drawRoundedRect(body.adjusted(20, 0, 0, 0), 3, 3);
        // The barrel is a cylinder lying on its side: a highlight band along its length.
        QLinearGradient cyl(barrel.topLeft(), barrel.bottomLeft());
        cyl.setColorAt(0, QColor(18, 18, 20));
        cyl.setColorAt(0.3, QColor(92, 92, 96));
        cyl.setColorAt(0.42, QColor(60, 60, 63));
        cyl.setColorAt(1, QColor(12, 12, 14));
        p.setBrush(cyl);
        p.drawRoundedRect(barrel, 2, 2);
        p.setPen(QPen(QColor(0, 0, 0, 160), 1.0));
        for (double x : {8.0, 14.0})
            p.drawLine(QPointF(barrel.left() + x, barrel.top() + 1),
                       QPointF(barrel.left() + x, barrel.bottom() - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 18));
        p.drawRoundedRect(QRectF(body.left() + 32, body.top() + 8, 34, body.height() - 16), 2, 2);
    };
    return part;
}

// The lens points left and the two leads come out on the right, upper one first. The silkscreen
// reaches 8 pixels past the holder on that side in order to take in both pads.
Part rightAngleLed(Copper& cu, QPointF c) {
    Part part;
    const QRectF holder(c.x() - 8, c.y() - 10, 32, 20);
    const QRectF lens(c.x() - 24, c.y() - 7.5, 20, 15);
    for (double dy : {-3.0, 3.0}) {
        part.pins.append({c.x() + 28, c.y() + dy});
        cu.addRoundPad(part.pins.last(), 2.6);
    }
    part.shadows = {{rectPath(holder, 1.5), 8}, {rectPath(lens, 7), 7}};
    part.silk = rectPath(holder.adjusted(-2, -2, 8, 2));

    part.paint = [=](QPainter& p) {
        drawPackage(p, holder, 1.5);
        p.setPen(Qt::NoPen);
        // Translucent green epoxy: a bright core, a darker rim and a crisp reflection.
        QLinearGradient body(lens.topLeft(), lens.bottomLeft());
        body.setColorAt(0, QColor(40, 120, 60));
        body.setColorAt(0.35, QColor(150, 235, 160));
        body.setColorAt(0.6, QColor(60, 170, 80));
        body.setColorAt(1, QColor(16, 70, 30));
        p.setBrush(body);
        QPainterPath bullet;
        bullet.moveTo(lens.right(), lens.top());
        bullet.lineTo(lens.left() + 7.5, lens.top());
        // A half turn counterclockwise from the top, through the left, to the bottom. The 15 pixel
        // square matches the lens height, so the arc begins where the line before it ended and
        // leaves at the lower edge. A different lens height would need both changed.
        bullet.arcTo(QRectF(lens.left(), lens.top(), 15, 15), 90, 180);
        bullet.lineTo(lens.right(), lens.bottom());
        bullet.closeSubpath();
        p.drawPath(bullet);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QRectF(lens.left() + 4, lens.top() + 3.5, 9, 2.5));
        // The collar goes on last, because it covers the flat end of the bullet.
        p.setBrush(QColor(40, 140, 60));
        p.drawRect(QRectF(lens.right() - 3, lens.top() - 1, 3, lens.height() + 2));
    };
    return part;
}

// Pins run from left to right, at 16.35 and 5.45 on either side of the centre. The two pads belong
// to the mounting tabs beyond the housing's ends; the signal pins get none.
Part header4(Copper& cu, QPointF c) {
    Part part;
    const QRectF housing(c.x() - 23, c.y() - 11, 46, 22);
    for (int i = 0; i < 4; ++i)
        part.pins.append({c.x() + (i - 1.5) * 10.9, c.y() + 2});
    for (double dx : {-27.0, 27.0})
        cu.addPad(QRectF(c.x() + dx - 2.5, c.y() - 4, 5, 9));
    part.shadows = {{rectPath(housing, 1), 7}};
    part.silk = rectPath(housing.adjusted(-4, -3, 4, 3));

    part.paint = [=, pins = part.pins](QPainter& p) {
        p.setPen(QPen(QColor(150, 140, 118), 0.7));
        p.setBrush(sheen(housing, QColor(232, 225, 206), 108));
        p.drawRoundedRect(housing, 1, 1);
        // The cavity is deeper at the top, by 5 against 3, which leaves a thicker wall where the
        // two notches are cut.
        const QRectF cavity = housing.adjusted(3, 5, -3, -3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(178, 170, 150));
        p.drawRect(cavity);
        p.setBrush(QColor(120, 110, 90, 120));
        p.drawRect(QRectF(cavity.left(), cavity.top(), cavity.width(), 2.2));
        for (double dx : {-12.0, 12.0}) {
            p.setBrush(QColor(150, 142, 122));
            p.drawRect(QRectF(c.x() + dx - 2, housing.top(), 4, 3));
        }
        for (const QPointF& pin : pins) {
            p.setBrush(QColor(0, 0, 0, 70));
            p.drawRect(QRectF(pin.x() - 1.2, pin.y() - 1.2, 3.4, 3.4));
            p.setBrush(sheen(QRectF(pin.x() - 1.7, pin.y() - 1.7, 3.4, 3.4), board::goldBright, 130));
            p.drawRect(QRectF(pin.x() - 1.7, pin.y() - 1.7, 3.4, 3.4));
        }
    };
    return part;
}

// Lays out three pins for each row, from left to right and row by row, so the middle pin of row r
// has index 3 * r + 1. At least one row is expected. The caps are drawn over the middle and right
// pins.
Part jumperBlock(Copper& cu, QPointF c, int rows) {
    Part part;
    const double pitch = 13.85;
    const QRectF base(c.x() - 1.5 * pitch, c.y() - rows * pitch / 2, 3 * pitch, rows * pitch);
    QList<QRectF> caps;
    for (int r = 0; r < rows; ++r) {
        const double y = base.top() + (r + 0.5) * pitch;
        for (int i = -1; i <= 1; ++i) {
            part.pins.append({c.x() + i * pitch, y});
            cu.addRoundPad(part.pins.last(), 4.2);
        }
        // From 6.3 left of the centre to 20.2 right of it, the cap covers the pins at 0 and 13.85
        // and leaves the left one free.
        caps.append(QRectF(c.x() - pitch / 2 + 0.6, y - 7.6, 2 * pitch - 1.2, 15.2));
    }
    part.shadows = {{rectPath(base), 3}};
    for (const QRectF& cap : caps)
        part.shadows.append({rectPath(cap, 1.5), 10});
    part.silk = rectPath(base.adjusted(-2.5, -2.5, 2.5, 2.5));

    part.paint = [=, pins = part.pins](QPainter& p) {
        // One plastic spacer per pin, with the chamfers that show between neighbours.
        for (const QPointF& pin : pins) {
            // The 0.3 taken off each side leaves a gap of 0.6 between neighbouring blocks.
            const QRectF block(pin.x() - pitch / 2 + 0.3, pin.y() - pitch / 2 + 0.3, pitch - 0.6,
                               pitch - 0.6);
            drawPackage(p, block, 1.6);
        }
        // The posts are a separate pass after the spacers, so that a post's shadow is not covered
        // by the next block.
        for (const QPointF& pin : pins) {
            const QRectF post(pin.x() - 1.8, pin.y() - 1.8, 3.6, 3.6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 120));
            p.drawRect(post.translated(1.2, 1.4));
            p.setBrush(sheen(post, board::goldBright, 135));
            p.drawRect(post);
        }
        for (const QRectF& cap : caps) {
            p.setPen(QPen(QColor(6, 6, 8), 0.6));
            p.setBrush(sheen(cap, QColor(34, 34, 38), 160));
            p.drawRoundedRect(cap, 1.6, 1.6);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(18, 18, 20));
            p.drawRoundedRect(cap.adjusted(2.2, 2.2, -2.2, -2.2), 1, 1);
            // The cap's top has an opening over each pin; the gold shows through faintly.
            for (double dx : {0.0, pitch}) {
                // The offsets 0 and one pitch are the two pins beneath the cap; they have to
                // change together with the cap's rectangle.
                const QPointF hole(c.x() + dx, cap.center().y());
                p.setBrush(QColor(4, 4, 4));
                p.drawRect(QRectF(hole.x() - 2.2, hole.y() - 2.2, 4.4, 4.4));
                p.setBrush(QColor(160, 130, 70, 110));
                p.drawRect(QRectF(hole.x() - 1, hole.y() - 1, 2, 2));
            }
        }
    };
    return part;
}

// Pins are numbered counterclockwise from the top of the left side, `perSide` to a side, so side s
// starts at s * perSide. Code that wires this package computes indices from that.
Part qfp(Copper& cu, QPointF c, double body, int perSide, const QStringList& marking) {
    Part part;
    // The pitch depends on the body size alone: 38 / 14 is about 2.71, so 12 pins span 29.9 of the
    // 38 pixels. At 15 pins a side the row would be as long as the body.
    const double pitch = body * 0.5 / 7.0, lead = 5.0, half = body / 2;
    const QRectF core(c.x() - half, c.y() - half, body, body);
    QList<QRectF> leads;
    // Centres the row: with 12 pins the factor runs from -5.5 to 5.5.
    const auto offset = [&](int i) { return (i - (perSide - 1) / 2.0) * pitch; };
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < perSide; ++i) {
            QPointF tip;
            QRectF r;
            const double o = offset(i);
            switch (side) {
            case 0: // left, top to bottom
                r = QRectF(core.left() - lead, c.y() + o - 0.6, lead, 1.2);
                // The pin position lies 1.5 pixels in from the lead's outer end, so a trace ends
                // on the metal.
                tip = {core.left() - lead + 1.5, c.y() + o};
                break;
            case 1: // bottom, left to right
                r = QRectF(c.x() + o - 0.6, core.bottom(), 1.2, lead);
                tip = {c.x() + o, core.bottom() + lead - 1.5};
                break;
            case 2: // right, bottom to top
                // Subtracting the offset here and on the top side turns the direction round, which
                // keeps the numbering going in one circle.
                r = QRectF(core.right(), c.y() - o - 0.6, lead, 1.2);
                tip = {core.right() + lead - 1.5, c.y() - o};
                break;
            default: // top, right to left
                r = QRectF(c.x() - o - 0.6, core.top() - lead, 1.2, lead);
                tip = {c.x() - o, core.top() - lead + 1.5};
                break;
            }
            leads.append(r);
            part.pins.append(tip);
            // Leads on the bottom and top point up and down, so their pads are 1.5 wide and 6
            // long; on the left and right the two sizes swap.
            const bool vertical = side == 1 || side == 3;
            cu.addPad(QRectF(tip.x() - (vertical ? 0.75 : 3), tip.y() - (vertical ? 3 : 0.75),
                             vertical ? 1.5 : 6, vertical ? 6 : 1.5));
        }
    }
    part.shadows = {{rectPath(core, 1), 4}};
    part.silk = rectPath(core.adjusted(-1.5, -1.5, 1.5, 1.5));

    part.paint = [=](QPainter& p) {
        for (const QRectF& l : leads)
            drawLead(p, l);
        drawPackage(p, core, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(12, 12, 14));
        // The dark dimple is in the upper left corner, next to pin 0. The faint one at the
        // opposite corner is just a mould mark.
        p.drawEllipse(core.topLeft() + QPointF(body * 0.14, body * 0.14), body * 0.06, body * 0.06);
        p.setBrush(QColor(255, 255, 255, 14));
        p.drawEllipse(core.bottomRight() - QPointF(body * 0.16, body * 0.16), body * 0.08, body * 0.08);
        drawMarking(p, core.adjusted(2, 4, -2, -2), marking, body / 9.0);
    };
    return part;
}

// Pins run from left to right along the bottom and back from right to left along the top. The
// count should be even, as the halves are taken by integer division.
Part smallOutline(Copper& cu, QPointF c, int pins, double pitch, double bodyLength, double bodyWidth,
                  const QStringList& marking) {
    Part part;
    const QRectF core(c.x() - bodyLength / 2, c.y() - bodyWidth / 2, bodyLength, bodyWidth);
    const int perRow = pins / 2;
    // A lead takes 0.42 of the pitch and its pad 1.3 times that, about 0.55, so neighbouring pads
    // stay apart: at a pitch of 3.54 they are 1.93 wide with 1.61 between them.
    const double lead = bodyWidth * 0.32, leadWidth = pitch * 0.42;
    QList<QRectF> leads;
    for (int i = 0; i < pins; ++i) {
        const bool bottom = i < perRow;
        // The column of the pin, counted from the left. With 8 pins, indices 0 to 3 are columns 0
        // to 3, and indices 4 to 7 are columns 3 down to 0.
        const int k = bottom ? i : pins - 1 - i;
        const double x = c.x() + (k - (perRow - 1) / 2.0) * pitch;
        const QRectF r(x - leadWidth / 2, bottom ? core.bottom() : core.top() - lead, leadWidth, lead);
        leads.append(r);
        const QPointF tip(x, bottom ? core.bottom() + lead - 1.2 : core.top() - lead + 1.2);
        part.pins.append(tip);
        cu.addPad(QRectF(tip.x() - leadWidth * 0.65, tip.y() - 2.6, leadWidth * 1.3, 5.2));
    }
    part.shadows = {{rectPath(core, 0.8), 3.5}};
    part.silk = rectPath(core.adjusted(-1.2, -1.2, 1.2, 1.2));

    part.paint = [=](QPainter& p) {
        for (const QRectF& l : leads)
            drawLead(p, l);
        drawPackage(p, core);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 10, 12));
        // Bodies wider than about 18 reach the cap of 2.2, so the dot does not keep growing with
        // the package.
        const double dot = std::min(bodyWidth * 0.12, 2.2);
        p.drawEllipse(QPointF(core.left() + dot * 2.2, core.bottom() - dot * 2.2), dot, dot);
        // The text area starts three dot radii in from the left, which shifts the centred marking
        // away from the dot.
        drawMarking(p, core.adjusted(dot * 3, 1, -1, -1), marking, std::min(bodyWidth * 0.24, 4.2));
    };
    return part;
}

// Pins 0 to 2 are the lower leads from left to right, 12.5 apart, and pin 3 is the tab on the
// upper side.
Part sot223(Copper& cu, QPointF c, const QString& marking) {
    Part part;
    const QRectF core(c.x() - 17.5, c.y() - 9.5, 35, 19);
    const QRectF tab(c.x() - 8.5, core.top() - 8, 17, 8);
    QList<QRectF> leads;
    for (int i = -1; i <= 1; ++i) {
        leads.append(QRectF(c.x() + i * 12.5 - 2, core.bottom(), 4, 7));
        part.pins.append({c.x() + i * 12.5, core.bottom() + 5});
        cu.addPad(QRectF(c.x() + i * 12.5 - 3.5, core.bottom() + 1, 7, 9));
    }
    // The tab's pad is about twice as wide as the tab, like the cooling area such packages are
    // soldered to.
    cu.addPad(QRectF(c.x() - 18, core.top() - 12, 36, 11));
    part.pins.append({c.x(), core.top() - 6});
    part.shadows = {{rectPath(core, 1), 4.5}};
    part.silk = rectPath(core.adjusted(-2, -1, 2, 1));

    part.paint = [=](QPainter& p) {
        drawLead(p, tab);
        for (const QRectF& l : leads)
            drawLead(p, l);
        drawPackage(p, core);
        drawMarking(p, core, {marking}, 4.0);
    };
    return part;
}

// Pins 0 and 1 are the pair on one side and pin 2 the single lead opposite. This package gets no
// silkscreen outline.
Part sot23(Copper& cu, QPointF c, bool vertical) {
    Part part;
    QRectF core(c.x() - 8, c.y() - 4.5, 16, 9);
    QList<QRectF> leads;
    const QList<QPointF> offsets{{-5, 7}, {5, 7}, {0, -7}};
    for (QPointF o : offsets) {
        // Swaps the axes, so the pair at (-5, 7) and (5, 7) moves to the right side at (7, -5) and
        // (7, 5), and the single lead moves to the left. Leads and pads are squares and need no
        // turning.
        if (vertical)
            o = QPointF(o.y(), o.x());
        const QPointF pin = c + o;
        part.pins.append(pin);
        leads.append(QRectF(pin.x() - 1.5, pin.y() - 1.5, 3, 3));
        cu.addPad(QRectF(pin.x() - 2.5, pin.y() - 2.5, 5, 5));
    }
    if (vertical)
        core = QRectF(c.x() - 4.5, c.y() - 8, 9, 16);
    part.shadows = {{rectPath(core, 0.6), 3}};
    part.paint = [=](QPainter& p) {
        for (const QRectF& l : leads)
            drawLead(p, l);
        drawPackage(p, core, 0.6);
    };
    return part;
}

// The two pins lie 27 to the left and right of the centre, within the base, and their pads are
// mostly hidden by it.
Part crystal(Copper& cu, QPointF c) {
    Part part;
    const QRectF base(c.x() - 32, c.y() - 13.5, 64, 27);
    const QRectF can = base.adjusted(3, 1.5, -3, -1.5);
    for (double dx : {-27.0, 27.0}) {
        cu.addPad(QRectF(c.x() + dx - 6, c.y() - 6, 12, 12));
        part.pins.append({c.x() + dx, c.y()});
    }
    // The radius of 12 is half the can's height of 24, so the shadow has the same round ends as
    // the can painted below.
    part.shadows = {{rectPath(can, 12), 8}};
    part.silk = rectPath(base.adjusted(-2, -2, 2, 2), 2);

    part.paint = [=](QPainter& p) {
        drawPackage(p, base, 2);
        p.setPen(QPen(QColor(110, 112, 116), 0.7));
        QLinearGradient g(can.topLeft(), can.bottomLeft());
        g.setColorAt(0, QColor(150, 152, 156));
        g.setColorAt(0.3, QColor(236, 238, 240));
        g.setColorAt(0.55, QColor(190, 192, 196));
        g.setColorAt(1, QColor(120, 122, 126));
        p.setBrush(g);
        p.drawRoundedRect(can, can.height() / 2, can.height() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 70));
        p.drawRoundedRect(can.adjusted(8, 5, -8, -5), 6, 6);
        // Taking 10 pixels off the top alone moves the centred text 5 pixels down.
        drawMarking(p, can.adjusted(6, 10, -6, 0), {QStringLiteral("48.000")}, 4.2);
    };
    return part;
}

// `d` is the can's diameter. Pin 0 is above and pin 1 below, each 3 pixels beyond the can: for d =
// 30 they lie 18 from the centre.
Part electrolytic(Copper& cu, QPointF c, double d) {
    Part part;
    const double r = d / 2;
    const QRectF base(c.x() - r - 2, c.y() - r - 2, d + 4, d + 4);
    for (double dy : {-r - 3, r + 3}) {
        cu.addPad(QRectF(c.x() - 4, c.y() + dy - 4, 8, 8));
        part.pins.append({c.x(), c.y() + dy});
    }
    part.shadows = {{circlePath(c, r), 16}};
    // The plinth's two upper corners, on the side of pin 0, are cut by 5 pixels. The same polygon
    // serves as silkscreen and as the painted base, so the two stay aligned.
    QPolygonF outline{base.topLeft() + QPointF(5, 0),
                      base.topRight() - QPointF(5, 0),
                      base.topRight() + QPointF(0, 5),
                      base.bottomRight(),
                      base.bottomLeft(),
                      base.topLeft() + QPointF(0, 5)};
    part.silk.addPolygon(outline);
    part.silk.closeSubpath();

    part.paint = [=](QPainter& p) {
        QPainterPath plinth;
        plinth.addPolygon(outline);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 30, 32));
        p.drawPath(plinth);
        // Aluminium can: brushed top, a dark printed band on the negative side, a stamped vent.
        QRadialGradient top(c - QPointF(r * 0.3, r * 0.35), r * 1.4);
        top.setColorAt(0, QColor(232, 234, 236));
        top.setColorAt(0.7, QColor(182, 186, 190));
        top.setColorAt(1, QColor(120, 124, 128));
        p.setBrush(top);
        p.setPen(QPen(QColor(90, 92, 96), 0.8));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 24, 28, 235));
        // Qt counts these angles in sixteenths of a degree, counterclockwise from three o'clock.
        // From 210 to 330 degrees is the bottom of the circle, cut off half a radius below the
        // centre, next to pin 1.
        p.drawChord(QRectF(c.x() - r, c.y() - r, d, d), 210 * 16, 120 * 16);
        // Stamped vent: a shallow cross that catches the light on one flank.
        for (const QPointF& shift : {QPointF(-0.4, -0.4), QPointF(0.4, 0.4)}) {
            p.setPen(QPen(shift.x() < 0 ? QColor(255, 255, 255, 120) : QColor(70, 72, 76, 150), 0.7));
            // The arms reach 0.4 of the radius, which stops them short of the dark band at 0.5.
            p.drawLine(c + shift + QPointF(-r * 0.4, 0), c + shift + QPointF(r * 0.4, 0));
            p.drawLine(c + shift + QPointF(0, -r * 0.4), c + shift + QPointF(0, r * 0.4));
        }
    };
    return part;
}

// The pins lie 3 pixels inside the body's left and right edges: for a size of 22 they are 8 from
// the centre, and the pads stick out 1 pixel past the body.
Part powerInductor(Copper& cu, QPointF c, double size) {
    Part part;
    const QRectF body(c.x() - size / 2, c.y() - size / 2, size, size);
    for (double dx : {-size / 2 + 3, size / 2 - 3}) {
        cu.addPad(QRectF(c.x() + dx - 4, c.y() - size * 0.35, 8, size * 0.7));
        part.pins.append({c.x() + dx, c.y()});
    }
    part.shadows = {{rectPath(body, 3), 9}};
    part.paint = [=](QPainter& p) {
        p.setPen(QPen(QColor(20, 20, 22), 0.8));
        p.setBrush(sheen(body, QColor(70, 70, 74), 130));
        p.drawRoundedRect(body, 3, 3);
        p.setBrush(sheen(body, QColor(52, 52, 56), 115));
        p.drawEllipse(c, size * 0.36, size * 0.36);
        drawMarking(p, body, {QStringLiteral("100")}, size * 0.18);
    };
    return part;
}

// Pin 0 is at the end with the band: the left end, or the upper one when vertical.
Part diode(Copper& cu, QPointF c, bool vertical) {
    Part part;
    QRectF body(c.x() - 12, c.y() - 7, 24, 14);
    QRectF band(body.left() + 2, body.top(), 4, body.height());
    QList<QRectF> leads{{body.left() - 3, c.y() - 4, 3, 8}, {body.right(), c.y() - 4, 3, 8}};
    if (vertical) {
        // Swaps the two axes about the centre. A body from (-12, -7) of 24 x 14 becomes one from
        // (-7, -12) of 14 x 24. Body, band and leads must go through it together, and before the
        // pads are derived from the leads.
        const auto turn = [c](const QRectF& r) {
            return QRectF(c.x() + (r.top() - c.y()), c.y() + (r.left() - c.x()), r.height(), r.width());
        };
        body = turn(body);
        band = turn(band);
        for (QRectF& l : leads)
            l = turn(l);
    }
    for (const QRectF& l : leads) {
        cu.addPad(l.adjusted(-2.5, -2, 2.5, 2));
        part.pins.append(l.center());
    }
    part.shadows = {{rectPath(body, 1), 5}};
    part.silk = rectPath(body.adjusted(-2, -2, 2, 2));
    part.paint = [=](QPainter& p) {
        for (const QRectF& l : leads)
            drawLead(p, l);
        drawPackage(p, body, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 170, 166));
        p.drawRect(band);
    };
    return part;
}

// Pin 0 is the left end, or the upper one when vertical, and pin 1 the other; the board's wiring
// depends on this order.
Part chip(Copper& cu, QPointF c, bool vertical, Chip kind, bool large) {
    Part part;
    const double length = large ? 11.0 : 8.7, width = large ? 6.8 : 4.4, cap = large ? 2.4 : 1.8;
    QRectF body(c.x() - length / 2, c.y() - width / 2, length, width);
    QRectF ends[] = {{body.left(), body.top(), cap, width}, {body.right() - cap, body.top(), cap, width}};
    if (vertical) {
        // The upright shape is worked out afresh from the centre with length and width exchanged.
        // The first end must stay the upper one to keep the pin order.
        body = QRectF(c.x() - width / 2, c.y() - length / 2, width, length);
        ends[0] = QRectF(body.left(), body.top(), width, cap);
        ends[1] = QRectF(body.left(), body.bottom() - cap, width, cap);
    }
    for (const QRectF& e : ends) {
        // The margin of 1.4 still leaves bare board between the two pads: 8.7 - 2 * 1.8 - 2 * 1.4
        // = 2.3 for the small size and 3.4 for the large one.
        cu.addPad(e.adjusted(-1.4, -1.4, 1.4, 1.4));
        part.pins.append(e.center());
    }
    part.shadows = {{rectPath(body, 0.3), kind == Chip::Capacitor ? 3.0 : 1.8}};
    // Kinds other than resistor and capacitor fall through to the pale colour, over which an LED
    // gets its green window.
    const QColor colour = kind == Chip::Resistor    ? QColor(28, 28, 28)
                          : kind == Chip::Capacitor ? QColor(168, 136, 96)
                                                    : QColor(236, 240, 220);
    part.paint = [=](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(sheen(body, colour, 115));
        p.drawRect(body);
        if (kind == Chip::Led) {
            p.setBrush(QColor(120, 230, 120, 170));
            p.drawRect(body.adjusted(cap, 0.6, -cap, -0.6));
        }
        // The metal ends are painted last, because the body's rectangle runs the full length
        // beneath them.
        for (const QRectF& e : ends) {
            p.setBrush(sheen(e, board::tinBright, 125));
            p.drawRect(e);
        }
    };
    return part;
}

} // namespace parts
