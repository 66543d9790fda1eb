#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

// A path as the readers take it: the file system's bytes of its name.
inline std::string nameOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// The file's bytes; none when it cannot be read.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
