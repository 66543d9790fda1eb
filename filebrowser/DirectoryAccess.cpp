/*
 * Lists a directory, resolves a path and changes the working directory through POSIX calls,
 * converting names to bytes on the way in and back to text on the way out. A failed call is
 * reported as the system's message for errno.
 */
#include "filebrowser/DirectoryAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FileNameBytes.h"

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

void setReason(QString* error) {
    if (error)
        *error = systemReason(errno);
}

bool isKind(const struct stat& info, EntryKind kind) {
    return kind == EntryKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

} // namespace

DirectoryEntries readDirectory(const QString& directory, EntryKind kind) {
    DirectoryEntries entries;
    const QByteArray path = fileNameBytes(directory);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.constData()), ::closedir);
    if (!dir) {
        entries.error = systemReason(errno);
        return entries;
    }
    // stat needs the whole path, with one slash before the name: "/tmp" becomes "/tmp/", while "/"
    // stays as it is.
    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat info {};
        // stat follows symbolic links, so a link counts as what it points to and a dangling one is
        // skipped. The dot test also drops "." and "..".
        if (entry->d_name[0] == '.' || ::stat((prefix + entry->d_name).constData(), &info) != 0 ||
            !isKind(info, kind))
            continue;
        entries.names.append(fileNameText(entry->d_name));
    }
    std::sort(entries.names.begin(), entries.names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return entries;
}

QString canonicalPath(const QString& path, QString* error) {
    // Given a null buffer, realpath allocates the result with malloc, hence std::free.
    const std::unique_ptr<char, void (*)(void*)> resolved(
        ::realpath(fileNameBytes(path).constData(), nullptr), std::free);
    if (!resolved) {
        setReason(error);
        return {};
    }
    return fileNameText(resolved.get());
}

// The working directory belongs to the whole process, so success changes how every thread's
// relative paths resolve.
bool enterDirectory(const QString& directory, QString* error) {
    if (::chdir(fileNameBytes(directory).constData()) == 0)
        return true;
    setReason(error);
    return false;
}
