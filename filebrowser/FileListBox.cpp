#include "filebrowser/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include "filebrowser/DirectoryAccess.h"
#include "platform/Handler.h"
#include "platform/core/FileNameBytes.h"

namespace {

QStringList nameFilters(const QString& mask) {
    QStringList filters;
    for (QString pattern : mask.split(u';', Qt::SkipEmptyParts)) {
        pattern = pattern.trimmed();
        // The classic "*.*" also matches names without a dot.
        filters.append(pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    return filters;
}

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent)
    , m_watcher(new QFileSystemWatcher(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this,
            platform::handler(this, &FileListBox::updateEdit));
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            platform::handler(this, &FileListBox::followChange));
    connect(this, &QListWidget::itemActivated, this,
            platform::handler([this](QListWidgetItem* item) { emit fileActivated(item->text()); }));
}

void FileListBox::setDirectory(const QString& path) {
    m_directory = path;
    if (const QStringList watched = m_watcher->directories(); !watched.isEmpty())
        m_watcher->removePaths(watched);
    // A bare file name typed into the edit names a file in the directory shown. Entered, the
    // directory is watched as ".": the watcher cannot name one whose name is not UTF-8.
    if (enterDirectory(path))
        m_watcher->addPath(QStringLiteral("."));
    reload();
}

void FileListBox::setMask(const QString& mask) {
    if (mask == m_mask)
        return;
    m_mask = mask;
    reload();
}

void FileListBox::setFileEdit(QLineEdit* edit) {
    m_edit = edit;
    updateEdit();
}

void FileListBox::reload() {
    fill();
    updateEdit();
}

void FileListBox::fill() {
    clear();
    if (m_directory.isEmpty())
        return;
    const QStringList filters = nameFilters(m_mask);
    for (const QString& name : readDirectory(m_directory, EntryKind::File).names) {
        // Patterns cannot match the escapes of bytes that are no UTF-8; they stand for any character.
        if (!QDir::match(filters, QString::fromUtf8(fileNameBytes(name))))
            continue;
        auto* item = new QListWidgetItem(name, this);
        item->setSizeHint(QSize(0, 13));
    }
}

void FileListBox::selectFile(const QString& name) {
    const QFileInfo file(QDir(m_directory).absoluteFilePath(name));
    const QList<QListWidgetItem*> same = QDir::cleanPath(file.absolutePath()) == m_directory
                                             ? findItems(file.fileName(), Qt::MatchExactly)
                                             : QList<QListWidgetItem*>();
    const QSignalBlocker quiet(this);
    if (same.isEmpty()) {
        clearSelection();
        setCurrentItem(nullptr);
    } else {
        setCurrentItem(same.first());
    }
}

// The user's choice stays: the same file selected, the list where it was scrolled to, and the edit
// as it is, whatever it holds.
void FileListBox::followChange() {
    const QList<QListWidgetItem*> selected = selectedItems();
    const QString selectedName = selected.isEmpty() ? QString() : selected.first()->text();
    const int scrolled = verticalScrollBar()->value();
    const QSignalBlocker quiet(this);
    fill();
    if (const QList<QListWidgetItem*> same = findItems(selectedName, Qt::MatchExactly);
        !selectedName.isEmpty() && !same.isEmpty())
        setCurrentItem(same.first());
    verticalScrollBar()->setValue(scrolled);
}

void FileListBox::updateEdit() {
    if (!m_edit)
        return;
    const QList<QListWidgetItem*> selected = selectedItems();
    const QString text = selected.isEmpty() ? m_mask : selected.first()->text();
    if (m_edit->text() != text)
        m_edit->setText(text);
}
