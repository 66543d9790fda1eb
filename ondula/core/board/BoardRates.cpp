/*
 * Writes the board's rates as text and reads them back through the same number formatting, so each
 * listed choice is accepted.
 */
#include "core/board/BoardRates.h"

#include <QLocale>
#include <QStringList>

QString rateChoices() {
    QStringList rates;
    for (const double rate : board::rates)
        rates.append(QString::number(rate));
    return rates.mid(0, rates.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + rates.last();
}

std::optional<double> rateNamed(const QString& text) {
    // The text must match exactly: "1,000" and "1000.0" give nothing.
    for (const double rate : board::rates)
        if (text == QString::number(rate))
            return rate;
    return std::nullopt;
}

QString rateCaption(double rowsPerSecond) {
    return QLocale(QLocale::English).toString(qint64(rowsPerSecond));
}
