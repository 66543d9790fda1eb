#pragma once

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

// How far a play has got and how long it has left. The board reports nothing until it is done,
// so the part played is the time since the board call began against the table's duration
// (rows ÷ rate); the bar fills when the call returns.
class PlayProgressBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit PlayProgressBar(QWidget* parent);

    void start(double seconds);
    void finish();

private:
    void advance();

    QElapsedTimer m_clock;
    QTimer m_ticks;
    double m_seconds = 0;
};
