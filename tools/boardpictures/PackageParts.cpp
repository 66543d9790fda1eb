/*
 * Builds the board's components, each around a centre point in board coordinates. A builder works
 * out its geometry once, registers any solder pads with Copper straight away, and returns a Part
 * holding pin positions, shadow shapes, for some parts a silk outline, and a paint closure. The
 * closures capture by value, so they can run long after the builder has returned. Pads are
 * therefore known before anything is painted, and the order in which pins are appended is what
 * gives each pin its index.
 */
#include "BoardParts.h"

#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "BoardColors.h"
#include "Copper.h"
#include "PartPainting.h"
#include "PhotoEffects.h"

namespace parts {

// Pins run counterclockwise from the top of the left side, so with 12 per side index 0 is top
// left, 12 is the leftmost at the bottom, 24 the lowest on the right and 36 the rightmost on top.
// The pitch follows the body size: a body of 70 gives a pitch of 5.
Part qfp(Copper& cu, QPointF c, double body, int perSide, const QStringList& marking) {
    Part part;
    const double pitch = body * 0.5 / 7.0, lead = 5.0, half = body / 2;
    const QRectF core(c.x() - half, c.y() - half, body, body);
    QList<QRectF> leads;
    // Centres the row on the middle of the side: with 12 leads the first sits at -5.5 pitches and
    // the last at +5.5.
    const auto offset = [&](int i) { return (i - (perSide - 1) / 2.0) * pitch; };
    for (int side = 0; side < 4; ++side) {
        for (int i = 0; i < perSide; ++i) {
            QPointF tip;
            QRectF r;
            const double o = offset(i);
            switch (side) {
            case 0: // left, top to bottom
                r = QRectF(core.left() - lead, c.y() + o - 0.6, lead, 1.2);
                tip = {core.left() - lead + 1.5, c.y() + o};
                break;
            case 1: // bottom, left to right
                r = QRectF(c.x() + o - 0.6, core.bottom(), 1.2, lead);
                tip = {c.x() + o, core.bottom() + lead - 1.5};
                break;
            case 2: // right, bottom to top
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
            // Pads lie lengthwise along their lead, 6 by 1.5. The tip is 1.5 inside the lead's
            // outer end and the pad reaches 3 past the tip, so 1.5 of it shows beyond the metal.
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
        // The dark dimple sits in the top left corner, next to pin index 0; keep it there if the
        // numbering changes.
        p.drawEllipse(core.topLeft() + QPointF(body * 0.14, body * 0.14), body * 0.06, body * 0.06);
        p.setBrush(QColor(255, 255, 255, 14));
        p.drawEllipse(core.bottomRight() - QPointF(body * 0.16, body * 0.16), body * 0.08, body * 0.08);
        drawMarking(p, core.adjusted(2, 4, -2, -2), marking, body / 9.0);
    };
    return part;
}

// Pins run left to right along the bottom, then right to left along the top. With 8 pins, i = 3 is
// bottom right, i = 4 maps to k = 3 directly above it, and i = 7 ends at top left. The count
// should be even, since each row is centred for pins / 2 leads.
Part smallOutline(Copper& cu, QPointF c, int pins, double pitch, double bodyLength, double bodyWidth,
                  const QStringList& marking) {
    Part part;
    const QRectF core(c.x() - bodyLength / 2, c.y() - bodyWidth / 2, bodyLength, bodyWidth);
    const int perRow = pins / 2;
    const double lead = bodyWidth * 0.32, leadWidth = pitch * 0.42;
    QList<QRectF> leads;
    for (int i = 0; i < pins; ++i) {
        const bool bottom = i < perRow;
        const int k = bottom ? i : pins - 1 - i;
        const double x = c.x() + (k - (perRow - 1) / 2.0) * pitch;
        const QRectF r(x - leadWidth / 2, bottom ? core.bottom() : core.top() - lead, leadWidth, lead);
        leads.append(r);
        const QPointF tip(x, bottom ? core.bottom() + lead - 1.2 : core.top() - lead + 1.2);
        part.pins.append(tip);
        // The pad is 1.3 times the lead's width and reaches 2.6 past the tip, which itself lies
        // 1.2 inside the lead's end, so 1.4 stays visible.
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
        // The dot marks the corner of pin index 0 at bottom left. Its radius stops growing at 2.2,
        // and the marking area below starts three radii in to keep clear of it.
        const double dot = std::min(bodyWidth * 0.12, 2.2);
        p.drawEllipse(QPointF(core.left() + dot * 2.2, core.bottom() - dot * 2.2), dot, dot);
        drawMarking(p, core.adjusted(dot * 3, 1, -1, -1), marking, std::min(bodyWidth * 0.24, 4.2));
    };
    return part;
}

// Indices 0 to 2 are the bottom leads from left to right and index 3 is the wide tab on top. The
// body size is fixed, so only the position and the marking vary.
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
    // The tab's pad is about twice as wide as the tab and reaches 4 beyond it, while stopping 1
    // short of the body.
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

// Indices 0 and 1 are the pair on one long side and index 2 is the single lead opposite. Swapping
// x and y for the vertical form mirrors the part across its diagonal: the pair moves from the
// bottom to the right, with index 0 on top, and the single lead goes to the left.
Part sot23(Copper& cu, QPointF c, bool vertical) {
    Part part;
    QRectF core(c.x() - 8, c.y() - 4.5, 16, 9);
    QList<QRectF> leads;
    const QList<QPointF> offsets{{-5, 7}, {5, 7}, {0, -7}};
    for (QPointF o : offsets) {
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

// The metal can sits inset on a dark base, and the shadow is taken from the can alone. Pads are
// centred 27 either side of the middle and reach 33, so just 1 of each shows past the base edge at
// 32.
Part crystal(Copper& cu, QPointF c) {
    Part part;
    const QRectF base(c.x() - 32, c.y() - 13.5, 64, 27);
    const QRectF can = base.adjusted(3, 1.5, -3, -1.5);
    for (double dx : {-27.0, 27.0}) {
        cu.addPad(QRectF(c.x() + dx - 6, c.y() - 6, 12, 12));
        part.pins.append({c.x() + dx, c.y()});
    }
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
        drawMarking(p, can.adjusted(6, 10, -6, 0), {QStringLiteral("48.000")}, 4.2);
    };
    return part;
}

// Index 0 is the upper pin and index 1 the lower, which is the negative one beneath the printed
// band. The plinth is square with its two upper corners cut by 5, and it extends 2 past the can on
// each side. The silk uses the same outline.
Part electrolytic(Copper& cu, QPointF c, double d) {
    Part part;
    const double r = d / 2;
    const QRectF base(c.x() - r - 2, c.y() - r - 2, d + 4, d + 4);
    for (double dy : {-r - 3, r + 3}) {
        cu.addPad(QRectF(c.x() - 4, c.y() + dy - 4, 8, 8));
        part.pins.append({c.x(), c.y() + dy});
    }
    part.shadows = {{circlePath(c, r), 16}};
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
        // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. 210
        // plus a span of 120 centres the band on 270, the bottom, and the chord cuts the can half
        // a radius below its centre.
        p.drawChord(QRectF(c.x() - r, c.y() - r, d, d), 210 * 16, 120 * 16);
        // Stamped vent: a shallow cross that catches the light on one flank.
        for (const QPointF& shift : {QPointF(-0.4, -0.4), QPointF(0.4, 0.4)}) {
            p.setPen(QPen(shift.x() < 0 ? QColor(255, 255, 255, 120) : QColor(70, 72, 76, 150), 0.7));
            p.drawLine(c + shift + QPointF(-r * 0.4, 0), c + shift + QPointF(r * 0.4, 0));
            p.drawLine(c + shift + QPointF(0, -r * 0.4), c + shift + QPointF(0, r * 0.4));
        }
    };
    return part;
}

// Pad centres lie 3 inside the left and right edges and the pads are 8 wide, so 1 of each shows
// outside the body.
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

// Index 0 is the lead at the banded end in both orientations: left when horizontal, top when
// vertical.
Part diode(Copper& cu, QPointF c, bool vertical) {
    Part part;
    QRectF body(c.x() - 12, c.y() - 7, 24, 14);
    QRectF band(body.left() + 2, body.top(), 4, body.height());
    QList<QRectF> leads{{body.left() - 3, c.y() - 4, 3, 8}, {body.right(), c.y() - 4, 3, 8}};
    if (vertical) {
        // Swaps the two axes around the centre, so left becomes top and width becomes height. The
        // 24 by 14 body turns into 14 by 24, and the band and leads must go through the same step
        // to stay attached to it.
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

// Resistors, capacitors and LEDs share one geometry and differ in colour, shadow value and the
// LED's green window. Index 0 is the left end, or the top one when vertical.
Part chip(Copper& cu, QPointF c, bool vertical, Chip kind, bool large) {
    Part part;
    const double length = large ? 11.0 : 8.7, width = large ? 6.8 : 4.4, cap = large ? 2.4 : 1.8;
    QRectF body(c.x() - length / 2, c.y() - width / 2, length, width);
    QRectF ends[] = {{body.left(), body.top(), cap, width}, {body.right() - cap, body.top(), cap, width}};
    if (vertical) {
        body = QRectF(c.x() - width / 2, c.y() - length / 2, width, length);
        ends[0] = QRectF(body.left(), body.top(), width, cap);
        ends[1] = QRectF(body.left(), body.bottom() - cap, width, cap);
    }
    // Runs after the vertical branch because pads and pins come from the final end caps; each pad
    // extends 1.4 past its cap all round.
    for (const QRectF& e : ends) {
        cu.addPad(e.adjusted(-1.4, -1.4, 1.4, 1.4));
        part.pins.append(e.center());
    }
    part.shadows = {{rectPath(body, 0.3), kind == Chip::Capacitor ? 3.0 : 1.8}};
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
        for (const QRectF& e : ends) {
            p.setBrush(sheen(e, board::tinBright, 125));
            p.drawRect(e);
        }
    };
    return part;
}

// A sticker has no electrical side, so it takes no Copper and leaves pins empty.
Part serialSticker(QPointF c, const QString& serial) {
    Part part;
    const QRectF paper(-30, -12, 60, 24);
    const double angle = -2.5;
    QTransform place;
    // Qt applies the later call to points first, so the paper, defined around the origin, turns
    // about its own centre and is then moved to c. The shadow path is mapped here because it is
    // needed in board coordinates.
    place.translate(c.x(), c.y());
    place.rotate(angle);
    part.shadows = {{place.map(rectPath(paper, 1)), 0.8}};
    part.paint = [=](QPainter& p) {
        p.save();
        p.setTransform(place, true);
        p.setPen(Qt::NoPen);
        p.setBrush(sheen(paper, QColor(238, 236, 228), 104));
        p.drawRoundedRect(paper, 1, 1);
        // Code 128 look: bars of one to three modules, from a fixed seed.
        double x = paper.left() + 4;
        p.setBrush(QColor(30, 30, 32));
        for (int i = 0; x < paper.right() - 5; ++i) {
            // A module is 0.5 wide. A hash of 0.7 gives int(2.1) = 2 and so a bar of 1.5, then a
            // gap of 1.0 for the same value. The serial has no influence on the bars; it is only
            // printed beneath them.
            const double bar = 0.5 * (1 + int(photo::hash01(i, 0, 128) * 3));
            const double gap = 0.5 * (1 + int(photo::hash01(i, 1, 128) * 2));
            p.drawRect(QRectF(x, paper.top() + 3, bar, 12));
            x += bar + gap;
        }
        drawMarking(p, QRectF(paper.left(), paper.bottom() - 8, paper.width(), 8), {serial}, 3.6,
                    QColor(40, 40, 42));
        p.restore();
    };
    return part;
}

} // namespace parts
