#include "filebrowser/DirectoryListBox.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QStyle>
#include <QStyledItemDelegate>

#include "filebrowser/DirectoryAccess.h"
#include "filebrowser/FileListBox.h"
#include "platform/Handler.h"

namespace {

constexpr int pathRole = Qt::UserRole;
constexpr int depthRole = Qt::UserRole + 1;

// Indents each entry, icon included, by its depth below the root.
class IndentingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + 8 * index.data(depthRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentingDelegate(this));
    connect(this, &QListWidget::itemActivated, this, platform::handler([this](QListWidgetItem* item) {
                setDirectory(item->data(pathRole).toString());
            }));
}

bool DirectoryListBox::setDirectory(const QString& path) {
    QString reason;
    const QString canonical = canonicalPath(path, &reason);
    DirectoryEntries children;
    if (!canonical.isEmpty()) {
        children = readDirectory(canonical, EntryKind::Directory);
        reason = children.error;
    }
    if (canonical.isEmpty() || !reason.isEmpty() || !enterDirectory(canonical, &reason)) {
        // The entry the user activated was highlighted on the way; the list stays on the one shown.
        setCurrentRow(m_shownRow);
        emit directoryNotOpened(path, reason);
        return false;
    }
    m_directory = canonical;

    clear();
    // The chain by the path's text alone: its names need not be UTF-8, which QDir cannot follow.
    const QStringList names = canonical.split(u'/', Qt::SkipEmptyParts);
    addEntry(QStringLiteral("/"), QStringLiteral("/"), 0, true);
    QString parent;
    for (qsizetype depth = 1; depth <= names.size(); ++depth) {
        parent += u'/' + names[depth - 1];
        addEntry(names[depth - 1], parent, int(depth), true);
    }
    m_shownRow = int(names.size());
    setCurrentRow(m_shownRow);
    const QString prefix = canonical.endsWith(u'/') ? canonical : canonical + u'/';
    for (const QString& child : std::as_const(children.names))
        addEntry(child, prefix + child, m_shownRow + 1, false);

    if (m_fileList)
        m_fileList->setDirectory(m_directory);
    emit directoryChanged(m_directory);
    return true;
}

void DirectoryListBox::setFileList(FileListBox* list) {
    m_fileList = list;
    if (m_fileList && !m_directory.isEmpty())
        m_fileList->setDirectory(m_directory);
}

QIcon DirectoryListBox::folderIcon(bool open) {
    // Without a desktop icon theme the look-up reads the whole fallback theme's index only to end
    // at the style's own folder icons: those are taken at once.
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == QStringLiteral("hicolor")) {
        const QString own =
            open ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/diropen-16.png")
                 : QStringLiteral(":/qt-project.org/styles/commonstyle/images/dirclosed-16.png");
        if (QFile::exists(own))
            return QIcon(own);
    }
    return QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
}

void DirectoryListBox::loadFolderIcons() {
    // The theme keeps what it has read: the list's own look-ups find it.
    folderIcon(true);
    folderIcon(false);
}

void DirectoryListBox::addEntry(const QString& text, const QString& path, int depth, bool open) {
    auto* item = new QListWidgetItem(text, this);
    item->setIcon(folderIcon(open));
    item->setData(pathRole, path);
    item->setData(depthRole, depth);
    item->setSizeHint(QSize(0, 16));
}
