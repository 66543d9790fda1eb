#include "window/LoadLineLabel.h"

#include <QResizeEvent>

namespace {

// Between the boxes and a line beside them; and either side of wrapped lines, as the preview below.
constexpr int gap = 4;
constexpr int wrappedMargin = 8;

} // namespace

LoadLineLabel::LoadLineLabel(QWidget* parent)
    : QLabel(parent) {
    // File names are shown as they are, never read as markup.
    setTextFormat(Qt::PlainText);
}

void LoadLineLabel::setBoxRow(int right, int height) {
    m_boxesRight = right;
    m_rowHeight = height;
    fit();
}

void LoadLineLabel::setLine(const QString& text) {
    setText(text);
    fit();
}

void LoadLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Once the parent's layout pass that gave the width is over: the height the lines take then
    // changes what lies below, up to the window's least size.
    if (event->size().width() != event->oldSize().width())
        QMetaObject::invokeMethod(this, &LoadLineLabel::fit, Qt::QueuedConnection);
}

void LoadLineLabel::fit() {
    const int besideLeft = m_boxesRight + gap;
    const bool beside = fontMetrics().horizontalAdvance(text()) <= width() - besideLeft;
    setWordWrap(!beside);
    if (beside) {
        setContentsMargins(besideLeft, 0, 0, 0);
        setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    } else {
        setContentsMargins(wrappedMargin, m_rowHeight, wrappedMargin, 0);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    const int wanted = beside ? m_rowHeight : heightForWidth(width());
    if (text().isEmpty() || wanted == height())
        return;
    const int grown = wanted - height();
    resize(width(), wanted);
    emit heightChanged(grown);
}
