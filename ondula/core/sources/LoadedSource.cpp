/*
 * Turns a file into something that can be played at different rates. A source holds either a
 * decoded table or an audio file's path and header, and nearly every method branches on which it
 * is. load picks the form, boardRate and resamplingRate decide from the time axis what rate
 * applies, and played makes the table. For audio held as a header, played goes back to the file on
 * each call, so the file must still be there and unchanged.
 */
#include "core/sources/LoadedSource.h"

#include <utility>

#include "core/board/BoardDescription.h"
#include "core/sources/mat/MatFile.h"
#include "core/sources/resample/Resampling.h"
#include "core/sources/text/TableLoader.h"

std::shared_ptr<const LoadedSource> LoadedSource::load(const std::string& path, SourceKind kind,
                                                       const FileChoices& choices,
                                                       std::string_view decimalPoint) {
    const auto held = [](LoadedTable table) {
        return std::make_shared<const LoadedSource>(std::make_shared<const LoadedTable>(std::move(table)));
    };
    switch (kind) {
    case SourceKind::Audio: {
        // The header comes first because it decides the form: only a file that seeks exactly to
        // any frame can be left on disk and read again later.
        AudioHeader header = readAudioHeader(path, choices.fullScaleVolts);
        if (header.readsAnyFrame)
            return std::make_shared<const LoadedSource>(path, std::move(header), choices.fullScaleVolts);
        return held(loadAudioFile(path, choices.fullScaleVolts));
    }
    case SourceKind::Mat:
        return held(loadMatFile(path, choices.variable,
                                choices.firstOfSeveralVariables ? SeveralSignals::FirstPlays
                                                                : SeveralSignals::Refused));
    case SourceKind::Text:
        break;
    }
    return held(loadTableFile(path, decimalPoint, choices.firstColumn, choices.run));
}

// The axis is taken from m_table, not from the parameter, which has been moved from by then; this
// relies on m_table being declared before m_axis.
LoadedSource::LoadedSource(std::shared_ptr<const LoadedTable> table)
    : m_table(std::move(table))
    , m_axis(m_table->timeAxis()) {}

LoadedSource::LoadedSource(std::string audioPath, AudioHeader header, double fullScaleVolts)
    : m_audio(Audio{std::move(audioPath), std::move(header), fullScaleVolts}) {
    // Frames are evenly spaced from 0: at 50,000 Hz the step is 1 / 50,000 = 0.00002 s. The
    // numbers come from m_audio, as the header parameter is already moved from.
    m_axis = TimeAxis::even(0, 1.0 / m_audio->header.sampleRate, m_audio->header.frames);
}

std::size_t LoadedSource::rowCount() const {
    return m_table ? m_table->rowCount() : m_audio->header.frames;
}

std::optional<double> LoadedSource::boardRate() const {
    if (m_table)
        if (const std::optional<double> rate = m_table->reading().steps.rate)
            return rate;
    // Without a rate stated by the table's reading, the first board rate that the axis meets
    // without resampling is taken.
    if (m_axis)
        for (const double rate : board::rates)
            if (resamplingFor(*m_axis, rate) == Resampling::None)
                return rate;
    return std::nullopt;
}

std::optional<double> LoadedSource::resamplingRate(double rate, bool rowsAsTheyAre) const {
    // A table with a cell that cannot be played fails at Play, where the cell is named.
    if (rowsAsTheyAre || !m_axis || (m_table && m_table->firstFailure()) || rowCount() == 0)
        return std::nullopt;
    if (resamplingFor(*m_axis, rate) == Resampling::None)
        return std::nullopt;
    return rate;
}

std::shared_ptr<const LoadedTable> LoadedSource::played(std::optional<double> resampleTo) const {
    // The loaded table itself is shared, not copied; it is const, so every player of it sees the
    // same rows.
    if (m_table && !resampleTo)
        return m_table;
    if (m_table)
        return std::make_shared<const LoadedTable>(resampled(*m_table, *resampleTo));
    const Audio& audio = *m_audio;
    if (!resampleTo || resamplingFor(*m_axis, *resampleTo) != Resampling::BandLimited) {
        // Every frame plays, or each is used more than once (the file is slower than the rate).
        LoadedTable table = loadAudioFileAgain(audio.path, audio.header, audio.fullScaleVolts);
        if (resampleTo)
            table = resampled(table, *resampleTo);
        return std::make_shared<const LoadedTable>(std::move(table));
    }
    // The band-limited case decodes through a reader instead of first building a table of the
    // whole file. The lambda refers to m_audio's own data, which lives as long as this source.
    LoadedTable table = bandLimitedFrom(
        *m_axis, audio.header.channels,
        [&audio] { return audioFrameReader(audio.path, audio.header, audio.fullScaleVolts); }, *resampleTo);
    // A row reader hands over bare samples, so the note has to come from the header.
    table.setSourceNote(audio.header.note);
    table.setFilePlacesInOrder();
    return std::make_shared<const LoadedTable>(std::move(table));
}
