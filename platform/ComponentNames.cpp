#include "platform/ComponentNames.h"

#include <QObject>
#include <QSet>

namespace platform {

QString uniqueComponentName(const QObject* owner, const QString& stem) {
    // Names are made while the first paint runs (the circles' menu entries): only names that
    // begin with the stem can clash, and only those are folded.
    QSet<QString> taken;
    for (const QObject* component : owner->findChildren<QObject*>()) {
        const QString name = component->objectName();
        if (name.startsWith(stem, Qt::CaseInsensitive))
            taken.insert(name.toCaseFolded());
    }
    for (int k = 1;; ++k) {
        QString name = stem + QString::number(k);
        if (!taken.contains(name.toCaseFolded()))
            return name;
    }
}

} // namespace platform
