#pragma once

#include <QString>

// A time step, or a span of steps, in words with one unit for both: "1 µs", "0.1 to 2 ms".
QString stepsInWords(double smallest, double largest);
