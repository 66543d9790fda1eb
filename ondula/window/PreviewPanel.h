#pragma once

#include <QStringList>
#include <QWidget>

class LoadedTable;
class QLabel;
class QScrollArea;
class WavePreview;

// A table's preview with what its ranges will clip in words below it: the lines take room from
// the plot as they appear, at most three lines' worth, past which they scroll. The plot's
// description tells a screen reader the table's size, length and clipping.
class PreviewPanel final : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPanel(QWidget* parent);

    WavePreview* preview() const { return m_preview; }
    // The clip lines of `table` (none when it is null) played at `rowsPerSecond`.
    void showClipLines(const QStringList& lines, const LoadedTable* table, double rowsPerSecond);

private:
    WavePreview* m_preview;
    QLabel* m_clipLabel;
    QScrollArea* m_clipScroll;
};
