#pragma once

#include <functional>

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

class Copper;
class QPainter;

// One component seen from above, in photo pixels. Its shadows are cast by the footprint at
// the given height; `pins` are the pad centres that traces connect to.
struct Part {
    struct Shadow {
        QPainterPath shape;
        double height;
    };
    QList<Shadow> shadows;
    QPainterPath silk;
    QList<QPointF> pins;
    std::function<void(QPainter&)> paint;
};

// Factories for the board's components (connectors in ConnectorParts.cpp, packages in
// PackageParts.cpp). Each adds its pads to the copper layer.
namespace parts {

enum class Facing { Up, Down };

Part dsub37(Copper& cu, QPointF centre, bool male, Facing wideSide);
Part usbTypeB(Copper& cu, QPointF centre);
Part dcJack(Copper& cu, QPointF centre);
Part rightAngleLed(Copper& cu, QPointF centre);
Part header4(Copper& cu, QPointF centre);
// Rows of three pins with a cap on the right pair each; rows stack downward.
Part jumperBlock(Copper& cu, QPointF centre, int rows);
Part qfp(Copper& cu, QPointF centre, double body, int pinsPerSide, const QStringList& marking);
// Two rows of gull-wing leads, pin 1 at the lower left; the body's long side runs along x.
Part smallOutline(Copper& cu, QPointF centre, int pins, double pitch, double bodyLength, double bodyWidth,
                  const QStringList& marking);
Part sot223(Copper& cu, QPointF centre, const QString& marking);
Part sot23(Copper& cu, QPointF centre, bool vertical);
Part crystal(Copper& cu, QPointF centre);
Part electrolytic(Copper& cu, QPointF centre, double diameter);
Part powerInductor(Copper& cu, QPointF centre, double size);
Part diode(Copper& cu, QPointF centre, bool vertical);

// The serial-number label stuck on at the end of the line, slightly askew.
Part serialSticker(QPointF centre, const QString& serial);

enum class Chip { Resistor, Capacitor, Led };
// An 0603 or 0805 chip part, two pads along x unless vertical.
Part chip(Copper& cu, QPointF centre, bool vertical, Chip kind, bool large = false);

} // namespace parts
