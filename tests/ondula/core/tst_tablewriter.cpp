/*
 * Runs writeTableFile and loadTableFile against each other and checks the folder after each write.
 * The helpers build a LoadedTable from a function of the cell's index, either short readable
 * values or awkwardValues' extreme doubles, and list what a folder holds. Successful writes must
 * leave exactly the target file, with the bytes that tableFileText gives. Failed writes must throw
 * TableWriteError with the path and reason, and leave the folder as it was. The failure tests
 * change thread or process state, the file user id and the file size limit, and restore it before
 * they judge the result.
 */
#include <QtTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/TableWriter.h"
#include "core/generate/WaveGenerator.h"
#include "core/sources/text/TableLoader.h"

// Writing a table file: its text, every value read back by the loader as the very same double
// (also with a comma as the user's decimal separator), and failures that leave nothing behind.
class TestTableWriter final : public QObject {
    Q_OBJECT

private slots:
    void text();
    void roundTrip_data();
    void roundTrip();
    void replacesAnExistingFile();
    void failureLeavesNothing_data();
    void failureLeavesNothing();
    void fileSizeLimitLeavesNothing();
};

namespace {

// The function is given the flat index, which runs along each row: with 2 columns, index 3 is the
// second cell of the second row.
LoadedTable tableOf(std::size_t rows, int columns, const std::function<double(std::size_t)>& value) {
    LoadedTable table(rows, columns);
    std::span<double> values = table.values();
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = value(i);
    return table;
}

// Doubles of every size and sign: random bit patterns that are finite, and the edges.
LoadedTable awkwardValues(std::size_t rows, int columns) {
    // These sit where decimal conversion tends to slip: the smallest subnormal, both ends of the
    // range, and 9007199254740993, which lies between two doubles and is stored as
    // 9007199254740992.
    static const double edges[] = {0.0,
                                   -0.0,
                                   0.1,
                                   -0.3,
                                   1e-5,
                                   5e-324,
                                   -DBL_MIN,
                                   DBL_MAX,
                                   -DBL_MAX,
                                   2.5,
                                   1e22,
                                   1e23,
                                   9007199254740993.0,
                                   123456789012345680.0,
                                   1.0 / 3};
    // The fixed seed gives the same values on every run, so a failing value can be found again.
    // This relies on tableOf asking for the cells in order.
    std::mt19937_64 random(4016);
    return tableOf(rows, columns, [&](std::size_t i) {
        if (i < std::size(edges))
            return edges[i];
        // Starting from NAN makes the loop draw at least once. Patterns that happen to be an
        // infinity or a NaN are drawn again.
        double value = NAN;
        while (!std::isfinite(value))
            value = std::bit_cast<double>(random());
        return value;
    });
}

// Hidden and system entries are included so that a temporary file left under a dotted name is seen
// too.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

std::string bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Denies the superuser's powers over files to this thread while it lives, so that permissions
// bind in a test run as root too.
class NotSuperuser final {
public:
    // On Linux, moving this id from 0 to another also drops the thread's capabilities that
    // override file permissions, and moving it back restores them. In an ordinary user's run
    // neither call changes anything, as that user is bound by permissions already.
    NotSuperuser() { ::setfsuid(65534); }
    ~NotSuperuser() { ::setfsuid(0); }
};

} // namespace

void TestTableWriter::text() {
    const LoadedTable table =
        tableOf(3, 2, [](std::size_t i) { return std::array{0.0, -1.5, 0.1, 2e-7, 1e21, 7.0}[i]; });
    // Cells are parted by tabs and every row, the last included, ends in a line feed. Each number
    // has the shortest form that reads back: 0.0 is "0" and 2e-7 is "2e-07".
    QCOMPARE(tableFileText(table), std::string("0\t-1.5\n0.1\t2e-07\n1e+21\t7\n"));
    QCOMPARE(tableFileText(tableOf(2, 1, [](std::size_t i) { return double(i); })), std::string("0\n1\n"));
    // No rows means no text at all, not even a line feed, although the table has three columns.
    QCOMPARE(tableFileText(LoadedTable(0, 3)), std::string());
}

void TestTableWriter::roundTrip_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("decimalSeparator");
    for (const char* separator : {".", ","}) {
        // One column has no tab: the loader then splits at commas, which no value holds.
        QTest::addRow("1 column, '%s'", separator) << 1000 << 1 << separator;
        QTest::addRow("8 columns, '%s', several parts", separator) << 300000 << 8 << separator;
    }
}

