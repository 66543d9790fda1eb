/*
 * Builds the board's connectors as Part values, with geometry laid out in photo pixels around a
 * given centre. Each factory works out its rectangles once and derives pins, shadows, silkscreen
 * outline and picture from them, so that these stay aligned when a size changes. Pads go to the
 * copper layer during the call, whereas the picture is stored as a closure that runs later, when
 * the photo is painted. The closures therefore hold copies of the geometry, and they leave the
 * painter's pen and brush changed, so whatever draws next must set its own.
 */
#include "BoardParts.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "BoardColors.h"
#include "Copper.h"
#include "PartPainting.h"

namespace parts {

// The sign s mirrors the connector top to bottom: with Facing::Up the row of 19 and the wide edge
// of the shell lie above the centre, otherwise below it. Left-to-right order stays the same in
// both cases. The pins list holds the row of 19 first (indexes 0 to 18), then the row of 18 (19 to
// 36). The male flag affects the picture alone, and no pads are added to the copper.
Part dsub37(Copper& cu, QPointF c, bool male, Facing wideSide) {
    Q_UNUSED(cu);
    Part part;
    const double s = wideSide == Facing::Up ? 1.0 : -1.0;
    const QRectF flange(c.x() - 189, c.y() - 34, 378, 68);
    const double pitch = 15.1, rowGap = 7.75;
    // Both rows are centred on c.x, which staggers them by half a pitch: the long row starts at
    // -135.9 and the short one at -128.35, 7.55 further in.
    for (int i = 0; i < 19; ++i)
        part.pins.append({c.x() + (i - 9) * pitch, c.y() - s * rowGap});
    for (int i = 0; i < 18; ++i)
        part.pins.append({c.x() + (i - 8.5) * pitch, c.y() + s * rowGap});

    // Takes half sizes and puts the wide edge on the side of the 19-pin row. It captures by
    // reference, so it may be used only while this function runs; the paint closure gets the
    // finished paths instead.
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

    // Copying just the pin list into the closure avoids capturing the whole Part, which [=] would
    // do if the body used part.pins.
    part.paint = [=, pins = part.pins](QPainter& p) {
        p.setPen(QPen(QColor(90, 92, 95), 0.8));
        p.setBrush(sheen(flange, QColor(188, 190, 193), 118));
        p.drawRoundedRect(flange, 2, 2);
        // Brushed steel: faint streaks along the flange.
        for (int i = 0; i < 60; ++i) {
            // The multipliers scatter the streaks without a random source, so the picture is the
            // same on each run. The remainder stays below 64, the flange height less 4, which
            // keeps each streak at least 2 inside the edges: i = 2 gives 75.4, which wraps to
            // 11.4.
            const double y = flange.top() + 2 + std::fmod(i * 37.7, flange.height() - 4);
            p.setPen(QPen(QColor(255, 255, 255, 10 + (i * 13) % 18), 0.5));
            p.drawLine(QPointF(flange.left() + 2 + (i * 53) % 40, y),
                       QPointF(flange.right() - 2 - (i * 29) % 50, y));
        }
        // The stamped ridge that stiffens the flange around the shell.
        const QRectF ridge = flange.adjusted(26, 7, -26, -7);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.0));
        // A light line shifted to the upper left and a dark one to the lower right make the ridge
        // look raised under a lamp at the upper left.
        p.drawRoundedRect(ridge.translated(-0.6, -0.6), 5, 5);
        p.setPen(QPen(QColor(60, 60, 64, 110), 1.0));
        p.drawRoundedRect(ridge.translated(0.6, 0.6), 5, 5);

