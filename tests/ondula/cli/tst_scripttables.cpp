/*
 * Feeds the player tables in various layouts and compares the samples in the traced WAV with those
 * of a plain tab-separated table. play() gives every run its own folder, so table, trace and
 * output number cannot mix. One test checks exact words against numbers worked out by hand, which
 * the comparisons between two runs cannot do. The last test exports a table as WAV and as CSV,
 * then plays the CSV again to close the circle.
 */
#include <QtTest>

#include "ScriptPlay.h"
#include "WavReader.h"

// `ondula --play` with tables as other tools write them: each plays the words of the same table
// written plainly with tabs, at the rate its time column names, and says how it was read.
class TestScriptTables final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void playsOtherToolsTables_data();
    void playsOtherToolsTables();
    void wordsOfSemicolonTable();
    void exportIsWhatTheBoardGets_data();
    void exportIsWhatTheBoardGets();

private:
    using Run = ScriptPlay;
    Run play(const QString& name, const QByteArray& text, const QStringList& options = {});

    std::unique_ptr<QTemporaryDir> m_dir;
    // Numbers the run folders. It is not reset by init(), which does no harm, as the numbers only
    // have to differ within one temporary folder.
    int m_runs = 0;
};

void TestScriptTables::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

TestScriptTables::Run TestScriptTables::play(const QString& name, const QByteArray& text,
                                             const QStringList& options) {
    // With a folder per run the table can keep the plain name that the load line repeats, and its
    // trace starts empty.
    const QString folder = m_dir->filePath(QStringLiteral("run-%1").arg(++m_runs));
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    // The file object is still alive while the player runs, so the text must be flushed and closed
    // here or the player could read an incomplete table.
    file.close();
    return playFromScript(QStringLiteral(ONDULA_BINARY), path, folder + QStringLiteral("/trace"), options);
}

