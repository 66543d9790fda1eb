#include "core/PlayerSession.h"

#include <QLocale>
#include <QThreadPool>

#include <exception>
#include <utility>

#include "core/LoadReport.h"
#include "core/StepWords.h"
#include "core/board/Board.h"
#include "core/board/PassClock.h"
#include "core/play/ClipSummary.h"
#include "core/play/PlaySteps.h"
#include "core/play/PlayedExport.h"
#include "core/play/SampleConversion.h"
#include "core/play/preview/PreviewedTable.h"
#include "core/sources/LoadedSource.h"
#include "core/sources/SourceFile.h"
#include "core/sources/mat/MatFile.h"
#include "core/sources/resample/Resampling.h"
#include "platform/core/BackgroundRun.h"
#include "platform/core/FileNameBytes.h"

// What plays: the loaded table, or its channels resampled onto the rate.
struct PreparedTable {
    std::shared_ptr<const LoadedSource> loaded;
    std::shared_ptr<PreviewedTable> played;
    std::optional<double> resampledTo;
    // A new load's: the board's rate that the table's time steps at, which the rate follows.
    std::optional<double> rateOfTable;
};

namespace {

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// What a load found of its file before reading it: its kind, the variables it offers, and the one
// it is read with.
struct FileFound {
    SourceKind kind = SourceKind::Text;
    QStringList names;
    QString read;
};

// The variables a MAT file offers to choose from, and the one named; with none named, the load
// reads the first offered or the only one.
void offerVariables(const std::string& path, const FileChoices& choices, FileFound& offered) {
    if (offered.kind != SourceKind::Mat)
        return;
    try {
        for (const MatVariable& variable : matVariables(path))
            offered.names.append(QString::fromStdString(variable.name));
    } catch (const LoadError&) {
        // the load says why
    }
    offered.read = QString::fromStdString(choices.variable);
}

PreparedTable prepared(std::shared_ptr<const LoadedSource> loaded, std::optional<double> resampleTo,
                       bool summarise) {
    std::shared_ptr<const LoadedTable> played = loaded->played(resampleTo);
    return {std::move(loaded), previewedTable(std::move(played), summarise), resampleTo, std::nullopt};
}

} // namespace

PlayerSession::PlayerSession(Board& board, QObject* parent)
    : QObject(parent)
    , m_board(board) {}

PlayerSession::~PlayerSession() {
    m_stop.store(true); // a play until Stop ends after its pass
    // A worker reads the table and drives the board until it is done.
    QThreadPool::globalInstance()->waitForDone();
}

void PlayerSession::chooseBoardRange(BoardRange range) {
    m_chosenRange = range;
}

std::optional<BoardError> PlayerSession::confirmBoardRange() {
    if (!m_chosenRange)
        return std::nullopt;
    std::optional<BoardError> error = m_board.setRange(*m_chosenRange);
    if (!error)
        m_boardAt = m_chosenRange;
    return error;
}

const LoadedTable* PlayerSession::table() const {
    return m_table ? m_table->table.get() : nullptr;
}

QString PlayerSession::loadReport() const {
    if (!m_table)
        return {};
    QString timing;
    const std::optional<TimeAxis>& axis = m_loaded->timeAxis();
    const QLocale locale;
    if (m_tableResampledTo)
        timing = QStringLiteral("resampled from %1 points at %2 to %3 rows at %4 rows/s")
                     .arg(locale.toString(qulonglong(m_loaded->rowCount())),
                          stepsInWords(axis->smallestStep(), axis->largestStep()),
                          locale.toString(qulonglong(m_table->table->rowCount())), locale.toString(m_rate));
    else if (axis && resamplingFor(*axis, m_rate) != Resampling::None)
        timing = QStringLiteral("played one row per sample at %1 rows/s").arg(locale.toString(m_rate));
    return loadedReport(m_tableName, *m_table->table, timing);
}

bool PlayerSession::firstColumnIsTime() const {
    return m_table && m_table->table->reading().timeColumn;
}

bool PlayerSession::firstColumnIsChoosable() const {
    return m_table && m_table->table->reading().layout.kind != TableLayout::Kind::IndexWithStep;
}

EnvelopeSummary PlayerSession::takePreviewSummary() {
    return m_table ? std::exchange(m_table->preview, EnvelopeSummary()) : EnvelopeSummary();
}

