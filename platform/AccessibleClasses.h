#pragma once

#include <functional>

#include <QAccessible>

class QWidget;

namespace platform {

// What assistive technology sees of the widgets of one class: the interface made for each of them.
using AccessibleMaker = std::function<QAccessibleInterface*(QWidget*)>;

// Every widget of this class, and of the classes derived from it, gets the interface that `make`
// builds. A widget of a class that nobody names is an anonymous client area (a "filler" to a
// screen reader). Registering a class again replaces its maker.
void registerAccessible(const QMetaObject& widgetClass, AccessibleMaker make);

// The same with the standard widget interface in the given role: its name is the widget's
// accessible name, or a window's caption.
void registerAccessibleRole(const QMetaObject& widgetClass, QAccessible::Role role);

// Registers when the program starts, from the file that defines the class:
//     const platform::AccessibleAtStart accessible(TThreeJumper::staticMetaObject, QAccessible::Graphic);
struct AccessibleAtStart {
    AccessibleAtStart(const QMetaObject& widgetClass, AccessibleMaker make) {
        registerAccessible(widgetClass, std::move(make));
    }
    AccessibleAtStart(const QMetaObject& widgetClass, QAccessible::Role role) {
        registerAccessibleRole(widgetClass, role);
    }
};

// Tells assistive technology, when any listens, that the widget's name has changed.
void notifyAccessibleName(QWidget* widget);

} // namespace platform
