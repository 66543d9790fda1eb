/*
 * Generates a table from the request's recipe and writes it to standard output or to a file.
 * Failures in either step travel as exceptions to one handler, which prints their text and turns
 * them into exit status 1.
 */
#include "cli/CommandLineGenerate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/PlayerCommandLine.h"
#include "core/TableWriter.h"
#include "core/generate/WaveGenerator.h"
#include "platform/core/CommandLine.h"
#include "platform/core/FileNameBytes.h"

namespace {

[[noreturn]] void failOnStandardOutput() {
    throw TableWriteError(std::string("Could not write to standard output: ") + std::strerror(errno) + ".");
}

void writeToStandardOutput(const LoadedTable& table) {
    writeTableText(table, [](std::string_view text) {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            failOnStandardOutput();
    });
    // fwrite may only have filled stdio's buffer, so a full disk can first show up at the flush.
    if (std::fflush(stdout) != 0)
        failOnStandardOutput();
}

} // namespace

int generateWithoutWindow(const GenerateRequest& request) {
    try {
        const LoadedTable table = generateWave(request.recipe);
        if (request.file == QStringLiteral("-"))
            writeToStandardOutput(table);
        else
            writeTableFile(fileNameBytes(request.file).toStdString(), table);
        return 0;
    } catch (const std::exception& error) {
        platform::printToStandardError(QString::fromUtf8(error.what()) + u'\n');
        return 1;
    }
}
