#include "FileListBox.h"

#include <algorithm>

#include <QDir>
#include <QLineEdit>

#include <dirent.h>
#include <sys/stat.h>

#include "FileNameBytes.h"
#include "Handler.h"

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

// The directory's visible files (links to files included), named by fileNameText: Qt's own
// listing leaves out names that are not valid UTF-8, which could then never be loaded.
QStringList fileNames(const QString& directory) {
    QStringList names;
    const QByteArray path = fileNameBytes(directory);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        if (entry->d_name[0] == '.' || ::stat((path + '/' + entry->d_name).constData(), &info) != 0 ||
            !S_ISREG(info.st_mode))
            continue;
        names.append(fileNameText(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this,
            platform::handler(this, &FileListBox::updateEdit));
}

void FileListBox::setDirectory(const QString& path) {
    m_directory = path;
    // A bare file name typed into the edit names a file in the directory shown.
    QDir::setCurrent(path);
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
    clear();
    if (m_directory.isEmpty())
        return;
    const QStringList filters = nameFilters(m_mask);
    QStringList names;
    for (const QString& name : fileNames(m_directory))
        // Patterns cannot match the escapes of bytes that are no UTF-8; they stand for any character.
        if (QDir::match(filters, QString::fromUtf8(fileNameBytes(name))))
            names.append(name);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : std::as_const(names)) {
        auto* item = new QListWidgetItem(name, this);
        item->setSizeHint(QSize(0, 13));
    }
    updateEdit();
}

void FileListBox::updateEdit() {
    if (!m_edit)
        return;
    const QList<QListWidgetItem*> selected = selectedItems();
    const QString text = selected.isEmpty() ? m_mask : selected.first()->text();
    if (m_edit->text() != text)
        m_edit->setText(text);
}
