#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

#include "core/board/BoardRange.h"
#include "core/board/Passes.h"
#include "core/play/preview/EnvelopeSummary.h"
#include "core/sources/FileChoices.h"
#include "core/sources/SourceFile.h"
#include "core/sources/text/TableReading.h"

class Board;
class LoadedSource;
class LoadedTable;
class PassClock;
struct PreparedTable;
struct PreviewedTable;
namespace platform {
template <class T> struct WorkOutcome;
}
struct SampleBuffer;

// One player: the board range, the loaded table, each channel's range, the rate and the passes,
// and the steps from a file to the board. The window and the command line both drive one, so that
// every rule exists once and both say the same:
//
//     session.chooseBoardRange(range);   new channels start at it; the words before a channel's
//                                        first number are its
//     session.confirmBoardRange();       the board takes it; Play needs it once
//     session.load(file, choices);       on a worker: loaded() or loadFailed(); a time axis at
//                                        one of the board's rates sets the rate, any other is
//                                        resampled to the rate (again when the rate changes)
//     session.play();                    converts and plays on workers: playReport() texts, then
//                                        playStarted() and played(), or playFailed()
//     session.stop();                    after the pass being played
//
// Qt Core only. The board is not owned and must outlive the session.
class PlayerSession final : public QObject {
    Q_OBJECT
public:
    enum class Work { None, Loading, Playing };
    Q_ENUM(Work)

    explicit PlayerSession(Board& board, QObject* parent = nullptr);
    ~PlayerSession() override;
    Q_DISABLE_COPY_MOVE(PlayerSession)

    void chooseBoardRange(BoardRange range);
    std::optional<BoardRange> chosenBoardRange() const { return m_chosenRange; }
    // Sends the chosen range to the board: a quick call, answered at once. Nothing changes when
    // the board refuses it, and the error says why.
    std::optional<BoardError> confirmBoardRange();
    // The range the board last took; none before the first confirmation.
    std::optional<BoardRange> boardRange() const { return m_boardAt; }

    // Drops the table at once and loads the file on a worker. When the table has as many
    // channels as `ranges` names, they take those ranges.
    void load(const QString& fileName, const FileChoices& choices, const QList<BoardRange>& ranges = {});
    // The table that plays, none while a load runs or after one failed: the file's, or its
    // channels resampled onto the rate when the file gives a time axis off the rate's grid.
    const LoadedTable* table() const;
    // The file as loaded, none while a load runs or after one failed.
    const LoadedSource* loadedSource() const { return m_loaded.get(); }
    // The load line: the file, its rows, how it was read and resampled, what to know before Play.
    QString loadReport() const;
    // The file it was loaded from, as it was named; kept when a load fails.
    const QString& tableName() const { return m_tableName; }
    // What the last load's file offers to choose from, read on its worker, whether it loaded or
    // not: a MAT file's signals (never its time vector), none for other files; and the one it
    // named, empty when it named none and read the first offered.
    const QStringList& fileVariables() const { return m_fileVariables; }
    const QString& variableRead() const { return m_variableRead; }
    // Whether the loaded table's first column was read as time, and whether it may be read otherwise
    // (First column is time): not for an export's index whose header gives its start and step, which
    // is the time however the first column is asked to be read.
    bool firstColumnIsTime() const;
    bool firstColumnIsChoosable() const;
    // The kind of the last load's file, told by its first bytes, whether it loaded or not.
    SourceKind sourceKind() const { return m_sourceKind; }
    // The preview's summary of the loaded table, handed over once (its views read the table,
    // which stays until the next load begins). Only loads after summarisePreviews(true) make one.
    EnvelopeSummary takePreviewSummary();
    void summarisePreviews(bool summarise) { m_summarisePreviews = summarise; }

