#include "window/BoundedSpinBox.h"

std::optional<double> BoundedSpinBox::outside(const QString& text) const {
    QString number = text;
    if (number.startsWith(prefix()))
        number.remove(0, prefix().size());
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    bool read = false;
    const double value = locale().toDouble(number.trimmed(), &read);
    if (!read || (value >= minimum() && value <= maximum()))
        return std::nullopt;
    return value;
}

QValidator::State BoundedSpinBox::validate(QString& text, int& position) const {
    const QValidator::State state = QDoubleSpinBox::validate(text, position);
    return state == QValidator::Invalid && outside(text) ? QValidator::Intermediate : state;
}

void BoundedSpinBox::fixup(QString& text) const {
    // Called when a number that is not acceptable is finished; the box then goes back to its value.
    if (const std::optional<double> typed = outside(text))
        emit refused(*typed);
    QDoubleSpinBox::fixup(text);
}
