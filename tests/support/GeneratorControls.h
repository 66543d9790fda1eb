#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "PlayerControls.h"
#include "window/WaveGeneratorWindow.h"

// The waveform generator of a player window, opened with its button and found by object names.
struct GeneratorControls {
    explicit GeneratorControls(WaveGeneratorWindow* window)
        : window(window)
        , DurationSpin(named<QDoubleSpinBox>("DurationSpin"))
        , RateCombo(named<QComboBox>("RateCombo"))
        , ChannelCountSpin(named<QSpinBox>("ChannelCountSpin"))
        , GeneratorStatus(named<QLabel>("GeneratorStatus"))
        , CancelButton(named<QPushButton>("CancelButton"))
        , SaveButton(named<QPushButton>("SaveButton"))
        , CloseButton(named<QPushButton>("CloseButton"))
        , ClipLabel(named<QLabel>("ClipLabel")) {}

    template <class Control> Control* named(const QString& name) const {
        return PlayerControls::named<Control>(*window, qPrintable(name));
    }
    // Channel `channel`'s controls, counted from 1.
    QComboBox* shape(int channel) const {
        return named<QComboBox>(QStringLiteral("ShapeCombo%1").arg(channel));
    }
    QLineEdit* formula(int channel) const {
        return named<QLineEdit>(QStringLiteral("FormulaEdit%1").arg(channel));
    }
    QComboBox* range(int channel) const {
        return named<QComboBox>(QStringLiteral("RangeCombo%1").arg(channel));
    }
    QLabel* error(int channel) const { return named<QLabel>(QStringLiteral("FormulaError%1").arg(channel)); }
    QDoubleSpinBox* setting(const char* what, int channel) const {
        return named<QDoubleSpinBox>(QStringLiteral("%1%2").arg(QLatin1StringView(what)).arg(channel));
    }

    WaveGeneratorWindow* window;
    QDoubleSpinBox* DurationSpin;
    QComboBox* RateCombo;
    QSpinBox* ChannelCountSpin;
    QLabel* GeneratorStatus;
    QPushButton* CancelButton;
    QPushButton* SaveButton;
    QPushButton* CloseButton;
    QLabel* ClipLabel;
};

// Clicks the player's "New waveform…" and waits for the generator to show.
inline WaveGeneratorWindow* openGenerator(const QWidget& player) {
    QTest::mouseClick(PlayerControls::named<QPushButton>(player, "NewWaveButton"), Qt::LeftButton);
    auto* generator = player.findChild<WaveGeneratorWindow*>();
    if (!generator || !QTest::qWaitForWindowExposed(generator))
        qFatal("the generator did not open");
    return generator;
}

// Answers the next file dialog: the name put into its name field (set, not typed, so that no
// completion list takes the Enter), then Enter.
inline void answerFileDialog(const QString& fileName) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, fileName] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(fileName);
        QTest::keyClick(name, Qt::Key_Return);
    });
    poll->start();
}
