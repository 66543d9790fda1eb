#include "window/PlayProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Handler.h"

namespace {

constexpr int steps = 1000;

} // namespace

PlayProgressBar::PlayProgressBar(QWidget* parent)
    : QProgressBar(parent) {
    setRange(0, steps);
    setValue(0);
    setTextVisible(false);
    m_ticks.setInterval(100);
    connect(&m_ticks, &QTimer::timeout, this, platform::handler(this, &PlayProgressBar::advance));
}

void PlayProgressBar::start(double seconds) {
    m_seconds = seconds;
    m_clock.start();
    setValue(0);
    setTextVisible(true);
    advance();
    m_ticks.start();
}

void PlayProgressBar::finish() {
    m_ticks.stop();
    setValue(steps);
    setFormat(QStringLiteral("Played"));
}

void PlayProgressBar::advance() {
    const double elapsed = double(m_clock.elapsed()) / 1000;
    // Full only when the board says it is done.
    const double part = m_seconds > 0 ? std::min(elapsed / m_seconds, 0.999) : 0.999;
    setValue(int(part * steps));
    const double left = std::max(m_seconds - elapsed, 0.0);
    const int seconds = int(std::ceil(left));
    setFormat(seconds < 60 ? QStringLiteral("%1 s left").arg(seconds)
                           : QStringLiteral("%1 min %2 s left").arg(seconds / 60).arg(seconds % 60));
}
