#include <QtTest>

#include <cmath>

#include "H5pyMat.h"
#include "ScriptPlay.h"

// `ondula --play` with audio and MAT files written by another program (Python's soundfile, scipy.io
// and h5py): each plays the words of the same volts written as a plain table, at the file's rate
// or resampled onto the chosen one, and says what the file is; a damaged one says what is wrong.
class TestScriptMedia final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void playsWhatTheFileHolds_data();
    void playsWhatTheFileHolds();
    void timeVectorIsNoSignal_data();
    void timeVectorIsNoSignal();
    void severalVariablesNeedOneNamed();
    void damagedFilesPlayNothing_data();
    void damagedFilesPlayNothing();
    void fastAudioIsResampled();

private:
    using Run = ScriptPlay;
    // Writes `name` by the Python lines (`path` is the file's, numpy is `np`), then plays it.
    Run playWritten(const QString& name, const QString& python, const QStringList& options = {});
    Run play(const QString& path, const QStringList& options = {});
    QString newFolder();

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_runs = 0;
};

void TestScriptMedia::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestScriptMedia::newFolder() {
    const QString folder = m_dir->filePath(QStringLiteral("run-%1").arg(++m_runs));
    QDir().mkpath(folder);
    return folder;
}

TestScriptMedia::Run TestScriptMedia::playWritten(const QString& name, const QString& python,
                                                  const QStringList& options) {
    const QString path = newFolder() + u'/' + name;
    // Debian's interpreter, which has Debian's numpy, scipy and soundfile.
    const Finished written =
        runProgram(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sys\nimport numpy as np\npath = sys.argv[1]\n") + python, path});
    if (written.status != 0)
        qFatal("cannot write %s: %s", qPrintable(path), written.err.constData());
    return play(path, options);
}

TestScriptMedia::Run TestScriptMedia::play(const QString& path, const QStringList& options) {
    return playFromScript(QStringLiteral(ONDULA_BINARY), path, newFolder() + QStringLiteral("/trace"),
                          options);
}

void TestScriptMedia::playsWhatTheFileHolds_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("python");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("plain"); // the same volts as a table
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("note"); // the line after the label, where one is due
    QTest::addColumn<int>("rate");

    // Values a 16-bit file holds exactly.
    const QString stereo = QStringLiteral("v = np.array([[0.5, -0.25], [0.125, 0.75], [-1.0, 0.0]])\n");
    const QByteArray plain = "0.5\t-0.25\n0.125\t0.75\n-1\t0\n";
    QTest::newRow("WAV, 16-bit, at a board rate")
        << "two.wav" << stereo + "import soundfile\nsoundfile.write(path, v, 1000, subtype='PCM_16')\n"
        << QStringList{} << plain << "two.wav - 3 Rows (WAV, 16-bit, 2 channels at 1,000 Hz, full scale ±1 V)"
        << QString() << 1000;
    QTest::newRow("FLAC at 2000 Hz: the rate follows")
        << "two.flac" << stereo + "import soundfile\nsoundfile.write(path, v, 2000, subtype='PCM_16')\n"
        << QStringList{} << plain
        << "two.flac - 3 Rows (FLAC, 16-bit, 2 channels at 2,000 Hz, full scale ±1 V)" << QString() << 2000;
    QTest::newRow("FLAC at 2000 Hz, played as rows at 1000")
        << "two.flac" << stereo + "import soundfile\nsoundfile.write(path, v, 2000, subtype='PCM_16')\n"
        << QStringList{"--as-rows", "--rate", "1000"} << plain
        << "two.flac - 3 Rows (FLAC, 16-bit, 2 channels at 2,000 Hz, full scale ±1 V; played one row per "
           "sample at 1,000 rows/s)"
        << "The table's times step at 2000 rows a second; --rate plays the rows at 1000." << 1000;
    QTest::newRow("--full-scale 4")
        << "two.wav" << stereo + "import soundfile\nsoundfile.write(path, v, 500, subtype='PCM_16')\n"
        << QStringList{"--full-scale", "4"} << QByteArray("2\t-1\n0.5\t3\n-4\t0\n")
        << "two.wav - 3 Rows (WAV, 16-bit, 2 channels at 500 Hz, full scale ±4 V)" << QString() << 500;
    QTest::newRow("MAT v5 with a time vector")
        << "run.mat"
        << stereo + "import scipy.io\nscipy.io.savemat(path, {'x': v, 't': np.arange(3) * 0.0005})\n"
        << QStringList{} << plain << "run.mat - 3 Rows (MAT v5, 'x' 3 × 2, time from 't')" << QString()
        << 2000;
    QTest::newRow("MAT v5, a row vector, compressed")
        << "row.mat"
        << "import scipy.io\nscipy.io.savemat(path, {'wave': np.array([[1.5, -2.0, 3.25]])}, "
           "do_compression=True)\n"
        << QStringList{} << QByteArray("1.5\n-2\n3.25\n") << "row.mat - 3 Rows (MAT v5, 'wave' 1 × 3)"
        << QString() << 1000;
    // Its kind is told by the version and byte order that end the header.
    QTest::newRow("MAT v5, a byte of its header's words damaged")
        << "row.mat"
        << "import scipy.io\nscipy.io.savemat(path, {'wave': np.array([[1.5, -2.0, 3.25]])})\n"
           "b = bytearray(open(path, 'rb').read())\nb[3] ^= 0x5a\nopen(path, 'wb').write(b)\n"
        << QStringList{} << QByteArray("1.5\n-2\n3.25\n") << "row.mat - 3 Rows (MAT v5, 'wave' 1 × 3)"
        << QString() << 1000;
}

