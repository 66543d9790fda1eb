/*
 * Turns a shape and its settings into the text of a formula in t, and gives each shape its name.
 * shapeFormula builds the argument with cycles, then shaped wraps it in the function, the
 * amplitude and the offset; times and plus leave out the factors and terms that change nothing.
 * Nothing is evaluated here and no state is kept.
 */
#include "core/generate/WaveShape.h"

#include <stdexcept>

#include "core/ShortestNumber.h"

namespace {

// " + value" written as "+value" or "-value"; nothing for 0.
std::string plus(double value) {
    if (value == 0)
        return {};
    // A negative number brings its own minus sign, so only a positive one needs a sign added.
    std::string text = value > 0 ? "+" : "";
    return text.append(shortestNumber(value));
}

// "value*" as a factor; nothing for 1, "-" for -1.
std::string times(double value) {
    if (value == 1)
        return {};
    if (value == -1)
        return "-";
    return shortestNumber(value) + "*";
}

// The phase in cycles: frequency*t+phase/360.
std::string cycles(const ShapeSettings& settings) {
    // Frequency 2 and phase 90 give 2*t+0.25.
    return times(settings.frequency) + "t" + plus(settings.phaseDegrees / 360);
}

std::string shaped(const std::string& function, const std::string& argument, const ShapeSettings& settings) {
    return times(settings.amplitude) + function + "(" + argument + ")" + plus(settings.offset);
}

} // namespace

std::string shapeName(WaveShape shape) {
    switch (shape) {
    case WaveShape::Dc:
        return "DC";
    case WaveShape::Sine:
        return "Sine";
    case WaveShape::Square:
        return "Square";
    case WaveShape::Triangle:
        return "Triangle";
    case WaveShape::Ramp:
        return "Ramp";
    case WaveShape::Formula:
        return "Formula";
    }
    throw std::logic_error("no such wave shape");
}

std::string shapeFormula(WaveShape shape, const ShapeSettings& settings) {
    switch (shape) {
    case WaveShape::Dc:
        return shortestNumber(settings.offset);
    case WaveShape::Sine: {
        const std::string x = cycles(settings);
        // A sum needs brackets so that 2*pi multiplies the phase too: 2*pi*(2*t+0.25), but
        // 2*pi*2*t. The search starts at 1 because a leading minus, as in -t, makes no sum.
        const bool sum = x.find_first_of("+-", 1) != std::string::npos;
        return shaped("sin", std::string("2*pi*").append(sum ? "(" : "").append(x).append(sum ? ")" : ""),
                      settings);
    }
    case WaveShape::Square: {
        std::string x = cycles(settings);
        if (settings.duty != 0.5)
            x.append(",").append(shortestNumber(settings.duty));
        return shaped("square", x, settings);
    }
    case WaveShape::Triangle:
        return shaped("triangle", cycles(settings), settings);
    case WaveShape::Ramp:
        return shaped("saw", cycles(settings), settings);
    case WaveShape::Formula:
        break;
    }
    throw std::logic_error("a formula channel has no shape to write");
}
