/*
 * Paints the option panel in its own colour and keeps its anchors until the popup window has taken
 * it in.
 */
#include "setupctrls/RadioPanel.h"

#include <QPainter>

#include "setupctrls/DesignMode.h"
#include "setupctrls/SystemColors.h"

TRadioPanel::TRadioPanel(QWidget* owner)
    : QFrame(owner)
    , m_finalAnchors(platform::akLeft | platform::akTop)
    , m_color(clBtnFace()) {
    platform::setAnchors(this, m_finalAnchors);
    setFrameShape(QFrame::NoFrame);
    resize(194, 100);
    // An explicit hide is needed: otherwise Qt would show the panel together with its parent.
    setVisible(false);
}

void TRadioPanel::setFinalAnchors(platform::Anchors anchors) {
    if (FInPopup)
        platform::setAnchors(this, anchors);
    m_finalAnchors = anchors;
}

void TRadioPanel::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TRadioPanel::paintEvent(QPaintEvent* event) {
    // At design time the first paint hides the panel; the flag makes this happen once, so the
    // panel can be shown again afterwards.
    if (isDesigning(this) && !FDesignHidden) {
        setVisible(false);
        FDesignHidden = true;
    }
    QPainter(this).fillRect(rect(), m_color);
    QFrame::paintEvent(event);
}
