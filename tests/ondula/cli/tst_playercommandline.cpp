/*
 * Feeds whole command lines to PlayerCommandLine and compares the outcome: window or no window, a
 * file to open, a play or generate request, or an answer that ends the program. Each _data slot
 * fills a table and its namesake runs once per row. For the play table a fresh object is asked
 * needsWindow() first and then given the same arguments through parse(). The generate table stops
 * after needsWindow() and reads the request from there. Expected values of a refused line are the
 * empty ones, so a half-read request may not show.
 */
#include <QtTest>

#include "cli/PlayerCommandLine.h"

// The player's arguments: which start the window, what a script asks to play, what is refused.
class TestPlayerCommandLine final : public QObject {
    Q_OBJECT

private slots:
    void readsArguments_data();
    void readsArguments();
    void readsGenerate_data();
    void readsGenerate();
};

// Values must be streamed in the order and exact types of the columns, which is why the empty
// range list is a typed constant. Where playFile is empty, the two range columns are only fillers,
// since readsArguments() compares them only when there is a request.
void TestPlayerCommandLine::readsArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("startFile");
    QTest::addColumn<QString>("playFile"); // empty: nothing to play
    QTest::addColumn<int>("boardRange");
    QTest::addColumn<QList<int>>("channelRanges");
    // In the rows below, help and version answer 0 and a refused command line answers 1.
    QTest::addColumn<int>("answer"); // -1: the program goes on

    const QList<int> none;
    QTest::newRow("nothing") << QStringList{} << true << ""
                             << "" << 0 << none << -1;
    QTest::newRow("a file to open") << QStringList{"/home/user/waveforms/sine.txt"} << true
                                    << "/home/user/waveforms/sine.txt"
                                    << "" << 0 << none << -1;
    // Only one file can be opened, so a second one refuses the whole line: no window and no start
    // file, not even the first.
    QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << false << ""
                               << "" << 0 << none << 1;
    // A play option without --play is refused, although the file alone would have opened the
    // window.
    QTest::newRow("range without --play") << QStringList{"a.txt", "--board-range", "0-5V"} << false << ""
                                          << "" << 0 << none << 1;
    QTest::newRow("help") << QStringList{"--help"} << false << ""
                          << "" << 0 << none << 0;
    QTest::newRow("version") << QStringList{"--version"} << false << ""
                             << "" << 0 << none << 0;
    // The range columns hold rangeCode() numbers. The rows fix all four: 0-5V is 0, ±5V is 1,
    // 0-10V is 2 and ±10V is 3.
    QTest::newRow("play, range as shown")
        << QStringList{"--play", "a.txt", "--board-range", "±10V"} << false << ""
        << "a.txt" << 3 << none << -1;
    // The blank in "a b.txt" belongs to the file name, and a blank after a comma in the range list
    // is skipped. The list keeps its order, so "0-10V, +-10V,±5V,0-5V" reads as 2, 3, 1, 0.
    QTest::newRow("play, +- for ±, channel ranges")
        << QStringList{"--play=a b.txt", "--board-range", "+-5V", "--channel-ranges", "0-10V, +-10V,±5V,0-5V"}
        << false << ""
        << "a b.txt" << 1 << QList<int>{2, 3, 1, 0} << -1;
    QTest::newRow("play, range options first")
        << QStringList{"--board-range=0-10V", "--channel-ranges=0-5V", "--play", "a.txt"} << false << ""
        << "a.txt" << 2 << QList<int>{0} << -1;
    // --play has no default board range: leaving it out is refused, and the file named is not
    // reported as something to play.
    QTest::newRow("play without a range") << QStringList{"--play", "a.txt"} << false << ""
                                          << "" << 0 << none << 1;
    QTest::newRow("play, unknown range")
        << QStringList{"--play", "a.txt", "--board-range", "5V"} << false << ""
        << "" << 0 << none << 1;
    QTest::newRow("play, ranges in any case")
        << QStringList{"--play", "a.txt", "--board-range", "0-5v", "--channel-ranges", "±5v,+-10v,0-10v"}
        << false << ""
        << "a.txt" << 0 << QList<int>{1, 3, 2} << -1;
    // An empty entry between two commas refuses the line. Skipping it would move the later ranges
    // onto the wrong channels.
    QTest::newRow("play, empty channel range")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--channel-ranges", "0-5V,,0-5V"} << false
        << ""
        << "" << 0 << none << 1;
    QTest::newRow("play and a file to open")
        << QStringList{"--play", "a.txt", "b.txt", "--board-range", "0-5V"} << false << ""
        << "" << 0 << none << 1;
    QTest::newRow("play without its file") << QStringList{"--play"} << false << ""
                                           << "" << 0 << none << 1;
    QTest::newRow("unknown option and a file") << QStringList{"--loop", "a.txt"} << false << ""
                                               << "" << 0 << none << 1;
    QTest::newRow("unknown single-dash word") << QStringList{"-bogus"} << false << ""
                                              << "" << 0 << none << 1;
    // These options belong to Qt and must pass without being refused. "offscreen" and ":1" are
    // values of the options before them, so only a.txt may count as the file to open.
    QTest::newRow("the toolkit's window options")
        << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "-display", ":1", "a.txt"}
        << true << "a.txt"
        << "" << 0 << none << -1;
    QTest::newRow("play, first column a channel")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--first-column", "channel"} << false << ""
        << "a.txt" << 0 << none << -1;
    QTest::newRow("play, first column time")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--first-column=time"} << false << ""
        << "a.txt" << 0 << none << -1;
    QTest::newRow("play, first column neither")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--first-column", "row"} << false << ""
        << "" << 0 << none << 1;
    // --first-column is tied to --play as the range options are, so a file to open does not excuse
    // it.
    QTest::newRow("first column without --play")
        << QStringList{"a.txt", "--first-column", "time"} << false << ""
        << "" << 0 << none << 1;
    QTest::newRow("play and an unknown option")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--bogus"} << false << ""
        << "" << 0 << none << 1;
}

