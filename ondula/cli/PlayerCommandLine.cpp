#include "cli/PlayerCommandLine.h"

#include "core/BoardRange.h"

namespace {

QString rangeChoices() {
    const QStringList& names = rangeNames();
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" (or +-5V), ") + names[2] +
           QStringLiteral(" or ") + names[3] + QStringLiteral(" (or +-10V)");
}

QString unknownRange(const QString& name) {
    return u'\'' + name + QStringLiteral("' is not a range; the ranges are ") + rangeChoices() + u'.';
}

} // namespace

PlayerCommandLine::PlayerCommandLine()
    : m_line(QStringLiteral("Waveform player for the QX-4016 USB analog-output board.\n"
                            "Without --play it opens its window, with FILE loaded when one is given."))
    , m_play(QStringLiteral("play"),
             QStringLiteral("Play <file> without a window: confirm the board range, load, convert and "
                            "play, like the window's Confirm, Load File and Play. Messages go to "
                            "standard error; the exit status is not 0 when anything fails."),
             QStringLiteral("file"))
    , m_boardRange(QStringLiteral("board-range"),
                   QStringLiteral("With --play: the board's range, one of ") + rangeChoices() + u'.',
                   QStringLiteral("range"))
    , m_channelRanges(QStringLiteral("channel-ranges"),
                      QStringLiteral("With --play: the ranges of channels 1, 2, … separated by commas; "
                                     "channels not named take the board's range."),
                      QStringLiteral("ranges")) {
    QCommandLineParser& parser = m_line.parser();
    parser.addOption(m_play);
    parser.addOption(m_boardRange);
    parser.addOption(m_channelRanges);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A table to load at start."),
                                 QStringLiteral("[file]"));
}

bool PlayerCommandLine::needsWindow(const QStringList& rawArguments) {
    parse(rawArguments);
    return !m_line.answersWithoutWindow() && m_error.isEmpty() && !m_request;
}

void PlayerCommandLine::parse(const QStringList& arguments) {
    m_request.reset();
    m_startFile.clear();
    // Arguments the parser refused are answered with its own error.
    m_error = m_line.parse(arguments) ? check() : QString();
}

QString PlayerCommandLine::check() {
    const QCommandLineParser& parser = m_line.parser();
    const QStringList files = parser.positionalArguments();
    if (!parser.isSet(m_play)) {
        if (parser.isSet(m_boardRange) || parser.isSet(m_channelRanges))
            return QStringLiteral("--board-range and --channel-ranges go with --play.");
        if (files.size() > 1)
            return QStringLiteral("Give one file to load.");
        m_startFile = files.value(0);
        return {};
    }
    if (!files.isEmpty())
        return QStringLiteral("--play takes one file, given after it.");
    if (!parser.isSet(m_boardRange))
        return QStringLiteral("--play needs --board-range.");
    PlayRequest request;
    request.file = parser.value(m_play);
    const QString board = parser.value(m_boardRange);
    const std::optional<BoardRange> boardRange = rangeNamed(board);
    if (!boardRange)
        return unknownRange(board);
    request.boardRange = *boardRange;
    if (parser.isSet(m_channelRanges)) {
        for (const QString& name : parser.value(m_channelRanges).split(u',')) {
            const std::optional<BoardRange> range = rangeNamed(name.trimmed());
            if (!range)
                return unknownRange(name);
            request.channelRanges.append(*range);
        }
    }
    m_request = request;
    return {};
}

std::optional<int> PlayerCommandLine::answer() const {
    return m_line.answer(m_error);
}
