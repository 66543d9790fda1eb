#include "window/PreviewPanel.h"

#include <algorithm>

#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/LoadedTable.h"
#include "window/WavePreview.h"

PreviewPanel::PreviewPanel(QWidget* parent)
    : QWidget(parent) {
    m_preview = new WavePreview(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setAccessibleName(QStringLiteral("Preview"));
    m_clipLabel = new QLabel;
    m_clipLabel->setObjectName(QStringLiteral("ClipLabel"));
    m_clipLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_clipLabel->setStyleSheet(QStringLiteral("color: %1").arg(WavePreview::warningColour.name()));
    m_clipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_clipScroll = new QScrollArea(this);
    m_clipScroll->setFrameShape(QFrame::NoFrame);
    m_clipScroll->setWidgetResizable(true);
    m_clipScroll->setWidget(m_clipLabel);
    m_clipScroll->setFocusPolicy(Qt::NoFocus);
    // A bar across would cover the last line; the lines are short, and selectable in full.
    m_clipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_clipScroll->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_clipScroll);
    layout->activate(); // so that it follows the panel's size from here on, shown or not
    showClipLines({}, nullptr, 1);
}

void PreviewPanel::showClipLines(const QStringList& lines, const LoadedTable* table, double rowsPerSecond) {
    m_clipLabel->setText(lines.join(u'\n'));
    // As tall as its lines, up to three, in the label's own font; more scroll.
    m_clipScroll->setFixedHeight(int(std::min<qsizetype>(lines.size(), 3)) *
                                 m_clipLabel->fontMetrics().lineSpacing());
    m_clipScroll->setVisible(!lines.isEmpty());
    QString text = QStringLiteral("No table loaded.");
    if (table) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        text = QStringLiteral("%1 channels, %2 s at %3 rows a second. ")
                   .arg(table->columnCount())
                   .arg(locale.toString(double(table->rowCount()) / rowsPerSecond, 'g', 6))
                   .arg(rowsPerSecond);
        text += lines.isEmpty() ? QStringLiteral("Nothing clips.") : lines.join(u' ');
    }
    m_preview->setAccessibleDescription(text);
}
