#pragma once

#include <QList>

class QWidget;

namespace platform {

// Every top-level window of the application, hidden ones included.
QList<QWidget*> applicationForms();

// A window's integer tag (0 until set).
int formTag(const QWidget* form);
void setFormTag(QWidget* form, int tag);

} // namespace platform