        // Hexagonal posts with a threaded hole, one at each end of the flange. With a corner
        // radius of 13.5 they reach from 159.1 to 186.1 off the centre, which fits between the
        // shell's edge at 151 and the flange's end at 189.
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
        if (male) {
            p.setBrush(QColor(42, 44, 52));
            p.drawPath(inner);
            // The shell wall throws a shadow into the recess.
            p.setBrush(QColor(0, 0, 0, 90));
            // Taking away a copy shifted right and down leaves a strip along the top and left
            // walls, the sides that block light from the upper left.
            p.drawPath(inner.subtracted(inner.translated(2.5, 2.5)));
            for (const QPointF& pin : pins) {
                // The shadow has to be drawn before its pin, which then covers all but the lower
                // right of it.
                p.setBrush(QColor(0, 0, 0, 110));
                p.drawEllipse(pin + QPointF(1.4, 1.6), 3.0, 3.0);
                p.setBrush(dome(pin, 3.0, board::goldBright, board::goldDark));
                p.drawEllipse(pin, 2.9, 2.9);
            }
        } else {
            p.setBrush(QColor(30, 30, 33));
            p.drawPath(inner);
            p.setBrush(QColor(255, 255, 255, 22));
            p.drawPath(inner.subtracted(inner.translated(1.5, 1.5)));
            for (const QPointF& pin : pins) {
                // A lighter disc shifted by 0.5 peeks out from under the black hole as a lit
                // lower-right rim; the small brown dot hints at the contact inside.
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

// The opening faces left. The four pins sit 7 apart under the body, 13 in from its right edge, so
// the metal hides the trace ends; only the two side tabs get pads.
Part usbTypeB(Copper& cu, QPointF c) {
    Part part;
    const QRectF body(c.x() - 45, c.y() - 33, 90, 66);
    for (double dy : {-10.5, -3.5, 3.5, 10.5})
        part.pins.append({c.x() + 32, c.y() + dy});
    // Each tab reaches 1 under the body, so no gap shows between them once the body is painted
    // over it. The pads stand out 2 beyond the tab on each side, giving 13 by 10 for a 9 by 6 tab.
    const QRectF tabs[] = {{c.x() + 4, body.top() - 5, 9, 6}, {c.x() + 4, body.bottom() - 1, 9, 6}};
    for (const QRectF& t : tabs)
        cu.addPad(t.adjusted(-2, -2, 2, 2));
    part.shadows = {{rectPath(body, 2), 11}};
    // The left side is pulled in by 8, so that line disappears under the body and no print shows
    // across the opening; the other three sides stand 3 clear.
    part.silk = rectPath(body.adjusted(8, -3, 3, 3));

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
            // A polyline isn't closed, so the left end stays without a slit: that is where the
            // tongue joins the metal.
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
        p.drawPolyline(QPolygonF{boss.bottomLeft(), boss.topLeft(), boss.topRight()});
        p.setPen(QPen(QColor(70, 72, 76, 140), 1.1));
        p.drawPolyline(QPolygonF{boss.topRight(), boss.bottomRight(), boss.bottomLeft()});
        // The side walls show as darker bands along the top and bottom edges.
        p.setPen(Qt::NoPen);
        // The bands start 4 in from the left so that they don't darken the lip drawn earlier.
        p.setBrush(QColor(60, 62, 66, 70));
        p.drawRect(QRectF(body.left() + 4, body.top(), body.width() - 4, 2.2));
        p.drawRect(QRectF(body.left() + 4, body.bottom() - 2.2, body.width() - 4, 2.2));
        p.setBrush(QColor(20, 20, 22, 150));
        p.drawRect(QRectF(lip.right(), lip.top(), 1.2, lip.height()));
    };
    return part;
}

// The barrel points left and the box fills the rest of the body. Each pin is the centre of a
// solder lug, so traces end on the metal: (41.5, 0) from the centre for the right lug and (12,
// 27.5) for the lower one.
Part dcJack(Copper& cu, QPointF c) {
    Part part;
    const QRectF body(c.x() - 38, c.y() - 24.5, 76, 49);
    const QRectF barrel(body.left(), body.top() + 3, 26, body.height() - 6);
    const QRectF lugs[] = {{body.right() - 1, c.y() - 6, 9, 12}, {c.x() + 6, body.bottom() - 1, 12, 8}};
    for (const QRectF& l : lugs) {
        cu.addPad(l.adjusted(-2.5, -2.5, 2.5, 2.5));
        part.pins.append(l.center());
    }
    part.shadows = {{rectPath(body, 3), 11}};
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
        // The box starts 20 from the left, while the barrel runs to 26. Painting the barrel second
        // lets that overlap of 6 hide the box's rounded left corners over the barrel's height.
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

// The lens points left and overlaps the holder by 4. The pins lie 4 beyond the holder's right
// edge, which is why the silkscreen extends 8 on that side: it has to enclose the pads.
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
        // The arc starts at the top and sweeps 180 degrees counterclockwise through the left to
        // the bottom. Its circle of 15 equals the lens height, and the line before it stops at
        // half of that, 7.5, where the arc begins; a change in lens height has to be carried into
        // these numbers.
        bullet.arcTo(QRectF(lens.left(), lens.top(), 15, 15), 90, 180);
        bullet.lineTo(lens.right(), lens.bottom());
        bullet.closeSubpath();
        p.drawPath(bullet);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QRectF(lens.left() + 4, lens.top() + 3.5, 9, 2.5));
        p.setBrush(QColor(40, 140, 60));
        // This collar is drawn last and stands 1 above and below the lens, so it covers the lens's
        // square end where it meets the holder.
        p.drawRect(QRectF(lens.right() - 3, lens.top() - 1, 3, lens.height() + 2));
    };
    return part;
}

