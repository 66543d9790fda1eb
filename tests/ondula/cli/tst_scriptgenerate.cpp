/*
 * Runs the built program as a separate process in a fresh temporary folder and checks everything
 * it leaves behind: status, standard output, standard error and the folder's entries. For recipes
 * that work, the expected text is made in this process with generateWave() and tableFileText(),
 * and the same recipe is turned into arguments by argumentsOf(). Refused command lines are
 * compared by the first line of their message. The last test makes a write fail over an existing
 * file.
 */
#include <QtTest>

#include "Processes.h"
#include "core/TableWriter.h"
#include "core/generate/WaveGenerator.h"

// `ondula --generate`: the file it writes, or standard output, holds the very bytes of the table
// writer for the same recipe (which the window writes too); anything wrong is said, with status 1,
// and leaves no file.
class TestScriptGenerate final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void writesTheWritersBytes_data();
    void writesTheWritersBytes();
    void refusedLeavesNoFile_data();
    void refusedLeavesNoFile();
    void fileSizeLimitLeavesTheOldFile();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // Names of everything in the temporary folder, used to show that nothing unexpected was left
    // there.
    QStringList entries() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Lets a WaveRecipe be a column of a test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(WaveRecipe)

namespace {

// Relative file arguments are resolved against `folder`, so the tests can name "out.txt" and look
// for it in m_dir.
Finished generate(const QStringList& arguments, const QString& folder) {
    return runProgram(QStringLiteral(ONDULA_BINARY), arguments, plainEnvironment(), folder);
}

// Writes the duration with 17 significant digits, enough for the program to read back the very
// same double. With withRate false the recipe's rate is not passed on, so it has to equal the
// program's default of 1000 for the expected bytes to match.
QStringList argumentsOf(const QString& file, const WaveRecipe& recipe, bool withRate) {
    QStringList arguments{"--generate", file, "--duration", QString::number(recipe.durationSeconds, 'g', 17)};
    if (withRate)
        arguments += {"--rate", QString::number(recipe.rate)};
    for (const std::string& formula : recipe.formulas)
        arguments += {"--channel", QString::fromStdString(formula)};
    return arguments;
}

} // namespace

