#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The calls that the virtual board traced into `traceFolder`/calls.log and that played something,
// one line each, in order; none when there is no trace.
inline QStringList boardOutputCalls(const QString& traceFolder) {
    QFile log(traceFolder + QStringLiteral("/calls.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(u'\n').filter(QStringLiteral("DACOutputProcess"));
}
