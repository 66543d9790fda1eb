#include "platform/AccessibleClasses.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace platform {

namespace {

QHash<QString, AccessibleMaker>& makers() {
    static QHash<QString, AccessibleMaker> registered;
    return registered;
}

// Qt asks with each class name from the object's own up to QObject. Matching names, not instances,
// leaves a widget in its QWidget destructor (whose class is then QWidget) to Qt's own factory.
QAccessibleInterface* makeRegistered(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    const auto found = makers().constFind(className);
    return found == makers().constEnd() ? nullptr : (*found)(static_cast<QWidget*>(object));
}

} // namespace

void registerAccessible(const QMetaObject& widgetClass, AccessibleMaker make) {
    if (makers().isEmpty())
        QAccessible::installFactory(makeRegistered);
    makers().insert(QString::fromLatin1(widgetClass.className()), std::move(make));
}

void registerAccessibleRole(const QMetaObject& widgetClass, QAccessible::Role role) {
    registerAccessible(widgetClass, [role](QWidget* widget) { return new QAccessibleWidget(widget, role); });
}

void notifyAccessibleName(QWidget* widget) {
    // Asking for the event's interface would build and keep one for a widget still being set up.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent named(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

} // namespace platform
