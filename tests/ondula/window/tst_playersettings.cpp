/*
 * Carries a window's state through an INI file and back: a PlayerWindow is changed through its
 * controls and saved, and a second one, built by the same steps, is compared with it. The file
 * lies in a temporary folder that the whole run shares; it is deleted before each test function
 * and data row, so a test starts with nothing stored unless it plants content itself. Windows are
 * made through one helper that restores the settings as its last step, while saving is called
 * explicitly by the tests. Some tests write the file by hand instead, to give the window content
 * it has to refuse or convert.
 */
#include <QtTest>

#include <QSpinBox>

#include <memory>

#include "Choose.h"
#include "GeneratorControls.h"
#include "PlayerControls.h"
#include "core/board/BoardRange.h"
#include "core/generate/WaveShape.h"
#include "filebrowser/DirectoryListBox.h"
#include "window/PlayerWindow.h"

// What the player keeps between runs, in the configuration folder that XDG_CONFIG_HOME names: a
// window saved and another made afterwards, as two runs of the program do; the board range never
// kept; the generator's duration, channels and formulas; an unreadable or nonsensical file giving
// the start state.
class TestPlayerSettings final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void restoredInTheNextRun();
    void nothingStoredGivesTheStartState();
    void unusableFileGivesTheStartState_data();
    void unusableFileGivesTheStartState();
    void formulasOfAnEarlierVersionKept();
    void rateKeptInRowsPerSecond_data();
    void rateKeptInRowsPerSecond();
    void repeatCountKeptWhileAnotherIsChosen_data();
    void repeatCountKeptWhileAnotherIsChosen();

private:
    void writeSettings(const QByteArray& content);
    std::unique_ptr<PlayerWindow> newWindow();
    QString settingsFile() const;

    // One folder for the whole run, deleted with the test object; init clears the settings file in
    // it between tests.
    QTemporaryDir m_config;
};

namespace {

// The tests go by item index: 0 is once, 1 is Repeat with the count from the spin box, 2 is until
// Stop.
QComboBox* passesCombo(const PlayerWindow& window) {
    return PlayerControls::named<QComboBox>(window, "PassesCombo");
}

QSpinBox* passesSpin(const PlayerWindow& window) {
    return PlayerControls::named<QSpinBox>(window, "PassesSpin");
}

} // namespace

void TestPlayerSettings::initTestCase() {
    // Checked first, because a failure in initTestCase keeps the test functions from running
    // without a folder of their own.
    QVERIFY(m_config.isValid());
    // Before anything reads the settings' location.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
}

void TestPlayerSettings::init() {
    // Before the first save there is no file and the call just returns false. Deleting needs
    // rights on the folder, not on the file, so the file that the "unreadable" row leaves without
    // permissions goes too.
    QFile::remove(settingsFile());
}

QString TestPlayerSettings::settingsFile() const {
    // Has to match the folder and file name the program itself uses, since the tests read and
    // write this file apart from the window.
    return m_config.filePath(QStringLiteral("qx4016/ondula.ini"));
}

std::unique_ptr<PlayerWindow> TestPlayerSettings::newWindow() {
    auto window = std::make_unique<PlayerWindow>();
    window->arrangeControls();
    window->makeRoomForPreview();
    // Restoring comes last, so that stored values, the geometry among them, are put onto a window
    // already arranged.
    window->restoreSettings();
    return window;
}

