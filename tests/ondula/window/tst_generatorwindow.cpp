/*
 * Plays user stories on the generator window inside one process, sending key and mouse events to
 * its widgets with QTest. init() gives each run a fresh folder, box recorder and player; open()
 * opens the generator from that player, waits for its first table and returns the controls that
 * the tests work with. Tables are worked out some time after a change, so they are awaited with
 * the QTRY macros, while a plain check right after a change demands that the window reacts at
 * once. Answers to dialogs are set up before the click that brings them up.
 */
#include <QtTest>

#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <memory>

#include "BoxRecorder.h"
#include "Choose.h"
#include "GeneratorControls.h"
#include "core/LoadReport.h"
#include "core/TableWriter.h"
#include "core/generate/WaveGenerator.h"
#include "core/generate/WaveShape.h"
#include "window/PlayerWindow.h"

// The waveform generator as a user meets it: opened from the player, shapes and formulas typed and
// chosen with the keyboard, the preview's clip lines, Save through the file dialog into the player.
class TestGeneratorWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // QtTest pairs a _data slot with the function of the same name and runs that function once for
    // each row, with init() and cleanup() around each run.
    void fitsTheScreenWithLargeFonts_data();
    void fitsTheScreenWithLargeFonts();
    void shapeWritesItsFormulaAndTypingMakesItAFormula();
    void formulaProblemsShownBesideTheirChannel_data();
    void formulaProblemsShownBesideTheirChannel();
    void unreadableFormulaLeavesTheOtherChannelsShown();
    void errorOutOfViewIsBroughtIntoIt_data();
    void errorOutOfViewIsBroughtIntoIt();
    void durationBeyondItsLimitIsRefused_data();
    void durationBeyondItsLimitIsRefused();
    void choicesKeptWhenOpenedAgain();
    void clipLinesFollowTheRangeBoxes();
    void previewRedrawsWhileAFieldChanges();
    void saveLoadsTheTableIntoThePlayer();
    void replacingAFileAsksFirst();
    void failedWriteLeavesNothing();
    void cancelStopsALongGeneration();

private:
    GeneratorControls open();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PlayerWindow> m_player;
    std::unique_ptr<BoxRecorder> m_boxes;
};

namespace {

// Types a number into a box and finishes it with Enter, as a user does.
void typeNumber(QAbstractSpinBox* box, const QString& number) {
    // Selecting the old number makes the first key replace it. Enter then ends the edit, which is
    // when the box settles on its value; the refusals of a bad duration are checked right after
    // it.
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, number);
    QTest::keyClick(box, Qt::Key_Return);
}

void typeFormula(QLineEdit* edit, const QString& formula) {
    // No Enter here: the window takes the formula up as it is typed, so it also meets the
    // unfinished texts on the way, such as "2*(" before "2*(t+1)".
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, formula);
}

// Waits until the fields' table is worked out (Save enabled) or refused (an error shown).
void waitForTheTable(const GeneratorControls& ui) {
    // A timeout marks the test as failed but returns only from this helper, so the caller still
    // runs on. Once a formula is typed Save is disabled until its table is ready, so Save enabled
    // again means the new table and not the last one.
    QTRY_VERIFY(ui.SaveButton->isEnabled() || !ui.GeneratorStatus->text().isEmpty());
}

// Clicks `button` of the next question box that comes up.
void answerQuestion(QMessageBox::StandardButton answer) {
    // A box run with exec() holds its caller until it is answered, so the answer has to be set up
    // beforehand, on a timer that the box's own event loop keeps running. A file dialog in front
    // fails the cast and is passed over until the question covers it. The box must have the asked
    // button, as button() answers null for one it lacks.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that events handled during it cannot answer a second box.
        // deleteLater() is used because the timer is still inside its own signal.
        poll->stop();
        poll->deleteLater();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    poll->start();
}

