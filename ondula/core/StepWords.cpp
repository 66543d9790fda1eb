/*
 * Puts times into words with a unit chosen from a scale, not from the number itself, so that both
 * ends of a span can share one unit.
 */
#include "core/StepWords.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

QString unitFor(double scale) {
    const double magnitude = std::fabs(scale);
    return magnitude >= 1 || magnitude == 0 ? QStringLiteral(" s")
           : magnitude >= 1e-4              ? QStringLiteral(" ms")
                                            : QStringLiteral(" µs");
}

QString numberFor(double seconds, double scale) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double magnitude = std::fabs(scale);
    // The limits must match unitFor's: a scale of 0.002 gives 1e3 here and "ms" there.
    const double factor = magnitude >= 1 || magnitude == 0 ? 1 : magnitude >= 1e-4 ? 1e3 : 1e6;
    return locale.toString(seconds * factor, 'g', 4);
}

} // namespace

QString secondsInWords(double seconds, double scale) {
    return numberFor(seconds, scale) + unitFor(scale);
}

QString stepsInWords(double smallest, double largest) {
    const double scale = std::max(std::fabs(smallest), std::fabs(largest));
    // Compared as written, at 4 digits: 0.001 and 0.00100001 give "1 ms", not a span.
    if (numberFor(smallest, scale) == numberFor(largest, scale))
        return secondsInWords(largest, scale);
    return numberFor(smallest, scale) + QStringLiteral(" to ") + secondsInWords(largest, scale);
}