void TestScriptMedia::playsWhatTheFileHolds() {
    QFETCH(QString, name);
    QFETCH(QString, python);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, plain);
    QFETCH(QString, label);
    QFETCH(QString, note);
    QFETCH(int, rate);

    const Run run = playWritten(name, python, options);
    QVERIFY2(run.status == 0, qPrintable(run.messages.join(u'\n')));
    QCOMPARE(run.messages.value(0), label);
    if (!note.isEmpty())
        QCOMPARE(run.messages.value(1), note);
    QCOMPARE(run.calls.size(), 1);
    QCOMPARE(int(run.wav.rate), rate);

    const QString table = newFolder() + QStringLiteral("/plain.txt");
    QFile file(table);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(plain) == plain.size());
    file.close();
    const Run reference = play(table);
    QCOMPARE(reference.status, 0);
    QVERIFY(!reference.wav.samples.isEmpty());
    QCOMPARE(run.wav.samples, reference.wav.samples);
}

void TestScriptMedia::timeVectorIsNoSignal_data() {
    QTest::addColumn<QString>("python"); // writes `t` and `v` into the file at `path`
    QTest::addColumn<QString>("label");

    // 6 Hz at 0.1 ms for half a second, as a bench records it.
    const QString signal = QStringLiteral("t = np.arange(5000) * 1e-4\nv = 3 * np.sin(2 * np.pi * 6 * t)\n"
                                          "import scipy.io\n");
    const QString resampled =
        QStringLiteral("; resampled from 5,000 points at 0.1 ms to 500 rows at 1,000 rows/s)");
    QTest::newRow("v5, time and v") << signal + "scipy.io.savemat(path, {'time': t, 'v': v})\n"
                                    << "m.mat - 500 Rows (MAT v5, 'v' 1 × 5,000, time from 'time'" +
                                           resampled;
    QTest::newRow("v5, t and y as columns")
        << signal + "scipy.io.savemat(path, {'t': t.reshape(-1, 1), 'y': v.reshape(-1, 1)})\n"
        << "m.mat - 500 Rows (MAT v5, 'y' 5,000 × 1, time from 't'" + resampled;
    QTest::newRow("v7.3 as h5py writes it, time and v")
        << signal + h5pyMatWriter() + "savemat73(path, {'time': t, 'v': v})\n"
        << "m.mat - 500 Rows (MAT v7.3, 'v' 5,000 × 1, time from 'time'" + resampled;
    QTest::newRow("v7.3 as h5py writes it, t as a row and y")
        << signal + h5pyMatWriter() + "savemat73(path, {'t': t.reshape(1, -1), 'y': v.reshape(-1, 1)})\n"
        << "m.mat - 500 Rows (MAT v7.3, 'y' 5,000 × 1, time from 't'" + resampled;
}

// What a bench user saves: the time vector is the time axis, and the volts play on it.
void TestScriptMedia::timeVectorIsNoSignal() {
    QFETCH(QString, python);
    QFETCH(QString, label);

    const Run run = playWritten(QStringLiteral("m.mat"), python);
    QVERIFY2(run.status == 0, qPrintable(run.messages.join(u'\n')));
    QCOMPARE(run.messages.value(0), label);
    QCOMPARE(int(run.wav.rate), 1000);
    QCOMPARE(run.wav.samples.size(), 500 * 8);
    int worst = 0;
    for (int r = 10; r < 490; ++r) {
        const double volts = 3 * std::sin(2 * M_PI * 6 * r / 1000.0);
        worst = std::max(worst, std::abs(run.wav.samples[r * 8] - int(std::lround(volts / 20 * 65536))));
    }
    QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
}

void TestScriptMedia::severalVariablesNeedOneNamed() {
    const QString python = QStringLiteral("import scipy.io\n"
                                          "scipy.io.savemat(path, {'t': np.arange(4) * 1e-3, 'a': "
                                          "np.ones((4, 1)), 'b': np.full((4, 2), -2.0)})\n");
    const Run refused = playWritten(QStringLiteral("two.mat"), python);
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.calls.isEmpty());
    QCOMPARE(refused.messages.value(0),
             QStringLiteral("two.mat - not loaded: the file holds 2 variables (a, b): choose one"));

    const Run chosen =
        playWritten(QStringLiteral("two.mat"), python, {QStringLiteral("--variable"), QStringLiteral("b")});
    QVERIFY2(chosen.status == 0, qPrintable(chosen.messages.join(u'\n')));
    QCOMPARE(
        chosen.messages.value(0),
        QStringLiteral("two.mat - 4 Rows (MAT v5, 'b' 4 × 2, time from 't'). Not played: variable 'a'."));
    // -2 V on ±10V is word 26214: the board's trace keeps words less 32768.
    QCOMPARE(chosen.wav.samples.value(0), qint16(26214 - 32768));
    QCOMPARE(chosen.wav.samples.value(1), qint16(26214 - 32768));
}

