#pragma once

#include <QString>

class QObject;

namespace platform {

// The smallest free name Stem<k> (k from 1) among the components of owner, compared
// without regard to case.
QString uniqueComponentName(const QObject* owner, const QString& stem);

} // namespace platform