    // One range per channel of the loaded table. A load keeps the ranges of the channels that
    // were there before; new channels start at the chosen board range, or at the first range
    // when none is chosen.
    const QList<BoardRange>& channelRanges() const { return m_channelRanges; }
    void setChannelRange(int channel, BoardRange range);
    // A line for each channel that its range clamps.
    QStringList clipLines() const;

    double rate() const { return m_rate; }
    // A table with a time axis off the new rate's grid is resampled again, on a worker, and
    // reported by loaded() as a load is.
    void setRate(double rowsPerSecond);
    // Plays a time axis's rows one per sample at the rate, as a table without one, instead of
    // resampling them.
    void setRowsAsTheyAre(bool asTheyAre);
    bool rowsAsTheyAre() const { return m_rowsAsTheyAre; }
    Passes passes() const { return m_passes; }
    void setPasses(Passes passes) { m_passes = passes; }

    Work work() const { return m_work; }
    bool isWorking() const { return m_work != Work::None; }
    // The board took a range, a table is loaded and nothing else runs.
    bool canPlay() const;
    void play();
    // What the board would get, written to a file instead of played (PlayedExport.h): one pass,
    // on a worker, on the chosen board range; exported() or exportFailed().
    bool canExport() const;
    void exportPlayed(const QString& fileName);
    // Ends a play after the pass being played (the board call cannot be cut short).
    void stop();
    // A flag set elsewhere, such as by a signal handler, that stops plays as stop() does.
    void stopAlsoWhen(const std::atomic<bool>* flag) { m_externalStop = flag; }

signals:
    void workChanged(PlayerSession::Work work);
    void loaded();
    void loadFailed(const QString& reason);
    // The rate changed by itself: the loaded table's time column steps at it.
    void rateChosenByTable(double rowsPerSecond);
    // The play report's texts, in order, each before the step it names.
    void playReport(const QString& text);
    // The board is about to play `seconds` a pass; the clock tells the pass under way.
    void playStarted(double seconds, Passes passes, std::shared_ptr<const PassClock> clock);
    // A cell that cannot be played: nothing was sent to the board. `place` says where the cell
    // stands ("Row 7, column 2"), or is empty.
    void playFailed(const QString& message, const QString& place);
    void played(const PassesPlayed& outcome);
    // "Exported 1001 rows to out.csv."
    void exported(const QString& report);
    // Why nothing was written: the cell that cannot be played, with its place, or why the file
    // could not be written.
    void exportFailed(const QString& message);

private:
    void setWork(Work work);
    void tableLoaded(std::shared_ptr<PreviewedTable> table, const QList<BoardRange>& ranges);
    // Resamples the loaded table again when the rate or the choice changed what plays.
    void prepareAgainIfStale();
    void prepare();
    void tablePrepared(platform::WorkOutcome<PreparedTable> outcome, const QList<BoardRange>& ranges);
    void playConverted(std::shared_ptr<const SampleBuffer> buffer);
    bool stopRequested() const;
    // Where a cell that a conversion refused stands ("Row 7, column 2"), or empty.
    QString failurePlace(const std::exception_ptr& error) const;

    Board& m_board;
    std::optional<BoardRange> m_chosenRange;
    std::optional<BoardRange> m_boardAt;
    std::shared_ptr<const LoadedSource> m_loaded;
    std::shared_ptr<PreviewedTable> m_table;
    std::shared_ptr<PreviewedTable> m_retired; // the table that played, while its successor is made
    std::optional<double> m_tableResampledTo;
    bool m_rowsAsTheyAre = false;
    QString m_tableName;
    SourceKind m_sourceKind = SourceKind::Text;
    QStringList m_fileVariables;
    QString m_variableRead;
    QList<BoardRange> m_channelRanges;
    double m_rate = board::startRate;
    Passes m_passes;
    Work m_work = Work::None;
    bool m_summarisePreviews = false;
    std::atomic<bool> m_stop{false};
    const std::atomic<bool>* m_externalStop = nullptr;
};