// Qt Test calls this before every test function and every data row, so no row sees the files of
// another. Replacing the pointer destroys the previous folder object, which removes its folder
// from disk.
void TestScriptGenerate::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Hidden and system entries are listed as well, so a leftover temporary file with a leading dot
// would also be noticed.
QStringList TestScriptGenerate::entries() const {
    return QDir(m_dir->path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void TestScriptGenerate::writesTheWritersBytes_data() {
    QTest::addColumn<WaveRecipe>("recipe");
    QTest::addColumn<bool>("withRate"); // false: the default rate
    QTest::addColumn<QString>("file");
    QTest::newRow("a sine, the default rate")
        << WaveRecipe{0.5, 1000, {"2*sin(2*pi*50*t)"}} << false << "sine.txt";
    // Uses all 8 channels of the board. 3 s at 2000 rows per second make 6000 rows, the divisor in
    // the last formula. "-2.5" starts with a dash and must still be read as the value of
    // --channel, not as an option.
    QTest::newRow("8 shapes at 2000 Hz, in a file")
        << WaveRecipe{3,
                      2000,
                      {"1.5*sin(2*pi*(100*t+0.25))+0.5", "4*square(5*t)+1", "2.5*square(20*t,0.1)",
                       "3*triangle(7*t)-0.5", "5*saw(0.5*t+0.1)+5", "-2.5", "exp(-t)*cos(2*pi*3*t)",
                       "n/6000"}}
        << true << "eight.txt";
    QTest::newRow("two channels at 500 Hz, to standard output")
        << WaveRecipe{10, 500, {"t < 5 ? 1 : -1", "floor(n/100)/10"}} << true << "-";
}

void TestScriptGenerate::writesTheWritersBytes() {
    QFETCH(WaveRecipe, recipe);
    QFETCH(bool, withRate);
    QFETCH(QString, file);
    const Finished run = generate(argumentsOf(file, recipe, withRate), m_dir->path());
    // Shows the program's own message if the run fails.
    QVERIFY2(run.status == 0, run.err);
    QCOMPARE(run.err, QByteArray());
    const std::string expected = tableFileText(generateWave(recipe));
    // A table sent to standard output must leave the folder empty, and one sent to a file must
    // leave standard output empty.
    if (file == "-") {
        QCOMPARE(run.out.toStdString(), expected);
        QCOMPARE(entries(), QStringList());
    } else {
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(entries(), QStringList{file});
        QFile written(path(file));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll().toStdString(), expected);
    }
}

void TestScriptGenerate::refusedLeavesNoFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // the first line on standard error
    // Valid pieces shared by the rows, so that each refusal comes from the one thing its row gets
    // wrong.
    const QStringList sine{"--channel", "sin(2*pi*t)"};
    const QStringList recipe = QStringList{"--duration", "1"} + sine;
    QTest::newRow("with --play") << QStringList{"--generate", "out.txt", "--play", "a.txt"} + recipe
                                 << "ondula: --play and --generate do not go together: give one.";
    QTest::newRow("with a --play option")
        << QStringList{"--generate", "out.txt", "--board-range", "0-5V"} + recipe
        << "ondula: --board-range goes with --play.";
    QTest::newRow("with a file to open") << QStringList{"--generate", "out.txt", "b.txt"} + recipe
                                         << "ondula: --generate takes one file, given after it.";
    QTest::newRow("--channel without --generate")
        << QStringList{"out.txt"} + sine << "ondula: --channel goes with --generate.";
    QTest::newRow("--rate alone") << QStringList{"--rate", "500"}
                                  << "ondula: --rate goes with --play or --generate.";
    QTest::newRow("--duration with --play")
        << QStringList{"--play", "a.txt", "--board-range", "0-5V", "--duration", "1"}
        << "ondula: --duration goes with --generate.";
    QTest::newRow("no duration") << QStringList{"--generate", "out.txt"} + sine
                                 << "ondula: --generate needs --duration.";
    QTest::newRow("no channel") << QStringList{"--generate", "out.txt", "--duration", "1"}
                                << "ondula: --generate needs a --channel for each channel.";
    // The decimal sign is a point; "1,5" must not be read as 1 or as 15.
    QTest::newRow("decimal comma in the duration")
        << QStringList{"--generate", "out.txt", "--duration", "1,5"} + sine
        << "ondula: --duration takes a number of seconds, such as 2.5.";
    QTest::newRow("rate") << QStringList{"--generate", "out.txt", "--rate", "48000"} + recipe
                          << "ondula: --rate takes 500, 1000 or 2000 rows per second.";
    // From here on the messages lack the "ondula: " prefix: the command line itself is accepted,
    // and the refusal comes when the recipe is run.
    QTest::newRow("nine channels") << QStringList{"--generate", "out.txt", "--duration", "1"} + sine + sine +
                                          sine + sine + sine + sine + sine + sine + sine
                                   << "9 channels are too many: the board has 8.";
    QTest::newRow("zero duration")
        << QStringList{"--generate", "out.txt", "--duration", "0"} + sine
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not 0.";
    // At 1000 rows per second this would be 1e303 rows, more than an integer can count, so the
    // limit has to be applied to the duration itself.
    QTest::newRow("absurd duration")
        << QStringList{"--generate", "out.txt", "--duration", "1e300"} + sine
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not 1e+300.";
    // Channels and characters are counted from 1: in "2*sin(2*pi*f*t)" the f is the 12th
    // character.
    QTest::newRow("bad formula") << QStringList{"--generate", "out.txt", "--duration", "1",
                                                "--channel",  "0",       "--channel",  "2*sin(2*pi*f*t)"}
                                 << "Ch 2, character 12: Unexpected token \"f\".";
    // The formula divides by zero at t = 0.25, which is row 250 at the default 1000 rows per
    // second, so the fault only shows once rows are computed.
    QTest::newRow("no number") << QStringList{"--generate", "out.txt",   "--duration",
                                              "1",          "--channel", "1/(t-0.25)"}
                               << "Ch 1 gives no number at t = 0.25 s.";
    // A missing folder is not created, and the system's reason is passed on in the message.
    QTest::newRow("missing folder") << QStringList{"--generate", "gone/out.txt"} + recipe
                                    << "Could not write gone/out.txt: No such file or directory.";
}

void TestScriptGenerate::refusedLeavesNoFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Finished run = generate(arguments, m_dir->path());
    QCOMPARE(run.status, 1);
    // Only the first line is compared, so more text may follow it.
    QCOMPARE(QString::fromUtf8(run.err).section(u'\n', 0, 0), message);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(entries(), QStringList());
}

void TestScriptGenerate::fileSizeLimitLeavesTheOldFile() {
    // A limit on file sizes stands in for a full disk: the write fails part way.
    QFile old(path("out.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    // 60 s at 2000 rows per second are 120,000 rows of two values, hundreds of kilobytes, while 64
    // blocks of 512 bytes are 32 KiB.
    const QStringList arguments = argumentsOf("out.txt", WaveRecipe{60, 2000, {"sin(t)", "cos(t)"}}, true);
    // The shell sets the limit and then exec replaces it with the program, which keeps the limit
    // and whose status becomes the run's. After the script text, the binary is "$0" and its
    // arguments are "$@".
    const Finished run = runProgram(
        "/bin/sh", QStringList{"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", ONDULA_BINARY} + arguments,
        plainEnvironment(), m_dir->path());
    QCOMPARE(run.status, 1);
    // Passing the limit also raises SIGXFSZ, which ends a process by default. The program must
    // outlive it to report the error and return 1.
    QCOMPARE(run.err, QByteArray("Could not write out.txt: File too large.\n"));
    QCOMPARE(entries(), QStringList{"out.txt"});
    // Opens the path anew by name, so this reads whatever file stands there after the run.
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old\n"));
}

// The program runs as its own process, so the test needs only a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TestScriptGenerate)
#include "tst_scriptgenerate.moc"
