/*
 * Polls a shared clock every 100 ms while a play runs and turns the time into the pass into a bar
 * position and a text. start() sets the pass length and clock that each tick reads; finish() and
 * clear() stop the ticks, so no late one overwrites what they show.
 */
#include "window/PlayProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/Handler.h"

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

void PlayProgressBar::start(double seconds, Passes passes, std::shared_ptr<const PassClock> clock) {
    m_seconds = seconds;
    m_passes = passes;
    m_clock = std::move(clock);
    setValue(0);
    setTextVisible(true);
    // Shows the first text without waiting for a tick; it reads the clock, which must be set by
    // now and not null.
    advance();
    m_ticks.start();
}

void PlayProgressBar::clear() {
    m_ticks.stop();
    setValue(0);
    setTextVisible(false);
}

void PlayProgressBar::finish() {
    m_ticks.stop();
    setValue(steps);
    setFormat(QStringLiteral("Played"));
}

void PlayProgressBar::advance() {
    const int begun = m_clock->pass(); // 0 until the first pass begins
    const int pass = std::max(begun, 1);
    const double elapsed = begun > 0 ? m_clock->secondsIntoPass() : 0;
    // Full only when the board says it is done.
    const double part = m_seconds > 0 ? std::min(elapsed / m_seconds, 0.999) : 0.999;
    setValue(int(part * steps));
    const double left = std::max(m_seconds - elapsed, 0.0);
    // Rounded up: 125 s with 3.2 s elapsed leaves 121.8, shown as "2 min 2 s left". It counts the
    // current pass, not the whole play.
    const int seconds = int(std::ceil(left));
    const QString timeLeft = seconds < 60
                                 ? QStringLiteral("%1 s left").arg(seconds)
                                 : QStringLiteral("%1 min %2 s left").arg(seconds / 60).arg(seconds % 60);
    // An empty count, a play without a set end, equals no number and so reaches the last branch.
    if (m_passes.count == 1)
        setFormat(timeLeft);
    else if (m_passes.count)
        setFormat(QStringLiteral("pass %1 of %2: ").arg(pass).arg(*m_passes.count) + timeLeft);
    else
        setFormat(QStringLiteral("pass %1: ").arg(pass) + timeLeft);
}