// The pins are centred on c.x at offsets of 5.45 and 16.35 to either side, and 2 below the centre
// so that they stand in the open cavity.
Part header4(Copper& cu, QPointF c) {
    Part part;
    const QRectF housing(c.x() - 23, c.y() - 11, 46, 22);
    for (int i = 0; i < 4; ++i)
        part.pins.append({c.x() + (i - 1.5) * 10.9, c.y() + 2});
    // These two pads hold the housing and aren't listed as pins. They start 24.5 from the centre,
    // 1.5 beyond the housing's end, so they stay visible in the picture.
    for (double dx : {-27.0, 27.0})
        cu.addPad(QRectF(c.x() + dx - 2.5, c.y() - 4, 5, 9));
    part.shadows = {{rectPath(housing, 1), 7}};
    part.silk = rectPath(housing.adjusted(-4, -3, 4, 3));

    part.paint = [=, pins = part.pins](QPainter& p) {
        p.setPen(QPen(QColor(150, 140, 118), 0.7));
        p.setBrush(sheen(housing, QColor(232, 225, 206), 108));
        p.drawRoundedRect(housing, 1, 1);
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
            // The shadow square is the pin's own size moved by 0.5, so just a thin edge shows at
            // the lower right.
            p.setBrush(QColor(0, 0, 0, 70));
            p.drawRect(QRectF(pin.x() - 1.2, pin.y() - 1.2, 3.4, 3.4));
            p.setBrush(sheen(QRectF(pin.x() - 1.7, pin.y() - 1.7, 3.4, 3.4), board::goldBright, 130));
            p.drawRect(QRectF(pin.x() - 1.7, pin.y() - 1.7, 3.4, 3.4));
        }
    };
    return part;
}

// The stack is centred on c: two rows give a base 27.7 high with pins 6.925 above and below the
// centre. Pins are stored row by row from the top, left to right, so row r starts at index 3 * r.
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
        // The cap runs from 6.325 left of the centre to 20.175 right of it, covering the middle
        // and right pins and leaving the left one bare. At 15.2 high it exceeds the pitch, so
        // neighbouring caps overlap by 1.35 and the lower one is painted on top.
        caps.append(QRectF(c.x() - pitch / 2 + 0.6, y - 7.6, 2 * pitch - 1.2, 15.2));
    }
    part.shadows = {{rectPath(base), 3}};
    for (const QRectF& cap : caps)
        part.shadows.append({rectPath(cap, 1.5), 10});
    part.silk = rectPath(base.adjusted(-2.5, -2.5, 2.5, 2.5));

    part.paint = [=, pins = part.pins](QPainter& p) {
        // One plastic spacer per pin, with the chamfers that show between neighbours.
        for (const QPointF& pin : pins) {
            const QRectF block(pin.x() - pitch / 2 + 0.3, pin.y() - pitch / 2 + 0.3, pitch - 0.6,
                               pitch - 0.6);
            drawPackage(p, block, 1.6);
        }
        // Posts are drawn for the capped pins too; the caps painted afterwards hide them, so this
        // loop needs no knowledge of which pins are covered.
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
                // The offsets 0 and one pitch repeat the positions of the middle and right pins,
                // so they must change together with the pin loop above.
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

} // namespace parts
