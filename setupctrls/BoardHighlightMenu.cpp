// The circle's main-menu entry and the guided walk through the entries of its group.
#include "setupctrls/BoardHighlight.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/ComponentNames.h"
#include "platform/ControlMessage.h"
#include "platform/Handler.h"
#include "setupctrls/ExactClass.h"
#include "setupctrls/MenuGroup.h"
#include "setupctrls/PopupForm.h"

namespace {

// The circle whose MenuEntryClick an entry runs; entries that no circle made have none.
const char* const entryCircleProperty = "entryCircle";

// Gives null for an entry without the property and for one whose circle has been destroyed.
TBoardHighlight* entryCircle(const QAction* entry) {
    return qobject_cast<TBoardHighlight*>(
        entry->property(entryCircleProperty).value<QPointer<QObject>>().data());
}

// More than one top-level item may carry the caption, so callers search each menu returned; items
// without a menu are left out.
QList<QMenu*> groupsCaptioned(const QMenuBar* menuBar, const QString& caption) {
    QList<QMenu*> groups;
    for (QAction* item : menuBar->actions()) {
        if (item->text() == caption && item->menu())
            groups.append(item->menu());
    }
    return groups;
}

QAction* itemCaptioned(const QMenu* group, const QString& caption) {
    for (QAction* item : group->actions()) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

// The menu's owner owns the groups and entries, as the form owns the menu bar.
QWidget* menuOwner(QMenuBar* menuBar) {
    return menuBar->parentWidget() ? menuBar->parentWidget() : menuBar;
}

} // namespace

// Finds or creates the group's menu, then adds an entry unless one with this title is there.
// Linked circles share a title, so the first one painted makes the entry and the others return
// early.
void TBoardHighlight::AddMenuEntry() {
    if (!FBoardMenu)
        return;
    const MenuGroup group = menuGroup(m_highlightType);
    QWidget* owner = menuOwner(FBoardMenu);
    const QList<QAction*> topLevel = FBoardMenu->actions();
    QMenu* groupMenu = nullptr;
    for (QAction* item : topLevel) {
        if (item->text() == group.caption) {
            // An existing top-level item without a menu is given one, so that the caption does not
            // appear twice.
            groupMenu = item->menu();
            if (!groupMenu) {
                groupMenu = new QMenu(group.caption, owner);
                item->setMenu(groupMenu);
            }
            break;
        }
    }
    if (groupMenu) {
        if (itemCaptioned(groupMenu, m_title))
            return;
    } else {
        groupMenu = new QMenu(group.caption, owner);
        groupMenu->setObjectName(platform::uniqueComponentName(owner, group.stem));
        groupMenu->menuAction()->setObjectName(groupMenu->objectName());
        QStringList captions;
        for (const QAction* item : topLevel)
            captions.append(item->text());
        const qsizetype i = groupPosition(group, captions);
        // A position at or past the end has no action to insert before, so the menu is appended.
        if (i < topLevel.size())
            FBoardMenu->insertMenu(topLevel.at(i), groupMenu);
        else
            FBoardMenu->addMenu(groupMenu);
    }
    // An untitled circle may have created the group menu above, but gets no entry in it.
    if (m_title.isEmpty())
        return;
    auto* entry = new QAction(m_title, owner);
    // A title without letters would give a name of digits alone.
    entry->setObjectName(platform::uniqueComponentName(owner, FNameBase.isEmpty() ? "Entry" : FNameBase));
    // The entry belongs to the menu's owner and can outlive the circle; the QPointer then turns
    // null.
    entry->setProperty(entryCircleProperty, QVariant::fromValue(QPointer<QObject>(this)));
    connect(entry, &QAction::triggered, this, platform::handler([this, entry](bool checked) {
                // A checkable action has already flipped its mark: the click must see it as the user did.
                if (entry->isCheckable())
                    entry->setChecked(!checked);
                // With the mark put back, a click on a marked entry arrives as checked and closes
                // the popup; an unmarked entry opens it.
                MenuEntryClick(entry);
            }));
    groupMenu->addAction(entry);
}

void TBoardHighlight::CheckMenuEntry(bool Value) {
    if (!FBoardMenu)
        return;
    for (const QMenu* group : groupsCaptioned(FBoardMenu, menuGroup(m_highlightType).caption)) {
        if (QAction* entry = itemCaptioned(group, m_title)) {
            // Only a marked entry is checkable, so that an unmarked one shows no empty box.
            entry->setCheckable(Value);
            entry->setChecked(Value);
            return;
        }
    }
}

// Only a checked QAction asks for closing. If a linked circle holds the popup, the call is passed
// on to it and ends there in the first branch. walk passes a circle as Sender and so goes straight
// on to opening.
void TBoardHighlight::MenuEntryClick(QObject* Sender) {
    if (hasExactClass(Sender, "QAction") && static_cast<QAction*>(Sender)->isChecked()) {
        if (FPopup) {
            FPopup->close();
            return;
        }
        if (boardImage()) {
            for (TBoardHighlight* circle : linkedCircles()) {
                if (circle->FPopup)
                    circle->MenuEntryClick(Sender);
            }
        }
        return;
    }
    // The same steps as visit, but without raising OnClick. Pinning comes before the leave
    // message, which could otherwise close the popup again.
    platform::sendControlMessage(this, platform::CM_MOUSEENTER);
    Pin();
    platform::sendControlMessage(this, platform::CM_MOUSELEAVE);
}

void TBoardHighlight::PreviousClick() {
    walk(-1);
}

void TBoardHighlight::NextClick() {
    walk(1);
}

void TBoardHighlight::walk(int step) {
    if (!FBoardMenu)
        return;
    for (const QMenu* group : groupsCaptioned(FBoardMenu, menuGroup(m_highlightType).caption)) {
        const QList<QAction*> items = group->actions();
        // A title not found gives a null item and so index -1, and the next group is tried.
        const qsizetype j = items.indexOf(itemCaptioned(group, m_title));
        if (j < 0)
            continue;
        if (FPopup)
            FPopup->close();
        const qsizetype c = items.size();
        // Adding c keeps the remainder from going negative: with four entries, a step back from 0
        // gives (0 - 1 + 4) % 4 = 3, and a step on from 3 gives 8 % 4 = 0. An entry that no circle
        // made has no target, and the walk stops there.
        if (TBoardHighlight* target = entryCircle(items.at((j + step + c) % c)))
            target->MenuEntryClick(this);
        return;
    }
}
