/*
 * Lists the mount points and keeps the choice in step with a linked directory list. A user's pick
 * goes to the list's setDirectory; the directoryChanged it emits comes back to followDirectory,
 * which selects the entry and records the path for the next pick. The loop ends there, since
 * setCurrentIndex does not emit activated.
 */
#include "filebrowser/DriveComboBox.h"

#include <algorithm>

#include <QStorageInfo>

#include "filebrowser/DirectoryListBox.h"
#include "platform/Handler.h"

DriveComboBox::DriveComboBox(QWidget* parent)
    : QComboBox(parent) {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        roots.append(volume.rootPath());
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end(), [](const QString& a, const QString& b) {
        return (a == u"/") != (b == u"/") ? a == u"/" : a < b;
    });
    if (!roots.contains(QStringLiteral("/")))
        roots.prepend(QStringLiteral("/"));
    for (const QString& root : roots)
        addItem(root, root);

    connect(this, &QComboBox::activated, this, platform::handler([this](int index) {
                const QString root = itemData(index).toString();
                // The remembered directory may since have been deleted or closed to the user; the
                // mount point itself is then tried.
                if (m_dirList && !m_dirList->setDirectory(m_lastDirectory.value(root, root)))
                    m_dirList->setDirectory(root);
            }));
}

void DriveComboBox::setDirList(DirectoryListBox* list) {
    m_dirList = list;
    connect(list, &DirectoryListBox::directoryChanged, this,
            platform::handler(this, &DriveComboBox::followDirectory));
    if (!list->directory().isEmpty())
        followDirectory(list->directory());
}

// Selects the file system holding the directory: the longest mount point it lies under.
void DriveComboBox::followDirectory(const QString& path) {
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // The added slash keeps "/mnt/usb" from claiming "/mnt/usb2/a". For "/mnt/usb/a" both "/"
        // and "/mnt/usb" match, and the longer wins.
        const bool under = path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (under && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return;
    setCurrentIndex(best);
    m_lastDirectory.insert(itemData(best).toString(), path);
}
