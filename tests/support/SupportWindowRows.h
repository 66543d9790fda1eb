#pragma once

#include <QList>
#include <QString>
#include <QTest>

// The settings program's support windows, as its Help menu and assistive technology reach them:
// the window's object name, its caption and the menu entry that shows it.
struct SupportWindowRow {
    const char* tag;
    QString window;
    QString caption;
    QString menuEntry;
};

inline const QList<SupportWindowRow>& supportWindowRows() {
    static const QList<SupportWindowRow> rows{
        {"help", u"HelpForm"_qs, u"Instructions for Settings utility"_qs, u"Howtousethisprogram1"_qs},
        {"support", u"TechForm"_qs, u"Technical Support"_qs, u"TechnicalSupport1"_qs},
    };
    return rows;
}

// The columns "window" and "caption", with a row for each support window.
inline void addSupportWindowRows() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    for (const SupportWindowRow& row : supportWindowRows())
        QTest::newRow(row.tag) << row.window << row.caption;
}