void TestPlayerSettings::restoredInTheNextRun() {
    // Declared outside the block below, so that the folder still exists when the second window
    // restores it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QRect place(40, 50, 900, 520);
    {
        // The first window lives in this block alone and is destroyed before the second is made,
        // as two runs of the program would not overlap.
        const auto first = newWindow();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        first->setGeometry(place);
        const PlayerControls ui(*first);
        QVERIFY(ui.MainDirList->setDirectory(folder.path()));
        ui.MainFileEdit->setText(QStringLiteral("sine.txt"));
        ui.HzRadios->setItemIndex(2);
        // Set while the count is still disabled, which setValue does not mind; choosing item 1
        // next must leave the 25 alone.
        passesSpin(*first)->setValue(25);
        QVERIFY(choose(passesCombo(*first), 1));
        QVERIFY(choose(ui.BoardRangeCombo, 3));
        QTest::mouseClick(ui.BoardRangeConfirmButton, Qt::LeftButton);
        // Proves that the range really was confirmed here; otherwise its absence from the second
        // window would show nothing.
        QCOMPARE(ui.BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"));
        const GeneratorControls generator(openGenerator(*first));
        generator.DurationSpin->setValue(2.5);
        // The count is raised from its start value 1 first, as the settings below belong to
        // channels 2 and 3. Channels are numbered from 1.
        generator.ChannelCountSpin->setValue(3);
        QVERIFY(choose(generator.shape(2), 2));
        generator.setting("amplitude", 2)->setValue(2.5);
        // The box holds percent: 25 here is the 0.25 given to shapeFormula further down.
        generator.setting("duty", 2)->setValue(25);
        QVERIFY(choose(generator.range(2), rangeCode(BoardRange::Unipolar5V)));
        // Typed key by key over the selected text, as a user's own formula; the channel's shape
        // must then read Formula in the second window.
        generator.formula(3)->setFocus();
        generator.formula(3)->selectAll();
        QTest::keyClicks(generator.formula(3), QStringLiteral("saw(t)/2"));
        // Closed before the save, so the generator's values have to outlast its window to be
        // stored.
        QTest::mouseClick(generator.CloseButton, Qt::LeftButton);
        first->saveSettings();
    }
    QVERIFY(QFile::exists(settingsFile()));

    const auto second = newWindow();
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    const PlayerControls ui(*second);
    QCOMPARE(second->geometry(), place);
    QCOMPARE(ui.MainDirList->directory(), folder.path());
    QCOMPARE(ui.MainFileEdit->text(), QStringLiteral("sine.txt"));
    QCOMPARE(ui.HzRadios->ItemIndex(), 2);
    QCOMPARE(passesCombo(*second)->currentIndex(), 1);
    QCOMPARE(passesSpin(*second)->value(), 25);
    QVERIFY(passesSpin(*second)->isEnabled());
    // The board range is confirmed anew in every run.
    QCOMPARE(ui.BoardRangeCombo->currentIndex(), -1);
    QCOMPARE(ui.BoardRangeConfirmButton->text(), QStringLiteral("Confirm"));
    QVERIFY(!ui.PlayButton->isEnabled());
    const GeneratorControls generator(openGenerator(*second));
    QCOMPARE(generator.DurationSpin->value(), 2.5);
    QCOMPARE(generator.ChannelCountSpin->value(), 3);
    QCOMPARE(generator.shape(2)->currentText(), QStringLiteral("Square"));
    QCOMPARE(generator.setting("amplitude", 2)->value(), 2.5);
    QCOMPARE(generator.setting("duty", 2)->value(), 25.0);
    QVERIFY(generator.setting("duty", 2)->isEnabled());
    QCOMPARE(generator.range(2)->currentIndex(), rangeCode(BoardRange::Unipolar5V));
    // This text was not typed but follows from the shape: amplitude 2.5, duty 25 % as 0.25, and
    // the values a channel starts with for the rest.
    QCOMPARE(generator.formula(2)->text(),
             QString::fromStdString(shapeFormula(WaveShape::Square, {2.5, 0, 10, 0, 0.25})));
    QCOMPARE(generator.formula(3)->text(), QStringLiteral("saw(t)/2"));
    QCOMPARE(generator.shape(3)->currentText(), QStringLiteral("Formula"));
    QTest::mouseClick(generator.CloseButton, Qt::LeftButton);

    QVERIFY(choose(passesCombo(*second), 2));
    second->saveSettings();
    // The temporary window lives until the comparison is done, so its combo box is still there
    // when the index is read.
    QCOMPARE(passesCombo(*newWindow())->currentIndex(), 2);
}

void TestPlayerSettings::nothingStoredGivesTheStartState() {
    const auto window = newWindow();
    const PlayerControls ui(*window);
    QCOMPARE(ui.HzRadios->ItemIndex(), 1);
    QCOMPARE(passesCombo(*window)->currentIndex(), 0);
    QCOMPARE(ui.MainFileEdit->text(), QStringLiteral("*.*"));
    QCOMPARE(ui.MainDirList->directory(), QDir::currentPath());
}

void TestPlayerSettings::unusableFileGivesTheStartState_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readable");
    QTest::newRow("bytes") << QByteArray("\x00\xff\xfe[\x01=\n\x80\x80") << true;
    // A rate of 7 is neither one of the board's rates nor an index from 0 to 2, which an older
    // file may hold.
    QTest::newRow("values out of range")
        << QByteArray("[play]\nrate=7\npasses=0\n[browser]\nfolder=/no/such/folder\n"
                      "[window]\ngeometry=nonsense\n")
        << true;
    QTest::newRow("wrong kinds") << QByteArray("[play]\nrate=fast\npasses=10001\n") << true;
    QTest::newRow("generator out of range")
        << QByteArray("[generator]\nduration=-1\nchannels=9\nformulas=t, t, t, t, t, t, t, t, t\n") << true;
    // Duration and channel count are good here, yet the test expects a duration of 1, not 2: one
    // unusable part makes the generator's stored state count for nothing.
    QTest::newRow("generator: too many formulas")
        << QByteArray("[generator]\nduration=2\nchannels=2\nformulas=t, t, t, t, t, t, t, t, t\n") << true;
    // One channel in the form QSettings gives arrays, counted from 1, complete but for shape,
    // amplitude and range. Each of the next three rows adds those with a single bad value, so a
    // failure points at one check.
    const QByteArray row = "[generator]\nduration=2\nchannels=1\nrows\\size=1\nrows\\1\\formula=t\n"
                           "rows\\1\\offset=0\nrows\\1\\frequency=10\nrows\\1\\phase=0\nrows\\1\\duty=0.5\n";
    QTest::newRow("generator: no such shape")
        << row + "rows\\1\\shape=Wobble\nrows\\1\\amplitude=1\nrows\\1\\range=0-5V\n"
        << true;
    QTest::newRow("generator: amplitude beyond its box")
        << row + "rows\\1\\shape=Square\nrows\\1\\amplitude=50\nrows\\1\\range=0-5V\n"
        << true;
    QTest::newRow("generator: no such range")
        << row + "rows\\1\\shape=Square\nrows\\1\\amplitude=1\nrows\\1\\range=0-7V\n"
        << true;
    // The content is valid on purpose: if it were read after all, item 2 would be chosen instead
    // of item 1.
    QTest::newRow("unreadable") << QByteArray("[play]\nrate=2\n") << false;
}

