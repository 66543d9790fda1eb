#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "core/board/BoardRange.h"
#include "core/generate/WaveRecipe.h"
#include "core/generate/WaveShape.h"

// One channel row as the user left it.
struct GeneratorChannel {
    WaveShape shape = WaveShape::Sine;
    ShapeSettings settings{1, 0, 10, 0, 0.5};
    QString formula;                 // the user's own, for WaveShape::Formula
    std::optional<BoardRange> range; // none: the board's range
};

// The bounds of a channel's settings, as its boxes take them.
struct SettingBounds {
    double low;
    double high;
    bool holds(double value) const { return value >= low && value <= high; }
};
inline constexpr SettingBounds amplitudeBounds{0, 20};   // volts
inline constexpr SettingBounds offsetBounds{-20, 20};    // volts
inline constexpr SettingBounds frequencyBounds{0, 1000}; // Hz: up to the highest rate's Nyquist
inline constexpr SettingBounds phaseBounds{-360, 360};   // degrees
inline constexpr SettingBounds dutyBounds{0, 1};         // part of a cycle

// What the waveform generator remembers between openings and runs: the duration, how many
// channels, and every channel row (rows past the count included, so that a count raised again gets
// them back).
struct GeneratorFields {
    double durationSeconds = 1;
    int channelCount = 1;
    QList<GeneratorChannel> channels; // up to maxWaveChannels; a missing one starts as a sine
};
