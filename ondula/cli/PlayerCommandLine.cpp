/*
 * Declares the program's options and turns the arguments into one of three results: a play
 * request, a generate request, or a start file for the window. parse clears the previous result,
 * lets the parser split the arguments and runs check, which hands over to checkGenerate when
 * --generate is set. The checks answer an error text, empty when all is well, and store a request
 * only as their last step, so an error never leaves a half-filled one behind.
 */
#include "cli/PlayerCommandLine.h"

#include "core/board/BoardRange.h"
#include "core/board/BoardRates.h"
#include "core/generate/WaveRecipe.h"

namespace {

// Needs at least four names from rangeNames. The spellings +-5V and +-10V are attached by position
// to the second and the fourth, so a change in the order of the names must be followed here.
QString rangeChoices() {
    const QStringList& names = rangeNames();
    return names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" (or +-5V), ") + names[2] +
           QStringLiteral(" or ") + names[3] + QStringLiteral(" (or +-10V)");
}

QString unknownRange(const QString& name) {
    return u'\'' + name + QStringLiteral("' is not a range; the ranges are ") + rangeChoices() + u'.';
}

// Gives one empty answer for all bad input: "3" gives 3, while "0", "2.5" and a count above
// Passes::maxCount give nothing.
std::optional<int> passCount(const QString& text) {
    bool number = false;
    const int count = text.toInt(&number);
    if (!number || count < 1 || count > Passes::maxCount)
        return std::nullopt;
    return count;
}

} // namespace

// rangeChoices, rateChoices and Passes::maxCount serve both these help texts and the error
// messages of the checks, so a changed list or limit shows in both. The options are members
// because the checks ask the parser for them by object. A new option also has to be added to the
// parser in the body and, if it belongs to --play alone, to the list in strayPlayOption.
PlayerCommandLine::PlayerCommandLine()
    : m_line(QStringLiteral(
          "Waveform player for the QX-4016 USB analog-output board.\n"
          "Without --play or --generate it opens its window, with FILE loaded when one is given."))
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
                      QStringLiteral("ranges"))
    , m_rate(QStringLiteral("rate"),
             QStringLiteral("With --play or --generate: rows per second, ") + rateChoices() +
                 QStringLiteral(" (default ") + QString::number(board::startRate) + QStringLiteral(")."),
             QStringLiteral("hz"))
    , m_repeat(QStringLiteral("repeat"),
               QStringLiteral("With --play: play the table <n> times, 1 to %1, one pass after the other.")
                   .arg(Passes::maxCount),
               QStringLiteral("n"))
    , m_loop(QStringLiteral("loop"),
             QStringLiteral("With --play: play the table again and again; the first interrupt (Ctrl+C) "
                            "stops after the pass being played, a second one at once."))
    , m_strict(QStringLiteral("strict"),
               QStringLiteral("With --play: do not play a table that a channel's range would clip."))
    , m_generate(QStringLiteral("generate"),
                 QStringLiteral("Write a generated waveform's table to <file> (\"-\" for standard output) "
                                "without a window: one row per instant, one column per --channel. Messages "
                                "go to standard error; the exit status is not 0 when anything fails, and "
                                "then no file is written."),
                 QStringLiteral("file"))
    , m_duration(
          QStringLiteral("duration"),
          QStringLiteral("With --generate: the waveform's length in seconds, up to %1.").arg(maxWaveSeconds),
          QStringLiteral("seconds"))
    , m_channel(QStringLiteral("channel"),
                QStringLiteral("With --generate: a channel's formula in t (seconds) and n (the row), "
                               "such as 2*sin(2*pi*50*t); once per channel, in order, up to %1.")
                    .arg(maxWaveChannels),
                QStringLiteral("formula"))
    , m_firstColumn(QStringLiteral("first-column"),
                    QStringLiteral("With --play: read the table's first column as a channel, or as time even "
                                   "without a header naming it (by default it is time when the first line's "
                                   "first cell names time). Time steps of 2, 1 or 0.5 ms set the rate unless "
                                   "--rate is given."),
                    QStringLiteral("channel|time"))
    , m_asRows(QStringLiteral("as-rows"),
               QStringLiteral("With --play: play a time axis's rows one per sample at the rate, instead of "
                              "resampling them onto it."))
    , m_fullScale(QStringLiteral("full-scale"),
                  QStringLiteral("With --play: the volts an audio file's full scale plays as (default 1: "
                                 "full scale plays as ±1 V)."),
                  QStringLiteral("volts"))
    , m_variable(QStringLiteral("variable"),
                 QStringLiteral("With --play: the MAT file's variable to play, when it holds several."),
                 QStringLiteral("name"))
    , m_export(QStringLiteral("export"),
               QStringLiteral("With --play: write what the board would get to a file instead of playing it: "
                              "NAME.wav the 8 outputs' words as 16-bit samples at the rate, any other name "
                              "a comma-separated table of time and each channel's volts."),
               QStringLiteral("file"))
    , m_run(QStringLiteral("run"),
            QStringLiteral("With --play: which run of a simulator's stepped analysis plays, from 1 "
                           "(default: the first)."),
            QStringLiteral("n")) {
    // The help lists the options in the order they are added here.
    QCommandLineParser& parser = m_line.parser();
    parser.addOption(m_play);
    parser.addOption(m_boardRange);
    parser.addOption(m_channelRanges);
    parser.addOption(m_rate);
    parser.addOption(m_repeat);
    parser.addOption(m_loop);
    parser.addOption(m_strict);
    parser.addOption(m_generate);
    parser.addOption(m_duration);
    parser.addOption(m_channel);
    parser.addOption(m_firstColumn);
    parser.addOption(m_asRows);
    parser.addOption(m_fullScale);
    parser.addOption(m_variable);
    parser.addOption(m_run);
    parser.addOption(m_export);
    // This only feeds the help text. The parser does not limit the number of files, so check
    // counts them itself.
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A table to load at start."),
                                 QStringLiteral("[file]"));
}

