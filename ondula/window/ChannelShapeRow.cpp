/*
 * Builds one channel's controls in a grid and keeps its formula text in step with its shape and
 * settings. A change of shape or setting ends in writeFormula, which puts the shape's formula in
 * the edit, and the edit's textChanged goes out as formulaChanged. Typing works the other way: it
 * switches the shape to Formula, after which writeFormula leaves the text alone. A whole channel
 * passes in through restore and out through state.
 */
#include "window/ChannelShapeRow.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/Handler.h"
#include "window/BoardChoices.h"
#include "window/WavePreview.h"

namespace {

// The order is that of the combo's items, and an item's index is looked up here to get its shape.
// Formula must stay last, because typing in the formula edit selects the last index.
constexpr WaveShape shapes[] = {WaveShape::Dc,       WaveShape::Sine, WaveShape::Square,
                                WaveShape::Triangle, WaveShape::Ramp, WaveShape::Formula};

} // namespace

ChannelShapeRow::ChannelShapeRow(int channel, QGridLayout* grid, int gridRow, QWidget* parent)
    : QObject(parent)
    , m_channel(channel) {
    const QString name = QStringLiteral("Ch %1").arg(channel + 1);
    m_label = new QLabel(name, parent);
    grid->addWidget(m_label, gridRow, 0);
    m_shapeCombo = new QComboBox(parent);
    m_shapeCombo->setObjectName(QStringLiteral("ShapeCombo%1").arg(channel + 1));
    m_shapeCombo->setAccessibleName(name + QStringLiteral(" shape"));
    for (WaveShape shape : shapes)
        m_shapeCombo->addItem(QString::fromStdString(shapeName(shape)));
    m_label->setBuddy(m_shapeCombo);
    grid->addWidget(m_shapeCombo, gridRow, 1);
    m_amplitude = addSetting(grid, gridRow, 2, QStringLiteral("amplitude"));
    m_offset = addSetting(grid, gridRow, 3, QStringLiteral("offset"));
    m_frequency = addSetting(grid, gridRow, 4, QStringLiteral("frequency"));
    m_phase = addSetting(grid, gridRow, 5, QStringLiteral("phase"));
    m_duty = addSetting(grid, gridRow, 6, QStringLiteral("duty"));
    const auto limit = [](QDoubleSpinBox* box, SettingBounds bounds, int decimals, const char* suffix) {
        box->setDecimals(decimals);
        box->setRange(bounds.low, bounds.high);
        box->setSuffix(QString::fromUtf8(suffix));
    };
    limit(m_amplitude, amplitudeBounds, 3, " V");
    limit(m_offset, offsetBounds, 3, " V");
    limit(m_frequency, frequencyBounds, 3, " Hz");
    limit(m_phase, phaseBounds, 1, "°");
    // The box shows percent while ShapeSettings holds a fraction: a duty of 0.25 appears as 25 %.
    // setShape and settings convert between the two.
    limit(m_duty, {dutyBounds.low * 100, dutyBounds.high * 100}, 1, " %");
    m_formulaEdit = new QLineEdit(parent);
    m_formulaEdit->setObjectName(QStringLiteral("FormulaEdit%1").arg(channel + 1));
    m_formulaEdit->setAccessibleName(name + QStringLiteral(" formula"));
    m_formulaEdit->setMinimumWidth(220);
    grid->addWidget(m_formulaEdit, gridRow, 7);
    m_rangeCombo = new QComboBox(parent);
    m_rangeCombo->setObjectName(QStringLiteral("RangeCombo%1").arg(channel + 1));
    m_rangeCombo->setAccessibleName(name + QStringLiteral(" range"));
    addRangeItems(m_rangeCombo);
    grid->addWidget(m_rangeCombo, gridRow, 8);
    m_errorLabel = new QLabel(parent);
    m_errorLabel->setObjectName(QStringLiteral("FormulaError%1").arg(channel + 1));
    m_errorLabel->setStyleSheet(QStringLiteral("color: %1").arg(WavePreview::warningColour.name()));
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->hide();
    // The error goes on the grid row below the controls, so a channel takes two grid rows.
    grid->addWidget(m_errorLabel, gridRow + 1, 1, 1, 8);

    // Connected only now that the ranges are set and the boxes filled: both can emit change
    // signals, and writeFormula needs m_formulaEdit to exist.
    for (QDoubleSpinBox* box : {m_amplitude, m_offset, m_frequency, m_phase, m_duty})
        connect(box, &QDoubleSpinBox::valueChanged, this,
                platform::handler(this, &ChannelShapeRow::writeFormula));
    connect(m_shapeCombo, &QComboBox::currentIndexChanged, this,
            platform::handler(this, &ChannelShapeRow::shapeChosen));
    // Only the user's own typing makes the shape "Formula"; a shape writing its formula does not.
    connect(m_formulaEdit, &QLineEdit::textEdited, this, platform::handler([this] {
                // With the combo silenced, shapeChosen runs once by the direct call, not a second
                // time through currentIndexChanged.
                const QSignalBlocker quiet(m_shapeCombo);
                m_shapeCombo->setCurrentIndex(int(std::size(shapes)) - 1);
                shapeChosen();
            }));
    // textChanged covers typed text and text set by writeFormula or restore alike, so listeners
    // need this one signal for either.
    connect(m_formulaEdit, &QLineEdit::textChanged, this, &ChannelShapeRow::formulaChanged);
    connect(m_rangeCombo, &QComboBox::currentIndexChanged, this, &ChannelShapeRow::rangeChanged);
    const GeneratorChannel start;
    // Sets the shape, the settings and, through them, the first formula. The range combo is not
    // touched until setRange.
    setShape(start.shape, start.settings);
}

