#include "cli/CommandLinePlay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <QLocale>

#include "CommandLine.h"
#include "FileNameBytes.h"
#include "cli/PlayerCommandLine.h"
#include "core/BoardCalls.h"
#include "core/PlaySteps.h"
#include "core/TableLoader.h"

namespace {

void say(const QString& text) {
    if (!text.isEmpty())
        platform::printToStandardError(text + u'\n');
}

// The table as Load File reads it, or nothing once the window's reason is said.
std::optional<LoadedTable> load(const QString& fileName) {
    try {
        LoadedTable table =
            loadTableFile(fileNameBytes(fileName).toStdString(), QLocale().decimalPoint().toStdString());
        say(loadedReport(fileName, table.size()));
        return table;
    } catch (const std::exception& error) {
        say(notLoadedReport(fileName, error));
        return std::nullopt;
    }
}

} // namespace

int playWithoutWindow(const PlayRequest& request) {
    if (const std::optional<BoardError> error = setBoardRange(request.boardRange)) {
        say(error->text);
        return 1;
    }
    const std::optional<LoadedTable> table = load(request.file);
    if (!table)
        return 1;
    if (request.channelRanges.size() > table->columnCount()) {
        say(QStringLiteral("--channel-ranges names %1 channels; the table has %2.")
                .arg(request.channelRanges.size())
                .arg(table->columnCount()));
        return 1;
    }
    // As in the window, channels start at the board's range when it was chosen before loading.
    std::vector<BoardRange> ranges(std::size_t(table->columnCount()), request.boardRange);
    std::copy(request.channelRanges.begin(), request.channelRanges.end(), ranges.begin());
    try {
        if (const std::optional<BoardError> error =
                playTable(*table, ranges, request.boardRange, sampleRates[startRateItem], say)) {
            say(error->text);
            return 1;
        }
    } catch (const std::exception& error) {
        // What the window's error report shows for a cell that is no number.
        say(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}
