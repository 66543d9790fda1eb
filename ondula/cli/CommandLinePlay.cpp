#include "cli/CommandLinePlay.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <QLocale>

#include "CommandLine.h"
#include "FileNameBytes.h"
#include "cli/PlayerCommandLine.h"
#include "cli/StopOnSignals.h"
#include "core/BoardCalls.h"
#include "core/ClipSummary.h"
#include "core/Passes.h"
#include "core/PlaySteps.h"
#include "core/SampleConversion.h"
#include "core/TableLoader.h"

namespace {

void say(const QString& text) {
    if (!text.isEmpty())
        platform::printToStandardError(text + u'\n');
}

// The table as Load File reads it, or nothing once the window's reason is said.
std::optional<LoadedTable> load(const QString& fileName, FirstColumn firstColumn) {
    try {
        LoadedTable table = loadTableFile(fileNameBytes(fileName).toStdString(),
                                          QLocale().decimalPoint().toStdString(), firstColumn);
        say(loadedReport(fileName, table.size(), table.reading()));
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
    const std::optional<LoadedTable> table = load(request.file, request.firstColumn);
    if (!table)
        return 1;
    // A time column at one of the player's rates sets the rate, unless --rate chose one.
    double rate = request.rate;
    if (const std::optional<double> timeRate = table->reading().steps.rate) {
        if (!request.rateGiven)
            rate = *timeRate;
        else if (*timeRate != rate)
            say(QStringLiteral("The time column steps at %1 rows a second; --rate plays the rows at %2.")
                    .arg(*timeRate)
                    .arg(rate));
    }
    if (request.channelRanges.size() > table->columnCount()) {
        say(QStringLiteral("--channel-ranges names %1 channels; the table has %2.")
                .arg(request.channelRanges.size())
                .arg(table->columnCount()));
        return 1;
    }
    // As in the window, channels start at the board's range when it was chosen before loading.
    std::vector<BoardRange> ranges(std::size_t(table->columnCount()), request.boardRange);
    std::copy(request.channelRanges.begin(), request.channelRanges.end(), ranges.begin());
    const QStringList clips = clipLines(channelClips(*table), ranges);
    for (const QString& line : clips)
        say(line);
    if (request.strict && !clips.isEmpty()) {
        say(QStringLiteral("Not played: the table clips, and --strict was given."));
        return 1;
    }
    say(parsingReport());
    std::optional<SampleBuffer> buffer;
    try {
        buffer = convertTable(*table, ranges, request.boardRange);
    } catch (const std::exception& error) {
        // What the window's error report shows for a cell that is no number.
        say(QString::fromUtf8(error.what()));
        return 1;
    }
    say(playingReport(playSeconds(*buffer, rate)));
    const StopOnSignals interrupts;
    const PassesPlayed played =
        playPasses(*buffer, rate, request.passes, StopOnSignals::stopRequested(), [](int) {});
    if (played.error) {
        say(played.error->text);
        return 1;
    }
    if (played.stopped)
        say(QStringLiteral("Stopped after pass %1.").arg(played.passes));
    return 0;
}
