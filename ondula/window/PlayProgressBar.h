#pragma once

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

#include "core/Passes.h"

// How far a play has got and how long it has left. The board reports nothing until it is done,
// so the part played is the time since the board call began against the table's duration
// (rows ÷ rate); the bar fills when the call returns. A play of several passes shows the pass
// being played ("pass 3 of 10", "pass 7") and fills once a pass.
class PlayProgressBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit PlayProgressBar(QWidget* parent);

    // A play of one pass's `seconds` begins.
    void start(double seconds, Passes passes = {});
    // Pass `pass` (from 1) begins.
    void startPass(int pass);
    void finish();
    // Nothing played yet: an empty bar without text.
    void clear();

private:
    void advance();

    QElapsedTimer m_clock;
    QTimer m_ticks;
    double m_seconds = 0;
    Passes m_passes;
    int m_pass = 1;
};
