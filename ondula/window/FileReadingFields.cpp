/*
 * Lays out labelled boxes and turns the user's changes in them into signals, leaving the reload to
 * whoever listens. The offer methods refill a combo box with what a file holds, and the getters
 * read the boxes directly, so no second copy of a choice can go stale. Refilling announces no
 * choice.
 */
#include "window/FileReadingFields.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/Handler.h"

FileReadingFields::FileReadingFields(QWidget* parent)
    : QWidget(parent)
    , m_fullScale(new QDoubleSpinBox(this))
    , m_variable(new QComboBox(this))
    , m_runLabel(new QLabel(QStringLiteral("&Run:"), this))
    , m_run(new QComboBox(this)) {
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
    m_run->setObjectName(QStringLiteral("RunCombo"));
    m_run->setAccessibleName(QStringLiteral("Simulation run"));
    m_run->setToolTip(QStringLiteral("The run of a simulator's stepped analysis that plays, when the file "
                                     "holds several."));
    m_runLabel->setBuddy(m_run);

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
    grid->addWidget(m_runLabel, 2, 0);
    grid->addWidget(m_run, 2, 1);
    grid->setColumnStretch(1, 1);

    // Connected after setValue(1) above, since valueChanged follows changes made in code too. The
    // combo boxes use activated, which only a pick by the user emits.
    connect(m_fullScale, &QDoubleSpinBox::valueChanged, this,
            platform::handler([this](double) { emit fullScaleChosen(); }));
    connect(m_variable, &QComboBox::activated, this,
            platform::handler([this](int) { emit variableChosen(); }));
    connect(m_run, &QComboBox::activated, this, platform::handler([this](int) { emit runChosen(); }));
    // Hides the run row until a file offers at least two runs.
    offerRuns(0, 0);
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
    // indexOf gives -1 for a name not in the list, which becomes 0, the first. An empty list has
    // no index 0, so nothing is selected and variable() is empty.
    m_variable->setCurrentIndex(std::max(0, int(names.indexOf(chosen))));
    m_variable->setEnabled(names.size() > 1);
}

std::size_t FileReadingFields::run() const {
    // Runs count from 1, indexes from 0; with nothing selected the index is -1, which gives run 1.
    return std::size_t(std::max(0, m_run->currentIndex())) + 1;
}

void FileReadingFields::offerRuns(std::size_t count, std::size_t chosen) {
    const QSignalBlocker quiet(m_run);
    m_run->clear();
    for (std::size_t run = 1; count > 1 && run <= count; ++run)
        m_run->addItem(QString::number(run));
    // Testing count first keeps clamp's bounds in order. With 3 runs, a choice of 7 becomes run 3
    // at index 2, and run() gives 3 again.
    m_run->setCurrentIndex(count > 1 ? int(std::clamp<std::size_t>(chosen, 1, count)) - 1 : -1);
    m_runLabel->setVisible(count > 1);
    m_run->setVisible(count > 1);
}
