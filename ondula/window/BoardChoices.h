#pragma once

#include <QString>

#include <optional>

#include "core/board/BoardRange.h"
#include "core/board/BoardRates.h"

class QComboBox;

// The board's ranges and rates as the window's controls offer them: each item carries its range
// or rate as item data, so that no control's index stands for a range or a rate.

// Fills the box with every range, in the board's order.
void addRangeItems(QComboBox* combo);
// The range of the box's current item; none when no item is chosen.
std::optional<BoardRange> chosenRange(const QComboBox* combo);
void chooseRange(QComboBox* combo, BoardRange range);