void PlayerSession::load(const QString& fileName, const FileChoices& choices,
                         const QList<BoardRange>& ranges) {
    if (isWorking())
        return;
    m_table.reset();
    m_loaded.reset();
    m_tableName = fileName;
    setWork(Work::Loading);
    const std::string decimalPoint = QLocale().decimalPoint().toStdString();
    // Written on the worker, read once it is done, whether it loaded or not.
    auto found = std::make_shared<FileFound>();
    platform::runThen(
        this,
        [path = fileNameBytes(fileName).toStdString(), decimalPoint, choices, rate = m_rate,
         asTheyAre = m_rowsAsTheyAre, summarise = m_summarisePreviews, found] {
            found->kind = sourceKindOf(path);
            offerVariables(path, choices, *found);
            // A table's numbers are read here, once, with the user's decimal separator beside ".".
            std::shared_ptr<const LoadedSource> loaded =
                LoadedSource::load(path, found->kind, choices, decimalPoint);
            const std::optional<double> tableRate = loaded->boardRate();
            PreparedTable table =
                prepared(loaded, loaded->resamplingRate(tableRate.value_or(rate), asTheyAre), summarise);
            table.rateOfTable = tableRate;
            return table;
        },
        [this, ranges, found](platform::WorkOutcome<PreparedTable> outcome) {
            m_sourceKind = found->kind;
            m_fileVariables = found->names;
            m_variableRead = found->read;
            tablePrepared(std::move(outcome), ranges);
        });
}

void PlayerSession::prepare() {
    // A preview may read the table that played until it is told of the next.
    m_retired = std::exchange(m_table, nullptr);
    setWork(Work::Loading);
    const std::optional<double> resampleTo = m_loaded->resamplingRate(m_rate, m_rowsAsTheyAre);
    platform::runThen(
        this,
        [loaded = m_loaded, resampleTo, summarise = m_summarisePreviews] {
            return prepared(loaded, resampleTo, summarise);
        },
        [this](platform::WorkOutcome<PreparedTable> outcome) {
            tablePrepared(std::move(outcome), m_channelRanges);
        });
}

void PlayerSession::prepareAgainIfStale() {
    if (!isWorking() && m_loaded && m_loaded->resamplingRate(m_rate, m_rowsAsTheyAre) != m_tableResampledTo)
        prepare();
}

void PlayerSession::tablePrepared(platform::WorkOutcome<PreparedTable> outcome,
                                  const QList<BoardRange>& ranges) {
    setWork(Work::None);
    // Let go of the table replaced only once the window has been told.
    const std::shared_ptr<PreviewedTable> retired = std::exchange(m_retired, nullptr);
    if (outcome.error) {
        m_loaded.reset();
        emit loadFailed(messageOf(outcome.error));
        return;
    }
    m_loaded = std::move(outcome.value->loaded);
    m_tableResampledTo = outcome.value->resampledTo;
    if (const std::optional<double> rate = outcome.value->rateOfTable; rate && *rate != m_rate) {
        m_rate = *rate;
        emit rateChosenByTable(m_rate);
    }
    tableLoaded(std::move(outcome.value->played), ranges);
    // The rate or the choice may have changed while the table was read.
    prepareAgainIfStale();
}

void PlayerSession::tableLoaded(std::shared_ptr<PreviewedTable> table, const QList<BoardRange>& ranges) {
    m_table = std::move(table);
    const qsizetype channels = m_table->table->columnCount();
    const BoardRange start = m_chosenRange.value_or(boardRanges.front());
    m_channelRanges.resize(std::min(channels, m_channelRanges.size()));
    while (m_channelRanges.size() < channels)
        m_channelRanges.append(start);
    if (ranges.size() == channels)
        m_channelRanges = ranges;
    emit loaded();
}

void PlayerSession::setChannelRange(int channel, BoardRange range) {
    if (channel >= 0 && channel < m_channelRanges.size())
        m_channelRanges[channel] = range;
}

QStringList PlayerSession::clipLines() const {
    if (!m_table)
        return {};
    if (!m_tableResampledTo)
        return ::clipLines(m_table->clips, m_channelRanges, m_table->table->fileRow(0));
    // Resampled rows are no lines of the file: they are said by their time into the play, as the
    // preview's time axis shows it.
    return ::clipLines(m_table->clips, m_channelRanges, [rate = *m_tableResampledTo](std::size_t row) {
        const double seconds = double(row) / rate;
        return QStringLiteral("at ") + stepsInWords(seconds, seconds);
    });
}

