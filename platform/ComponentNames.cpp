#include "ComponentNames.h"

#include <QObject>
#include <QSet>

namespace platform {

QString uniqueComponentName(const QObject* owner, const QString& stem) {
    QSet<QString> taken;
    for (const QObject* component : owner->findChildren<QObject*>())
        taken.insert(component->objectName().toCaseFolded());
    for (int k = 1;; ++k) {
        QString name = stem + QString::number(k);
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
}

} // namespace platform
