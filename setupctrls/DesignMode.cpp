/*
 * Stores the design flag as a Qt property and looks for it up the parent chain.
 */
#include "setupctrls/DesignMode.h"

#include <QObject>
#include <QVariant>

namespace {
const char* const designingProperty = "designing";
}

bool isDesigning(const QObject* component) {
    for (const QObject* o = component; o; o = o->parent()) {
        if (o->property(designingProperty).toBool())
            return true;
    }
    // An unset property reads as false, like an unmarked chain.
    return false;
}

void setDesigning(QObject* component, bool designing) {
    component->setProperty(designingProperty, designing);
}
