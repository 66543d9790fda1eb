#include <QtTest>

#include <QApplication>
#include <QStyle>

#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "filebrowser/DirectoryListBox.h"
#include "filebrowser/FileListBox.h"
#include "platform/core/FileNameBytes.h"

// The linked directory list, file list and name edit, used with the mouse and the keyboard:
// folders whose names are not UTF-8, and a file list that follows its folder.
class TestFileBrowser final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void folderIconsAreTheStyles_data();
    void folderIconsAreTheStyles();

    void folderWithoutUtf8NameOpensFromTree();
    void fileListFollowsFolder_data();
    void fileListFollowsFolder();

private:
    QByteArray m_root; // the test's folder, as bytes
    QString m_startDir;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The three linked controls in a window of their own.
struct Browser {
    Browser() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(dirList);
        column->addWidget(fileList);
        column->addWidget(edit);
        dirList->setFileList(fileList);
        fileList->setFileEdit(edit);
        window.resize(300, 600);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qFatal("the browser's window is not shown");
    }

    QStringList files() const {
        QStringList names;
        for (int i = 0; i < fileList->count(); ++i)
            names.append(fileList->item(i)->text());
        return names;
    }

    QWidget window;
    DirectoryListBox* dirList = new DirectoryListBox(&window);
    FileListBox* fileList = new FileListBox(&window);
    QLineEdit* edit = new QLineEdit(&window);
};

void makeFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0755) != 0)
        qFatal("cannot make %s", path.constData());
}

void writeFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0 || ::write(fd, "1\n", 2) != 2)
        qFatal("cannot write %s", path.constData());
    ::close(fd);
}

QByteArray currentFolder() {
    char path[4096];
    return ::getcwd(path, sizeof path) ? QByteArray(path) : QByteArray();
}

QListWidgetItem* entryNamed(const QListWidget& list, const QString& text) {
    const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

// As the pointer does it: a click, then the second press that makes it a double-click.
void doubleClick(QListWidget& list, QListWidgetItem* item) {
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

void click(QListWidget& list, QListWidgetItem* item) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
}

} // namespace

void TestFileBrowser::init() {
    m_startDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_root = QFile::encodeName(QFileInfo(m_dir->path()).canonicalFilePath());
}

void TestFileBrowser::cleanup() {
    QDir::setCurrent(m_startDir);
    // QTemporaryDir cannot name what is not UTF-8.
    QVERIFY(QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QFile::decodeName(m_root)}) == 0);
    m_dir.reset();
}

// Qt's own listing leaves such folders out; the tree shows them as the file list shows such names,
// and opens them, their sub-folders and their parents.
void TestFileBrowser::folderWithoutUtf8NameOpensFromTree() {
    const QByteArray outer = "bad\xff\xfename";
    const QByteArray inner = "caf\xe9";
    makeFolder(m_root + '/' + outer);
    makeFolder(m_root + '/' + outer + '/' + inner);
    writeFile(m_root + '/' + outer + "/inside.txt");
    writeFile(m_root + '/' + outer + '/' + inner + "/deeper.txt");
    Browser browser;
    QVERIFY(browser.dirList->setDirectory(fileNameText(m_root)));

    QListWidgetItem* entry = entryNamed(*browser.dirList, fileNameText(outer));
    QVERIFY(entry);
    doubleClick(*browser.dirList, entry);
    QCOMPARE(fileNameBytes(browser.dirList->directory()), m_root + '/' + outer);
    QCOMPARE(currentFolder(), m_root + '/' + outer);
    QCOMPARE(browser.files(), QStringList{"inside.txt"});
    QCOMPARE(browser.dirList->currentItem()->text(), fileNameText(outer));

    doubleClick(*browser.dirList, entryNamed(*browser.dirList, fileNameText(inner)));
    QCOMPARE(currentFolder(), m_root + '/' + outer + '/' + inner);
    QCOMPARE(browser.files(), QStringList{"deeper.txt"});

    // Back up through the open folder above.
    doubleClick(*browser.dirList, entryNamed(*browser.dirList, fileNameText(outer)));
    QCOMPARE(currentFolder(), m_root + '/' + outer);
    QCOMPARE(browser.files(), QStringList{"inside.txt"});
}

void TestFileBrowser::fileListFollowsFolder_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::newRow("plain name") << QByteArray("tables");
    QTest::newRow("name not UTF-8") << QByteArray("tab\xe9les");
}

// Files come and go while the folder is shown; the file the user picked stays picked, and the
// name edit keeps what it holds.
void TestFileBrowser::fileListFollowsFolder() {
    QFETCH(QByteArray, folder);
    const QByteArray path = m_root + '/' + folder;
    makeFolder(path);
    writeFile(path + "/a.txt");
    writeFile(path + "/b.txt");
    Browser browser;
    QVERIFY(browser.dirList->setDirectory(fileNameText(path)));
    click(*browser.fileList, browser.fileList->item(1));
    QCOMPARE(browser.edit->text(), QStringLiteral("b.txt"));

    writeFile(path + "/c.txt");
    makeFolder(path + "/sub");
    QTRY_COMPARE(browser.files(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    QCOMPARE(browser.fileList->currentItem()->text(), QStringLiteral("b.txt"));
    QVERIFY(browser.fileList->currentItem()->isSelected());
    QCOMPARE(browser.edit->text(), QStringLiteral("b.txt"));

    // A name typed into the edit stays too, even when the picked file goes.
    browser.edit->setFocus();
    browser.edit->selectAll();
    QTest::keyClicks(browser.edit, "new.txt");
    QVERIFY(::unlink(path + "/b.txt") == 0);
    QTRY_COMPARE(browser.files(), (QStringList{"a.txt", "c.txt"}));
    QCOMPARE(browser.edit->text(), QStringLiteral("new.txt"));

    // Another folder shown, the list follows that one.
    QVERIFY(browser.dirList->setDirectory(fileNameText(path + "/sub")));
    writeFile(path + "/d.txt");
    writeFile(path + "/sub/e.txt");
    QTRY_COMPARE(browser.files(), QStringList{"e.txt"});
}

void TestFileBrowser::folderIconsAreTheStyles_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

// Taken without reading the icon theme, they are the very icons the style gives.
void TestFileBrowser::folderIconsAreTheStyles() {
    QFETCH(bool, open);
    const QIcon style =
        QApplication::style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    const QIcon list = DirectoryListBox::folderIcon(open);
    QVERIFY(!list.isNull());
    for (const int size : {16, 32})
        QCOMPARE(list.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                 style.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
}

QTEST_MAIN(TestFileBrowser)
#include "tst_filebrowser.moc"
