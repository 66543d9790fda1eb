/*
 * Drives the player window through its own controls and compares the outcome with what the board's
 * trace recorded. init() points the trace at a fresh temporary directory and shows a window,
 * prepare() loads a table into it, and the test then presses Play. The evidence is read back from
 * that directory: the output calls through outputCalls(), one per pass, and the samples from the
 * output-N.wav files. Two tests set KIVUSB_REALTIME to 0; the two that must catch a play midway
 * leave it unset.
 */
#include <QtTest>

#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <memory>

#include "BoxRecorder.h"
#include "Choose.h"
#include "PlayerControls.h"
#include "TraceLog.h"
#include "WavReader.h"
#include "window/PlayerWindow.h"

// The window's rate, passes and Stop, and its clip lines: what the board got, checked in its
// trace, and what the window says.
class TestPlayPasses final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rateAndPasses_data();
    void rateAndPasses();
    void stopEndsAfterThePass_data();
    void stopEndsAfterThePass();
    void clipLinesFollowTheRanges();
    void quitQuestionWithdrawnWhenThePlayEnds();

private:
    void prepare(const QByteArray& table, int boardRange);
    QStringList outputCalls() const;

    // Declared first and so destroyed last, after the window and the recorder; cleanup() keeps the
    // same order by hand.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlayerWindow> m_window;
    std::unique_ptr<BoxRecorder> m_boxes;
};

namespace {

// A ±4 V sine of `rows` rows, one cycle per 100.
QByteArray sine(int rows) {
    QByteArray text;
    // Six decimals turn the rounding residue of sin at whole cycles into zero. Row 101 (r = 100)
    // comes out near -1e-15 and is written as -0.000000, which does not count as below 0 V in the
    // clip test.
    for (int r = 0; r < rows; ++r)
        text += QByteArray::number(4 * std::sin(2 * M_PI * r / 100), 'f', 6) + '\n';
    return text;
}

} // namespace

void TestPlayPasses::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Set before the window exists, and to the same directory in which outputCalls() and the tests
    // look for the results.
    qputenv("KIVUSB_TRACE_DIR", m_dir->path().toLocal8Bit());
    m_boxes = std::make_unique<BoxRecorder>();
    m_window = std::make_unique<PlayerWindow>();
    m_window->arrangeControls();
    m_window->makeRoomForPreview();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPlayPasses::cleanup() {
    // The window goes first, while the recorder, the variables and the directory it was built with
    // are still there. KIVUSB_REALTIME is cleared here for all tests, so that one test's setting
    // cannot reach the next.
    m_window.reset();
    m_boxes.reset();
    qunsetenv("KIVUSB_TRACE_DIR");
    qunsetenv("KIVUSB_REALTIME");
    m_dir.reset();
}

