#pragma once

#include <QString>

#include <optional>

#include "core/board/BoardDescription.h"

// The board's rates in words, read from its description, for every control and message that
// names them: the window's rate choices, the generator and the command line.

// "500, 1000 or 2000", as options and messages list them.
QString rateChoices();

// The rate written as rateChoices() writes it ("1000"); nothing for any other text.
std::optional<double> rateNamed(const QString& text);

// A rate as the rate choices caption it, whatever the language: "500", "1,000", "2,000".
QString rateCaption(double rowsPerSecond);