// Runs one row. The request is compared field by field only if there is one; for the other rows
// its absence is the check.
void TestPlayerCommandLine::readsArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, window);
    QFETCH(QString, startFile);
    QFETCH(QString, playFile);
    QFETCH(int, boardRange);
    QFETCH(QList<int>, channelRanges);
    QFETCH(int, answer);

    // The first entry of an argument list is the program's name, so it is added here to keep the
    // row's first argument from being taken for it.
    arguments.prepend(QStringLiteral("ondula"));
    PlayerCommandLine line;
    QCOMPARE(line.needsWindow(arguments), window);
    // The same object has now been given the arguments twice. Reading them again must not add to
    // the first result: four channel ranges have to stay four.
    line.parse(arguments);
    QCOMPARE(line.answer().value_or(-1), answer);
    QCOMPARE(line.startFile(), startFile);
    const std::optional<PlayRequest> request = line.playRequest();
    // A request must exist exactly when the row names a file to play, so a refused line may not
    // leave one behind.
    QCOMPARE(request.has_value(), !playFile.isEmpty());
    if (request) {
        QCOMPARE(request->file, playFile);
        QCOMPARE(rangeCode(request->boardRange), boardRange);
        QList<int> codes;
        for (const BoardRange range : request->channelRanges)
            codes.append(rangeCode(range));
        QCOMPARE(codes, channelRanges);
        // The expected choice is worked out from the row's own arguments, not from a column.
        // indexOf() needs the pattern to match a whole entry, so the trailing ".*" lets it find
        // "--first-column=time" as well as the bare option. The value is then the part after "="
        // or the next entry.
        const int at = arguments.indexOf(QRegularExpression(QStringLiteral("--first-column.*")));
        const QString first = at < 0                         ? QString()
                              : arguments[at].contains(u'=') ? arguments[at].section(u'=', 1)
                                                             : arguments.value(at + 1);
        // Without the option the choice must be Auto, so the plain play rows check the default
        // too.
        QCOMPARE(request->choices.firstColumn, first == QStringLiteral("time")      ? FirstColumn::Time
                                               : first == QStringLiteral("channel") ? FirstColumn::Channel
                                                                                    : FirstColumn::Auto);
        QCOMPARE(request->rateGiven, arguments.contains(QStringLiteral("--rate")));
    }
}

void TestPlayerCommandLine::readsGenerate_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("duration");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QStringList>("formulas");
    QTest::newRow("one channel, the default rate")
        << QStringList{"--generate", "out.txt", "--duration", "2.5", "--channel", "sin(2*pi*t)"} << "out.txt"
        << 2.5 << 1000 << QStringList{"sin(2*pi*t)"};
    // Repeated --channel options add up in the order given, whatever stands between them. The
    // comma in "square(t, 0.25)" must not split the formula, unlike the commas of
    // --channel-ranges. A file of "-" is kept as it stands.
    QTest::newRow("channels in order, options in any order")
        << QStringList{"--channel=t",  "--rate",          "500",       "--channel", "square(t, 0.25)",
                       "--generate=-", "--duration=1e-3", "--channel", "n"}
        << "-" << 0.001 << 500 << QStringList{"t", "square(t, 0.25)", "n"};
    // The recipe's own rules (channels, duration, formulas) are the generator's, said when it runs.
    QTest::newRow("nine channels, a negative duration")
        << QStringList{"--generate", "o", "--duration", "-1", "--channel", "1", "--channel", "2",
                       "--channel",  "3", "--channel",  "4",  "--channel", "5", "--channel", "6",
                       "--channel",  "7", "--channel",  "8",  "--channel", "9"}
        << "o" << -1.0 << 1000 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
}

void TestPlayerCommandLine::readsGenerate() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(double, duration);
    QFETCH(int, rate);
    QFETCH(QStringList, formulas);
    arguments.prepend(QStringLiteral("ondula"));
    PlayerCommandLine line;
    // parse() is not called in this test, so needsWindow() alone has to leave the generate request
    // ready to read.
    QVERIFY(!line.needsWindow(arguments));
    QVERIFY(!line.answer());
    QVERIFY(!line.playRequest());
    const std::optional<GenerateRequest> request = line.generateRequest();
    // Ends the test here if there is no request, before the lines below dereference it.
    QVERIFY(request);
    QCOMPARE(request->file, file);
    QCOMPARE(request->recipe.durationSeconds, duration);
    QCOMPARE(request->recipe.rate, rate);
    QStringList read;
    for (const std::string& formula : request->recipe.formulas)
        read.append(QString::fromStdString(formula));
    QCOMPARE(read, formulas);
}

// Q_OBJECT is used in a .cpp, so the moc output has to be included after the class for the test to
// link.
QTEST_MAIN(TestPlayerCommandLine)
#include "tst_playercommandline.moc"
