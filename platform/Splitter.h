#pragma once

#include <QFrame>

namespace platform {

// A bar between a left-aligned control and the rest of its parent; dragging it resizes that
// control live. Neither side shrinks below a minimum, and the bar never snaps a side shut.
class Splitter final : public QFrame {
    Q_OBJECT
public:
    explicit Splitter(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* resizedControl() const;

    QWidget* m_control = nullptr;
    int m_pressX = 0;
    int m_startWidth = 0;
};

} // namespace platform
