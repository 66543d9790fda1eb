/*
 * Drives a real PlayerWindow through its own controls and checks what reaches the virtual board,
 * which leaves a list of calls and numbered WAV files in a trace directory. init() gives each test
 * and data row a new directory, a new window and a presenter that records message boxes instead of
 * showing them; cleanup() undoes this. A typical test calls prepare() to confirm a board range and
 * load a table, then play(), then compares outputCalls() and the samples in output-1.wav with
 * expected values. Loading, playing and exporting finish through the event loop, so each is
 * followed by a wait until isWorking() is false.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>

#include "Choose.h"
#include "GeneratorControls.h"
#include "PlayerControls.h"
#include "TraceLog.h"
#include "WavReader.h"
#include "core/play/SampleConversion.h"
#include "platform/MessageBox.h"
#include "platform/RadioGroup.h"
#include "window/PlayProgressBar.h"
#include "window/PlayerWindow.h"

// Play, on the virtual board: the words and call it gets, the report label's texts, the board's
// error box, and conversion errors leaving the handler with nothing sent.
class TestPlayback final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playsTable_data();
    void playsTable();
    void clockIsHalfTheSampleRate_data();
    void clockIsHalfTheSampleRate();
    void reportLabel_data();
    void reportLabel();
    void boardErrorShowsBox_data();
    void boardErrorShowsBox();
    void conversionErrorLeavesHandler_data();
    void conversionErrorLeavesHandler();
    void duringAPlay();
    void busyWhileLoading();
    void clickOnBadCellShowsTheReport();
    void bothSeparatorsPlayUnderCommaLocale();
    void encodingsPlayAlike_data();
    void encodingsPlayAlike();
    void exportWritesWhatPlays_data();
    void exportWritesWhatPlays();
    void exportThatCannotBeWrittenSaysWhy();

private:
    // A confirmed board range and the table loaded, channel ranges set when given.
    void prepare(const QByteArray& table, int boardRange, const QList<int>& channelRanges = {});
    // Returns void, as prepare() does, because the QVERIFY and QTRY macros leave a function with a
    // plain return.
    void play();
    // Reads the trace directory, which is new for every test, so the result covers the calls of
    // the current test or data row only.
    QStringList outputCalls() const;

    // The default locale before any test changes it; cleanup() puts it back, since
    // QLocale::setDefault() acts on the whole process.
    QLocale m_startLocale;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlayerWindow> m_form;
    // Filled by the presenter that init() installs, in the order the boxes are asked for. An empty
    // list at the end of a test means that no box came up.
    QList<platform::MessageBoxRequest> m_boxes;
    // Whatever presenter was installed before init(), kept so that cleanup() can put it back.
    platform::MessageBoxPresenter m_previousPresenter;
};

namespace {

// The texts a label shows on screen, in order: its text at each paint.
class PaintedTexts final : public QObject {
public:
    // The label becomes the parent and so the owner: callers create this with new and never delete
    // it, and it must not be used once the window is gone.
    explicit PaintedTexts(QLabel* label)
        : QObject(label) {
        label->installEventFilter(this);
    }
    // Only neighbouring duplicates are dropped: a text that comes back after a different one is
    // listed again, so the list keeps the order of changes.
    QStringList texts;

protected:
    // A filter runs before the label handles the event, so the text read here is the one about to
    // be painted. The cast holds because the filter is installed on that one QLabel.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each text once, however often the window paints it.
        const QString text = static_cast<QLabel*>(watched)->text();
        if (event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != text))
            texts.append(text);
        // False lets the event go on to the label; true would keep the label from painting at all.
        return false;
    }
};

// Each copy ends in a newline, so count is the number of rows: 1500 copies of "0" make a play of
// 1.5 seconds at 1,000 Hz.
QByteArray repeatedLines(const QByteArray& line, int count) {
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

} // namespace

void TestPlayback::initTestCase() {
    // Has to happen before the first test, as several of them set a default locale of their own.
    m_startLocale = QLocale();
}

void TestPlayback::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("KIVUSB_TRACE_DIR", m_dir->path().toLocal8Bit());
    // A value inherited from the environment would make plays fail in tests that expect them to
    // succeed.
    qunsetenv("KIVUSB_FAIL_OUTPUT");
    m_boxes.clear();
    m_previousPresenter =
        platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
            // Answers OK at once, so a modal box cannot hold up the run. Tests that need other
            // answers install their own presenter, and cleanup() still restores the one saved
            // here.
            m_boxes.append(request);
            return int(platform::IDOK);
        });
    m_form = std::make_unique<PlayerWindow>();
    m_form->arrangeControls();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestPlayback::cleanup() {
    // The window goes first, while the recording presenter and the trace directory still exist.
    // The directory goes last, as removing it deletes the table and the WAV files. This also runs
    // after a failed test, so nothing set for one test carries over to the next.
    m_form.reset();
    platform::setMessageBoxPresenter(m_previousPresenter);
    QLocale::setDefault(m_startLocale);
    qunsetenv("KIVUSB_FAIL_OUTPUT");
    qunsetenv("KIVUSB_TRACE_DIR");
    m_dir.reset();
}

void TestPlayback::play() {
    // click() does nothing on a disabled button, and the wait below would then pass at once
    // without a play. That is why prepare() ends by checking that the button is enabled.
    controls(*m_form).PlayButton->click();
    QTRY_VERIFY(!m_form->isWorking());
}

// May be called more than once in a test: opening the file for writing truncates it, so the new
// table replaces the old one under the same path. The PlayButton check says only that the load
// allows a play; cells that cannot be converted come to light when playing.
void TestPlayback::prepare(const QByteArray& table, int boardRange, const QList<int>& channelRanges) {
    QFile file(m_dir->filePath("table.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(table), table.size());
    file.close();
    QVERIFY(choose(controls(*m_form).BoardRangeCombo, boardRange));
    controls(*m_form).BoardRangeConfirmButton->click();
    controls(*m_form).MainFileEdit->setText(file.fileName());
    controls(*m_form).LoadButton->click();
    QTRY_VERIFY(!m_form->isWorking());
    QVERIFY(controls(*m_form).PlayButton->isEnabled());
    // An empty list leaves the channel ranges as the load left them. Otherwise there must be one
    // entry for each combo present after the load, which keeps the index in the loop within
    // bounds.
    QVERIFY(channelRanges.isEmpty() || channelRanges.size() == m_form->channelRangeCombos().size());
    for (int c = 0; c < channelRanges.size(); ++c)
        QVERIFY(choose(m_form->channelRangeCombos()[c], channelRanges[c]));
}

QStringList TestPlayback::outputCalls() const {
    return boardOutputCalls(m_dir->path());
}

void TestPlayback::playsTable_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("boardRange");
    QTest::addColumn<QList<int>>("channelRanges");
    QTest::addColumn<QList<int>>("words");
    QTest::addColumn<QString>("call");
    // The middle of the 65536 steps, expected in the channels that have no column. The unipolar
    // row is the exception: its unused channels hold 0.
    const int m = 32768;
    // Every row becomes eight words, one for each channel, so two rows make words=16. Column 1
    // spans 0 to 5 V: 1 / 5 * 65536 = 13107.2, giving 13107. Column 2 spans -5 to 5 V: -5 gives 0,
    // and 5 would give 65536 but is held to the top word, 65535. The empty cell in row 2 repeats
    // the 13107 above it.
    QTest::newRow("two columns, bipolar board")
        << QByteArray("1\t-5\n\t5\n") << 1 << QList<int>{0, 1}
        << QList<int>{13107, 0, m, m, m, m, m, m, 13107, 65535, m, m, m, m, m, m}
        << "DACOutputProcess(device=0, clock=500, words=16, buffer=set) -> 0 output-1.wav range=1";
    // Column 2 now spans -10 to 10 V: (-5 + 10) / 20 * 65536 = 16384 and (5 + 10) / 20 * 65536 =
    // 49152.
    QTest::newRow("two columns, unipolar board")
        << QByteArray("1\t-5\n\t5\n") << 2 << QList<int>{0, 3}
        << QList<int>{13107, 16384, 0, 0, 0, 0, 0, 0, 13107, 49152, 0, 0, 0, 0, 0, 0}
        << "DACOutputProcess(device=0, clock=500, words=16, buffer=set) -> 0 output-1.wav range=2";
    // No cell of the first line is a number, so the line is dropped and one row of eight words is
    // left. Over 10 V, 1 gives 6553.6, rounded up to 6554, and 2 gives 13107.2, rounded down to
    // 13107.
    QTest::newRow("a header is no sample")
        << QByteArray("volts,a\n1,2\n") << 3 << QList<int>{2, 2} << QList<int>{6554, 13107, m, m, m, m, m, m}
        << "DACOutputProcess(device=0, clock=500, words=8, buffer=set) -> 0 output-1.wav range=3";
    // The number 2.5 beside the "x" makes the first line a row of samples, hence 16 words and not
    // 8. The "x" has no earlier value to repeat, so its channel gets 32768; 2.5 of 10 V gives
    // 16384.
    QTest::newRow("a blanked cell plays the initial word")
        << QByteArray("x,2.5\n1,2\n") << 3 << QList<int>{2, 2}
        << QList<int>{m, 16384, m, m, m, m, m, m, 6554, 13107, m, m, m, m, m, m}
        << "DACOutputProcess(device=0, clock=500, words=16, buffer=set) -> 0 output-1.wav range=3";
}

void TestPlayback::playsTable() {
    QFETCH(QByteArray, table);
    QFETCH(int, boardRange);
    QFETCH(QList<int>, channelRanges);
    QFETCH(QList<int>, words);
    QFETCH(QString, call);
    prepare(table, boardRange, channelRanges);
    play();

    QCOMPARE(outputCalls(), QStringList{call});
    QList<qint16> samples;
    // The WAV holds signed samples, so unsigned words are shifted down by half the range: 0
    // becomes -32768, 32768 becomes 0 and 65535 becomes 32767.
    for (const int word : words)
        samples.append(qint16(word - 32768));
    QCOMPARE(readWav(m_dir->filePath("output-1.wav")).samples, samples);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(controls(*m_form).PlayButton->isEnabled());
}

void TestPlayback::clockIsHalfTheSampleRate_data() {
    QTest::addColumn<int>("rateItem");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("rowRate");
    // The number before the clock is the item's index in HzRadios. The last column is the rate in
    // the WAV header, which is the full row rate and not the halved clock.
    QTest::newRow("500 Hz") << 0 << "clock=250" << 500;
    QTest::newRow("1,000 Hz") << 1 << "clock=500" << 1000;
    QTest::newRow("2,000 Hz") << 2 << "clock=1000" << 2000;
}

void TestPlayback::clockIsHalfTheSampleRate() {
    QFETCH(int, rateItem);
    QFETCH(QString, clock);
    QFETCH(int, rowRate);
    prepare("1\n", 0);
    controls(*m_form).HzRadios->setItemIndex(rateItem);
    play();
    const QStringList calls = outputCalls();
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls[0].contains(clock), qPrintable(calls[0]));
    QCOMPARE(readWav(m_dir->filePath("output-1.wav")).rate, quint32(rowRate));
}

void TestPlayback::reportLabel_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rateItem");
    QTest::addColumn<QString>("playing");
    QTest::newRow("1500 rows") << "C" << 1500 << 1 << "Playing 1.5-sec file…";
    QTest::newRow("comma locale") << "de_DE" << 1500 << 1 << "Playing 1,5-sec file…";
    QTest::newRow("whole seconds") << "C" << 2000 << 1 << "Playing 2-sec file…";
    // 3 rows / 2000 Hz = 0.0015 s, which must appear in full, neither rounded nor with an
    // exponent.
    QTest::newRow("short at 2,000 Hz") << "C" << 3 << 2 << "Playing 0.0015-sec file…";
    // 617250 rows / 500 Hz = 1234.5 s. The en_US locale would by default write 1,234.5, so this
    // row shows that the group separator is left out.
    QTest::newRow("no digit grouping") << "en_US" << 617250 << 0 << "Playing 1234.5-sec file…";
}

void TestPlayback::reportLabel() {
    QFETCH(QString, locale);
    QFETCH(int, rows);
    QFETCH(int, rateItem);
    QFETCH(QString, playing);
    // Set before the load and the play, so that both run under the row's locale.
    QLocale::setDefault(QLocale(locale));
    prepare(repeatedLines("0", rows), 0);
    controls(*m_form).HzRadios->setItemIndex(rateItem);
    // Attached only after the load, so the list starts with the texts of the play. The label owns
    // the object.
    const auto* painted = new PaintedTexts(controls(*m_form).PlayReportLabel);
    play();
    // Each text is on screen before the next step.
    QCOMPARE(painted->texts, (QStringList{QStringLiteral("Parsing file…"), playing, QString()}));
}

void TestPlayback::boardErrorShowsBox_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("number");
    QTest::newRow("5") << QByteArray("5") << "5";
    // 0x80000001 is 2147483649 unsigned; read as a signed 32-bit number it would show as
    // -2147483647.
    QTest::newRow("top bit set, shown unsigned") << QByteArray("0x80000001") << "2147483649";
}

void TestPlayback::boardErrorShowsBox() {
    QFETCH(QByteArray, status);
    QFETCH(QString, number);
    prepare("1\n", 0);
    // Set after the load and just before the play, so only the output call is made to fail.
    // cleanup() removes it, even when a check below fails.
    qputenv("KIVUSB_FAIL_OUTPUT", status);
    play();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, "Error " + number + " launching DAC output process.");
    QCOMPARE(m_boxes[0].caption, "DACOutputProcess Error " + number);
    QCOMPARE(m_boxes[0].flags, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    QCOMPARE(m_boxes[0].parent, m_form.get());
    QVERIFY(controls(*m_form).PlayReportLabel->text().isEmpty());
    QVERIFY(controls(*m_form).PlayButton->isEnabled());
}

void TestPlayback::conversionErrorLeavesHandler_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("message");
    QTest::newRow("footer") << "C" << QByteArray("1\n2\nend\n")
                            << QStringLiteral("Row 3, column 1: 'end' is not a valid floating point value.");
    QTest::newRow("a channel's name in row 3")
        << "C" << QByteArray("0.5\n1\nCH1\n")
        << QStringLiteral("Row 3, column 1: 'CH1' is not a valid floating point value.");
    // The cells are split by tabs, so the comma in "2,5" belongs to the cell, and the C locale
    // does not accept it as a decimal separator.
    QTest::newRow("comma under a point locale")
        << "C" << QByteArray("1\t1\n2\t2,5\n")
        << QStringLiteral("Row 2, column 2: '2,5' is not a valid floating point value.");
    // 1e305 itself fits in a double, whose largest value is about 1.8e308, but multiplied by 65536
    // steps it would be about 6.6e309, which does not.
    QTest::newRow("too large") << "C" << QByteArray("1e305\n")
                               << QStringLiteral("Row 1, column 1: Floating point overflow");
}

void TestPlayback::conversionErrorLeavesHandler() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, table);
    QFETCH(QString, message);
    QLocale::setDefault(QLocale(locale));
    prepare(table, 1);
    // The application's default error report shows the error.
    play();
    // The good rows before the bad cell are not sent either: a table is played whole or not at
    // all.
    QVERIFY(outputCalls().isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, message);
    QCOMPARE(m_boxes[0].flags, unsigned(platform::MB_OK | platform::MB_ICONSTOP));
    // The conversion it told of is over: the report says so no longer.
    QVERIFY(controls(*m_form).PlayReportLabel->text().isEmpty());
    QVERIFY(controls(*m_form).PlayButton->isEnabled());
}

void TestPlayback::duringAPlay() {
    // A real-time play of a few seconds: nothing that starts more work can be used meanwhile, and
    // closing the window asks first, since the board cannot be stopped.
    qputenv("KIVUSB_REALTIME", "1");
    // Runs on every way out, including the early return of a failed check, so later tests do not
    // play in real time.
    const auto restore = qScopeGuard([] { qputenv("KIVUSB_REALTIME", "0"); });
    // The rate is left at its starting value of 1,000 Hz, so 3000 rows last three seconds, long
    // enough for the checks and both close attempts below.
    prepare(repeatedLines("1\t2", 3000), 1);
    QTest::mouseClick(controls(*m_form).PlayButton, Qt::LeftButton);
    QVERIFY(m_form->isWorking());
    const QList<QWidget*> blocked{controls(*m_form).LoadButton,
                                  controls(*m_form).PlayButton,
                                  controls(*m_form).BoardRangeConfirmButton,
                                  controls(*m_form).BoardRangeCombo,
                                  m_form->channelRangeCombos()[0],
                                  m_form->channelRangeCombos()[1]};
    for (const QWidget* control : blocked)
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

    // One answer for each expected question: No keeps the window open, Yes closes it. There is
    // none for a third, as the last close() must not ask.
    QList<int> answers{platform::IDNO, platform::IDYES};
    platform::setMessageBoxPresenter([&](const platform::MessageBoxRequest& request) {
        m_boxes.append(request);
        return answers.takeFirst();
    });
    QVERIFY(!m_form->close());
    QVERIFY(m_form->isVisible());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("A waveform is still playing on the board. Quit anyway?"));
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Ondula"));
    QCOMPARE(m_boxes[0].flags,
             unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2));
    // Refusing to quit must leave the play running, and the second close() needs it to be running
    // still in order to ask again.
    QVERIFY(m_form->isWorking());
    QVERIFY(m_form->close());
    QVERIFY(!m_form->isVisible());

    // The play goes on to its end all the same.
    QTRY_VERIFY_WITH_TIMEOUT(!m_form->isWorking(), 60000);
    // The window is hidden by now, but isEnabled() does not depend on visibility, so the release
    // of the controls can still be checked.
    for (const QWidget* control : blocked)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(controls(*m_form).PlayProgress->value(), controls(*m_form).PlayProgress->maximum());
    QCOMPARE(outputCalls().size(), 1);
    QVERIFY(m_form->close()); // nothing playing: no question
    QCOMPARE(m_boxes.size(), 2);
}

// Through a real click: the error is caught where Qt calls the handler and shown by the default
// report, over the window; nothing unwinds through Qt's frames (the sanitizer build checks leaks).
void TestPlayback::clickOnBadCellShowsTheReport() {
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    prepare("1\nend\n", 1);
    QTest::mouseClick(controls(*m_form).PlayButton, Qt::LeftButton);
    QTRY_VERIFY(!m_form->isWorking());

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Row 2, column 1: 'end' is not a valid floating point value."));
    QCOMPARE(m_boxes[0].caption, QCoreApplication::applicationName());
    QCOMPARE(m_boxes[0].flags, unsigned(platform::MB_OK | platform::MB_ICONSTOP));
    QCOMPARE(m_boxes[0].parent, m_form.get());
    QVERIFY(outputCalls().isEmpty());
    QVERIFY(controls(*m_form).PlayReportLabel->text().isEmpty());

    // The report is about that table: a table loaded next clears it.
    prepare("1\n", 1);
    QVERIFY(controls(*m_form).PlayReportLabel->text().isEmpty());
}

// "." plays in every locale, the locale's own separator as well.
void TestPlayback::bothSeparatorsPlayUnderCommaLocale() {
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    prepare("0\t0\n1.5\t2,5\n", 0);
    play();
    QVERIFY(m_boxes.isEmpty());
    const QList<qint16> samples = readWav(m_dir->filePath("output-1.wav")).samples;
    // Index 8 is the first channel of the second row. Over 5 V, 1.5 gives 19660.8, rounded to word
    // 19661, and "2,5" gives 32768, which is 0 as a signed sample.
    QCOMPARE(samples.mid(8, 2), (QList<qint16>{19661 - 32768, 0}));
}

void TestPlayback::encodingsPlayAlike_data() {
    QTest::addColumn<QByteArray>("encoded");
    const QString text = QStringLiteral("x\tv\r\n0\t1.5\r\n1\t-2\r\n");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    for (const auto encoding : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        // The encoder writes a byte-order mark only when given this flag. It must outlive the
        // conversion to QByteArray below, because encode() returns an object that does its work
        // when converted.
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        QTest::newRow(encoding == QStringEncoder::Utf16LE ? "UTF-16, little-endian" : "UTF-16, big-endian")
            << QByteArray(encoder.encode(text));
    }
}

// The same words as the table saved as plain text.
void TestPlayback::encodingsPlayAlike() {
    QFETCH(QByteArray, encoded);
    prepare("x\tv\r\n0\t1.5\r\n1\t-2\r\n", 1);
    play();
    // Same window and same trace directory, so this second play is written to output-2.wav beside
    // the first.
    prepare(encoded, 1);
    play();
    const QList<qint16> plain = readWav(m_dir->filePath("output-1.wav")).samples;
    QCOMPARE(plain.size(), 2 * 8); // two samples under the header
    QCOMPARE(readWav(m_dir->filePath("output-2.wav")).samples, plain);
}

void TestPlayback::busyWhileLoading() {
    // The load runs off the GUI thread; its outcome arrives through the event loop.
    prepare("1\n", 1);
    // A table is already loaded, so PlayButton was enabled before this click, and finding it
    // disabled below is due to the load in progress.
    QTest::mouseClick(controls(*m_form).LoadButton, Qt::LeftButton);
    QVERIFY(m_form->isWorking());
    QCOMPARE(m_form->cursor().shape(), Qt::BusyCursor);
    for (const QWidget* control : {controls(*m_form).LoadButton, controls(*m_form).PlayButton,
                                   controls(*m_form).BoardRangeConfirmButton})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QTRY_VERIFY(!m_form->isWorking());
    QCOMPARE(m_form->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(controls(*m_form).LoadButton->isEnabled() && controls(*m_form).PlayButton->isEnabled());
}

void TestPlayback::exportWritesWhatPlays_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("WAV") << QStringLiteral("played.wav");
    QTest::newRow("table") << QStringLiteral("played.csv");
}

// Export what plays, clicked and answered as a user does, writes the words the board then gets:
// the WAV word for word, the table as volts that play the same words again.
void TestPlayback::exportWritesWhatPlays() {
    QFETCH(QString, name);
    // Three rows that include an empty cell, and a 7 that lies beyond column 2's span of -5 to 5
    // V, so the export is compared on more than plain values within range.
    prepare(QByteArray("1\t-5\n\t5\n2.5\t7\n"), 1, {0, 1});
    auto* exportButton = PlayerControls::named<QPushButton>(*m_form, "ExportButton");
    QVERIFY(exportButton->isEnabled());
    const QString path = m_dir->filePath(name);
    // Arranged before the click, since it is the click that opens the dialog.
    answerFileDialog(path);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QTRY_VERIFY(!m_form->isWorking());
    QCOMPARE(controls(*m_form).PlayReportLabel->text(), QStringLiteral("Exported 3 rows to %1.").arg(name));
    // Exporting must not reach the board. It also means that the play that follows is the first
    // one and writes output-1.wav.
    QVERIFY(outputCalls().isEmpty());
    play();
    const QList<qint16> played = readWav(m_dir->filePath("output-1.wav")).samples;
    if (name.endsWith(QStringLiteral(".wav"))) {
        QCOMPARE(readWav(path).samples, played);
        return;
    }
    // The exported table has a time column in front, which must be recognised and not played as a
    // channel. Board and channel ranges are not set again here, so the comparison with
    // output-2.wav also depends on what this load does to them.
    controls(*m_form).MainFileEdit->setText(path);
    controls(*m_form).LoadButton->click();
    QTRY_VERIFY(!m_form->isWorking());
    QVERIFY(controls(*m_form).FileLabel->text().contains(QStringLiteral("column 1 is time, 1 ms")));
    play();
    QCOMPARE(readWav(m_dir->filePath("output-2.wav")).samples, played);
}

void TestPlayback::exportThatCannotBeWrittenSaysWhy() {
    prepare(QByteArray("1\n2\n"), 1);
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const QString path = m_dir->filePath(QStringLiteral("gone/played.csv"));
    answerFileDialog(path);
    // Space presses the button from the keyboard, where the test above uses the mouse.
    QTest::keyClick(PlayerControls::named<QPushButton>(*m_form, "ExportButton"), Qt::Key_Space);
    QTRY_VERIFY(!m_form->isWorking());
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes.first().text.startsWith(QStringLiteral("Could not write ") + path),
             qPrintable(m_boxes.first().text));
    QVERIFY(!QFile::exists(path));
    QVERIFY(controls(*m_form).PlayReportLabel->text().isEmpty());
}

QTEST_MAIN(TestPlayback)
#include "tst_playback.moc"
