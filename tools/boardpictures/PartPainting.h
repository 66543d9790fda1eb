#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>

#include "BoardColors.h"

class QPainter;

// Drawing helpers shared by the component factories: shapes, lit surfaces and package markings.
namespace parts {

QPainterPath rectPath(const QRectF& r, double radius = 0);
QPainterPath circlePath(QPointF c, double r);
// A polygon whose corners are rounded off by quadratic curves of the given reach.
QPainterPath roundedPolygon(const QPolygonF& poly, double radius);
// A surface lit from the upper left: lighter there, darker toward the lower right.
QBrush sheen(const QRectF& r, const QColor& base, int spread = 120);
// A rounded surface with its highlight toward the light.
QBrush dome(QPointF c, double r, const QColor& hi, const QColor& lo);
// Laser marking on a black package: pale grey lines of text centred in the area.
void drawMarking(QPainter& p, const QRectF& area, const QStringList& lines, double pixels,
                 const QColor& ink = board::chipMarking);
// Black moulded body with a faint bevel toward the light.
void drawPackage(QPainter& p, const QRectF& body, double radius = 0.8);
void drawLead(QPainter& p, const QRectF& lead);

} // namespace parts
