#pragma once

#include <QObject>

// The framework's components find one another by exact class name, so that a class derived from
// the one looked for does not take part.
inline bool hasExactClass(const QObject* object, const char* className) {
    return object && qstrcmp(object->metaObject()->className(), className) == 0;
}
