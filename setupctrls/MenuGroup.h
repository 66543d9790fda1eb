#pragma once

#include <QString>
#include <QStringList>

#include "setupctrls/BoardHighlight.h"

// The main-menu group of one kind of circle: its caption, the stem of its component name and the
// captions of the top-level items it goes before, so that the groups always stand in the order
// settings, calibration, options, ahead of help.
struct MenuGroup {
    QString caption;
    QString stem;
    QStringList insertBefore;
};

MenuGroup menuGroup(THighlightType type);

// The group's place in the menu bar: settings first, then calibration, then options.
int groupRank(THighlightType type);

// Where a new group goes among the top-level captions: before the first listed one, else at the end.
qsizetype groupPosition(const MenuGroup& group, const QStringList& topLevelCaptions);