void TestPlayerSettings::writeSettings(const QByteArray& content) {
    // Opening a file for writing does not create its folder, which is not there until something is
    // first saved.
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile()).path()));
    QFile file(settingsFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A short write fails here. The file is closed as the function returns, before a window reads
    // it.
    QCOMPARE(file.write(content), content.size());
}

void TestPlayerSettings::unusableFileGivesTheStartState() {
    QFETCH(QByteArray, content);
    QFETCH(bool, readable);
    writeSettings(content);
    if (!readable) {
        QVERIFY(QFile(settingsFile()).setPermissions({}));
        // File permissions do not hold root back; the rate would then be restored rightly, so the
        // row is skipped.
        if (QFile(settingsFile()).open(QIODevice::ReadOnly))
            QSKIP("this user reads every file (root)");
    }
    const auto window = newWindow();
    const PlayerControls ui(*window);
    QCOMPARE(ui.HzRadios->ItemIndex(), 1);
    QCOMPARE(passesCombo(*window)->currentIndex(), 0);
    QCOMPARE(ui.MainDirList->directory(), QDir::currentPath());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Compared with another window made the same way rather than with fixed numbers, as the layout
    // steps decide the size.
    QCOMPARE(window->size(), newWindow()->size());
    const GeneratorControls generator(openGenerator(*window));
    QCOMPARE(generator.DurationSpin->value(), 1.0);
    QCOMPARE(generator.ChannelCountSpin->value(), 1);
    QCOMPARE(generator.shape(1)->currentText(), QStringLiteral("Sine"));
}

