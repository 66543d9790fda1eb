#include "FileListBox.h"

#include <QDir>
#include <QLineEdit>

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
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::updateEdit);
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
    QDir dir(m_directory);
    dir.setNameFilters(nameFilters(m_mask));
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList()) {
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
