#pragma once

#include <cstdint>

class QImage;

// A colour as the board guide stores it: red in bits 0-7, green in 8-15, blue in 16-23.
using TColor = std::uint32_t;

// Blends a soft elliptical ring of colour C into a 32-bit bitmap (B, G, R, fourth byte per pixel),
// inscribed in columns 0..W and rows 0..H. Pixels outside the ellipse keep their value; the fourth
// byte is never changed. With glow the ring gets a white core at 0.875 of the radius. A bitmap
// narrower or lower than two pixels has no ring geometry and stays as it is.
void DrawRing(QImage& bitmap, int W, int H, float I, TColor C, bool glow);
