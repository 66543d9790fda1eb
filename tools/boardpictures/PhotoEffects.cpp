/*
 * Alters 32-bit QImage pixels in place to soften, light, grain and speckle a rendering. Randomness
 * comes from an integer hash of coordinates and a seed, which is used directly for per-pixel noise
 * and dust, and interpolated between lattice points for slow drift. No state is kept between
 * calls, so a result depends only on the arguments. Each effect rounds its results back to bytes,
 * so the order in which effects are applied matters.
 */
#include "PhotoEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace photo {

namespace {

// Each step can be undone, so distinct inputs never collide here. Zero maps to zero.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a visible crease.
double smooth(double t) {
    return t * t * (3.0 - 2.0 * t);
}

// Running-sum box filter that repeats the end samples beyond the borders. The line must not be
// empty and tmp must have the same length; the result ends up in line through the swap.
void boxPass(std::vector<float>& line, std::vector<float>& tmp, int radius) {
    const int n = int(line.size());
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += line[std::clamp(i, 0, n - 1)];
    const double scale = 1.0 / (2 * radius + 1);
    for (int i = 0; i < n; ++i) {
        tmp[i] = float(sum * scale);
        // Slides the window from i to i + 1. With radius 2 and i = 5 it covers 3..7, so sample 8
        // enters and sample 3 leaves.
        sum += line[std::min(i + radius + 1, n - 1)] - line[std::max(i - radius, 0)];
    }
    line.swap(tmp);
}

// qRgb keeps only the low eight bits of a channel, so an unclamped 260 would wrap to 4.
int clampByte(double v) {
    return std::clamp(int(std::lround(v)), 0, 255);
}

} // namespace

double hash01(int x, int y, std::uint32_t seed) {
    const std::uint32_t h = mix(std::uint32_t(x) * 0x9E3779B1U ^ mix(std::uint32_t(y) + seed * 0x85EBCA77U));
    // The top 24 bits divided by 2^24 stay strictly below 1, which addDust relies on to keep
    // positions inside the image.
    return (h >> 8) / double(1U << 24);
}

double valueNoise(double x, double y, double cell, std::uint32_t seed) {
    const double fx = x / cell, fy = y / cell;
    // Floor, not truncation, keeps fractions in [0, 1) for negative coordinates: -0.5 lies in cell
    // -1 at 0.5.
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const double tx = smooth(fx - ix), ty = smooth(fy - iy);
    const double a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const double c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

void blurAlpha(QImage& image, int radius) {
    const int w = image.width(), h = image.height();
    std::vector<float> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = float(qAlpha(row[x]));
    }
    // A radius of 8 gives three passes of 9 samples, with a standard deviation of about 4.5
    // pixels. Radii below 2 still blur.
    const int passRadius = std::max(1, radius / 2);
    std::vector<float> line, tmp;
    for (int y = 0; y < h; ++y) {
        line.assign(alpha.begin() + size_t(y) * w, alpha.begin() + size_t(y + 1) * w);
        tmp.resize(line.size());
        for (int pass = 0; pass < 3; ++pass)
            boxPass(line, tmp, passRadius);
        std::copy(line.begin(), line.end(), alpha.begin() + size_t(y) * w);
    }
    // The buffers still have row length here; the column passes need both at the image height.
    line.resize(h);
    tmp.resize(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            line[y] = alpha[size_t(y) * w + x];
        for (int pass = 0; pass < 3; ++pass)
            boxPass(line, tmp, passRadius);
        for (int y = 0; y < h; ++y)
            alpha[size_t(y) * w + x] = line[y];
    }
    // The shadow mask is black, so premultiplied colour channels stay zero.
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, clampByte(alpha[size_t(y) * w + x]));
    }
}

void addGrain(QImage& image, double amount, std::uint32_t seed) {
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Sum of uniforms: close enough to Gaussian sensor noise.
            const double n =
                (hash01(x, y, seed) + hash01(x, y, seed + 1) + hash01(x, y, seed + 2) - 1.5) * 2.0;
            const double drift = (valueNoise(x, y, 90, seed + 7) - 0.5) * 0.06;
            const double f = 1.0 + drift;
            // Red and blue get separate offsets of up to 0.3 * amount, while green gets none,
            // which tints the grain.
            const double cr = (hash01(x, y, seed + 3) - 0.5) * amount * 0.6;
            const double cb = (hash01(x, y, seed + 4) - 0.5) * amount * 0.6;
            const QRgb p = row[x];
            row[x] = qRgb(clampByte(qRed(p) * f + n * amount + cr), clampByte(qGreen(p) * f + n * amount),
                          clampByte(qBlue(p) * f + n * amount + cb));
        }
    }
}

void addDust(QImage& image, int specks, std::uint32_t seed) {
    for (int i = 0; i < specks; ++i) {
        const int x = int(hash01(i, 1, seed) * image.width()), y = int(hash01(i, 2, seed) * image.height());
        const double strength = 0.25 + 0.5 * hash01(i, 3, seed);
        const int size = hash01(i, 4, seed) > 0.85 ? 2 : 1;
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
                if (x + dx >= image.width() || y + dy >= image.height())
                    continue;
                QRgb& p = reinterpret_cast<QRgb*>(image.scanLine(y + dy))[x + dx];
                // Moves a channel part of the way to 235: at strength 0.5, 35 becomes 135.
                // Brighter values are pulled down.
                const auto lift = [strength](int c) { return clampByte(c + (235 - c) * strength); };
                p = qRgb(lift(qRed(p)), lift(qGreen(p)), lift(qBlue(p)));
            }
        }
    }
}

void applyLighting(QImage& image) {
    const double w = image.width(), h = image.height();
    const double diag = std::hypot(w, h);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double key = 1.0 - std::hypot(x - w * 0.28, y - h * 0.22) / diag; // 1 near the light
            // Scaled so that r is about 1 in the corners whatever the aspect ratio, where the
            // vignette leaves about 78% of the light.
            const double r = std::hypot((x - w / 2) / w, (y - h / 2) / h) * 1.41;
            const double vignette = 1.0 - 0.22 * std::pow(r, 2.4);
            // Ranges from about 1.07 at the light to about 0.7 in the lower right corner.
            const double f = (0.82 + 0.3 * key) * vignette;
            // A slightly warm lamp.
            const QRgb p = row[x];
            row[x] =
                qRgb(clampByte(qRed(p) * f * 1.04), clampByte(qGreen(p) * f), clampByte(qBlue(p) * f * 0.95));
        }
    }
}

} // namespace photo
