#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The board's four output ranges, listed by code (bit 0 bipolar, bit 1 the 10 V span) as every
// range combo shows them.
const QStringList& rangeNames();

// The code of a range named as the combos show it, or with "+-" in place of "±" where "±" is hard
// to type; nothing for any other name.
std::optional<int> rangeCode(const QString& name);
