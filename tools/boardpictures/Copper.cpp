/*
 * Collects the board's copper as plain geometry and paints it in two passes. The add calls only
 * append to lists, so a shape has to be added before the pass that should show it. paintUnderMask
 * cuts clearances into the pour and draws traces and vias over them. paintPads belongs after it,
 * because the first pass fills the pad areas with laminate colour.
 */
#include "Copper.h"

#include <cmath>

#include <QPainter>

#include "BoardColors.h"

Copper::Copper(const QPainterPath& pourArea)
    : m_pour(pourArea) {}

void Copper::addTrace(const QPolygonF& path, double width) {
    m_traces.append({path, width});
}

void Copper::addPad(const QRectF& rect) {
    m_pads.append(rect);
}

void Copper::addRoundPad(QPointF centre, double radius) {
    m_roundPads.append({centre, radius});
}

void Copper::addVia(QPointF centre) {
    m_vias.append(centre);
}

// Going from (0, 0) to (10, 50) with bendAt 20 gives (0, 0), (0, 20), (10, 30), (10, 50). The
// diagonal uses up as much length as the sideways offset, so bendAt must leave that much room
// before the end or the last leg doubles back.
QPolygonF Copper::route(QPointF from, QPointF to, double bendAt, Qt::Orientation along) {
    // Work as if the run were vertical; swap coordinates for horizontal runs.
    const auto flip = [along](QPointF p) { return along == Qt::Vertical ? p : QPointF(p.y(), p.x()); };
    const QPointF a = flip(from), b = flip(to);
    const double dir = b.y() >= a.y() ? 1.0 : -1.0;
    const double across = b.x() - a.x();
    const QPointF bend(a.x(), bendAt);
    const QPointF diagonalEnd(b.x(), bendAt + dir * std::abs(across));
    QPolygonF path{flip(a), flip(bend), flip(diagonalEnd), flip(b)};
    return path;
}

QPainterPath Copper::padShapes() const {
    QPainterPath shapes;
    for (const QRectF& r : m_pads)
        shapes.addRoundedRect(r, 0.4, 0.4);
    for (const auto& [c, r] : m_roundPads)
        shapes.addEllipse(c, r, r);
    return shapes;
}

void Copper::paintUnderMask(QPainter& p) const {
    using namespace board;
    p.save();
    p.fillPath(m_pour, copperUnderMask);

    const auto stroke = [&p](const QPolygonF& path, const QColor& colour, double width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(path);
    };
    // Clearances first: the bare laminate around every conductor is what makes traces visible.
    for (const Trace& t : m_traces)
        stroke(t.path, laminateUnderMask, t.width + 2.4);
    QPainterPathStroker padClearance;
    // Half of the stroke falls outside the outline, so 2.4 leaves a gap of 1.2, the same as around
    // traces and vias (3.4 - 2.2).
    padClearance.setWidth(2.4);
    const QPainterPath pads = padShapes();
    p.fillPath(padClearance.createStroke(pads).united(pads), laminateUnderMask);
    for (const QPointF& v : m_vias)
        p.fillPath(
            [&] {
                QPainterPath c;
                c.addEllipse(v, 3.4, 3.4);
                return c;
            }(),
            laminateUnderMask);

    // Copper waits until the last clearance is down; otherwise one trace's clearance would cut
    // through another, and a pad's would sever the trace ending on it.
    for (const Trace& t : m_traces) {
        // Raised copper catches the light on its upper left flank.
        stroke(t.path.translated(-0.35, -0.35), copperHighlight, t.width);
        stroke(t.path, copperUnderMask, t.width - 0.3);
    }
    for (const QPointF& v : m_vias) {
        p.setPen(Qt::NoPen);
        p.setBrush(copperHighlight);
        p.drawEllipse(v, 2.2, 2.2);
        p.setBrush(viaHole);
        p.drawEllipse(v, 1.0, 1.0);
    }
    p.restore();
}

void Copper::paintPads(QPainter& p) const {
    p.save();
    p.setPen(Qt::NoPen);
    for (const QRectF& r : m_pads) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, board::tinBright);
        g.setColorAt(1, board::tinDark);
        p.setBrush(g);
        p.drawRoundedRect(r, 0.4, 0.4);
    }
    for (const auto& [c, r] : m_roundPads) {
        QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
        g.setColorAt(0, board::tinBright);
        g.setColorAt(1, board::tinDark);
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}
