#pragma once

#include <string>

// The shapes a channel of a generated waveform may take. Each but Formula writes a formula for
// WaveFormula.h, which the user sees and may edit; a phase in degrees shifts the shape by that
// part of a cycle:
//     Dc        offset                                     "0.5"
//     Sine      amplitude*sin(2*pi*(frequency*t+phase/360))+offset
//     Square    amplitude*square(frequency*t+phase/360, duty)+offset
//     Triangle  amplitude*triangle(frequency*t+phase/360)+offset
//     Ramp      amplitude*saw(frequency*t+phase/360)+offset
// with the numbers in their shortest form and what does nothing left out: a zero offset or phase,
// an amplitude or frequency of 1, a duty of 0.5.
enum class WaveShape { Dc, Sine, Square, Triangle, Ramp, Formula };

struct ShapeSettings {
    double amplitude = 1; // volts
    double offset = 0;    // volts
    double frequency = 1; // Hz
    double phaseDegrees = 0;
    double duty = 0.5; // square: the part of a cycle at +amplitude
};

// "DC", "Sine", "Square", "Triangle", "Ramp" or "Formula".
std::string shapeName(WaveShape shape);

// Throws std::logic_error for WaveShape::Formula, which has no formula of its own.
std::string shapeFormula(WaveShape shape, const ShapeSettings& settings);
