/*
 * Plays one table file without a window, returning 0 once played and 1 after a reported failure.
 * The board range is set before the file is loaded, so a refused range ends the run first.
 * Progress and errors alike go through say to standard error.
 */
#include "CommandLinePlay.h"

#include <algorithm>
#include <exception>
#include <vector>

#include <QFile>

#include "BoardCalls.h"
#include "CommandLine.h"
#include "PlayerCommandLine.h"
#include "PlaySteps.h"
#include "TableLoader.h"

namespace {

void say(const QString& text) {
    if (!text.isEmpty())
        platform::printToStandardError(text + u'\n');
}

} // namespace

int playWithoutWindow(const PlayRequest& request) {
    if (const std::optional<BoardError> error = setBoardRange(request.boardRange)) {
        say(error->text);
        return 1;
    }
    try {
        const LoadedTable table = loadTableFile(QFile::encodeName(request.file).toStdString());
        say(loadedReport(request.file, table.rows.size()));
        if (request.channelRanges.size() > table.columnCount) {
            say(QStringLiteral("--channel-ranges names %1 channels; the table has %2.")
                    .arg(request.channelRanges.size())
                    .arg(table.columnCount));
            return 1;
        }
        // As in the window, channels start at the board's range when it was chosen before loading.
        std::vector<int> ranges(std::size_t(table.columnCount), request.boardRange);
        // Given ranges replace the first channels' and the rest keep the board's: 2 given for 8
        // columns leave the last 6 unchanged. The count check above keeps this copy inside the
        // vector.
        std::copy(request.channelRanges.begin(), request.channelRanges.end(), ranges.begin());
        if (const std::optional<BoardError> error =
                playTable(table.rows, ranges, request.boardRange, sampleRates[startRateItem], say)) {
            say(error->text);
            return 1;
        }
    } catch (const std::exception& error) {
        say(QString::fromUtf8(error.what()));
        return 1;
    }
    return 0;
}