void TestScriptMedia::damagedFilesPlayNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("python"); // writes the file at `path`, then damages `b`, its bytes
    QTest::addColumn<QString>("reason");

    const QString damage = QStringLiteral("b = bytearray(open(path, 'rb').read())\n");
    const QString save = QStringLiteral("open(path, 'wb').write(b)\n");
    // As its name says: WAV or FLAC.
    const QString audio = QStringLiteral("import soundfile\nsoundfile.write(path, np.zeros((100, 2)), 1000, "
                                         "subtype='PCM_16')\n");
    const QString mat = QStringLiteral("import scipy.io\nscipy.io.savemat(path, {'x': np.sin(np.arange(2000) "
                                       "/ 10).reshape(-1, 2)}, do_compression=True)\n");
    QTest::newRow("WAV giving no channels") << "d.wav" << audio + damage + "b[22:24] = bytes(2)\n" + save
                                            << "damaged WAV file: its header gives no channels";
    QTest::newRow("WAV cut within its header")
        << "d.wav" << audio + damage + "b = b[:30]\n" + save << "damaged WAV file: it ends within its header";
    QTest::newRow("FLAC giving no rate") << "d.flac" << audio + damage + "b[18:21] = b'\\0\\0\\x02'\n" + save
                                         << "damaged FLAC file: its header gives no sample rate";
    // Halfway through the variable's compressed bytes, which follow the header and its tag.
    QTest::newRow("MAT v5, compressed, a byte flipped")
        << "d.mat" << mat + damage + "b[136 + int.from_bytes(b[132:136], 'little') // 2] ^= 0x5a\n" + save
        << "damaged MAT v5 file: 'x' cannot be decompressed";
    QTest::newRow("MAT v5, compressed, cut short")
        << "d.mat" << mat + damage + "b = b[:len(b) // 2]\n" + save << "the file is truncated";
    QTest::newRow("MAT v7.3 as h5py writes it, cut short")
        << "d.mat"
        << h5pyMatWriter() + "savemat73(path, {'x': np.ones((1000, 2))})\n" + damage +
               "b = b[:len(b) - 100]\n" + save
        << "damaged MAT v7.3 file: its HDF5 structure cannot be read";
}

// The load line says what is wrong in the program's words, and nothing reaches the board.
void TestScriptMedia::damagedFilesPlayNothing() {
    QFETCH(QString, name);
    QFETCH(QString, python);
    QFETCH(QString, reason);

    const Run run = playWritten(name, python);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.messages.value(0), name + " - not loaded: " + reason);
    QVERIFY(run.calls.isEmpty());
}

void TestScriptMedia::fastAudioIsResampled() {
    // A 5 Hz sine and a 1.3 kHz tone at 8 kHz for a second: at 1000 rows/s the tone lies above half
    // the rate and is filtered out, not folded down to 300 Hz.
    const Run run = playWritten(
        QStringLiteral("tone.wav"),
        QStringLiteral("import soundfile\n"
                       "t = np.arange(8000) / 8000\n"
                       "v = 0.8 * np.sin(2 * np.pi * 5 * t) + 0.1 * np.sin(2 * np.pi * 1300 * t)\n"
                       "soundfile.write(path, v, 8000, subtype='FLOAT')\n"));
    QVERIFY2(run.status == 0, qPrintable(run.messages.join(u'\n')));
    QCOMPARE(
        run.messages.value(0),
        QStringLiteral("tone.wav - 1000 Rows (WAV, 32-bit float, 1 channel at 8,000 Hz, full scale ±1 V; "
                       "resampled from 8,000 points at 0.125 ms to 1,000 rows at 1,000 rows/s)"));
    QCOMPARE(int(run.wav.rate), 1000);
    QCOMPARE(run.wav.samples.size(), 1000 * 8);
    int worst = 0;
    for (int r = 20; r < 980; ++r) {
        const double volts = 0.8 * std::sin(2 * M_PI * 5 * r / 1000.0);
        const int want = int(std::lround(volts / 20 * 65536));
        worst = std::max(worst, std::abs(run.wav.samples[r * 8] - want));
    }
    // 0.1 V of the tone would be 328 words; what passes the filter is a few.
    QVERIFY2(worst < 20, qPrintable(QString::number(worst)));
}

QTEST_GUILESS_MAIN(TestScriptMedia)
#include "tst_scriptmedia.moc"