// The preview's pixels drawn in channel `channel`'s colour (0-based): its trace, and its legend.
int pixelsOfChannel(const GeneratorControls& ui, int channel) {
    // Only exact matches count: a pixel blended with its background is another colour. The count
    // therefore serves to compare two drawings of the same channel, not to measure a trace.
    const QImage image = ui.named<WavePreview>(QStringLiteral("Preview"))->grab().toImage();
    const QRgb colour = WavePreview::channelColour(channel).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

// An unopened file and an empty one both give empty bytes, so callers compare with text that is
// not empty.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void TestGeneratorWindow::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Made before the player and dropped after it, so the recorder is there for the player's whole
    // life.
    m_boxes = std::make_unique<BoxRecorder>();
    m_player = std::make_unique<PlayerWindow>();
    m_player->arrangeControls();
    m_player->makeRoomForPreview();
    PlayerControls::named<DirectoryListBox>(*m_player, "MainDirList")->setDirectory(m_dir->path());
    m_player->show();
    // A failed check in init() makes QtTest skip the test function itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_player.get()));
}

void TestGeneratorWindow::cleanup() {
    // The reverse of the order in init(), so the recorder and the folder outlast the player. It
    // runs after a failed test too.
    m_player.reset();
    m_boxes.reset();
    m_dir.reset();
}

GeneratorControls TestGeneratorWindow::open() {
    const GeneratorControls ui(openGenerator(*m_player));
    waitForTheTable(ui);
    return ui;
}

void TestGeneratorWindow::fitsTheScreenWithLargeFonts_data() {
    QTest::addColumn<int>("channels");
    QTest::newRow("one channel") << 1;
    QTest::newRow("eight channels") << 8;
}

// Fonts half as large again stand for 144 dpi; the offscreen screen is smaller than most.
void TestGeneratorWindow::fitsTheScreenWithLargeFonts() {
    QFETCH(int, channels);
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.5);
    QApplication::setFont(large);
    // The font belongs to the whole application, and a failed QVERIFY returns from the middle of
    // the function; the guard puts the old font back on every way out.
    const auto restore = qScopeGuard([&normal] { QApplication::setFont(normal); });
    const GeneratorControls ui = open();
    typeNumber(ui.ChannelCountSpin, QString::number(channels));
    QTRY_VERIFY(ui.SaveButton->isEnabled());

    // The frame counts too: the title bar and borders must fit in what the screen leaves free, not
    // just the window's contents.
    const QRect available = ui.window->screen()->availableGeometry();
    QVERIFY2(available.contains(ui.window->frameGeometry()),
             qPrintable(QStringLiteral("%1 px tall").arg(ui.window->frameGeometry().height())));
    const auto* rows = ui.named<QScrollArea>(QStringLiteral("ChannelRowsScroll"));
    for (const QWidget* control : ui.window->findChildren<QWidget*>()) {
        // The rows' own widget is larger than its view when it scrolls.
        if (!control->isVisibleTo(ui.window) || control->parentWidget() == rows->viewport())
            continue;
        // Each control is held against its direct parent. As findChildren() goes down through all
        // levels, a control cut off at any depth is caught and named.
        QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                 qPrintable(control->objectName() + QLatin1Char(' ') + control->metaObject()->className()));
    }
    // Tabbed to, the last channel's range box shows whole.
    ui.formula(channels)->setFocus();
    // A real Tab key is sent because the scroll area brings a control into view when the focus
    // moves by Tab; setFocus() alone would not test that.
    QTest::keyClick(ui.formula(channels), Qt::Key_Tab);
    QWidget* last = ui.range(channels);
    QVERIFY(last->hasFocus());
    // The box's place is turned into the viewport's coordinates, where a part scrolled away falls
    // outside rect().
    QVERIFY(
        rows->viewport()->rect().contains(QRect(last->mapTo(rows->viewport(), QPoint(0, 0)), last->size())));
}

