#pragma once

#include <QDoubleSpinBox>

#include <optional>

// A number box that takes a number beyond its range as typed, instead of dropping the key that
// makes it so (which turns 99999 into 999 without a word), and refuses it when it is finished:
// the box keeps its value and says what was typed, for the window to say why.
class BoundedSpinBox final : public QDoubleSpinBox {
    Q_OBJECT
public:
    using QDoubleSpinBox::QDoubleSpinBox;

    QValidator::State validate(QString& text, int& position) const override;
    void fixup(QString& text) const override;

signals:
    void refused(double typed) const;

private:
    // The number in `text` when it lies outside the range.
    std::optional<double> outside(const QString& text) const;
};
