#pragma once

#include <QString>

#include <cmath>
#include <cstddef>
#include <vector>

#include <sndfile.h>

#include "FileBytes.h"

// A few tones, one a channel, within ±0.9: smooth enough for a lossy codec.
inline double toneSample(std::size_t frame, int channel) {
    const double pi = std::acos(-1.0);
    return 0.9 * std::sin(2 * pi * (channel + 1) * double(frame) / 100 + channel);
}

// The tones' frames, interleaved.
inline std::vector<double> tones(std::size_t frames, int channels) {
    std::vector<double> samples(frames * std::size_t(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[f * std::size_t(channels) + std::size_t(c)] = toneSample(f, c);
    return samples;
}

// Writes interleaved samples through libsndfile; answers false when it refuses.
inline bool writeAudio(const QString& path, int format, int channels, int rate,
                       const std::vector<double>& samples) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(nameOf(path).c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool written = sf_writef_double(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}
