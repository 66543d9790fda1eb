/*
 * Plays or exports a table by driving a PlayerSession step by step. A step starts work in the
 * session, and waitUntilIdle runs an event loop until that work is done, so the next step finds
 * its result. Outcomes arrive as signals, whose handlers print to standard error and set the exit
 * status; they must be connected before the step that emits them. The rate is settled before the
 * channel ranges, and both before the clip check.
 */
#include "cli/CommandLinePlay.h"

#include <QEventLoop>

#include "cli/PlayerCommandLine.h"
#include "cli/StopOnSignals.h"
#include "core/LoadReport.h"
#include "core/LoadedTable.h"
#include "core/PlayerSession.h"
#include "core/board/LinkedBoard.h"
#include "core/play/PlaySteps.h"
#include "core/sources/LoadedSource.h"
#include "platform/core/CommandLine.h"

namespace {

// Prints nothing for an empty text, so callers can pass a report or note without testing it first.
void say(const QString& text) {
    if (!text.isEmpty())
        platform::printToStandardError(text + u'\n');
}

// Lets the session's workers report until it has nothing left to do.
void waitUntilIdle(PlayerSession& session) {
    QEventLoop loop;
    QObject::connect(&session, &PlayerSession::workChanged, &loop, [&loop](PlayerSession::Work work) {
        if (work == PlayerSession::Work::None)
            loop.quit();
    });
    // Entering the loop with no work left would wait for a change to None that has already
    // happened.
    if (session.isWorking())
        loop.exec();
}

} // namespace

int playWithoutWindow(const PlayRequest& request) {
    LinkedBoard board;
    PlayerSession session(board);
    session.chooseBoardRange(request.boardRange);
    // An export sends the board nothing.
    if (request.exportFile.isEmpty()) {
        if (const std::optional<BoardError> error = session.confirmBoardRange()) {
            say(error->text);
            return 1;
        }
    }
    QObject::connect(&session, &PlayerSession::loadFailed, &session,
                     [&request](const QString& reason) { say(notLoadedReport(request.file, reason)); });
    session.setRowsAsTheyAre(request.rowsAsTheyAre);
    session.load(request.file, request.choices);
    waitUntilIdle(session);
    // The loadFailed handler prints the reason; here the missing table alone decides the status.
    if (!session.table())
        return 1;
    // An explicit rate wins over the one the time column chose: the rows are resampled to it, or
    // with --as-rows played at it.
    QString rateNote;
    if (request.rateGiven) {
        // Only --as-rows needs the note: a table timed at 500 rows a second and played at --rate
        // 1000 runs twice as fast, whereas resampling keeps its timing.
        const std::optional<double> timeRate = session.loadedSource()->boardRate();
        if (timeRate && *timeRate != request.rate && request.rowsAsTheyAre)
            rateNote =
                QStringLiteral("The table's times step at %1 rows a second; --rate plays the rows at %2.")
                    .arg(*timeRate)
                    .arg(request.rate);
        session.setRate(request.rate);
        waitUntilIdle(session);
        if (!session.table())
            return 1;
    }
    // Fetched only after the rate is settled, because setting it can leave the session without a
    // table.
    const LoadedTable* table = session.table();
    say(session.loadReport());
    say(rateNote);
    // Three ranges for a two-column table stop here, while fewer ranges than columns are fine.
    if (request.channelRanges.size() > table->columnCount()) {
        say(QStringLiteral("--channel-ranges names %1 channels; the table has %2.")
                .arg(request.channelRanges.size())
                .arg(table->columnCount()));
        return 1;
    }
    for (qsizetype c = 0; c < request.channelRanges.size(); ++c)
        session.setChannelRange(int(c), request.channelRanges[c]);
    // Asked for after the channel ranges are set, since these decide what clips. The lines are
    // printed in any case; only --strict makes them stop the run.
    const QStringList clips = session.clipLines();
    for (const QString& line : clips)
        say(line);
    if (request.strict && !clips.isEmpty()) {
        say(QStringLiteral("Not played: the table clips, and --strict was given."));
        return 1;
    }
    if (request.strict && table->notPlayed().textEnd) {
        say(QStringLiteral(
            "Not played: a NUL byte ends the text before the file's end, and --strict was given."));
        return 1;
    }
    if (request.strict && table->mistypedCell()) {
        say(QStringLiteral("Not played: a cell that looks like a number is none, and --strict was given."));
        return 1;
    }

    int status = 0;
    // The strict checks above come first, so they hold back an export as well as a play.
    if (!request.exportFile.isEmpty()) {
        QObject::connect(&session, &PlayerSession::exported, &session, &say);
        QObject::connect(&session, &PlayerSession::exportFailed, &session, [&status](const QString& message) {
            say(message);
            status = 1;
        });
        session.exportPlayed(request.exportFile);
        waitUntilIdle(session);
        return status;
    }
    QObject::connect(&session, &PlayerSession::playReport, &session, &say);
    QObject::connect(&session, &PlayerSession::playFailed, &session,
                     [&status](const QString& message, const QString& place) {
                         // What the window's error report shows for a cell that is no number.
                         say(playFailedReport(message, place));
                         status = 1;
                     });
    QObject::connect(&session, &PlayerSession::played, &session,
                     [&status, &request](const PassesPlayed& played) {
                         // An error does not end the report: the passes are still summed up after
                         // it.
                         if (played.error) {
                             say(played.error->text);
                             status = 1;
                         }
                         say(passesReport(played, request.passes));
                     });
    session.setPasses(request.passes);
    // Lives until the function returns, so it spans the whole wait for the play to end.
    const StopOnSignals interrupts;
    session.stopAlsoWhen(&StopOnSignals::stopRequested());
    session.play();
    waitUntilIdle(session);
    return status;
}