QDoubleSpinBox* ChannelShapeRow::addSetting(QGridLayout* grid, int gridRow, int column, const QString& what) {
    // The row itself is no widget, so the box gets the widget that was given to the constructor as
    // the row's parent.
    auto* box = new QDoubleSpinBox(qobject_cast<QWidget*>(parent()));
    box->setObjectName(QStringLiteral("%1%2").arg(what).arg(m_channel + 1));
    box->setAccessibleName(QStringLiteral("Ch %1 %2").arg(m_channel + 1).arg(what));
    box->setKeyboardTracking(false); // a formula per finished number, not per keystroke
    grid->addWidget(box, gridRow, column);
    return box;
}

QString ChannelShapeRow::formula() const {
    return m_formulaEdit->text();
}

GeneratorChannel ChannelShapeRow::state() const {
    // The formula is stored for every shape, though restore reads it back for Formula only.
    return {shape(), settings(), formula(), range()};
}

void ChannelShapeRow::restore(const GeneratorChannel& state, BoardRange boardRange) {
    // For the other shapes this already writes the formula from the settings, so the stored text
    // is needed for Formula alone.
    setShape(state.shape, state.settings);
    if (state.shape == WaveShape::Formula)
        m_formulaEdit->setText(state.formula);
    // A channel stored without a range of its own takes the board's.
    setRange(state.range.value_or(boardRange));
}

void ChannelShapeRow::setShape(WaveShape shape, const ShapeSettings& settings) {
    {
        // The row, the boxes and the combo stay silent until all the values are in, so no formula
        // is written from a mix of old and new settings. The block ends before shapeChosen, which
        // writes the formula once and lets formulaChanged out.
        const QSignalBlocker quiet(this);
        for (auto [box, value] : {std::pair{m_amplitude, settings.amplitude},
                                  {m_offset, settings.offset},
                                  {m_frequency, settings.frequency},
                                  {m_phase, settings.phaseDegrees},
                                  {m_duty, settings.duty * 100}}) {
            const QSignalBlocker quietBox(box);
            box->setValue(value);
        }
        const QSignalBlocker quietCombo(m_shapeCombo);
        m_shapeCombo->setCurrentIndex(int(std::find(std::begin(shapes), std::end(shapes), shape) - shapes));
    }
    shapeChosen();
}

WaveShape ChannelShapeRow::shape() const {
    // With no item chosen the index is -1, which is clamped to 0 and reads as Dc.
    return shapes[std::clamp(m_shapeCombo->currentIndex(), 0, int(std::size(shapes)) - 1)];
}

ShapeSettings ChannelShapeRow::settings() const {
    return {m_amplitude->value(), m_offset->value(), m_frequency->value(), m_phase->value(),
            m_duty->value() / 100};
}

void ChannelShapeRow::shapeChosen() {
    // Each shape's settings are the ones its formula uses.
    const WaveShape chosen = shape();
    // Dc keeps only its offset, and Formula uses none of the boxes.
    const bool periodic = chosen != WaveShape::Dc && chosen != WaveShape::Formula;
    m_amplitude->setEnabled(periodic);
    m_offset->setEnabled(chosen != WaveShape::Formula);
    m_frequency->setEnabled(periodic);
    m_phase->setEnabled(periodic);
    m_duty->setEnabled(chosen == WaveShape::Square);
    writeFormula();
}

void ChannelShapeRow::writeFormula() {
    // Text under Formula is the user's own and must not be overwritten, so callers need not check
    // the shape first.
    if (shape() != WaveShape::Formula)
        m_formulaEdit->setText(QString::fromStdString(shapeFormula(shape(), settings())));
}

BoardRange ChannelShapeRow::range() const {
    return chosenRange(m_rangeCombo).value_or(BoardRange::Bipolar10V);
}

void ChannelShapeRow::setRange(BoardRange range) {
    chooseRange(m_rangeCombo, range);
}

void ChannelShapeRow::showError(const QString& text) {
    m_errorLabel->setText(text);
    // The channel's label stands for the whole row: in a hidden row the text is kept but not shown
    // until setShown. isVisibleTo also answers true before the window itself is on screen, where
    // isVisible would not.
    m_errorLabel->setVisible(!text.isEmpty() && m_label->isVisibleTo(m_label->parentWidget()));
}

QWidget* ChannelShapeRow::errorLabel() const {
    return m_errorLabel;
}

void ChannelShapeRow::setShown(bool shown) {
    for (QWidget* control : controls())
        control->setVisible(shown);
    m_label->setVisible(shown);
    // The error label is not among controls(), as showing the row must not bring up an empty one.
    m_errorLabel->setVisible(shown && !m_errorLabel->text().isEmpty());
}

void ChannelShapeRow::setEnabled(bool enabled) {
    for (QWidget* control : controls())
        control->setEnabled(enabled);
    // The loop has enabled every box, so shapeChosen must follow to disable those the shape does
    // not use.
    if (enabled)
        shapeChosen();
}

QList<QWidget*> ChannelShapeRow::controls() const {
    // A control added to the row belongs in this list, or setShown and setEnabled will pass it by.
    // The two labels are left out because they follow rules of their own.
    return {m_shapeCombo, m_amplitude, m_offset, m_frequency, m_phase, m_duty, m_formulaEdit, m_rangeCombo};
}