void TestScriptTables::playsOtherToolsTables_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("plain"); // the same table written plainly with tabs, played at 1000
    QTest::addColumn<QString>("label");    // the load line
    QTest::addColumn<int>("rate");

    // The x line is a header and gives no sample, so this table plays two rows of two channels.
    const QByteArray plain = "x\tx\n0.5\t1.25\n-0.75\t2.5\n";
    QTest::newRow("spreadsheet semicolons, decimal commas, CRLF")
        << QByteArray("U1;U2\r\n0,5;1,25\r\n-0,75;2,5\r\n") << QStringList{} << plain
        << "table.csv - 2 Rows (semicolons, decimal commas)" << 1000;
    // The times step by 0,001 s, which is 1 ms and so 1000 rows a second. The time column itself
    // is not played.
    QTest::newRow("spreadsheet semicolons with a time column")
        << QByteArray("Time (s);U1;U2\r\n0;0,5;1,25\r\n0,001;-0,75;2,5\r\n") << QStringList{} << plain
        << "table.csv - 2 Rows (semicolons, decimal commas; column 1 is time, 1 ms)" << 1000;
    QTest::newRow("numpy.savetxt") << QByteArray("5.000000000000000000e-01 1.250000000000000000e+00\n"
                                                 "-7.500000000000000000e-01 2.500000000000000000e+00\n")
                                   << QStringList{} << QByteArray("0.5\t1.25\n-0.75\t2.5\n")
                                   << "table.csv - 2 Rows (spaces)" << 1000;
    QTest::newRow("quoted cells") << QByteArray("\"0.5\",\"1.25\"\n\"-0.75\",\"2.5\"\n") << QStringList{}
                                  << QByteArray("0.5\t1.25\n-0.75\t2.5\n")
                                  << "table.csv - 2 Rows (quoted cells)" << 1000;
    // Steps of 0.0005 s give 2000 rows a second, although neither option nor default says so.
    QTest::newRow("quoted cells, time header, 2000 a second")
        << QByteArray("\"Time (s)\",\"Ch1\",\"Ch2\"\n\"0\",\"0.5\",\"1.25\"\n\"0.0005\",\"-0.75\",\"2.5\"\n")
        << QStringList{} << plain << "table.csv - 2 Rows (quoted cells; column 1 is time, 0.5 ms)" << 2000;
    QTest::newRow("time column, 500 a second")
        << QByteArray("t,U1,U2\n0,0.5,1.25\n0.002,-0.75,2.5\n") << QStringList{} << plain
        << "table.csv - 2 Rows (column 1 is time, 2 ms)" << 500;
    // With --as-rows the times no longer place the samples: the two rows stay two samples and
    // simply go out at 2000 a second.
    QTest::newRow("time column, --rate wins with --as-rows")
        << QByteArray("t,U1,U2\n0,0.5,1.25\n0.002,-0.75,2.5\n") << QStringList{"--rate", "2000", "--as-rows"}
        << plain << "table.csv - 2 Rows (column 1 is time, 2 ms; played one row per sample at 2,000 rows/s)"
        << 2000;
    // At 2000 rows a second the 2 ms step spans four rows, so the first channel moves by -1.25 / 4
    // = -0.3125 a row: 0.5, 0.1875, -0.125, -0.4375, -0.75. The last point is held for a step of
    // its own, which makes 8 rows.
    QTest::newRow("time column resampled to --rate")
        << QByteArray("t,U1,U2\n0,0.5,1.25\n0.002,-0.75,2.5\n") << QStringList{"--rate", "2000"}
        << QByteArray("0.5\t1.25\n0.1875\t1.5625\n-0.125\t1.875\n-0.4375\t2.1875\n") +
               QByteArray("-0.75\t2.5\n").repeated(4)
        << "table.csv - 8 Rows (column 1 is time, 2 ms; resampled from 2 points at 2 ms to 8 rows at 2,000 "
           "rows/s)"
        << 2000;
    // The points lie at 0, 1 and 3 ms, so the 1 ms grid needs one more row at 2 ms, halfway
    // between its neighbours: -0.375 and 1.25.
    QTest::newRow("uneven times resampled onto the rate")
        << QByteArray("t,U1,U2\n0,0.5,1.25\n0.001,-0.75,2.5\n0.003,0,0\n") << QStringList{}
        << plain + "-0.375\t1.25\n0\t0\n"
        << "table.csv - 4 Rows (column 1 is time, uneven steps 1 to 2 ms; resampled from 3 points at 1 to 2 "
           "ms "
           "to 4 rows at 1,000 rows/s)"
        << 1000;
    QTest::newRow("uneven times, --as-rows")
        << QByteArray("t,U1,U2\n0,0.5,1.25\n0.001,-0.75,2.5\n0.003,0,0\n") << QStringList{"--as-rows"}
        << plain + "0\t0\n"
        << "table.csv - 3 Rows (column 1 is time, uneven steps 1 to 2 ms; played one row per sample at 1,000 "
           "rows/s)"
        << 1000;
    // The times are played as voltages here, so there are two channels and the rate stays at the
    // default 1000 instead of the 500 that the steps would give.
    QTest::newRow("--first-column channel")
        << QByteArray("t,U1\n0,0.5\n0.002,-0.75\n") << QStringList{"--first-column", "channel"}
        << QByteArray("x\tx\n0\t0.5\n0.002\t-0.75\n") << "table.csv - 2 Rows" << 1000;
    QTest::newRow("--first-column time without a header")
        << QByteArray("0,0.5,1.25\n0.0005,-0.75,2.5\n") << QStringList{"--first-column=time"}
        << QByteArray("0.5\t1.25\n-0.75\t2.5\n") << "table.csv - 2 Rows (column 1 is time, 0.5 ms)" << 2000;
    // The unit in the second line counts: a step of 1 means 1 ms, not 1 s, so the rate is 1000.
    // Both header lines are left out of the samples.
    QTest::newRow("names and units lines, Zeit, decimal commas")
        << QByteArray("Zeit;Kanal 1;Kanal 2\r\n(ms);(V);(V)\r\n0;0,5;1,25\r\n1;-0,75;2,5\r\n")
        << QStringList{} << QByteArray("0.5\t1.25\n-0.75\t2.5\n")
        << "table.csv - 2 Rows (semicolons, decimal commas; column 1 is time, 1 ms)" << 1000;
    QTest::newRow("blank line and quoted header above quoted cells")
        << QByteArray("\n\"a\",\"b\"\n\"0.5\",\"1.25\"\n\"-0.75\",\"2.5\"\n") << QStringList{}
        << QByteArray("0.5\t1.25\n-0.75\t2.5\n") << "table.csv - 2 Rows (quoted cells)" << 1000;
    // The first row has a number beside the typo, so it is kept as a sample and its first cell is
    // held. The plain table gets the same effect with x.
    QTest::newRow("a typo held, decimal commas")
        << QByteArray("1.5x;1,25\r\n-0,75;2,5\r\n") << QStringList{} << QByteArray("x\t1.25\n-0.75\t2.5\n")
        << "table.csv - 2 Rows (semicolons, decimal commas). Row 1, column 1: '1.5x' is not a number; read "
           "as a "
           "header and played as held."
        << 1000;
    QTest::newRow("plain commas, as before")
        << QByteArray("0.5,1.25\n-0.75,2.5\n") << QStringList{} << QByteArray("0.5\t1.25\n-0.75\t2.5\n")
        << "table.csv - 2 Rows" << 1000;
    // Leading spaces must not be taken for a separator, which would add an empty first column.
    QTest::newRow("one column with leading spaces, as before")
        << QByteArray(" 0.5\n  -0.75\n") << QStringList{} << QByteArray("0.5\n-0.75\n")
        << "table.csv - 2 Rows" << 1000;
}