void TestGeneratorWindow::shapeWritesItsFormulaAndTypingMakesItAFormula() {
    const GeneratorControls ui = open();
    QVERIFY(choose(ui.shape(1), 2));
    QCOMPARE(ui.shape(1)->currentText(), QStringLiteral("Square"));
    typeNumber(ui.setting("amplitude", 1), QStringLiteral("2.5"));
    typeNumber(ui.setting("duty", 1), QStringLiteral("25"));
    QVERIFY(ui.setting("duty", 1)->isEnabled());
    // The wanted formula comes from the same function with the settings as numbers: amplitude 2.5,
    // frequency 10 and phase 0 untouched, and a duty of 25 percent as 0.25.
    QCOMPARE(ui.formula(1)->text(),
             QString::fromStdString(shapeFormula(WaveShape::Square, {2.5, 0, 10, 0, 0.25})));

    ui.formula(1)->setFocus();
    // Moves the cursor to the end without selecting, so "+1" is added to the formula and does not
    // replace it.
    ui.formula(1)->end(false);
    QTest::keyClicks(ui.formula(1), QStringLiteral("+1"));
    QCOMPARE(ui.shape(1)->currentText(), QStringLiteral("Formula"));
    // A typed formula no longer follows from the settings, so they are closed to editing.
    QVERIFY(!ui.setting("amplitude", 1)->isEnabled());
    QVERIFY(ui.formula(1)->text().endsWith(QStringLiteral("+1")));
    // A shape chosen again writes its own formula over the typed one.
    QVERIFY(choose(ui.shape(1), 1));
    // The amplitude of 2.5 has outlived its time disabled, and the "+1" is gone.
    QCOMPARE(ui.formula(1)->text(),
             QString::fromStdString(shapeFormula(WaveShape::Sine, {2.5, 0, 10, 0, 0.25})));
}

void TestGeneratorWindow::formulaProblemsShownBesideTheirChannel_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("said");
    QTest::newRow("unfinished") << "2*(t+1"
                                << "Ch 2, at the end: Missing parenthesis.";
    QTest::newRow("unknown name") << "volts(t)"
                                  << "Ch 2, character 1: Unexpected token \"volts\".";
    // Unlike the two above, this one reads well and fails only when the table is worked out: at t
    // = 0.25 it divides by zero. Just the time is compared, not the whole sentence.
    QTest::newRow("no number from t = 0.25 s") << "1/(t-0.25)"
                                               << "t = 0.25 s";
}

