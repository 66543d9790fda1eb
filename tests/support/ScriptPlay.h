#pragma once

#include <QString>
#include <QStringList>

#include "Processes.h"
#include "TraceLog.h"
#include "WavReader.h"

// `ondula --play FILE --board-range ±10V OPTIONS…` as a script runs it, on the virtual board,
// which traces its calls into `traceFolder` and writes what it played there as a WAV.
struct ScriptPlay {
    int status = -1;
    QStringList messages; // standard error, line by line
    QStringList calls;    // the board calls that played something
    Wav wav;              // the first play's words, less 32768
};

inline ScriptPlay playFromScript(const QString& ondula, const QString& file, const QString& traceFolder,
                                 const QStringList& options = {}) {
    const Finished player =
        runProgram(ondula, QStringList{"--play", file, "--board-range", "+-10V"} + options,
                   plainEnvironment({QStringLiteral("KIVUSB_TRACE_DIR=") + traceFolder,
                                     QStringLiteral("KIVUSB_REALTIME=0"), QStringLiteral("LC_ALL=C")}),
                   traceFolder.section(u'/', 0, -2), 60000);
    ScriptPlay run;
    run.status = player.status;
    run.messages = QString::fromUtf8(player.err).split(u'\n', Qt::SkipEmptyParts);
    run.calls = boardOutputCalls(traceFolder);
    if (!run.calls.isEmpty())
        run.wav = readWav(traceFolder + QStringLiteral("/output-1.wav"));
    return run;
}
