/*
 * Answers accessibility queries about a highlight circle by adding the circle's title,
 * explanation, popup state and press action to what QAccessibleWidget reports. Anything not
 * specific to the circle is passed on to the base class.
 */
#include "setupctrls/HighlightAccessible.h"

#include "setupctrls/BoardHighlight.h"

HighlightAccessible::HighlightAccessible(TBoardHighlight* circle)
    : QAccessibleWidget(circle, QAccessible::Button) {}

TBoardHighlight* HighlightAccessible::circle() const {
    // The constructor takes nothing but a TBoardHighlight, so the widget behind this interface is
    // one and the static cast holds.
    return static_cast<TBoardHighlight*>(widget());
}

// A name or description that the host gives the widget wins over the derived one.
QString HighlightAccessible::text(QAccessible::Text t) const {
    const QString given = QAccessibleWidget::text(t);
    if (!given.isEmpty())
        return given;
    switch (t) {
    case QAccessible::Name:
        return circle()->PopupCaption();
    case QAccessible::Description:
        return circle()->explanation();
    default:
        return given;
    }
}

QAccessible::State HighlightAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = circle()->CreatePopup();
    return state;
}

QStringList HighlightAccessible::actionNames() const {
    return QAccessibleWidget::actionNames() << pressAction();
}

void HighlightAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction())
        circle()->activate();
    else
        QAccessibleWidget::doAction(actionName);
}

QStringList HighlightAccessible::keyBindingsForAction(const QString& actionName) const {
    // These names have to match the keys that really open the circle, since assistive technology
    // announces them to the user.
    if (actionName == pressAction())
        return {QStringLiteral("Return"), QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