void TestGeneratorWindow::formulaProblemsShownBesideTheirChannel() {
    QFETCH(QString, formula);
    QFETCH(QString, said);
    const GeneratorControls ui = open();
    // Two channels, so that the test can also see the first row stay free of the second one's
    // error.
    typeNumber(ui.ChannelCountSpin, QStringLiteral("2"));
    typeFormula(ui.formula(2), formula);
    QTRY_VERIFY(ui.error(2)->isVisible());
    QVERIFY2(ui.error(2)->text().contains(said), qPrintable(ui.error(2)->text()));
    QVERIFY(!ui.error(1)->isVisible());
    QVERIFY(!ui.SaveButton->isEnabled());

    // A good formula must clear the error and open Save again without any other step.
    typeFormula(ui.formula(2), QStringLiteral("t"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    QVERIFY(!ui.error(2)->isVisible());
}

void TestGeneratorWindow::unreadableFormulaLeavesTheOtherChannelsShown() {
    const GeneratorControls ui = open();
    typeNumber(ui.ChannelCountSpin, QStringLiteral("3"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    // Counted while all three formulas are good, as the measure for the drawing with Ch 2 broken.
    const int sines[] = {pixelsOfChannel(ui, 0), pixelsOfChannel(ui, 1), pixelsOfChannel(ui, 2)};

    typeFormula(ui.formula(2), QStringLiteral("2*(t+1"));
    QTRY_VERIFY(ui.GeneratorStatus->text().startsWith(QStringLiteral("Ch 2 cannot be read")));
    QVERIFY(ui.error(2)->isVisible());
    QVERIFY(!ui.SaveButton->isEnabled());
    // Ch 2's lane keeps only its legend and range marks; the others keep their traces.
    QVERIFY(pixelsOfChannel(ui, 1) < sines[1] * 3 / 4);
    // Shares and not equal counts, so a small difference in drawing passes. Had each channel 1000
    // pixels before, Ch 2 must fall below 750 while its neighbours stay above 900.
    QVERIFY(pixelsOfChannel(ui, 0) > sines[0] * 9 / 10);
    QVERIFY(pixelsOfChannel(ui, 2) > sines[2] * 9 / 10);

    typeFormula(ui.formula(2), QStringLiteral("2*(t+1)"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    QVERIFY(ui.GeneratorStatus->text().endsWith(QStringLiteral("ready to save.")));
}

void TestGeneratorWindow::errorOutOfViewIsBroughtIntoIt_data() {
    QTest::addColumn<QString>("formula"); // channel 8's, typed while in view
    QTest::addColumn<bool>(
        "countRaised");                // shown again by the channel count, or failing at a longer duration
    QTest::addColumn<QString>("said"); // in the status line
    // At the duration the window opens with, this formula has a number in every row; it fails once
    // the table reaches 1.5 s. The formula of the second case fails as soon as it is typed, so
    // there the row is hidden and shown again.
    QTest::newRow("no number from t = 1.5 s, the duration made longer")
        << "1/(t-1.5)" << false << "Ch 8 gives no number at t = 1.5 s.";
    QTest::newRow("cannot be read, the row shown again") << "t+" << true << "Ch 8 cannot be read";
}

// Eight rows at large fonts scroll; channel 8's error, new since the last
// change, is brought into view and the status line names the channel. The same error again, as
// another field changes, leaves the rows where the user scrolled them.
void TestGeneratorWindow::errorOutOfViewIsBroughtIntoIt() {
    QFETCH(QString, formula);
    QFETCH(bool, countRaised);
    QFETCH(QString, said);
    // Fonts twice as large leave the offscreen screen too little room for eight rows.
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 2.5);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&normal] { QApplication::setFont(normal); });
    const GeneratorControls ui = open();
    typeNumber(ui.ChannelCountSpin, QStringLiteral("8"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    auto* rows = ui.named<QScrollArea>(QStringLiteral("ChannelRowsScroll"));
    QScrollBar* bar = rows->verticalScrollBar();
    // Without a scroll range nothing could be out of view, and the rest would prove nothing.
    QTRY_VERIFY2(bar->maximum() > 0, "the rows do not scroll");
    // Its whole height in view, and where its text begins; the rows are wider than the view too.
    const auto inView = [rows](const QWidget* widget) {
        const QRect view = rows->viewport()->rect();
        const QRect at(widget->mapTo(rows->viewport(), QPoint()), widget->size());
        // isVisible() stays true for a widget that is merely scrolled away, so its place is
        // compared as well. Only the top left corner is checked sideways, which lets a wide error
        // run past the right edge.
        return widget->isVisible() && at.top() >= view.top() && at.bottom() <= view.bottom() &&
               view.contains(at.topLeft());
    };

    typeFormula(ui.formula(8), formula);
    if (countRaised) {
        QTRY_VERIFY(ui.error(8)->isVisible());
        // Seven channels hide row 8 together with its error, so Save opens again. The row keeps
        // its formula "t+", and the Up key below brings both back while the view is at the top.
        typeNumber(ui.ChannelCountSpin, QStringLiteral("7"));
        QTRY_VERIFY(ui.SaveButton->isEnabled());
        bar->setValue(0);
        QVERIFY(!inView(ui.formula(8)));
        QTest::keyClick(ui.ChannelCountSpin, Qt::Key_Up);
    } else {
        // Still a good table here; only the 2 s typed below take it past t = 1.5 s and make the
        // error new while row 8 is out of view.
        QTRY_VERIFY(ui.SaveButton->isEnabled());
        bar->setValue(0);
        QVERIFY(!inView(ui.formula(8)));
        typeNumber(ui.DurationSpin, QStringLiteral("2"));
    }
    QTRY_VERIFY2(ui.GeneratorStatus->text().startsWith(said), qPrintable(ui.GeneratorStatus->text()));
    // Awaited by itself, as the rows may scroll a moment after the status line changes.
    QTRY_VERIFY(inView(ui.error(8)));

    // Back to the top, then a change in channel 1 that leaves channel 8's error as it was.
    bar->setValue(0);
    typeNumber(ui.setting("amplitude", 1), QStringLiteral("2"));
    // Worked out again: neither the change's timer nor a generation's runs.
    QTRY_VERIFY(std::ranges::none_of(ui.window->findChildren<QTimer*>(), &QTimer::isActive));
    // Delivers what the last timer may have left queued; otherwise a scroll still to come would be
    // missed by the check of the bar below.
    QCoreApplication::processEvents();
    QVERIFY(ui.GeneratorStatus->text().startsWith(said));
    QCOMPARE(bar->value(), 0);
}

void TestGeneratorWindow::durationBeyondItsLimitIsRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("said");
    QTest::newRow("beyond an hour") << "99999"
                                    << "The duration must be more than 0 and at most 3600 seconds "
                                       "(one hour), not 99999.";
    QTest::newRow("nothing") << "0"
                             << "The duration must be more than 0 and at most 3600 seconds (one hour), "
                                "not 0.";
}

void TestGeneratorWindow::durationBeyondItsLimitIsRefused() {
    QFETCH(QString, typed);
    QFETCH(QString, said);
    const GeneratorControls ui = open();
    QCOMPARE(ui.DurationSpin->maximum(), maxWaveSeconds);
    // Sets a known good duration first, so that there is a value to fall back to.
    typeNumber(ui.DurationSpin, QStringLiteral("2"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    typeNumber(ui.DurationSpin, typed);
    // Not awaited: the refusal must stand as soon as Enter is pressed. The box returns to 2 and
    // Save stays enabled, because the table for 2 s still matches the fields.
    QCOMPARE(ui.GeneratorStatus->text(), said);
    QCOMPARE(ui.DurationSpin->value(), 2.0);
    QVERIFY(ui.SaveButton->isEnabled());
}

void TestGeneratorWindow::choicesKeptWhenOpenedAgain() {
    {
        const GeneratorControls ui = open();
        typeNumber(ui.ChannelCountSpin, QStringLiteral("2"));
        QVERIFY(choose(ui.shape(1), 3));
        typeNumber(ui.setting("frequency", 1), QStringLiteral("50"));
        typeNumber(ui.setting("phase", 1), QStringLiteral("90"));
        // A range's code is also its index in the range box, which the check at the end relies on.
        QVERIFY(choose(ui.range(2), rangeCode(BoardRange::Unipolar5V)));
        QTest::mouseClick(ui.CloseButton, Qt::LeftButton);
        // Waits until the closed window is really gone from the player's children, so that the
        // second open() cannot find the old one.
        QTRY_VERIFY(!m_player->findChild<WaveGeneratorWindow*>());
    }
    const GeneratorControls ui = open();
    QCOMPARE(ui.shape(1)->currentText(), QStringLiteral("Triangle"));
    QCOMPARE(ui.setting("frequency", 1)->value(), 50.0);
    QCOMPARE(ui.setting("phase", 1)->value(), 90.0);
    // Frequency 50 and phase 90 as typed before; amplitude 1, the 0 after it and duty 0.5 are the
    // values never touched.
    QCOMPARE(ui.formula(1)->text(),
             QString::fromStdString(shapeFormula(WaveShape::Triangle, {1, 0, 50, 90, 0.5})));
    QCOMPARE(ui.shape(2)->currentText(), QStringLiteral("Sine"));
    QCOMPARE(ui.range(2)->currentIndex(), rangeCode(BoardRange::Unipolar5V));
}

void TestGeneratorWindow::clipLinesFollowTheRangeBoxes() {
    const GeneratorControls ui = open();
    QVERIFY(choose(ui.range(1), rangeCode(BoardRange::Bipolar5V)));
    typeFormula(ui.formula(1), QStringLiteral("6*sin(2*pi*t)"));
    // The sine peaks at 6 V, outside ±5 V but inside ±10 V. This check waits for the typed
    // formula's table; the one after the wider range does not, since a range change must be judged
    // at once.
    QTRY_VERIFY(ui.ClipLabel->isVisible());
    QVERIFY2(ui.ClipLabel->text().startsWith(QStringLiteral("Ch 1 clips ")),
             qPrintable(ui.ClipLabel->text()));
    QVERIFY(choose(ui.range(1), rangeCode(BoardRange::Bipolar10V)));
    QVERIFY(!ui.ClipLabel->isVisible());
}

// Between a change and the next table, the preview still draws the last one, whose numbers it
// reads at every new width.
void TestGeneratorWindow::previewRedrawsWhileAFieldChanges() {
    const GeneratorControls ui = open();
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    auto* preview = ui.named<WavePreview>(QStringLiteral("Preview"));
    typeFormula(ui.formula(1), QStringLiteral("2*t"));
    // Proves that the new table is still to come when the window is resized below.
    QVERIFY(!ui.SaveButton->isEnabled());
    ui.window->resize(ui.window->width() + 120, ui.window->height() + 40);
    // grab() paints on the spot at the new size, so the preview has to read the last table's
    // numbers now and not after the next one arrives.
    QVERIFY(!preview->grab().isNull());
    QTRY_VERIFY(ui.SaveButton->isEnabled());
}

void TestGeneratorWindow::saveLoadsTheTableIntoThePlayer() {
    const GeneratorControls ui = open();
    typeNumber(ui.DurationSpin, QStringLiteral("2"));
    QVERIFY(choose(ui.RateCombo, 0));
    typeNumber(ui.ChannelCountSpin, QStringLiteral("2"));
    QVERIFY(choose(ui.shape(2), 2));
    QVERIFY(choose(ui.range(1), rangeCode(BoardRange::Bipolar5V)));
    QVERIFY(choose(ui.range(2), rangeCode(BoardRange::Unipolar10V)));
    waitForTheTable(ui);
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    // Taken before Save, because a successful save closes the window and the controls in ui go
    // with it. The first rate choice is 500 rows a second, so 2 s give the 1000 rows that the
    // player must report.
    const WaveRecipe recipe{
        2, 500, {ui.formula(1)->text().toStdString(), ui.formula(2)->text().toStdString()}};

    const QString path = m_dir->filePath(QStringLiteral("two.txt"));
    answerFileDialog(path);
    QTest::mouseClick(ui.SaveButton, Qt::LeftButton);
    // Two waits: first for the generator to close, then for the player to finish its work, as its
    // label and range boxes are read next.
    QTRY_VERIFY(!m_player->findChild<WaveGeneratorWindow*>());
    QTRY_VERIFY(!m_player->isWorking());

    // The file must equal, byte for byte, the text made straight from the recipe without the
    // window.
    QCOMPARE(fileBytes(path), QByteArray::fromStdString(tableFileText(generateWave(recipe))));
    const PlayerControls player(*m_player);
    QCOMPARE(player.FileLabel->text(), loadedReport(QStringLiteral("two.txt"), 1000));
    QCOMPARE(player.MainFileEdit->text(), QStringLiteral("two.txt"));
    QCOMPARE(player.HzRadios->ItemIndex(), 0);
    const QList<QComboBox*> ranges = m_player->channelRangeCombos();
    // One range box for each column of the table, carrying the range chosen in the generator.
    QCOMPARE(ranges.size(), 2);
    QCOMPARE(ranges[0]->currentIndex(), rangeCode(BoardRange::Bipolar5V));
    QCOMPARE(ranges[1]->currentIndex(), rangeCode(BoardRange::Unipolar10V));
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TestGeneratorWindow::replacingAFileAsksFirst() {
    const QString path = m_dir->filePath(QStringLiteral("kept.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("1\n2\n");
    old.close();
    const GeneratorControls ui = open();
    QTRY_VERIFY(ui.SaveButton->isEnabled());

    answerFileDialog(path);
    answerQuestion(QMessageBox::No);
    // Refused, the dialog stays for another name; Escape leaves it.
    QTimer::singleShot(1500, [] {
        // Acts on whatever is modal after 1.5 s, by which time the question has been answered No
        // and the file dialog is in front again. With nothing modal it does nothing.
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::mouseClick(ui.SaveButton, Qt::LeftButton);
    // Refusing must leave both the old bytes and the generator window in place.
    QCOMPARE(fileBytes(path), QByteArray("1\n2\n"));
    QVERIFY(m_player->findChild<WaveGeneratorWindow*>());

    answerFileDialog(path);
    answerQuestion(QMessageBox::Yes);
    QTest::mouseClick(ui.SaveButton, Qt::LeftButton);
    QTRY_VERIFY(!m_player->findChild<WaveGeneratorWindow*>());
    // The sine starts at 0 V, so the new file begins with a row of 0 where the old one began with
    // 1.
    QVERIFY(fileBytes(path).startsWith("0\n"));
}

void TestGeneratorWindow::failedWriteLeavesNothing() {
    const GeneratorControls ui = open();
    // Long enough to pass the limit: even at 500 rows a second, 10 s give 5000 rows of at least
    // two bytes, 10000 bytes against 4096.
    typeNumber(ui.DurationSpin, QStringLiteral("10"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    // A disk that fills up: no write may pass 4 KiB, and going past fails instead of ending us.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without special rights.
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString path = m_dir->filePath(QStringLiteral("big.txt"));
    answerFileDialog(path);
    QTest::mouseClick(ui.SaveButton, Qt::LeftButton);
    QTRY_COMPARE(m_boxes->requests.size(), 1);
    // The limit holds for every file that the process writes, so it is lifted as soon as the
    // failure has been reported.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(m_boxes->texts()[0].contains(path), qPrintable(m_boxes->texts()[0]));
    // Hidden files are listed too, so neither a partial big.txt nor a temporary file beside it may
    // remain.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(ui.GeneratorStatus->text(), m_boxes->texts()[0]);
    // The window stays, for another place to save.
    QVERIFY(ui.window->isVisible());
    QVERIFY(ui.SaveButton->isEnabled());
}

void TestGeneratorWindow::cancelStopsALongGeneration() {
    const GeneratorControls ui = open();
    QVERIFY(choose(ui.RateCombo, 2));
    typeNumber(ui.ChannelCountSpin, QStringLiteral("8"));
    // The longest duration, typed last so that the large table starts with all fields set. At 500
    // rows a second it would already be 1800000 rows of eight values, which gives Cancel time to
    // appear.
    typeNumber(ui.DurationSpin, QString::number(maxWaveSeconds));
    QTRY_VERIFY_WITH_TIMEOUT(ui.CancelButton->isVisible(), 20000);
    QTest::mouseClick(ui.CancelButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!ui.CancelButton->isVisible(), 20000);
    QVERIFY2(ui.GeneratorStatus->text().startsWith(QStringLiteral("Cancelled")),
             qPrintable(ui.GeneratorStatus->text()));
    // The stopped run left no table for these fields, so there is nothing to save and no clipping
    // to report.
    QVERIFY(!ui.SaveButton->isEnabled());
    QVERIFY(!ui.ClipLabel->isVisible());
    // The preview still draws the waveform of the fields before, and says so until the next one.
    auto* note = ui.named<QLabel>(QStringLiteral("OutOfDateNote"));
    QVERIFY(note->isVisible());
    // A short duration gives a finished table again, and the note must go with the old waveform.
    typeNumber(ui.DurationSpin, QStringLiteral("1"));
    QTRY_VERIFY(ui.SaveButton->isEnabled());
    QVERIFY(!note->isVisible());
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestGeneratorWindow)
#include "tst_generatorwindow.moc"
