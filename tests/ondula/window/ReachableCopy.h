#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <link.h>

// This test program copied where any user can run it, for checks that root repeats as a user
// without rights: the checkout may lie in a folder that only its owner enters. The libraries of
// the build (and the sanitizers' suppressions) that such a user cannot reach are copied beside it,
// and the copy finds them first on its library path. Not valid, with the reason, when the
// temporary folder itself is closed to other users.
class ReachableCopy final {
public:
    ReachableCopy() {
        if (!m_folder.isValid() || !QFile::setPermissions(m_folder.path(), open)) {
            m_error = QStringLiteral("cannot make a temporary folder");
            return;
        }
        if (!othersReach(m_folder.path())) {
            m_error = QStringLiteral("the temporary folder %1 is closed to other users").arg(m_folder.path());
            return;
        }
        m_program = copy(QCoreApplication::applicationFilePath());
        for (const QString& library : loadedLibraries()) {
            if (!othersReach(library))
                copy(library);
        }
        m_environment = QProcessEnvironment::systemEnvironment();
        const QString paths = m_environment.value(QStringLiteral("LD_LIBRARY_PATH"));
        m_environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                             paths.isEmpty() ? m_folder.path() : m_folder.path() + u':' + paths);
        static const QRegularExpression suppressions(QStringLiteral("suppressions=([^:]+)"));
        for (const QString& name : {u"ASAN_OPTIONS"_qs, u"LSAN_OPTIONS"_qs, u"UBSAN_OPTIONS"_qs}) {
            QString options = m_environment.value(name);
            const QRegularExpressionMatch file = suppressions.match(options);
            if (file.hasMatch() && !othersReach(file.captured(1))) {
                options.replace(file.capturedStart(1), file.capturedLength(1), copy(file.captured(1)));
                m_environment.insert(name, options);
            }
        }
    }

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString folder() const { return m_folder.path(); }
    QString program() const { return m_program; }
    QProcessEnvironment environment() const { return m_environment; }

private:
    static constexpr QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther;

    // Whether a user that is neither the owner nor in the group reads the file: every folder on
    // its way entered.
    static bool othersReach(const QString& path) {
        QFileInfo info(QFileInfo(path).canonicalFilePath());
        if (!info.exists() || !info.permissions().testFlag(QFile::ReadOther))
            return false;
        for (QDir folder = info.dir(); QFileInfo(folder.path()).permissions().testFlag(QFile::ExeOther);) {
            if (!folder.cdUp())
                return true;
        }
        return false;
    }

    // The shared objects that this process runs with, by the names the loader found them under.
    static QStringList loadedLibraries() {
        QStringList libraries;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* list) {
                if (info->dlpi_name && info->dlpi_name[0] == '/') // not the program, not the kernel's
                    static_cast<QStringList*>(list)->append(QFile::decodeName(info->dlpi_name));
                return 0;
            },
            &libraries);
        return libraries;
    }

    // Copies the file into the folder under its own name, readable and runnable by all; answers
    // the copy's path, or sets the error.
    QString copy(const QString& file) {
        const QString copied = m_folder.filePath(QFileInfo(file).fileName());
        if (!QFile::copy(file, copied) || !QFile::setPermissions(copied, open))
            m_error = QStringLiteral("cannot copy %1 to %2").arg(file, m_folder.path());
        return copied;
    }

    QTemporaryDir m_folder;
    QString m_error;
    QString m_program;
    QProcessEnvironment m_environment;
};