void TestScriptTables::playsOtherToolsTables() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, plain);
    QFETCH(QString, label);
    QFETCH(int, rate);

    const Run run = play(QStringLiteral("table.csv"), text, options);
    QVERIFY2(run.status == 0, qPrintable(run.messages.join(u'\n')));
    QCOMPARE(run.messages.value(0), label);
    QCOMPARE(run.calls.size(), 1);
    // The board's clock is half the row rate: a table at 2000 rows a second must show clock=1000.
    QVERIFY2(run.calls[0].contains(QStringLiteral("clock=%1,").arg(rate / 2)), qPrintable(run.calls[0]));
    QCOMPARE(int(run.wav.rate), rate);

    // The reference has no time column and gets no options, so it plays at 1000 whatever the row's
    // rate is. That is why only the samples are compared with it.
    const Run reference = play(QStringLiteral("plain.txt"), plain);
    QCOMPARE(reference.status, 0);
    // Two runs without samples would compare equal, so the reference must have some.
    QVERIFY(!reference.wav.samples.isEmpty());
    QCOMPARE(run.wav.samples, reference.wav.samples);
    // The expected sentence names 500 and 2000 outright, so a new data row with both options needs
    // a table with 2 ms steps and --rate 2000.
    if (options.contains(QStringLiteral("--rate")) && options.contains(QStringLiteral("--as-rows")))
        QVERIFY2(run.messages.contains(QStringLiteral(
                     "The table's times step at 500 rows a second; --rate plays the rows at 2000.")),
                 qPrintable(run.messages.join(u'\n')));
}

