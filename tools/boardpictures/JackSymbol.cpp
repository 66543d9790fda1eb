#include "JackSymbol.h"

#include <QFont>
#include <QPainter>

QImage renderJackSymbol() {
    QImage image(117, 48, QImage::Format_RGB888);
    image.fill(Qt::white);
    QPainter p(&image);
    // Crisp one-bit style strokes, like the rest of the board guide's small drawings.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QPen pen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);

    const QPoint centre(60, 24);
    const int ring = 13;
    // The ring leaves a 90 degree gap on the right for the centre pin's lead.
    p.drawArc(QRect(centre.x() - ring, centre.y() - ring, 2 * ring, 2 * ring), 45 * 16, 270 * 16);
    p.drawLine(30, centre.y(), centre.x() - ring, centre.y());
    p.drawLine(centre.x(), centre.y(), 83, centre.y());
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 4, 4);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.drawText(QRect(0, 0, 30, 48), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("GND"));
    p.drawText(QRect(86, 0, 31, 48), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("+12V"));
    return image;
}
