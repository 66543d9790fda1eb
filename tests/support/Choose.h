#pragma once

#include <QComboBox>
#include <QTest>

// Picks a combo box's item as a user does with the keyboard: the arrow keys walk the items
// without opening the list, and every step is a choice of the user's (activated). Answers whether
// the box shows the item at the end; a disabled box, or an item the keys skip, is not reached.
[[nodiscard]] inline bool choose(QComboBox* combo, int index) {
    combo->setFocus();
    // Bounded: the keys pass over an item they skip, back and forth.
    for (int step = 0; step <= combo->count() && combo->currentIndex() != index; ++step)
        QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == index;
}
