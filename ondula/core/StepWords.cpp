#include "core/StepWords.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

QString stepsInWords(double smallest, double largest) {
    const double scale = std::max(std::fabs(smallest), std::fabs(largest));
    const bool seconds = scale >= 1 || scale == 0;
    const double factor = seconds ? 1 : scale >= 1e-4 ? 1e3 : 1e6;
    const QString unit = seconds         ? QStringLiteral(" s")
                         : scale >= 1e-4 ? QStringLiteral(" ms")
                                         : QStringLiteral(" µs");
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto number = [&](double step) { return locale.toString(step * factor, 'g', 4); };
    if (number(smallest) == number(largest))
        return number(largest) + unit;
    return number(smallest) + QStringLiteral(" to ") + number(largest) + unit;
}
