/*
 * Keeps a row of child radio buttons in step with a list of captions and one selected index. A
 * click and a selection from code both end in the button's toggled signal, which stores the index
 * and runs OnClick. Changes that must stay quiet set the buttons under a flag that makes the
 * toggle handler return early. New items, columns, sizes or fonts lead to a fresh layout.
 */
#include "platform/RadioGroup.h"

#include <algorithm>

#include <QEvent>
#include <QRadioButton>

#include "platform/Handler.h"

namespace platform {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent) {}

void RadioGroup::setItemIndex(int index) {
    // With no items both bounds are -1, so the result is -1.
    index = std::clamp(index, -1, int(m_buttons.size()) - 1);
    if (index == m_itemIndex)
        return;
    if (index < 0) {
        checkSilently(-1);
        return;
    }
    // Checking the button is what a user's click does; its toggle runs OnClick.
    m_buttons[index]->setChecked(true);
}

void RadioGroup::setItems(const QStringList& items) {
    m_items = items;
    // The selection keeps its index while that exists, else moves to the last item: index 4 with
    // three new items becomes 2.
    m_itemIndex = std::min(m_itemIndex, int(items.size()) - 1);
    rebuildButtons();
}

void RadioGroup::setColumns(int columns) {
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    arrangeButtons();
}

void RadioGroup::rebuildButtons() {
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = new QRadioButton(m_items[i], this);
        connect(button, &QRadioButton::toggled, this,
                handler([this, i](bool checked) { buttonToggled(i, checked); }));
        m_buttons.append(button);
        button->show();
    }
    // The new buttons start unchecked, so the kept selection is put back without running OnClick.
    checkSilently(m_itemIndex);
    arrangeButtons();
}

void RadioGroup::checkSilently(int index) {
    m_updating = true;
    for (int i = 0; i < m_buttons.size(); ++i) {
        // Auto-exclusive buttons refuse to be unchecked one by one.
        m_buttons[i]->setAutoExclusive(false);
        m_buttons[i]->setChecked(i == index);
        m_buttons[i]->setAutoExclusive(true);
    }
    m_itemIndex = index;
    m_updating = false;
}

void RadioGroup::buttonToggled(int index, bool checked) {
    // The button losing its check toggles too; only the one gaining it counts.
    if (!checked || m_updating)
        return;
    m_itemIndex = index;
    if (OnClick)
        OnClick(this);
}

int RadioGroup::rowCount() const {
    // Rounds up: seven buttons in three columns need (7 + 2) / 3 = 3 rows.
    return (int(m_buttons.size()) + m_columns - 1) / m_columns;
}

QSize RadioGroup::minimumSizeHint() const {
    int buttonHeight = 0;
    for (const QRadioButton* button : m_buttons)
        buttonHeight = std::max(buttonHeight, button->sizeHint().height());
    // What the caption and frame take away from the widget's whole size.
    const QSize frame = size() - contentsRect().size();
    return QSize(QGroupBox::minimumSizeHint().width(), frame.height() + rowCount() * buttonHeight);
}

// Rows of equal height below the caption and inside the frame, whose room the style gives at the
// font, column by column, as the classic control does.
void RadioGroup::arrangeButtons() {
    // Also keeps the row count, a divisor below, from being zero.
    if (m_buttons.isEmpty())
        return;
    const QRect inside = contentsRect();
    const int perColumn = rowCount();
    const int buttonWidth = (width() - 10) / m_columns;
    const int buttonHeight = inside.height() / perColumn;
    // Pixels left over by the division are halved above the rows: 110 pixels for 4 rows give 27
    // each and a shift of 1.
    const int top = inside.top() + (inside.height() % perColumn) / 2;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + top,
                                  buttonWidth, buttonHeight);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    arrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrangeButtons();
}

} // namespace platform