// Parses the arguments itself, so the answer does not depend on an earlier call to parse. The
// window is wanted only when nothing else claims the run. Arguments the parser refused leave
// m_error empty, so only answersWithoutWindow can account for them here.
bool PlayerCommandLine::needsWindow(const QStringList& rawArguments) {
    parse(rawArguments);
    return !m_line.answersWithoutWindow() && m_error.isEmpty() && !m_request && !m_generateRequest;
}

void PlayerCommandLine::parse(const QStringList& arguments) {
    // Arguments may be parsed more than once, and a request left from before would keep the window
    // from opening.
    m_request.reset();
    m_generateRequest.reset();
    m_startFile.clear();
    // Arguments the parser refused are answered with its own error.
    m_error = m_line.parse(arguments) ? check() : QString();
}

// The order of the tests decides which error is shown when several apply, since the first one
// found is returned.
QString PlayerCommandLine::check() {
    const QCommandLineParser& parser = m_line.parser();
    const QStringList files = parser.positionalArguments();
    // Comes first, so that the test below can treat --duration and --channel as misplaced whenever
    // they are set.
    if (parser.isSet(m_generate))
        return checkGenerate();
    if (const QString error = strayOption({&m_duration, &m_channel}, QStringLiteral("--generate"));
        !error.isEmpty())
        return error;
    // With neither mode chosen, no request is stored and the file is left to the window. --rate is
    // tested apart from the play options because it has two owners.
    if (!parser.isSet(m_play)) {
        if (const QString error = strayOption({&m_rate}, QStringLiteral("--play or --generate"));
            !error.isEmpty())
            return error;
        if (const QString error = strayPlayOption(); !error.isEmpty())
            return error;
        if (files.size() > 1)
            return QStringLiteral("Give one file to load.");
        // value(0) gives an empty string when no file was named, where indexing the empty list
        // would be out of range.
        m_startFile = files.value(0);
        return {};
    }
    // The file to play is the value of --play itself, so a positional argument is one too many: in
    // "--play a.csv b.csv", b.csv ends up here.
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
        // The ranges are matched to channels by position alone. split keeps empty parts, so a
        // doubled comma produces an empty name to look up instead of quietly moving the later
        // ranges one channel down.
        for (const QString& name : parser.value(m_channelRanges).split(u',')) {
            const std::optional<BoardRange> range = rangeNamed(name.trimmed());
            if (!range)
                return unknownRange(name);
            request.channelRanges.append(*range);
        }
    }
    // Without --rate the request keeps its default, which looks just like a chosen rate; rateGiven
    // is what tells the two apart when the table is played.
    if (const QString error = readRate(request.rate); !error.isEmpty())
        return error;
    request.rateGiven = parser.isSet(m_rate);
    if (parser.isSet(m_firstColumn)) {
        const QString first = parser.value(m_firstColumn);
        if (first == QStringLiteral("channel"))
            request.choices.firstColumn = FirstColumn::Channel;
        else if (first == QStringLiteral("time"))
            request.choices.firstColumn = FirstColumn::Time;
        else
            return QStringLiteral("--first-column takes channel or time.");
    }
    if (parser.isSet(m_repeat) && parser.isSet(m_loop))
        return QStringLiteral("--repeat and --loop do not go together: give one.");
    if (parser.isSet(m_repeat)) {
        // An empty count is also how --loop is expressed, so a bad number, which comes back empty
        // too, must be refused here or it would turn into an endless play.
        request.passes.count = passCount(parser.value(m_repeat));
        if (!request.passes.count)
            return QStringLiteral("--repeat takes a number of passes from 1 to %1.").arg(Passes::maxCount);
    }
    if (parser.isSet(m_loop))
        request.passes.count.reset();
    request.strict = parser.isSet(m_strict);
    request.rowsAsTheyAre = parser.isSet(m_asRows);
    if (parser.isSet(m_fullScale)) {
        bool number = false;
        request.choices.fullScaleVolts = parser.value(m_fullScale).toDouble(&number);
        // The negated comparison also refuses NaN, which a test for <= 0 would let through; the
        // upper bound refuses infinity, while 1e6 itself still passes.
        if (!number || !(request.choices.fullScaleVolts > 0) || request.choices.fullScaleVolts > 1e6)
            return QStringLiteral("--full-scale takes the volts full scale plays as, such as 2.5.");
    }
    // This is an empty string when --variable was not given. Whether the variable exists cannot be
    // told before the file is read.
    request.choices.variable = parser.value(m_variable).toStdString();
    if (parser.isSet(m_export)) {
        if (parser.isSet(m_repeat) || parser.isSet(m_loop))
            return QStringLiteral("--export writes one pass: --repeat and --loop do not go with it.");
        request.exportFile = parser.value(m_export);
    }
    if (parser.isSet(m_run)) {
        bool number = false;
        request.choices.run = parser.value(m_run).toULongLong(&number);
        // Runs count from 1, and 0 parses as a valid number, so it needs a test of its own.
        if (!number || request.choices.run == 0)
            return QStringLiteral("--run takes a run's number, from 1.");
    }
    m_request = request;
    return {};
}

