#pragma once

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>

class QPainter;

// The top copper layer: a ground pour with clearances, traces, vias and pads. Copper under the
// solder mask shows only as a lighter green; pads are bare and tinned.
class Copper final {
public:
    explicit Copper(const QPainterPath& pourArea);

    void addTrace(const QPolygonF& path, double width = 1.3);
    void addPad(const QRectF& rect);
    void addRoundPad(QPointF centre, double radius);
    void addVia(QPointF centre);

    // Straight run along one axis, a 45 degree diagonal, then the rest along the same axis;
    // the diagonal starts at `bendAt` (a y for vertical runs, an x for horizontal ones).
    static QPolygonF route(QPointF from, QPointF to, double bendAt, Qt::Orientation along = Qt::Vertical);

    void paintUnderMask(QPainter& p) const;
    void paintPads(QPainter& p) const;

private:
    struct Trace {
        QPolygonF path;
        double width;
    };
    QPainterPath padShapes() const;

    QPainterPath m_pour;
    QList<Trace> m_traces;
    QList<QRectF> m_pads;
    QList<QPair<QPointF, double>> m_roundPads;
    QList<QPointF> m_vias;
};
