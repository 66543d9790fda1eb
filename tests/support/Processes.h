#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Runs the programs (installed or built) and system tools as a script or a desktop starts them.

struct Finished {
    int status = -1; // -1: did not finish by itself
    QByteArray out;
    QByteArray err;
};

// The environment of a program started from a desktop or a script: no display unless asked for,
// and none of the test's own settings.
inline QProcessEnvironment plainEnvironment(const QStringList& settings = {}) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("QT_QPA_PLATFORM"));
    variables.remove(QStringLiteral("DISPLAY"));
    for (const QString& setting : settings)
        variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    return variables;
}

inline Finished runProgram(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                           const QString& folder = {}, int timeoutMs = 300000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
    } else {
        finished.status = process.exitCode();
    }
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}
