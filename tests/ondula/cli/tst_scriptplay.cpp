/*
 * Plays a table through two routes and compares what the board was given: a child process run with
 * --play, and a PlayerWindow in this process driven by mouse clicks. A command line run gets its
 * own trace folder, while the windows share one, so the fixture remembers how far that log and its
 * output files have been read. Message boxes are caught by a presenter that stores their text,
 * which lets failures be compared with the player's last line on standard error. The failure tests
 * also check whether the output call was reached.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <memory>

#include "Choose.h"
#include "PlayerControls.h"
#include "Processes.h"
#include "platform/MessageBox.h"
#include "window/PlayerWindow.h"

// `ondula --play` against the window: for each table the command line must send the board the
// same calls and words as Confirm, Load File and Play clicked in the window, and every failure
// must end it with the window's message and a non-zero status.
class TestScriptPlay final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameCallsAndWordsAsWindow_data();
    void sameCallsAndWordsAsWindow();
    void reportsAsWindowDoes();
    void failureSaysWhatWindowSays_data();
    void failureSaysWhatWindowSays();
    void failureEndsWithMessage_data();
    void failureEndsWithMessage();
    void loadLineTellsOfCells_data();
    void loadLineTellsOfCells();

private:
    // The outcome of one play by either route. A status of -1 means that the play did not come to
    // an end; the window sets 0 on success and leaves messages empty, as it has no standard error
    // to read.
    struct Run {
        int status = -1;
        QStringList messages;
        QByteArray calls;
        QByteArray wav;
    };
    Run playFromCommandLine(const QStringList& arguments, const QStringList& environment = {});
    Run playInWindow(const QString& table, int boardRange, const QList<int>& channelRanges);
    // What the window tells the user about the table: the file label after a failed load, or the
    // error box of Play.
    QString windowMessage(const QString& table);
    QString writeTable(const QByteArray& text);

    QTemporaryDir m_dir;
    // The window's board: one trace folder for this whole process, as a user's session has.
    QString m_windowTrace;
    // Bytes of the window's calls.log that earlier plays account for; the next play's calls begin
    // there.
    qsizetype m_windowLogSeen = 0;
    // Number of the last output file read from the window's folder; the next play is expected to
    // write the following one.
    int m_windowOutputs = 0;
    // Shared by writeTable() and playFromCommandLine(), so table and trace numbers may skip but a
    // name is never used twice.
    int m_tables = 0;
    platform::MessageBoxPresenter m_previousPresenter;
    // Texts of the message boxes caught since the last clear, oldest first.
    QStringList m_boxes;
};

namespace {

QByteArray readAll(const QString& path) {
    // A file that cannot be opened gives the same empty result as an empty one. Runs refused
    // before the board is touched depend on this: their calls are simply empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output files are numbered per trace folder; the numbers say nothing about the words.
QByteArray withoutOutputNumbers(QByteArray calls) {
    // A script's trace folder is new, so its play is output-1.wav, while the window's third play
    // is output-3.wav. Both become output.wav and the logs can be compared as text.
    return QString::fromUtf8(calls)
        .replace(QRegularExpression(QStringLiteral("output-\\d+\\.wav")), QStringLiteral("output.wav"))
        .toUtf8();
}

// The load and the play run off the GUI thread; this waits for the window to show their outcome.
bool workDone(const PlayerWindow& form) {
    // Returns false if the work is still going on after 60 seconds, which callers treat as a
    // failed run.
    return QTest::qWaitFor([&form] { return !form.isWorking(); }, 60000);
}

// Shows the window and, in the order that gives every channel the board's range, chooses the range,
// clicks Confirm, names the table and clicks Load File; returns once the load's outcome is shown.
bool confirmAndLoad(PlayerWindow& form, const QString& table, int boardRange) {
    form.arrangeControls();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return false;
    // The range must be chosen before Confirm is clicked, because the click acts on the current
    // choice.
    if (!choose(controls(form).BoardRangeCombo, boardRange))
        return false;
    QTest::mouseClick(controls(form).BoardRangeConfirmButton, Qt::LeftButton);
    controls(form).MainFileEdit->setText(table);
    QTest::mouseClick(controls(form).LoadButton, Qt::LeftButton);
    return workDone(form);
}

QString example(const char* name) {
    return QStringLiteral(EXAMPLES_DIR "/") + QLatin1StringView(name);
}

} // namespace

// Runs before the data functions, which already write tables into m_dir. The trace folder is put
// in the environment before the first PlayerWindow is created. Without the presenter an error box
// would wait for a user and hold up the test; here it is recorded and answered with OK.
void TestScriptPlay::initTestCase() {
    QVERIFY(m_dir.isValid());
    m_windowTrace = m_dir.filePath(QStringLiteral("window-trace"));
    qputenv("KIVUSB_TRACE_DIR", QFile::encodeName(m_windowTrace));
    m_previousPresenter =
        platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
            m_boxes.append(request.text);
            return int(platform::IDOK);
        });
}

void TestScriptPlay::cleanupTestCase() {
    // The presenter captured this object, so it must not stay installed after the object is gone.
    platform::setMessageBoxPresenter(m_previousPresenter);
}

QString TestScriptPlay::writeTable(const QByteArray& text) {
    // A new number for each table keeps files written by data functions intact until their rows
    // run.
    const QString path = m_dir.filePath(QStringLiteral("table-%1.txt").arg(++m_tables));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

TestScriptPlay::Run TestScriptPlay::playFromCommandLine(const QStringList& arguments,
                                                        const QStringList& environment) {
    const QString trace = m_dir.filePath(QStringLiteral("cli-trace-%1").arg(++m_tables));
    // Playing from a script needs no display at all.
    const Finished player =
        runProgram(QStringLiteral(ONDULA_BINARY), QStringList{QStringLiteral("--play")} + arguments,
                   plainEnvironment(QStringList{QStringLiteral("KIVUSB_TRACE_DIR=") + trace} + environment),
                   m_dir.path(), 60000);
    Run run;
    // A negative status means there is no exit code to judge, so the default Run with -1 is
    // returned and the caller's status check fails.
    if (player.status < 0)
        return run;
    run.status = player.status;
    run.messages = QString::fromUtf8(player.err).split(u'\n', Qt::SkipEmptyParts);
    run.calls = readAll(trace + QStringLiteral("/calls.log"));
    // Without --repeat or --loop one pass is played, so the first output file is the whole result.
    run.wav = readAll(trace + QStringLiteral("/output-1.wav"));
    return run;
}

TestScriptPlay::Run TestScriptPlay::playInWindow(const QString& table, int boardRange,
                                                 const QList<int>& channelRanges) {
    PlayerWindow form;
    if (!confirmAndLoad(form, table, boardRange))
        return {};
    // Channels beyond the given list keep the range they got from Confirm: {1} changes the first
    // channel alone. The list may also be longer than the number of boxes.
    for (int c = 0; c < channelRanges.size() && c < form.channelRangeCombos().size(); ++c) {
        if (!choose(form.channelRangeCombos()[c], channelRanges[c]))
            return {};
    }
    // A disabled Play button means the load failed. Clicking it would do nothing, and the log of
    // an earlier play could be mistaken for this one.
    if (!controls(form).PlayButton->isEnabled())
        return {};
    QTest::mouseClick(controls(form).PlayButton, Qt::LeftButton);
    if (!workDone(form))
        return {};

    Run run;
    run.status = 0;
    const QByteArray log = readAll(m_windowTrace + QStringLiteral("/calls.log"));
    // The log grows with each play of this process. If 900 bytes were seen before and it now has
    // 1500, the last 600 belong to this play.
    run.calls = log.mid(m_windowLogSeen);
    m_windowLogSeen = log.size();
    // The number moves on only for plays that get this far. windowMessage() also clicks Play but
    // touches neither counter, so it is meant for tables that Play refuses before any output.
    run.wav = readAll(m_windowTrace + QStringLiteral("/output-%1.wav").arg(++m_windowOutputs));
    return run;
}

QString TestScriptPlay::windowMessage(const QString& table) {
    PlayerWindow form;
    if (!confirmAndLoad(form, table, 0))
        return {};
    // A table can fail at two stages. If it did not load, Play is disabled and the label tells
    // why; if it loaded with a cell that Play refuses, the reason appears in a box after the
    // click.
    if (!controls(form).PlayButton->isEnabled())
        return controls(form).FileLabel->text();
    // Clears boxes from earlier rows, so that the first entry below belongs to this click.
    m_boxes.clear();
    QTest::mouseClick(controls(form).PlayButton, Qt::LeftButton);
    if (!workDone(form))
        return {};
    // Gives an empty string when no box came up, which the caller rejects.
    return m_boxes.value(0);
}

void TestScriptPlay::sameCallsAndWordsAsWindow_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("boardRange");
    QTest::addColumn<QString>("channelRanges"); // empty: the option is left out
    // The position to choose in the window's range boxes: 0-5V is 0, ±5V is 1, 0-10V is 2 and ±10V
    // is 3. It must name the same range as the text given to the script.
    QTest::addColumn<int>("boardCode");
    QTest::addColumn<QList<int>>("channelCodes");

    QTest::newRow("sine example, ±5V") << example("sine-10Hz-bipolar.txt") << "±5V"
                                       << "" << 1 << QList<int>{};
    // "+-" is typed for "±" here, so the plain spelling is checked as well.
    QTest::newRow("header and comma example, +-10V, first channel +-5V")
        << example("header-sine-cosine-bipolar.csv") << "+-10V"
        << "+-5V" << 3 << QList<int>{1};
    QTest::newRow("eight channels, 0-5V") << example("staircase-8ch-0-5V.txt") << "0-5V"
                                          << "" << 0 << QList<int>{};
    // The four channels get codes 0 to 3 in the order of their names, and the table leaves cells
    // empty in its first, third and fourth columns.
    QTest::newRow("every range on its own channel")
        << writeTable("1\t-5\t2.5\t-10\n\t5\t\t7.5\n-1\t0\t10\t\n") << "0-10V"
        << "0-5V,±5V,0-10V,+-10V" << 2 << QList<int>{0, 1, 2, 3};
    QTest::newRow("names and units lines, a typo held")
        << writeTable("Volts,Channel A\n(V),(V)\n\n1.5x,2\n3,4\n") << "±5V"
        << "" << 1 << QList<int>{};
    // The commas are decimal marks here, as the semicolons separate the cells: the first data row
    // is 0.5 and 1.25, and the second starts with an empty cell.
    QTest::newRow("quoted header, semicolons") << writeTable("\"U1\";\"U2\"\r\n0,5;1,25\r\n;-2\r\n") << "0-5V"
                                               << "±5V" << 0 << QList<int>{1};
}

void TestScriptPlay::sameCallsAndWordsAsWindow() {
    QFETCH(QString, table);
    QFETCH(QString, boardRange);
    QFETCH(QString, channelRanges);
    QFETCH(int, boardCode);
    QFETCH(QList<int>, channelCodes);

    QStringList arguments{table, QStringLiteral("--board-range"), boardRange};
    if (!channelRanges.isEmpty())
        arguments << QStringLiteral("--channel-ranges") << channelRanges;
    const Run script = playFromCommandLine(arguments, {QStringLiteral("KIVUSB_REALTIME=0")});
    QCOMPARE(script.status, 0);

    // The window's board runs in this process, so the setting that the child got in its own
    // environment has to be made here too.
    qputenv("KIVUSB_REALTIME", "0");
    const Run window = playInWindow(table, boardCode, channelCodes);
    QCOMPARE(window.status, 0);
    // Guards the comparison below: two logs that both lack an output would otherwise match. The
    // check for an empty WAV serves the same purpose.
    QVERIFY2(window.calls.contains("DACOutputProcess"), window.calls.constData());
    QCOMPARE(withoutOutputNumbers(script.calls), withoutOutputNumbers(window.calls));
    QVERIFY(!window.wav.isEmpty());
    // Compares the files byte for byte, so the header with its rate must agree as well as the
    // samples.
    QVERIFY(script.wav == window.wav);
}

void TestScriptPlay::reportsAsWindowDoes() {
    // 1500 rows at the default 1000 a second give the 1.5 seconds named in the message.
    const QString table = writeTable(QByteArray("0.5\n").repeated(1500));
    // LC_ALL=C gives the player a plain locale, yet its messages are read as UTF-8 and must keep
    // the "…" intact.
    const Run run = playFromCommandLine({table, QStringLiteral("--board-range"), QStringLiteral("0-5V")},
                                        {QStringLiteral("KIVUSB_REALTIME=0"), QStringLiteral("LC_ALL=C")});
    QCOMPARE(run.status, 0);
    const QStringList expected{QFileInfo(table).fileName() + QStringLiteral(" - 1500 Rows"),
                               QStringLiteral("Parsing file…"), QStringLiteral("Playing 1.5-sec file…"),
                               QStringLiteral("Played 1 pass.")};
    // The full list is compared, so an added, missing or reordered line fails the test.
    QCOMPARE(run.messages, expected);
}

void TestScriptPlay::failureSaysWhatWindowSays_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("place"); // where the cell stands, at the start of the message
    QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("missing.txt")) << "";
    QTest::newRow("a folder") << m_dir.path() << "";
    QTest::newRow("no numeric column") << writeTable("name,unit\nvolts,V\n") << "";
    // Rows are counted as lines of the file with the header included: volts is row 1, 1 is row 2
    // and end is row 3.
    QTest::newRow("bad cell below the first number") << writeTable("volts\n1\nend\n") << "Row 3, column 1: ";
    // The time column counts too, so the x under b is in column 3 although b is the second
    // channel.
    QTest::newRow("bad cell beside a time column")
        << writeTable("t,a,b\n0,1,2\n0.001,3,x\n") << "Row 3, column 3: ";
}

void TestScriptPlay::failureSaysWhatWindowSays() {
    QFETCH(QString, table);
    QFETCH(QString, place);
    // The window is asked first and its words become the expected text, so the test holds no copy
    // of them. The place is the part fixed here; where it is empty, startsWith() accepts any
    // message.
    const QString expected = windowMessage(table);
    QVERIFY(!expected.isEmpty());
    QVERIFY2(expected.startsWith(place), qPrintable(expected));
    const Run run = playFromCommandLine({table, QStringLiteral("--board-range"), QStringLiteral("0-5V")},
                                        {QStringLiteral("KIVUSB_REALTIME=0")});
    // Greater than zero, not merely non-zero: -1 would mean that the player never ended properly.
    QVERIFY2(run.status > 0, qPrintable(run.messages.join(u'\n')));
    QCOMPARE(run.messages.value(run.messages.size() - 1), expected);
    QVERIFY(!run.calls.contains("DACOutputProcess"));
}

void TestScriptPlay::loadLineTellsOfCells_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("line"); // the load line, after the file's name
    QTest::addColumn<QString>("last"); // the last message
    QTest::addColumn<bool>("played");

    // The row with 1.5x is still counted, which makes 2 rows. In the row with volts below, the
    // header is left out and the 2 rows are 1 and end.
    const QString notNumber = QStringLiteral(" - 2 Rows. Row 1, column 1: '1.5x' is not a number; read as a "
                                             "header and played as held.");
    QTest::newRow("a typo in the first row")
        << QByteArray("1.5x\t2\n3\t4\n") << QStringList{} << notNumber << "Played 1 pass." << true;
    QTest::newRow("a typo, --strict")
        << QByteArray("1.5x\t2\n3\t4\n") << QStringList{"--strict"} << notNumber
        << "Not played: a cell that looks like a number is none, and --strict was given." << false;
    QTest::newRow("a cell Play refuses")
        << QByteArray("volts\n1\nend\n") << QStringList{}
        << " - 2 Rows. Row 3, column 1: 'end' is not a valid floating point value; Play will fail."
        << "Row 3, column 1: 'end' is not a valid floating point value." << false;
    QTest::newRow("empty") << QByteArray() << QStringList{} << " - not loaded: the file is empty"
                           << " - not loaded: the file is empty" << false;
    QTest::newRow("headers only") << QByteArray("Time (s),Ch A\n") << QStringList{}
                                  << " - not loaded: no column of numbers"
                                  << " - not loaded: no column of numbers" << false;
}

// The load line says the same in the window and from a script, and a table without samples
// never reaches the board.
void TestScriptPlay::loadLineTellsOfCells() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(QString, line);
    QFETCH(QString, last);
    QFETCH(bool, played);
    const QString table = writeTable(text);
    const QString name = QFileInfo(table).fileName();
    const Run run = playFromCommandLine(
        QStringList{table, QStringLiteral("--board-range"), QStringLiteral("0-5V")} + options,
        {QStringLiteral("KIVUSB_REALTIME=0")});
    QCOMPARE(run.messages.value(0), name + line);
    // A leading space marks text that follows the file's name, which is known only once the table
    // is written. Other messages stand alone.
    QCOMPARE(run.messages.last(), last.startsWith(u' ') ? name + last : last);
    QCOMPARE(run.status, played ? 0 : 1);
    QCOMPARE(run.calls.contains("DACOutputProcess"), played);

    PlayerWindow form;
    QVERIFY(confirmAndLoad(form, table, 0));
    QCOMPARE(controls(form).FileLabel->text(), name + line);
    // A cell that Play refuses does not disable the button, as the refusal comes with the click.
    // Only a table that did not load leaves it disabled.
    QCOMPARE(controls(form).PlayButton->isEnabled(), !line.contains(QStringLiteral("not loaded")));
}

void TestScriptPlay::failureEndsWithMessage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("played");

    const QString table = writeTable("1\t2\n3\t4\n");
    const QStringList playable{table, QStringLiteral("--board-range"), QStringLiteral("±5V")};
    // The range is set before any output, so a refusal there means the output call is never made.
    QTest::newRow("board refuses the range")
        << playable << QStringList{QStringLiteral("KIVUSB_FAIL_SETRANGE=5")} << "Error 5 setting board range."
        << false;
    // 0x80000005 is 2147483648 + 5. The message must show it unsigned; read as a signed 32-bit
    // number it would be negative.
    QTest::newRow("board fails the output, top bit set")
        << playable << QStringList{QStringLiteral("KIVUSB_FAIL_OUTPUT=0x80000005")}
        << "Error 2147483653 launching DAC output process." << true;
    QTest::newRow("more channel ranges than channels")
        << (playable + QStringList{QStringLiteral("--channel-ranges"), QStringLiteral("0-5V,0-5V,0-5V")})
        << QStringList{} << "--channel-ranges names 3 channels; the table has 2." << false;
    QTest::newRow("unknown board range")
        << QStringList{table, QStringLiteral("--board-range"), QStringLiteral("5V")} << QStringList{}
        << "'5V' is not a range" << false;
    QTest::newRow("no board range") << QStringList{table} << QStringList{} << "--play needs --board-range."
                                    << false;
}

void TestScriptPlay::failureEndsWithMessage() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, message);
    QFETCH(bool, played);

    // QFETCH made a local copy of the list, so appending to it leaves the data row unchanged.
    const Run run = playFromCommandLine(arguments, environment << QStringLiteral("KIVUSB_REALTIME=0"));
    QVERIFY2(run.status > 0, qPrintable(run.messages.join(u'\n')));
    QVERIFY2(run.messages.join(u'\n').contains(message), qPrintable(run.messages.join(u'\n')));
    // Here played means that the output call reached the board, not that it succeeded: the failed
    // output is logged too.
    QCOMPARE(run.calls.contains("DACOutputProcess"), played);
}

// The window needs a QApplication, which this macro creates; the script tests of the same program
// run in a child process without it.
QTEST_MAIN(TestScriptPlay)
#include "tst_scriptplay.moc"
