#include "window/FormFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// a × b ÷ c, rounded to the nearest integer with halves away from zero.
int mulDiv(int a, int b, int c) {
    return int(std::lround(double(a) * b / c));
}

} // namespace

int FormFont::size() const {
    return -mulDiv(height, 72, pixelsPerInch);
}

void FormFont::setSize(int points) {
    height = -mulDiv(points, pixelsPerInch, 72);
}

QFont FormFont::toQFont() const {
    QFont font(name);
    font.setPixelSize(std::max(1, std::abs(height)));
    return font;
}