void TestPlayPasses::prepare(const QByteArray& table, int boardRange) {
    const QString path = m_dir->filePath("table.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(table), table.size());
    // Closing flushes QFile's buffer; until then the Load button could find a file that is short
    // of rows.
    file.close();
    const PlayerControls ui(*m_window);
    QVERIFY(choose(ui.BoardRangeCombo, boardRange));
    QTest::mouseClick(ui.BoardRangeConfirmButton, Qt::LeftButton);
    ui.MainFileEdit->setText(path);
    QTest::mouseClick(ui.LoadButton, Qt::LeftButton);
    // The load may outlast the click, so wait for the work to end. An enabled Play button then
    // shows that the table was accepted.
    QTRY_VERIFY(!m_window->isWorking());
    QVERIFY(ui.PlayButton->isEnabled());
}

QStringList TestPlayPasses::outputCalls() const {
    return boardOutputCalls(m_dir->path());
}

void TestPlayPasses::rateAndPasses_data() {
    QTest::addColumn<int>("rateItem");
    QTest::addColumn<int>("passesItem");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<int>("calls");
    // The clock is half the rate: 1000 rows a second expects 500. The comma belongs to the match,
    // since contains("clock=500") would also accept clock=5000. A count of 0 leaves the spin box
    // alone.
    QTest::newRow("once at 1000") << 1 << 0 << 0 << "clock=500," << 1;
    QTest::newRow("3 passes at 500") << 0 << 1 << 3 << "clock=250," << 3;
    QTest::newRow("2 passes at 2000") << 2 << 1 << 2 << "clock=1000," << 2;
}

void TestPlayPasses::rateAndPasses() {
    QFETCH(int, rateItem);
    QFETCH(int, passesItem);
    QFETCH(int, count);
    QFETCH(QString, clock);
    QFETCH(int, calls);
    qputenv("KIVUSB_REALTIME", "0");
    prepare(sine(100), 1);
    const PlayerControls ui(*m_window);
    QRadioButton* rate = ui.HzRadios->button(rateItem);
    // A click without a position lands in the widget's centre, which can lie to the right of a
    // short caption, where a radio button does not react.
    QTest::mouseClick(rate, Qt::LeftButton, {}, QPoint(8, rate->height() / 2)); // on its circle
    QCOMPARE(ui.HzRadios->ItemIndex(), rateItem);
    auto* spin = PlayerControls::named<QSpinBox>(*m_window, "PassesSpin");
    QVERIFY(choose(PlayerControls::named<QComboBox>(*m_window, "PassesCombo"), passesItem));
    QCOMPARE(spin->isEnabled(), passesItem == 1);
    if (count > 0)
        spin->setValue(count);
    QTest::mouseClick(ui.PlayButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->isWorking());
    QCOMPARE(m_boxes->texts(), QStringList());
    const QStringList made = outputCalls();
    // Checked before the loop, which indexes made by pass: pass 3 reads made[2] and output-3.wav.
    QCOMPARE(made.size(), calls);
    const Wav first = readWav(m_dir->filePath("output-1.wav"));
    for (int pass = 1; pass <= calls; ++pass) {
        QVERIFY2(made[pass - 1].contains(clock), qPrintable(made[pass - 1]));
        QCOMPARE(readWav(m_dir->filePath(QStringLiteral("output-%1.wav").arg(pass))).samples, first.samples);
    }
}

void TestPlayPasses::stopEndsAfterThePass_data() {
    QTest::addColumn<int>("rows");       // at 1000 a second
    QTest::addColumn<int>("repeat");     // 0: until Stop
    QTest::addColumn<QString>("report"); // %1: the passes played
    // A pass of 100 rows lasts 0.1 s, one of 1000 rows a second. The longer pass leaves time to
    // press Stop within pass 2 of 3.
    QTest::newRow("until Stop") << 100 << 0 << "Stopped after pass %1.";
    QTest::newRow("pass 2 of 3") << 1000 << 3 << "Stopped after pass %1 of 3.";
}

void TestPlayPasses::stopEndsAfterThePass() {
    QFETCH(int, rows);
    QFETCH(int, repeat);
    QFETCH(QString, report);
    prepare(sine(rows), 1);
    const PlayerControls ui(*m_window);
    auto* stop = PlayerControls::named<QPushButton>(*m_window, "StopButton");
    // Item 2 plays until Stop, item 1 plays the number in the spin box.
    QVERIFY(choose(PlayerControls::named<QComboBox>(*m_window, "PassesCombo"), repeat == 0 ? 2 : 1));
    if (repeat > 0) {
        auto* count = PlayerControls::named<QSpinBox>(*m_window, "PassesSpin");
        // Selecting the old number makes the typed digits replace it instead of joining it, and
        // Enter commits the value.
        count->selectAll();
        QTest::keyClicks(count, QString::number(repeat));
        QTest::keyClick(count, Qt::Key_Enter);
        QCOMPARE(count->value(), repeat);
    }
    QVERIFY(!stop->isEnabled());
    QTest::mouseClick(ui.PlayButton, Qt::LeftButton);
    QTRY_VERIFY(stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(ui.PlayProgress->text().startsWith(QStringLiteral("pass 2")), 30000);
    QTest::mouseClick(stop, Qt::LeftButton);
    // Compared without waiting: the label and the button must have changed by the time the click
    // returns.
    QCOMPARE(ui.PlayReportLabel->text(), QStringLiteral("Stopping after this pass…"));
    QVERIFY(!stop->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isWorking(), 30000);
    // The pass under way when Stop was pressed is played to its end, and no other.
    const qsizetype passes = outputCalls().size();
    // With passes of 0.1 s the third may have begun before the click arrives, so 3 is accepted
    // when playing until Stop. With 3 passes asked for, a count of 3 would mean that Stop did
    // nothing.
    QVERIFY(passes == 2 || (passes == 3 && repeat == 0));
    // Eight samples for each row, so 100 rows give 800 and 1000 rows give 8000; a last pass that
    // was cut short would hold fewer.
    QCOMPARE(readWav(m_dir->filePath(QStringLiteral("output-%1.wav").arg(passes))).samples.size(), rows * 8);
    // The report says that Stop ended it, and where.
    QCOMPARE(ui.PlayReportLabel->text(), report.arg(passes));
    QVERIFY(ui.PlayButton->isEnabled());
}

void TestPlayPasses::clipLinesFollowTheRanges() {
    qputenv("KIVUSB_REALTIME", "0");
    QByteArray twoChannels;
    // The text ends in a newline, so split() yields an empty last piece. It is skipped, which
    // keeps the table at 1001 rows. The second channel's constant 1 V fits the ranges used here,
    // so the clip line names channel 1 alone.
    for (const QByteArray& row : sine(1001).split('\n'))
        if (!row.isEmpty())
            twoChannels += row + "\t1\n";
    prepare(twoChannels, 0); // 0-5V: the sine's negative half is lost
    auto* clipLabel = PlayerControls::named<QLabel>(*m_window, "ClipLabel");
    QTRY_VERIFY(clipLabel->isVisibleTo(m_window.get()));
    // Rows 52 to 100 of each cycle are below 0 V: 10 cycles of 49 and row 1001 at 0 V.
    QCOMPARE(clipLabel->text(), QStringLiteral("Ch 1 clips 490 of 1001 samples on 0-5V, first in row 52."));
    QVERIFY(choose(m_window->channelRangeCombos()[0], 1));
    QTRY_VERIFY(!clipLabel->isVisibleTo(m_window.get()));
    // Channel 2 moves to 0-5V, where its 1 V still fits. Channel 1 on 0-10V loses the same
    // negative half, hence the same 490 samples.
    QVERIFY(choose(m_window->channelRangeCombos()[1], 0));
    QVERIFY(choose(m_window->channelRangeCombos()[0], 2));
    QCOMPARE(clipLabel->text(), QStringLiteral("Ch 1 clips 490 of 1001 samples on 0-10V, first in row 52."));
    // Play still plays.
    QTest::mouseClick(PlayerControls(*m_window).PlayButton, Qt::LeftButton);
    QTRY_VERIFY(!m_window->isWorking());
    QCOMPARE(outputCalls().size(), 1);
}

// Closing during a play asks; when the play ends first, the question goes and the window closes,
// as the user asked.
void TestPlayPasses::quitQuestionWithdrawnWhenThePlayEnds() {
    prepare(sine(2000), 1);               // 2 s at 1000 rows a second
    platform::setMessageBoxPresenter({}); // a real box, open until answered
    QTest::mouseClick(PlayerControls(*m_window).PlayButton, Qt::LeftButton);
    QTRY_VERIFY(PlayerControls(*m_window).PlayProgress->value() > 0);
    // Should the question stay, it is answered No, so that the check below fails instead of hanging.
    QTimer::singleShot(30000, m_window.get(), [this] {
        for (QMessageBox* box : m_window->findChildren<QMessageBox*>())
            box->button(QMessageBox::No)->click();
    });
    QVERIFY(m_window->isWorking());
    // close() stays inside the question's event loop while the play runs on, and returns true only
    // if the window accepted the closing.
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(!m_window->isWorking());
    QCOMPARE(outputCalls().size(), 1);
}

QTEST_MAIN(TestPlayPasses)
#include "tst_playpasses.moc"
