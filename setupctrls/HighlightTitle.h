#pragma once

#include <QString>

// The title without its accelerator marks: every '&' goes ("&&" too).
QString StripAmpersands(const QString& title);

// The title reduced to an identifier (letters, digits, '_', not starting with a digit); a title
// that already is one, or is empty, comes back unchanged.
QString MakeIdentifier(const QString& title);
