#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

// Files that no reader may open, named with a reader's `suffix`: a missing one, a folder, and a
// pipe, which must not hang the reader; with the reason each is refused with.
inline void addUnreadableFileRows(const QString& suffix) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QStringLiteral("missing") + suffix
                             << QString::fromUtf8(std::strerror(ENOENT));
    QTest::newRow("a folder") << QStringLiteral("folder") + suffix << QStringLiteral("a folder, not a file");
    QTest::newRow("a pipe, without hanging")
        << QStringLiteral("pipe") + suffix << QStringLiteral("not a regular file");
}

// The folder and the pipe of those rows, in `dir`.
[[nodiscard]] inline bool makeUnreadableFiles(const QTemporaryDir& dir, const QString& suffix) {
    return QDir(dir.path()).mkdir(QStringLiteral("folder") + suffix) &&
           ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe") + suffix)).constData(), 0600) == 0;
}
