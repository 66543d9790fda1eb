/*
 * Fills a box with ranges and reads or sets its choice through the item data.
 */
#include "window/BoardChoices.h"

#include <QComboBox>

void addRangeItems(QComboBox* combo) {
    for (const BoardRange range : boardRanges)
        combo->addItem(rangeName(range), QVariant::fromValue(range));
}

std::optional<BoardRange> chosenRange(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    if (!data.isValid())
        return std::nullopt;
    return data.value<BoardRange>();
}

void chooseRange(QComboBox* combo, BoardRange range) {
    // A range the box lacks gives index -1, which leaves no item chosen.
    combo->setCurrentIndex(combo->findData(QVariant::fromValue(range)));
}
