#pragma once

#include <QProgressBar>
#include <QTimer>

#include <memory>

#include "core/board/PassClock.h"
#include "core/board/Passes.h"

// How far a play has got and how long it has left. The board reports nothing until it is done,
// so the part played is the time since the board call began against the table's duration
// (rows ÷ rate); the bar fills when the call returns. A play of several passes shows the pass
// being played ("pass 3 of 10", "pass 7") and fills once a pass.
class PlayProgressBar final : public QProgressBar {
    Q_OBJECT
public:
    explicit PlayProgressBar(QWidget* parent);

    // A play of `passes` of `seconds` each begins; `clock` tells which pass and since when.
    void start(double seconds, Passes passes, std::shared_ptr<const PassClock> clock);
    void finish();
    // Nothing played yet: an empty bar without text.
    void clear();

private:
    void advance();

    QTimer m_ticks;
    double m_seconds = 0;
    Passes m_passes;
    std::shared_ptr<const PassClock> m_clock;
};
