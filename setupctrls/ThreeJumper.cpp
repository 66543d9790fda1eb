/*
 * Shows a three-pin jumper and lets a click move its cap. The setters store a value and ask for a
 * repaint; painting then draws the block lying flat into FDrawBitmap, copies it pixel by pixel,
 * turned, into FOutBitmap, and puts that on the widget. Drawing code therefore needs to know just
 * the horizontal layout. A change between the horizontal and vertical families also swaps the
 * widget's sides, which is left to the next paint.
 */
#include "setupctrls/ThreeJumper.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/AccessibleClasses.h"
#include "platform/Handler.h"
#include "setupctrls/ExactClass.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/SystemColors.h"

namespace {

bool isVertical(TOrientationType o) {
    return o == otLeft || o == otRight;
}

// Nearest integer, ties to the even neighbour.
int nearest(double x) {
    return int(std::nearbyint(x));
}

// Right and bottom exclusive, as the drawing measures are given.
QRect span(int left, int top, int right, int bottom) {
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The geometry whose one-pixel aliased outline runs along the first and last column and row of a
// rectangle: pixel centres, so that the outline comes out symmetric.
QRectF outlined(int left, int top, int right, int bottom) {
    return QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1);
}

const platform::AccessibleAtStart accessible(TThreeJumper::staticMetaObject, QAccessible::Graphic);

} // namespace

TThreeJumper::TThreeJumper(QWidget* owner)
    : QWidget(owner) {
    resize(43, 18);
}

void TThreeJumper::setOrientation(TOrientationType value) {
    if (value == m_orientation)
        return;
    // Up to down or left to right keeps the widget's shape, so no swap of width and height is
    // noted for them.
    if (isVertical(value) != isVertical(m_orientation))
        FSwapPending = true;
    m_orientation = value;
    update();
}

void TThreeJumper::setJumperState(TJumperState value) {
    // A request for jsOpen is dropped silently while open is not allowed.
    if (value == m_jumperState || (value == jsOpen && !m_allowOpen))
        return;
    m_jumperState = value;
    updateAccessibleName();
    update();
}

void TThreeJumper::setSpokenNames(const QString& subject, const QString& leftChoice,
                                  const QString& rightChoice) {
    m_subject = subject;
    m_leftChoice = leftChoice;
    m_rightChoice = rightChoice;
    updateAccessibleName();
}

// Until a subject is set, the accessible name is left as it is.
void TThreeJumper::updateAccessibleName() {
    if (m_subject.isEmpty())
        return;
    const QString choice = m_jumperState == jsLeft    ? m_leftChoice
                           : m_jumperState == jsRight ? m_rightChoice
                                                      : QStringLiteral("open");
    setAccessibleName(m_subject + QStringLiteral(": ") + choice);
}

void TThreeJumper::setBaseColor(const QColor& value) {
    if (value == m_baseColor)
        return;
    m_baseColor = value;
    update();
}

void TThreeJumper::setJumperColor(const QColor& value) {
    if (value == m_jumperColor)
        return;
    m_jumperColor = value;
    update();
}

void TThreeJumper::setPinColor(const QColor& value) {
    if (value == m_pinColor)
        return;
    m_pinColor = value;
    update();
}

void TThreeJumper::setBorderStyle(TBorderStyle value) {
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    update();
}

void TThreeJumper::setAllowOpen(bool value) {
    if (value == m_allowOpen)
        return;
    m_allowOpen = value;
    // An open cap moves to the left pair once open is no longer allowed; OnClick is not raised for
    // this.
    if (!value && m_jumperState == jsOpen)
        setJumperState(jsLeft);
    update();
}

// The cap goes open, left, right and back to open. Without AllowOpen it alternates between left
// and right; asking for jsOpen there would be refused and leave the cap stuck on the right.
void TThreeJumper::Click() {
    switch (m_jumperState) {
    case jsOpen:
        setJumperState(jsLeft);
        break;
    case jsLeft:
        setJumperState(jsRight);
        break;
    case jsRight:
        setJumperState(m_allowOpen ? jsOpen : jsLeft);
        break;
    }
    if (OnClick)
        OnClick(this);
}

void TThreeJumper::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
}

void TThreeJumper::mouseReleaseEvent(QMouseEvent* event) {
    // Worked out before m_pressed is cleared. A press that slides off the widget before the
    // release does not count as a click.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        platform::handler(this, &TThreeJumper::Click)();
}

