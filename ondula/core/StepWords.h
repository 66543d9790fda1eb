#pragma once

#include <QString>

// Seconds in words, in the unit that suits `scale` (s, ms or µs) to 4 digits: "-100 ms".
QString secondsInWords(double seconds, double scale);

// A time step, or a span of steps, in words with one unit for both: "1 µs", "0.1 to 2 ms".
QString stepsInWords(double smallest, double largest);
