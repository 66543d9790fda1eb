#pragma once

#include <cstdint>

#include <QImage>

// Pixel operations that turn a clean rendering into something that reads as a photograph.
// All randomness comes from a hash of the pixel position and a fixed seed, so the output
// is the same on every run.
namespace photo {

// Uniform value in [0, 1) for an integer lattice point.
double hash01(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1) with features about `cell` pixels across.
double valueNoise(double x, double y, double cell, std::uint32_t seed);

// Blurs the alpha channel of an ARGB32 (premultiplied) image in place: three box passes
// approximate a Gaussian of the given radius.
void blurAlpha(QImage& image, int radius);

// Adds sensor grain (per pixel, slightly coloured) and a low-frequency brightness drift.
void addGrain(QImage& image, double amount, std::uint32_t seed);

// A few pale specks of dust, one or two pixels each.
void addDust(QImage& image, int specks, std::uint32_t seed);

// Soft key light from the upper left and a gentle lens fall-off toward the corners.
void applyLighting(QImage& image);

} // namespace photo