void TThreeJumper::paintEvent(QPaintEvent*) {
    // A vertical widget of 18 x 43 is drawn as 43 x 18 and turned afterwards.
    const QSize drawSize = isVertical(m_orientation) ? size().transposed() : size();
    if (FDrawBitmap.size() != drawSize)
        FDrawBitmap = QImage(drawSize, QImage::Format_RGB32);
    if (!drawSize.isEmpty()) {
        drawUnturned();
        turn();
    }
    if (FSwapPending) {
        FSwapPending = false;
        // Before the first paint the size is taken as already meant for the orientation. Later, a
        // 43 x 18 widget turned from up to left becomes 18 x 43, and the resize brings another
        // paint.
        if (FPainted)
            resize(height(), width());
    }
    QPainter(this).drawImage(QPoint(0, 0), FOutBitmap, QRect(0, 0, width(), height()));
    FPainted = true;
}

void TThreeJumper::drawUnturned() {
    const int W = FDrawBitmap.width();
    const int H = FDrawBitmap.height();
    QPainter p(&FDrawBitmap);

    const QWidget* parent = parentWidget();
    // The cast in the next line relies on this test; under another parent the corners outside the
    // rounded base get the button-face colour.
    const bool onPanel = hasExactClass(parent, "TRadioPanel");
    p.fillRect(span(0, 0, W, H), onPanel ? static_cast<const TRadioPanel*>(parent)->Color() : clBtnFace());

    // P is the distance of the outer pins from the ends, R the pin radius, and G sets how far the
    // cap reaches past the centre. For 43 x 18: P = 9 + 1 = 10, R = min(3, 4) = 3, CX = 21, G =
    // 13. The pins stand at 10, 21 and 33; the left cap spans 0 to 27 and the right one 15 to 43,
    // so each covers two pins and clears the third.
    const int P = nearest((W - 2) / 4.5) + 1;
    const int R = std::min(nearest((W - 2) / 4.5) / 3, nearest((H - 2) / 4.0));
    const int CX = W / 2;
    const int CY = H / 2;
    const int G = CX - P + 2;

    p.setBrush(m_baseColor);
    // Without a border the outline takes the base colour, so the base keeps its extent.
    p.setPen(m_borderStyle == bsSingle ? QColor(Qt::black) : m_baseColor);
    const qreal corner = (H / 2) / 2.0;
    p.drawRoundedRect(outlined(1, 1, W - 1, H - 1), corner, corner);

    p.setPen(Qt::black);
    p.setBrush(m_jumperColor);
    if (m_jumperState == jsLeft)
        p.drawRect(outlined(0, 0, CX + G / 2, H));
    else if (m_jumperState == jsRight)
        p.drawRect(outlined(CX - G / 2, 0, W, H));

    // Pins come last, so that they show on top of the cap.
    p.setPen(Qt::NoPen);
    p.setBrush(m_pinColor);
    // A filled path covers exactly the pixels inside the ellipse; drawEllipse drops a row.
    QPainterPath pins;
    for (const int x : {P, CX, W - P})
        pins.addEllipse(QRectF(span(x - R, CY - R, x + R, CY + R)));
    p.drawPath(pins);
}

// Rotates without mirroring. With W = 43 and H = 18, source pixel (0, 0) goes to (42, 17) for
// down, (0, 42) for left and (17, 0) for right. The left pin thus ends up at the bottom for otLeft
// and at the top for otRight.
void TThreeJumper::turn() {
    const int W = FDrawBitmap.width();
    const int H = FDrawBitmap.height();
    const QSize outSize = isVertical(m_orientation) ? QSize(H, W) : QSize(W, H);
    if (FOutBitmap.size() != outSize)
        FOutBitmap = QImage(outSize, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(FDrawBitmap.constScanLine(y));
        for (int x = 0; x < W; ++x) {
            QPoint target;
            switch (m_orientation) {
            case otUp:
                target = {x, y};
                break;
            case otDown:
                target = {W - 1 - x, H - 1 - y};
                break;
            case otLeft:
                target = {y, W - 1 - x};
                break;
            case otRight:
                target = {H - 1 - y, x};
                break;
            }
            reinterpret_cast<QRgb*>(FOutBitmap.scanLine(target.y()))[target.x()] = source[x];
        }
    }
}
