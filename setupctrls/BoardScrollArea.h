#pragma once

#include <QScrollArea>

// Holds a board picture panel on a window that may be smaller than the board. The panel keeps its
// size and stands where it would on the window (TBoardImage places itself in such an area); the
// area scrolls to whatever does not fit. Its canvas is always large enough for the panel.
//
// The area takes no focus and draws no background or frame of its own: the window's colour shows
// through. Tab to a circle out of view scrolls it into view, as QScrollArea does for its children.
class BoardScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit BoardScrollArea(QWidget* parent);

    // Where the panels go.
    QWidget* canvas() const { return widget(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitCanvas();
};