// Checks what the command line alone can tell: that the options fit together and that the duration
// and the rate can be read. The duration's limits and the formulas' syntax are not tested here.
QString PlayerCommandLine::checkGenerate() {
    const QCommandLineParser& parser = m_line.parser();
    // Tested before the stray options: with both modes given, an error saying that --board-range
    // goes with --play would mislead, as --play is there.
    if (parser.isSet(m_play))
        return QStringLiteral("--play and --generate do not go together: give one.");
    if (const QString error = strayPlayOption(); !error.isEmpty())
        return error;
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("--generate takes one file, given after it.");
    if (!parser.isSet(m_duration))
        return QStringLiteral("--generate needs --duration.");
    if (!parser.isSet(m_channel))
        return QStringLiteral("--generate needs a --channel for each channel.");
    GenerateRequest request;
    request.file = parser.value(m_generate);
    bool number = false;
    request.recipe.durationSeconds = parser.value(m_duration).toDouble(&number);
    if (!number)
        return QStringLiteral("--duration takes a number of seconds, such as 2.5.");
    // readRate fills a double while the recipe holds an int, hence the detour through a local.
    // Without --rate the recipe's default passes through it unchanged. The cast back drops any
    // fraction, so it relies on the named rates being whole numbers.
    double rate = request.recipe.rate;
    if (const QString error = readRate(rate); !error.isEmpty())
        return error;
    request.recipe.rate = int(rate);
    // values returns each --channel in the order given, which becomes the order of the columns;
    // value would return only the last one.
    for (const QString& formula : parser.values(m_channel))
        request.recipe.formulas.push_back(formula.toStdString());
    m_generateRequest = request;
    return {};
}

// Names the first option of the list that is set, so two misplaced options are reported one at a
// time. For --repeat without --play the answer is "--repeat goes with --play."
QString PlayerCommandLine::strayOption(std::initializer_list<const QCommandLineOption*> options,
                                       const QString& owner) const {
    for (const QCommandLineOption* option : options)
        if (m_line.parser().isSet(*option))
            return QStringLiteral("--") + option->names().constFirst() + QStringLiteral(" goes with ") +
                   owner + u'.';
    return {};
}

// --rate is missing from the list because --generate takes it too. A play option left out here
// would be silently ignored when --play is not given.
QString PlayerCommandLine::strayPlayOption() const {
    return strayOption({&m_boardRange, &m_channelRanges, &m_repeat, &m_loop, &m_strict, &m_firstColumn,
                        &m_asRows, &m_fullScale, &m_variable, &m_run, &m_export},
                       QStringLiteral("--play"));
}

// The parameter is both input and output: it is written only when a known rate was given, so
// otherwise the caller's default stays.
QString PlayerCommandLine::readRate(double& rate) const {
    const QCommandLineParser& parser = m_line.parser();
    if (!parser.isSet(m_rate))
        return {};
    const std::optional<double> named = rateNamed(parser.value(m_rate));
    if (!named)
        return QStringLiteral("--rate takes ") + rateChoices() + QStringLiteral(" rows per second.");
    rate = *named;
    return {};
}

// Passes on the error found by check. After a refusal by the parser that text is empty, and m_line
// has to supply its own.
std::optional<int> PlayerCommandLine::answer() const {
    return m_line.answer(m_error);
}
