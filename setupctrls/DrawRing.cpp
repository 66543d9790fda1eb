#include "setupctrls/DrawRing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QImage>

namespace {

// Inside 0.77 of the radius the ring has faded into the flat inner tint.
constexpr float innerR2 = 0.5929f;

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "32-bit pixels are read as B, G, R, fourth byte");

// Channel values are rounded to nearest with ties to even, in double so that the sum of the two
// single-precision products is exact before rounding.
std::uint8_t mix(std::uint8_t pixel, std::uint8_t colour, float a, float b) {
    const double v = std::nearbyint(double(pixel) * double(b) + double(colour) * double(a));
    return std::uint8_t(std::clamp(v, 0.0, 255.0));
}

} // namespace

void DrawRing(QImage& bitmap, int W, int H, float I, TColor C, bool glow) {
    if (W < 1 || H < 1 || bitmap.depth() != 32 || bitmap.width() <= W || bitmap.height() <= H)
        return;
    const float sx = 2.0f / float(W);
    const float sy = 2.0f / float(H);
    const std::uint8_t cr = C & 0xFF, cg = (C >> 8) & 0xFF, cb = (C >> 16) & 0xFF;
    // The idle rings are drawn in the first paint: what is the same for many pixels is worked out
    // once. A column's squared distance from the centre is the same on every row, and inside the
    // ring every pixel blends by one factor, so each channel value there has one result.
    std::vector<float> dx2(std::size_t(W) + 1);
    for (int x = 0; x <= W; ++x) {
        const float dx = float(x) * sx - 1.0f;
        dx2[std::size_t(x)] = dx * dx;
    }
    const float innerA = 0.16f * I;
    const float innerB = 1.0f - innerA;
    std::array<std::uint8_t, 256> innerBlue, innerGreen, innerRed;
    for (int v = 0; v < 256; ++v) {
        innerBlue[std::size_t(v)] = mix(std::uint8_t(v), cb, innerA, innerB);
        innerGreen[std::size_t(v)] = mix(std::uint8_t(v), cg, innerA, innerB);
        innerRed[std::size_t(v)] = mix(std::uint8_t(v), cr, innerA, innerB);
    }
    for (int y = 0; y <= H; ++y) {
        std::uint8_t* p = bitmap.scanLine(y);
        const float dy = float(y) * sy - 1.0f;
        const float dy2 = dy * dy;
        for (int x = 0; x <= W; ++x, p += 4) {
            const float r2 = dx2[std::size_t(x)] + dy2;
            if (r2 >= 1.0f)
                continue;
            if (r2 < innerR2) {
                p[0] = innerBlue[p[0]];
                p[1] = innerGreen[p[1]];
                p[2] = innerRed[p[2]];
                continue;
            }
            float a = 1.0f - 8.0f * std::fabs(std::sqrt(r2) - 0.875f);
            if (glow) {
                a = 2.0f * a;
                if (a > 1.0f) {
                    p[0] = p[1] = p[2] = 0xFF;
                    p[3] = 0;
                    a = 2.0f - a;
                }
            }
            a = a * I;
            const float b = 1.0f - a;
            p[0] = mix(p[0], cb, a, b);
            p[1] = mix(p[1], cg, a, b);
            p[2] = mix(p[2], cr, a, b);
        }
    }
}
