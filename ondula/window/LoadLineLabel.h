#pragma once

#include <QLabel>

// The load line, under the channel ranges, with the boxes that say how its table was read at its
// left. A line that fits stands on one row right of the boxes; a longer one wraps below them across
// the whole width, the label as tall as its lines, so that all of it is read at any font.
class LoadLineLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LoadLineLabel(QWidget* parent);

    // The boxes' row: its height, and the right edge that a line beside them keeps clear of.
    void setBoxRow(int right, int height);
    // Shows `text` and takes the height it needs. Clearing the label keeps its height, so that a
    // reload does not move what lies below it twice.
    void setLine(const QString& text);

signals:
    // The label grew by `grown` pixels, or shrank by as many when negative.
    void heightChanged(int grown);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    int m_boxesRight = 0;
    int m_rowHeight = 0;
};