void TestTableWriter::roundTrip() {
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, decimalSeparator);
    QTemporaryDir dir;
    const std::string path = bytes(dir.filePath("table.txt"));
    const LoadedTable written = awkwardValues(std::size_t(rows), columns);
    // The writer is not told the separator, so the same file has to load correctly under both
    // settings.
    writeTableFile(path, written);
    const LoadedTable read = loadTableFile(path, decimalSeparator.toStdString());
    QCOMPARE(read.rowCount(), written.rowCount());
    QCOMPARE(read.columnCount(), written.columnCount());
    QVERIFY(!read.firstFailure());
    // Bits are compared because == would accept 0.0 for -0.0. The counts checked above keep the
    // index inside both tables, and 17 digits are enough to tell any two doubles apart in the
    // message.
    for (std::size_t i = 0; i < written.values().size(); ++i)
        if (std::bit_cast<std::uint64_t>(read.values()[i]) !=
            std::bit_cast<std::uint64_t>(written.values()[i]))
            QFAIL(qPrintable(QStringLiteral("%1 read back as %2")
                                 .arg(written.values()[i], 0, 'g', 17)
                                 .arg(read.values()[i], 0, 'g', 17)));
    QCOMPARE(entries(dir.path()), QStringList{"table.txt"});

    // A generated waveform reads back the same too, and its file is its text.
    const LoadedTable wave = generateWave(WaveRecipe{
        2,
        2000,
        {"1.5*sin(2*pi*(100*t+0.25))+0.5", "4*square(5*t,0.3)", "exp(-t)*triangle(7*t)", "saw(t)/3"}});
    writeTableFile(path, wave);
    const LoadedTable waveRead = loadTableFile(path, decimalSeparator.toStdString());
    // With both ends given, std::equal also fails on a different number of values.
    QVERIFY(std::equal(wave.values().begin(), wave.values().end(), waveRead.values().begin(),
                       waveRead.values().end()));
    QFile file(dir.filePath("table.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toStdString(), tableFileText(wave));
}

void TestTableWriter::replacesAnExistingFile() {
    QTemporaryDir dir;
    QFile old(dir.filePath("table.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is far longer than the four bytes that replace it, so any tail left from it
    // would show.
    old.write(QByteArray(100000, 'x'));
    old.close();
    writeTableFile(bytes(old.fileName()), tableOf(2, 1, [](std::size_t i) { return double(i); }));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("0\n1\n"));
    QCOMPARE(entries(dir.path()), QStringList{"table.txt"});
}

void TestTableWriter::failureLeavesNothing_data() {
    QTest::addColumn<QString>("name"); // in the test's folder
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder without write permission") << "table.txt" << true << "Permission denied";
    QTest::newRow("missing folder") << "gone/table.txt" << false << "No such file or directory";
    QTest::newRow("a folder by that name") << "folder" << false << "Filename refers to a directory";
}

void TestTableWriter::failureLeavesNothing() {
    QFETCH(QString, name);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // Made for every row, so that the expected content afterwards is the same and the third row
    // has a folder to collide with.
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    // Others may read and enter the folder because, in a run as root, the write happens under an
    // id that does not own it. What fails is then creating the file, not reaching it.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
    const QString path = dir.filePath(name);
    try {
        // Declared inside the try block, so it is destroyed before the handler runs and the checks
        // below have the normal file user again.
        std::optional<NotSuperuser> asUser;
        if (readOnlyFolder)
            asUser.emplace();
        writeTableFile(bytes(path), awkwardValues(1000, 8));
        QFAIL("written");
    } catch (const TableWriteError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "Could not write " + path + ": " + reason + ".");
    }
    QCOMPARE(entries(dir.path()), QStringList{"folder"});
    // For the row that names the folder itself, nothing may have been put inside it either.
    QVERIFY(QDir(dir.filePath("folder")).isEmpty());
    // Without write permission the temporary folder could not be emptied and removed when it goes
    // out of scope.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestTableWriter::fileSizeLimitLeavesNothing() {
    // A limit on the size of files stands in for a full disk: a write fails part way. The signal
    // such a write raises is ignored, as the program does, so the write reports the failure.
    QTemporaryDir dir;
    QFile old(dir.filePath("table.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    rlimit limit{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit is lowered. A lowered hard limit could not be raised again without
    // privileges.
    const rlimit small{64 * 1024, limit.rlim_max};
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Kept outside the try block so that limit and handler are restored before a comparison can
    // leave the function. If nothing is thrown it stays empty and the comparison fails.
    QString message;
    try {
        // 1.6 million values take at least a digit and a separator each, over 3 MB, so the 64 KiB
        // limit is certain to be hit.
        writeTableFile(bytes(old.fileName()), awkwardValues(200000, 8));
    } catch (const TableWriteError& error) {
        message = QString::fromUtf8(error.what());
    }
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // Restored only after the limit is lifted, since the signal's default action ends the process.
    std::signal(SIGXFSZ, previousHandler);
    QCOMPARE(message, "Could not write " + old.fileName() + ": File too large.");
    QCOMPARE(entries(dir.path()), QStringList{"table.txt"});
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The earlier content must survive, so a writer that empties the target before the new text is
    // complete would fail here.
    QCOMPARE(old.readAll(), QByteArray("old\n"));
}

QTEST_GUILESS_MAIN(TestTableWriter)
#include "tst_tablewriter.moc"
