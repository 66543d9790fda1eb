#pragma once

#include <QStringList>

#include "core/WaveRecipe.h"

// What the waveform generator remembers between runs: the duration, how many channels, and every
// channel row's formula (rows past the count included, so that a count raised again gets them back).
struct GeneratorFields {
    double durationSeconds = 1;
    int channelCount = 1;
    QStringList formulas; // up to maxWaveChannels; a missing one starts as a sine
};