// The words themselves, on ±10V: 0.5 V is 34406, 1.25 V 36864, -0.75 V 30310, 2.5 V 40960; the
// header is no sample; channels 3 to 8 stay at the rest level 32768.
void TestScriptTables::wordsOfSemicolonTable() {
    // A word is 32768 plus the voltage times 3276.8, rounded: 0.5 V adds 1638.4 and gives 34406,
    // while -0.75 V takes away 2457.6 and gives 30310.
    const Run run = play(QStringLiteral("data.csv"), "Zeit;U1;U2\r\n0;0,5;1,25\r\n0,001;-0,75;2,5\r\n");
    QVERIFY2(run.status == 0, qPrintable(run.messages.join(u'\n')));
    // "Zeit" names time as "Time" does: two channels, at the rate of the times' steps.
    QCOMPARE(run.messages.value(0),
             QStringLiteral("data.csv - 2 Rows (semicolons, decimal commas; column 1 is time, 1 ms)"));
    QList<int> words;
    // The WAV holds signed 16-bit samples and the board's words are unsigned, so the midpoint is
    // added back: a sample of 1638 is word 34406.
    for (const qint16 sample : std::as_const(run.wav.samples))
        words.append(sample + 32768);
    const int m = 32768;
    QCOMPARE(words, (QList<int>{34406, 36864, m, m, m, m, m, m,    // 0;0,5;1,25
                                30310, 40960, m, m, m, m, m, m})); // 0,001;-0,75;2,5
}

QTEST_GUILESS_MAIN(TestScriptTables)
void TestScriptTables::exportIsWhatTheBoardGets_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");

    // The first channel clips at -0.75 V on its 0-5V range, and -12 V lies outside even ±10V.
    // Empty cells stand in the first row as well as later ones.
    QTest::newRow("held cells, a channel's own range, clipping")
        << QByteArray("a\tb\tc\n0.5\t\t-12\n\t1.25\t3\n-0.75\t2.5\t\n")
        << QStringList{"--channel-ranges", "0-5V"};
    // None of the times after 0 falls on a whole millisecond, so the values on a 1 ms grid have to
    // be interpolated.
    QTest::newRow("a time column off the grid, resampled")
        << QByteArray("time,v\n0,0\n0.0013,1\n0.0031,-2\n0.0042,4\n") << QStringList{};
    QTest::newRow("at 2000 rows a second")
        << QByteArray("1\n2\n3\n") << QStringList{"--rate", "2000", "--channel-ranges", "+-5V"};
}

// What --export writes is what the board gets: the WAV word for word, and the table plays the same
// words again.
void TestScriptTables::exportIsWhatTheBoardGets() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);

    const Run played = play(QStringLiteral("table.txt"), text, options);
    QCOMPARE(played.status, 0);
    QVERIFY(!played.wav.samples.isEmpty());
    const QString exported = m_dir->filePath(QStringLiteral("out.wav"));
    const Run toWav = play(QStringLiteral("table.txt"), text, options + QStringList{"--export", exported});
    QCOMPARE(toWav.status, 0);
    // An export writes the file without any output call to the board.
    QVERIFY(toWav.calls.isEmpty());
    QCOMPARE(toWav.messages.last(),
             QStringLiteral("Exported %1 rows to out.wav.").arg(played.wav.samples.size() / 8));
    // The exported file is compared with the WAV traced from the real play, not with the trace of
    // the export run, which has none.
    const Wav written = readWav(exported);
    QCOMPARE(written.channels, played.wav.channels);
    QCOMPARE(written.rate, played.wav.rate);
    QCOMPARE(written.samples, played.wav.samples);

    const QString table = m_dir->filePath(QStringLiteral("out.csv"));
    QCOMPARE(play(QStringLiteral("table.txt"), text, options + QStringList{"--export", table}).status, 0);
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The channel ranges are given again, so that the replay converts voltages to words as the
    // first play did.
    QStringList again = options;
    const qsizetype rate = again.indexOf(QStringLiteral("--rate"));
    // Removes the option and its value, two entries. This relies on the data rows giving them
    // separately; "--rate=2000" would not be found.
    if (rate >= 0)
        again.remove(rate, 2); // the table's time column gives it
    const Run replayed = play(QStringLiteral("again.csv"), file.readAll(), again);
    QCOMPARE(replayed.status, 0);
    // The rate was not given this time, so agreement shows that the exported time column carries
    // it.
    QCOMPARE(replayed.wav.rate, played.wav.rate);
    QCOMPARE(replayed.wav.samples, played.wav.samples);
}

#include "tst_scripttables.moc"
