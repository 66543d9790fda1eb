#include "platform/KeyRules.h"

#include <algorithm>

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace platform {

namespace {

// The texts of the window's controls that may carry a mnemonic.
QStringList mnemonicTexts(const QWidget& window) {
    QStringList texts;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        texts.append(button->text());
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        texts.append(group->title());
    return texts;
}

bool isUnavailableMnemonic(const QWidget& receiver, const QKeyEvent& event) {
    if ((event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier)
        return false;
    // An available control's mnemonic is taken as a shortcut before any widget sees the press.
    const QStringList texts = mnemonicTexts(*receiver.window());
    return std::any_of(texts.begin(), texts.end(), [&](const QString& text) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        return !mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event.key());
    });
}

bool pressesButton(QWidget* receiver, const QKeyEvent& event) {
    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const bool button = qobject_cast<QPushButton*>(receiver) || qobject_cast<QToolButton*>(receiver);
    return enter && button && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool applyKeyRules(QWidget* receiver, QKeyEvent* event) {
    if (isUnavailableMnemonic(*receiver, *event))
        return true;
    if (!pressesButton(receiver, *event))
        return false;
    // Held down, Space presses once; so does Enter.
    if (!event->isAutoRepeat() && receiver->isEnabled())
        static_cast<QAbstractButton*>(receiver)->click();
    return true;
}

} // namespace platform
