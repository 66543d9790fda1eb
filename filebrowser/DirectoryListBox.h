#pragma once

#include <QListWidget>

class FileListBox;

// A directory, shown as its chain of parents from the root down (open folders) followed by its
// subdirectories (closed folders). Activating an entry shows that directory; the directory shown
// is the process's current directory, and the linked file list follows it. A directory that cannot
// be shown leaves the list on the one shown, and directoryNotOpened says why.
class DirectoryListBox final : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent);

    QString directory() const { return m_directory; }
    // False, and nothing changes but directoryNotOpened, when the directory cannot be read and entered.
    bool setDirectory(const QString& path);
    void setFileList(FileListBox* list);
    // The folder icons come from the desktop's icon theme, whose index takes long to read. A program
    // reads it at start, while the fonts load in the background, rather than when its list fills.
    static void loadFolderIcons();
    // A folder's icon as the list shows it.
    static QIcon folderIcon(bool open);

signals:
    void directoryChanged(const QString& path);
    // `reason` is the system's ("Permission denied").
    void directoryNotOpened(const QString& path, const QString& reason);

private:
    void addEntry(const QString& text, const QString& path, int depth, bool open);

    QString m_directory;
    int m_shownRow = -1;
    FileListBox* m_fileList = nullptr;
};
