#include "window/FileReadingFields.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "Handler.h"

FileReadingFields::FileReadingFields(QWidget* parent)
    : QWidget(parent)
    , m_fullScale(new QDoubleSpinBox(this))
    , m_variable(new QComboBox(this)) {
    m_fullScale->setObjectName(QStringLiteral("FullScaleSpin"));
    m_fullScale->setAccessibleName(QStringLiteral("Full scale"));
    m_fullScale->setToolTip(QStringLiteral("The volts that an audio file's full scale (±1.0) plays as."));
    m_fullScale->setRange(0.001, 100);
    m_fullScale->setDecimals(3);
    m_fullScale->setSingleStep(0.1);
    m_fullScale->setValue(1);
    m_fullScale->setSuffix(QStringLiteral(" V"));
    // A reload for every digit typed would read the file again and again.
    m_fullScale->setKeyboardTracking(false);
    m_variable->setObjectName(QStringLiteral("VariableCombo"));
    m_variable->setAccessibleName(QStringLiteral("MAT variable"));
    m_variable->setToolTip(QStringLiteral("The variable of a MAT file that plays, when it holds several."));
    m_variable->setEnabled(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    auto* fullScaleLabel = new QLabel(QStringLiteral("F&ull scale:"), this);
    fullScaleLabel->setBuddy(m_fullScale);
    auto* variableLabel = new QLabel(QStringLiteral("&Variable:"), this);
    variableLabel->setBuddy(m_variable);
    grid->addWidget(fullScaleLabel, 0, 0);
    grid->addWidget(m_fullScale, 0, 1);
    grid->addWidget(variableLabel, 1, 0);
    grid->addWidget(m_variable, 1, 1);
    grid->setColumnStretch(1, 1);

    connect(m_fullScale, &QDoubleSpinBox::valueChanged, this,
            platform::handler([this](double) { emit fullScaleChosen(); }));
    connect(m_variable, &QComboBox::activated, this,
            platform::handler([this](int) { emit variableChosen(); }));
}

double FileReadingFields::fullScaleVolts() const {
    return m_fullScale->value();
}

QString FileReadingFields::variable() const {
    return m_variable->currentText();
}

void FileReadingFields::offerVariables(const QStringList& names, const QString& chosen) {
    const QSignalBlocker quiet(m_variable);
    m_variable->clear();
    m_variable->addItems(names);
    m_variable->setCurrentIndex(std::max(0, int(names.indexOf(chosen))));
    m_variable->setEnabled(names.size() > 1);
}