void TestPlayerSettings::formulasOfAnEarlierVersionKept() {
    // QSettings reads the comma-separated line as a list of two texts; each becomes a channel of
    // shape Formula.
    writeSettings("[generator]\nduration=2\nchannels=2\nformulas=t, 2*t\n");
    const auto window = newWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const GeneratorControls generator(openGenerator(*window));
    QCOMPARE(generator.ChannelCountSpin->value(), 2);
    QCOMPARE(generator.shape(2)->currentText(), QStringLiteral("Formula"));
    QCOMPARE(generator.formula(2)->text(), QStringLiteral("2*t"));
}

void TestPlayerSettings::rateKeptInRowsPerSecond_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("radio");
    // A stored number can be told apart by its size: indexes end at 2, rates begin at 500.
    QTest::newRow("rows per second") << QByteArray("[play]\nrate=2000\n") << 2;
    QTest::newRow("an earlier version's index, 500") << QByteArray("[play]\nrate=0\n") << 0;
    QTest::newRow("an earlier version's index, 2,000") << QByteArray("[play]\nrate=2\n") << 2;
    QTest::newRow("not a rate of the board") << QByteArray("[play]\nrate=1500\n") << 1;
}

void TestPlayerSettings::rateKeptInRowsPerSecond() {
    QFETCH(QByteArray, stored);
    QFETCH(int, radio);
    writeSettings(stored);
    const auto window = newWindow();
    QCOMPARE(PlayerControls(*window).HzRadios->ItemIndex(), radio);
    // Saved with no change by the user, so an old index is converted in passing: rate=2 restores
    // item 2 and is written back as 2000, and the refused 1500 becomes 1000.
    window->saveSettings();
    // Written back as the rate itself, whatever the choices' order.
    const double rates[] = {500, 1000, 2000};
    QSettings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("play/rate")).toDouble(), rates[radio]);
}

void TestPlayerSettings::repeatCountKeptWhileAnotherIsChosen_data() {
    QTest::addColumn<int>("passesItem");
    QTest::newRow("once") << 0;
    QTest::newRow("until Stop") << 2;
}

// The count typed for Repeat is there again when Repeat is chosen in the next run.
void TestPlayerSettings::repeatCountKeptWhileAnotherIsChosen() {
    QFETCH(int, passesItem);
    {
        const auto first = newWindow();
        first->show();
        QVERIFY(QTest::qWaitForWindowExposed(first.get()));
        QVERIFY(choose(passesCombo(*first), 1));
        QSpinBox* spin = passesSpin(*first);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, QStringLiteral("37"));
        // Enter commits the typed text, so that the 37 is the box's value before another item is
        // chosen.
        QTest::keyClick(spin, Qt::Key_Enter);
        QCOMPARE(spin->value(), 37);
        QVERIFY(choose(passesCombo(*first), passesItem));
        first->saveSettings();
    }
    const auto second = newWindow();
    second->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.get()));
    QCOMPARE(passesCombo(*second)->currentIndex(), passesItem);
    // Choosing Repeat must bring the stored count back rather than a default.
    QVERIFY(choose(passesCombo(*second), 1));
    QCOMPARE(passesSpin(*second)->value(), 37);
}

// The class with Q_OBJECT is defined in this source file, so its generated code has to be included
// after it.
QTEST_MAIN(TestPlayerSettings)
#include "tst_playersettings.moc"