void PlayerSession::setRate(double rowsPerSecond) {
    if (!board::isRate(rowsPerSecond))
        return;
    m_rate = rowsPerSecond;
    prepareAgainIfStale();
}

void PlayerSession::setRowsAsTheyAre(bool asTheyAre) {
    m_rowsAsTheyAre = asTheyAre;
    prepareAgainIfStale();
}

bool PlayerSession::canPlay() const {
    // A table of no samples would send the board no words at all.
    return m_boardAt && m_table && m_table->table->rowCount() > 0 && !isWorking();
}

QString PlayerSession::failurePlace(const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const ConversionError& conversion) {
        if (conversion.cell())
            return cellPlace(*m_table->table, conversion.cell()->row, conversion.cell()->column);
    } catch (...) {
        // said in the message alone
    }
    return {};
}

void PlayerSession::play() {
    if (!canPlay())
        return;
    emit playReport(parsingReport());
    setWork(Work::Playing);
    // The words before a channel's first number are those of the range the box shows, as the
    // user chose it last.
    platform::runThen(
        this,
        [table = m_table, ranges = m_channelRanges, boardRange = m_chosenRange.value_or(*m_boardAt)] {
            return std::make_shared<const SampleBuffer>(convertTable(*table->table, ranges, boardRange));
        },
        [this](platform::WorkOutcome<std::shared_ptr<const SampleBuffer>> outcome) {
            if (outcome.error) {
                setWork(Work::None);
                emit playFailed(messageOf(outcome.error), failurePlace(outcome.error));
                return;
            }
            playConverted(std::move(*outcome.value));
        });
}

bool PlayerSession::canExport() const {
    return (m_chosenRange || m_boardAt) && m_table && m_table->table->rowCount() > 0 && !isWorking();
}

void PlayerSession::exportPlayed(const QString& fileName) {
    if (!canExport())
        return;
    setWork(Work::Playing);
    platform::runThen(
        this,
        [table = m_table, ranges = m_channelRanges, boardRange = m_chosenRange.value_or(*m_boardAt),
         path = fileNameBytes(fileName).toStdString(), rate = m_rate] {
            const SampleBuffer buffer = convertTable(*table->table, ranges, boardRange);
            ::exportPlayed(path, buffer, ranges, rate);
            return buffer.size / SampleConverter::channels;
        },
        [this, fileName](platform::WorkOutcome<std::size_t> outcome) {
            setWork(Work::None);
            if (outcome.error) {
                emit exportFailed(playFailedReport(messageOf(outcome.error), failurePlace(outcome.error)));
                return;
            }
            emit exported(QStringLiteral("Exported %1 rows to %2.")
                              .arg(*outcome.value)
                              .arg(fileName.mid(fileName.lastIndexOf(u'/') + 1)));
        });
}

void PlayerSession::playConverted(std::shared_ptr<const SampleBuffer> buffer) {
    const double seconds = playSeconds(*buffer, m_rate);
    emit playReport(playingReport(seconds));
    auto clock = std::make_shared<PassClock>();
    m_stop.store(false);
    emit playStarted(seconds, m_passes, clock);
    // The worker goes from one pass to the next by itself; a progress display reads the pass from
    // the clock at its own ticks.
    platform::runThen(
        this,
        [this, buffer, rate = m_rate, passes = m_passes, clock] {
            return playPasses(
                m_board, *buffer, rate, passes, [this] { return stopRequested(); },
                [&clock](int pass) { clock->startPass(pass); });
        },
        [this](platform::WorkOutcome<PassesPlayed> outcome) {
            setWork(Work::None);
            // The board's calls throw nothing: an outcome without a value would be no pass played.
            emit played(outcome.value.value_or(PassesPlayed{}));
            prepareAgainIfStale();
        });
}

bool PlayerSession::stopRequested() const {
    return m_stop.load(std::memory_order_relaxed) ||
           (m_externalStop && m_externalStop->load(std::memory_order_relaxed));
}

void PlayerSession::stop() {
    if (m_work == Work::Playing)
        m_stop.store(true);
}

void PlayerSession::setWork(Work work) {
    if (work == m_work)
        return;
    m_work = work;
    emit workChanged(work);
}
