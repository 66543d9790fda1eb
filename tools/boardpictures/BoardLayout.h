#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>

#include "BoardParts.h"
#include "Copper.h"

// Where everything sits on the board, in photo pixels. The photo is stretched over the
// settings window's 600 x 642 board area, so features are placed from that area's
// coordinates through `fromDesign`.
struct BoardLayout {
    struct Label {
        QPointF at; // centre of the text
        QString text;
        double size;
        bool bold = false;
        double angle = 0;
    };

    static constexpr QSize photoSize{561, 600};
    static QPointF fromDesign(double x, double y);

    QPainterPath outline;
    QList<QPointF> mountingHoles;
    QList<QPointF> fiducials;
    Copper copper;
    QList<Part> parts;
    QList<Label> labels;

    BoardLayout();
};
