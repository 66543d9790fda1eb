#include "platform/Forms.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {
const char* const tagProperty = "Tag";
}

QList<QWidget*> applicationForms() {
    QList<QWidget*> forms;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Menus, tool tips and the like are top-level widgets too, but not forms.
        switch (widget->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            forms.append(widget);
            break;
        default:
            break;
        }
    }
    return forms;
}

int formTag(const QWidget* form) {
    return form->property(tagProperty).toInt();
}

void setFormTag(QWidget* form, int tag) {
    form->setProperty(tagProperty, tag);
}

} // namespace platform
