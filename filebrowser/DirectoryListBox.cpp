#include "DirectoryListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include "FileListBox.h"
#include "Handler.h"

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
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isDir() || !QDir::setCurrent(canonical))
        return false;
    m_directory = canonical;

    clear();
    QStringList chain;
    for (QDir dir(canonical);; dir.cdUp()) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot())
            break;
    }
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString name = depth == 0 ? chain[0] : QFileInfo(chain[depth]).fileName();
        addEntry(name, chain[depth], depth, true);
    }
    setCurrentRow(int(chain.size()) - 1);
    const QFileInfoList children =
        QDir(canonical).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children)
        addEntry(child.fileName(), child.absoluteFilePath(), int(chain.size()), false);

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

void DirectoryListBox::addEntry(const QString& text, const QString& path, int depth, bool open) {
    auto* item = new QListWidgetItem(text, this);
    item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    item->setData(pathRole, path);
    item->setData(depthRole, depth);
    item->setSizeHint(QSize(0, 16));
}
