#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "core/board/BoardRange.h"
#include "core/generate/WaveShape.h"
#include "window/GeneratorFields.h"

class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// One channel's row in the waveform generator: a shape with its settings, the formula they write
// (the user may edit it, which makes the shape "Formula"), the channel's range, and under them
// what is wrong with the formula.
class ChannelShapeRow final : public QObject {
    Q_OBJECT
public:
    // Its controls go into `grid` at `gridRow` (the error at the row below), as `parent`'s children.
    ChannelShapeRow(int channel, QGridLayout* grid, int gridRow, QWidget* parent);

    // The shape, its settings, the formula and the range, as the user left them.
    GeneratorChannel state() const;
    // Back as `state` says; the board's range where it names none.
    void restore(const GeneratorChannel& state, BoardRange boardRange);
    QString formula() const;
    BoardRange range() const;
    void setRange(BoardRange range);
    // Empty for none.
    void showError(const QString& text);
    // Where the error shows, to be brought into view.
    QWidget* errorLabel() const;
    void setShown(bool shown);
    void setEnabled(bool enabled);
    // Its controls in Tab order.
    QList<QWidget*> controls() const;

signals:
    void formulaChanged();
    void rangeChanged();

private:
    QDoubleSpinBox* addSetting(QGridLayout* grid, int gridRow, int column, const QString& what);
    void setShape(WaveShape shape, const ShapeSettings& settings);
    WaveShape shape() const;
    ShapeSettings settings() const;
    void shapeChosen();
    void writeFormula();

    int m_channel;
    QLabel* m_label;
    QComboBox* m_shapeCombo;
    QDoubleSpinBox* m_amplitude;
    QDoubleSpinBox* m_offset;
    QDoubleSpinBox* m_frequency;
    QDoubleSpinBox* m_phase;
    QDoubleSpinBox* m_duty;
    QLineEdit* m_formulaEdit;
    QComboBox* m_rangeCombo;
    QLabel* m_errorLabel;
};
