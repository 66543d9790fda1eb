#pragma once

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include "PlayerControls.h"

// A table whose load line is long: a simulator's runs, uneven steps and a cell that Play refuses.
inline const QByteArray steppedTable("time\tV(out)\tV(in)\n"
                                     "Step Information: R=1K  (Run: 1/3)\n"
                                     "0\t1\t2\n0.0015\t2\t3\n0.004\t3\tend\n"
                                     "Step Information: R=2K  (Run: 2/3)\n"
                                     "0\t3\t1\n0.0015\t4\t1\n"
                                     "Step Information: R=3K  (Run: 3/3)\n"
                                     "0\t5\t1\n0.001\t6\t1\n");

// What hides part of the player's load line, or "" when all of it is read: its text inside the
// label's text area, that area clear of the boxes in the label and of the window's other controls,
// and the whole text in what assistive technology reads.
inline QString loadLineHidden(const QWidget& window) {
    const QLabel* label = PlayerControls::named<QLabel>(window, "FileLabel");
    if (!label->isVisible())
        return QStringLiteral("the label is hidden");
    const QRect area = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect text = label->fontMetrics().boundingRect(area, flags, label->text());
    if (!area.contains(text))
        return QStringLiteral("the text needs %1 × %2 px; the label shows %3 × %4 px")
            .arg(text.width())
            .arg(text.height())
            .arg(area.width())
            .arg(area.height());
    for (const QWidget* box : label->findChildren<QWidget*>())
        if (box->isVisible() && box->geometry().intersects(area))
            return box->objectName() + QStringLiteral(" covers the text");
    const QWidget* panel = label->parentWidget();
    if (!panel->rect().contains(label->geometry()))
        return QStringLiteral("the label reaches out of its panel");
    for (const QWidget* other : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != label && other->isVisible() && other->geometry().intersects(label->geometry()))
            return other->objectName() + QStringLiteral(" lies over the label");
    const QString name =
        QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name);
    if (name != label->text())
        return QStringLiteral("assistive technology reads: ") + name;
    return {};
}
