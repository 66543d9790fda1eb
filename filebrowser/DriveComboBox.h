#pragma once

#include <QComboBox>
#include <QHash>

class DirectoryListBox;

// The mounted file systems, the root first. Choosing one shows, in the linked directory list,
// the directory last shown on it (its root at first); the choice follows the directory list.
class DriveComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent);

    void setDirList(DirectoryListBox* list);

private:
    void followDirectory(const QString& path);

    DirectoryListBox* m_dirList = nullptr;
    QHash<QString, QString> m_lastDirectory; // by mount point
};
