#pragma once

#include <QString>
#include <QStringList>

// Directories reached by the bytes of their names, which need not be UTF-8: paths and names here
// are fileNameText (FileNameBytes.h), so every folder and file can be shown and opened again. Qt's
// own listing leaves such names out. Each failure gives the system's reason ("Permission denied").

enum class EntryKind { File, Directory };

struct DirectoryEntries {
    QStringList names; // visible ones only (no leading dot), sorted ignoring case
    QString error;     // empty when the directory could be read
};

// The directory's entries of one kind; links count as what they point to.
DirectoryEntries readDirectory(const QString& directory, EntryKind kind);

// The absolute path without links, "." or "..": empty, with the reason in `error`, when there is none.
QString canonicalPath(const QString& path, QString* error);

// Makes the directory the process's current one: false, with the reason in `error`, when it cannot
// be entered.
bool enterDirectory(const QString& directory, QString* error = nullptr);
