#pragma once

#include <QListWidget>

class QFileSystemWatcher;
class QLineEdit;

// The files of one directory that match a mask ("*.*" is every file, several masks are separated
// by ";", case is ignored). Selecting a file puts its bare name into the linked edit; while none is
// selected the edit shows the mask. A double-click or Enter on a file activates it, as in a file
// dialog. Files created or deleted in the directory come and go in the list while it shows it, the
// edit left as it is.
class FileListBox final : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent);

    QString directory() const { return m_directory; }
    void setDirectory(const QString& path);
    QString mask() const { return m_mask; }
    void setMask(const QString& mask);
    void setFileEdit(QLineEdit* edit);
    // Highlights the file that `name` (bare, or a path) names when the list holds it, and nothing
    // otherwise; the edit keeps what it holds.
    void selectFile(const QString& name);

signals:
    // A file double-clicked or entered: its bare name, which the edit then holds.
    void fileActivated(const QString& name);

private:
    void reload();
    void fill();
    void followChange();
    void updateEdit();

    QString m_directory;
    QString m_mask = QStringLiteral("*.*");
    QLineEdit* m_edit = nullptr;
    QFileSystemWatcher* m_watcher;
};
