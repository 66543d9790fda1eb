/*
 * Operates the player's window as a user does, with mouse, keys and chosen items, and reads the
 * outcome from its labels, boxes, table and geometry. Before each test function and data row the
 * fixture sets up a fresh temporary folder, a desktop font of known size and a recorder in place
 * of message boxes, and afterwards it takes them away again. Most tests write a small table into
 * that folder, load it and wait until the window stops working, because a load goes on after the
 * click that began it. Tests also share the process's current folder, which the folder tree
 * changes, and environment variables that steer the board's answers; a test that returns early
 * relies on the cleanup to reset both.
 */
#include <QtTest>

#include <QAccessible>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Choose.h"
#include "LoadLine.h"
#include "PlayerControls.h"
#include "Processes.h"
#include "ReachableCopy.h"
#include "core/LoadedTable.h"
#include "filebrowser/DirectoryListBox.h"
#include "filebrowser/DriveComboBox.h"
#include "filebrowser/FileListBox.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/RadioGroup.h"
#include "platform/Splitter.h"
#include "platform/core/FileNameBytes.h"
#include "window/PlayerWindow.h"
#include "window/SystemMetrics.h"

// The player's window: its start-up state and layout, the font rule, loading tables into channel
// controls, and the board range confirmation.
class TestPlayerWindow final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and again around each of its data
    // rows.
    void init();
    void cleanup();

    void startupState();
    void layout_data();
    void layout();
    void anchorsFollowResize();
    void splitterResizesFileGroup();
    void captions();
    void tabOrder();
    void font_data();
    void font();
    void load_data();
    void load();
    void failedLoadSaysWhy_data();
    void failedLoadSaysWhy();
    void fileNameBytesRoundTrip_data();
    void fileNameBytesRoundTrip();
    void nonUtf8FileNameListedAndLoaded();
    void channelCountGrowsAndShrinks();
    void fileGivenAtStartIsLoaded();
    void smallestWindowKeepsControlsWhole();
    void layoutHoldsAtEveryFontAndSize_data();
    void layoutHoldsAtEveryFontAndSize();
    void longLoadLineReadWhole_data();
    void longLoadLineReadWhole();
    void namedForAssistiveTechnology_data();
    void namedForAssistiveTechnology();
    void previewDescribedInWords();
    void namesResolveInShownDirectory_data();
    void namesResolveInShownDirectory();
    void fileListFillsEdit();
    void activatingInTheListOpensIt_data();
    void activatingInTheListOpensIt();
    void listFollowsTheFileTyped_data();
    void listFollowsTheFileTyped();
    void driveListStartsAtRoot();
    void confirmationEnablesPlayWithTable();
    void confirmationError_data();
    void confirmationError();
    void boardRangeChangeAfterConfirmation();
    void enterLoads_data();
    void enterLoads();
    void lettersOfDisabledButtonsLeaveName();
    void folderWithoutRightsSaysWhy_data();
    void folderWithoutRightsSaysWhy();
    void timeColumnBoxReadsTheFirstColumn();
    void rowsBoxPlaysTimesAsRows();
    void readingFieldsReadTheFileAgain();
    void runBoxChoosesTheRun();

private:
    // For tests that use the keyboard or focus; makeForm is enough where clicks, values and
    // geometry are checked.
    std::unique_ptr<PlayerWindow> makeShownForm();
    std::unique_ptr<PlayerWindow> makeForm();
    QString writeFile(const QString& name, const QByteArray& content);
    // Shares its name with a test, but it takes arguments and stands outside the slots, so Qt Test
    // does not run it.
    void load(PlayerWindow& form, const QString& name);
    void confirm(PlayerWindow& form, int range);

    // Held by pointer, so that init can give each test a new folder and cleanup can delete it at a
    // chosen moment.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The process's current folder before the test, since showing a folder in the tree changes it.
    QString m_startDir;
    // The message boxes asked for during the current test, oldest first; an empty list proves that
    // the user was not interrupted.
    QList<platform::MessageBoxRequest> m_boxes;
    // Whatever presenter was installed before init, handed back by cleanup.
    platform::MessageBoxPresenter m_previousPresenter;
    std::unique_ptr<ReachableCopy> m_reachableCopy; // made at its first use
};

namespace {

// The form's controls by object name, searched through the whole window.
template <class T = QWidget> T* control(PlayerWindow& form, const QString& name) {
    // Gives null when no child has both this name and this type, so callers check the result where
    // the name comes from test data.
    return form.findChild<T*>(name);
}

// The range chosen for each channel, first channel first, as indexes into the four ranges: 0 is
// 0-5V, 1 is ±5V, 2 is 0-10V, 3 is ±10V.
QList<int> selections(const PlayerWindow& form) {
    QList<int> result;
    for (const QComboBox* combo : form.channelRangeCombos())
        result.append(combo->currentIndex());
    return result;
}

// The channels' labels, left to right.
QList<QLabel*> channelLabels(const PlayerWindow& form) {
    QList<QLabel*> labels = controls(form).ColRangeGroup->findChildren<QLabel*>();
    // findChildren goes by the order in the object tree, not by place, so the labels are sorted by
    // their left edge.
    std::sort(labels.begin(), labels.end(), [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
    return labels;
}

} // namespace

void TestPlayerWindow::init() {
    // Noted before any window exists, as a window's folder tree moves the process to the folder it
    // shows.
    m_startDir = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_boxes.clear();
    // A real message box would wait for a user and hold up the test. The recorder keeps the
    // request and answers OK at once; it captures this object, so cleanup has to take it out
    // again.
    m_previousPresenter =
        platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
            m_boxes.append(request);
            return int(platform::IDOK);
        });
    // A fixed message font of 11 pixels, which gives the form 8. The pixel positions in the layout
    // tests rest on it and would otherwise vary with the desktop.
    setNonClientMetricsReader([] {
        return std::optional<NonClientMetrics>({-11, QStringLiteral("DejaVu Sans")});
    });
    // A value inherited from the shell would make every confirmation of the board range fail.
    qunsetenv("KIVUSB_FAIL_SETRANGE");
    qputenv("KIVUSB_REALTIME", "0");
}

void TestPlayerWindow::cleanup() {
    platform::setMessageBoxPresenter(m_previousPresenter);
    // Takes out the test's reader. The one installed by font() refers to that function's local
    // variables, so it must not be called once the test has returned.
    setNonClientMetricsReader({});
    // Repeated from init, for a test that set the variable and then returned at a failed check.
    qunsetenv("KIVUSB_FAIL_SETRANGE");
    // Leaves the temporary folder before it is deleted on the next line, so that the process is
    // not left standing in a folder that is gone.
    QDir::setCurrent(m_startDir);
    m_dir.reset();
}

// A window with its controls arranged but not shown. It does not call makeRoomForPreview, so the
// geometry is the bare 773 by 305 layout that the position tests compare with; tests about the
// preview's room make that call themselves.
std::unique_ptr<PlayerWindow> TestPlayerWindow::makeForm() {
    auto form = std::make_unique<PlayerWindow>();
    form->arrangeControls();
    return form;
}

// Shown and active, as the keyboard needs it: a control's mnemonic works only in the active window.
std::unique_ptr<PlayerWindow> TestPlayerWindow::makeShownForm() {
    auto form = makeForm();
    form->show();
    form->activateWindow();
    // qFatal rather than QVERIFY: the macro returns without a value, which a function returning a
    // window cannot do.
    if (!QTest::qWaitForWindowActive(form.get()))
        qFatal("the player window does not become active");
    return form;
}

// Writes a table below the temporary folder and returns its full path. The name may contain
// folders, which are created; a file of the same name is overwritten, which lets a test change a
// table between two loads.
QString TestPlayerWindow::writeFile(const QString& name, const QByteArray& content) {
    const QString path = m_dir->filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Loads by way of the edit and the button, as a user would. The name may be a full path or one
// relative to the folder shown.
void TestPlayerWindow::load(PlayerWindow& form, const QString& name) {
    controls(form).MainFileEdit->setText(name);
    QTest::mouseClick(controls(form).LoadButton, Qt::LeftButton);
    // QTRY_VERIFY runs the event loop while it waits, and the load needs that to deliver its
    // result. Once it has passed, label, table and channel boxes can be checked directly.
    QTRY_VERIFY(!form.isWorking());
}

// Chooses a range by index and presses Confirm. Whether the board accepts it is left to the caller
// to check, since one test makes it refuse.
void TestPlayerWindow::confirm(PlayerWindow& form, int range) {
    QVERIFY(choose(controls(form).BoardRangeCombo, range));
    QTest::mouseClick(controls(form).BoardRangeConfirmButton, Qt::LeftButton);
}

void TestPlayerWindow::startupState() {
    const auto form = makeForm();
    // The client area is the window without its frame, so the numbers hold under any window
    // manager.
    QCOMPARE(form->clientWidth(), 773);
    QCOMPARE(form->clientHeight(), 305);
    QVERIFY(!controls(*form).PlayButton->isEnabled());
    QVERIFY(!controls(*form).BoardRangeConfirmButton->isEnabled());
    QCOMPARE(controls(*form).BoardRangeConfirmButton->text(), QStringLiteral("Confirm"));
    // No range is chosen at first, and Confirm stays disabled until one is.
    QCOMPARE(controls(*form).BoardRangeCombo->currentIndex(), -1);
    QVERIFY(!controls(*form).HzRadios->isHidden()); // the rate is the user's to choose
    QCOMPARE(controls(*form).HzRadios->ItemIndex(), 1);
    // One pass, as a play has always been; Stop waits for a play of several.
    QCOMPARE(PlayerControls::named<QComboBox>(*form, "PassesCombo")->currentText(), QStringLiteral("Once"));
    QVERIFY(!PlayerControls::named<QSpinBox>(*form, "PassesSpin")->isEnabled());
    QVERIFY(!PlayerControls::named<QPushButton>(*form, "StopButton")->isEnabled());
    // The window is not shown yet, so isVisible would be false for all its controls; isVisibleTo
    // asks whether the label would appear along with the form.
    QVERIFY(!PlayerControls::named<QLabel>(*form, "ClipLabel")->isVisibleTo(form.get()));
    QVERIFY(controls(*form).FileLabel->text().isEmpty());
    QVERIFY(controls(*form).PlayReportLabel->text().isEmpty());
    QVERIFY(!(form->table() != nullptr));
    QVERIFY(form->channelRangeCombos().isEmpty());
    QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("*.*"));
    QCOMPARE(controls(*form).MainFileList->mask(), QStringLiteral("*.*"));

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Showing the window must not change the size that the arrangement gave it.
    QCOMPARE(form->centralWidget()->size(), QSize(773, 305));
    QVERIFY(controls(*form).HzRadios->isVisible());
}

// Each rectangle is in its parent's coordinates, and an empty parent stands for the central
// widget. The numbers add up across the window: the file group's 185, the splitter's 3 and the
// main panel's 585 make 773. Down the main panel, 73 and 64 put the file label at 137. Moving one
// control therefore means adjusting its neighbours' rows as well.
void TestPlayerWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds");

    QTest::newRow("FileGroup") << "FileGroup"
                               << "" << QRect(0, 0, 185, 305);
    QTest::newRow("MainDriveCombo") << "MainDriveCombo"
                                    << "FileGroup" << QRect(8, 16, 169, 19);
    QTest::newRow("MainDirList") << "MainDirList"
                                 << "FileGroup" << QRect(8, 40, 169, 97);
    // The list leaves room under it for the fields that say how audio and MAT files are read.
    QTest::newRow("MainFileList") << "MainFileList"
                                  << "FileGroup" << QRect(8, 144, 169, 69);
    QTest::newRow("FileReadingFields") << "FileReadingFields"
                                       << "FileGroup" << QRect(8, 219, 169, 50);
    QTest::newRow("MainFileEdit") << "MainFileEdit"
                                  << "FileGroup" << QRect(8, 276, 169, 21);
    QTest::newRow("FileSplitter") << "FileSplitter"
                                  << "" << QRect(185, 0, 3, 305);
    QTest::newRow("MainPanel") << "MainPanel"
                               << "" << QRect(188, 0, 585, 305);
    QTest::newRow("Panel2") << "Panel2"
                            << "MainPanel" << QRect(0, 0, 585, 73);
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "Panel2" << QRect(0, 0, 161, 73);
    QTest::newRow("BoardRangeCombo") << "BoardRangeCombo"
                                     << "GroupBox1" << QRect(8, 16, 145, 21);
    QTest::newRow("BoardRangeConfirmButton") << "BoardRangeConfirmButton"
                                             << "GroupBox1" << QRect(8, 40, 145, 25);
    QTest::newRow("HzRadios") << "HzRadios"
                              << "Panel2" << QRect(161, 0, 161, 73);
    QTest::newRow("ColRangeGroup") << "ColRangeGroup"
                                   << "MainPanel" << QRect(0, 73, 585, 64);
    QTest::newRow("FileLabel") << "FileLabel"
                               << "MainPanel" << QRect(0, 137, 585, 24);
    QTest::newRow("PlayReportLabel") << "PlayReportLabel"
                                     << "MainPanel" << QRect(408, 256, 169, 17);
    QTest::newRow("LoadButton") << "LoadButton"
                                << "MainPanel" << QRect(8, 272, 75, 25);
    QTest::newRow("PlayButton") << "PlayButton"
                                << "MainPanel" << QRect(408, 272, 169, 25);
}

void TestPlayerWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);

    const auto form = makeForm();
    QWidget* widget = control(*form, name);
    // The name comes from a data row, so a misspelt one fails here instead of dereferencing null
    // on the next line.
    QVERIFY(widget);
    // The parent is compared too, because the same rectangle in another parent would be another
    // place in the window.
    QCOMPARE(widget->parentWidget(), parent.isEmpty() ? form->centralWidget() : control(*form, parent));
    QCOMPARE(widget->geometry(), bounds);
}

void TestPlayerWindow::anchorsFollowResize() {
    const auto form = makeForm();
    // The window grows by 127 pixels in width (900 - 773) and by 95 in height (400 - 305); each
    // expected rectangle below differs from layout_data by one, both or neither of these.
    form->setClientWidth(900);
    form->setClientHeight(400);

    QCOMPARE(controls(*form).MainPanel->geometry(), QRect(188, 0, 712, 400));
    // Held to the right and bottom edges: 408 + 127 = 535 and 272 + 95 = 367, with the size
    // unchanged.
    QCOMPARE(controls(*form).PlayButton->geometry(), QRect(535, 367, 169, 25));
    QCOMPARE(controls(*form).PlayReportLabel->geometry(), QRect(535, 351, 169, 17));
    // Held to the left and bottom edges: the button moves down by 95 and stays at x = 8.
    QCOMPARE(controls(*form).LoadButton->geometry(), QRect(8, 367, 75, 25));
    QCOMPARE(controls(*form).MainFileEdit->geometry(), QRect(8, 371, 169, 21));
    // The list takes up the file group's extra height, 69 + 95 = 164, while the name edit below it
    // moves down by the same 95.
    QCOMPARE(controls(*form).MainFileList->geometry(), QRect(8, 144, 169, 164));
    QCOMPARE(controls(*form).ColRangeGroup->geometry(), QRect(0, 73, 712, 64));
}

void TestPlayerWindow::splitterResizesFileGroup() {
    const auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Mouse positions are relative to the splitter, so going from x = 1 to x = 41 drags it 40
    // pixels to the right.
    QTest::mousePress(controls(*form).FileSplitter, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseMove(controls(*form).FileSplitter, QPoint(41, 100));
    // Checked before the button is released, so the panels have to follow the drag itself. The
    // file group grows by 40 to 225, the main panel starts at 228 and shrinks to 545, and the name
    // edit widens from 169 to 209.
    QCOMPARE(controls(*form).FileGroup->width(), 225);
    QCOMPARE(controls(*form).FileSplitter->x(), 225);
    QCOMPARE(controls(*form).MainPanel->geometry(), QRect(228, 0, 545, 305));
    QCOMPARE(controls(*form).MainFileEdit->width(), 209);

    // Dragged far left, the file group keeps a minimum width instead of vanishing.
    QTest::mouseMove(controls(*form).FileSplitter, QPoint(-400, 100));
    QTest::mouseRelease(controls(*form).FileSplitter, Qt::LeftButton, {}, QPoint(-400, 100));
    QCOMPARE(controls(*form).FileGroup->width(), 30);
}

void TestPlayerWindow::captions() {
    const auto form = makeForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Ondula"));
    QCOMPARE(controls(*form).FileGroup->title(), QStringLiteral("File"));
    QCOMPARE(controls(*form).GroupBox1->title(), QStringLiteral("Board Range"));
    QCOMPARE(controls(*form).HzRadios->title(), QStringLiteral("Sample Hz"));
    QCOMPARE(controls(*form).ColRangeGroup->title(), QStringLiteral("Channel Ranges"));
    QCOMPARE(controls(*form).LoadButton->text(), QStringLiteral("&Load File"));
    QCOMPARE(controls(*form).PlayButton->text(), QStringLiteral("&Play"));
    QStringList items;
    // The order matters as much as the text: other tests choose ranges by these indexes.
    for (int i = 0; i < controls(*form).BoardRangeCombo->count(); ++i)
        items.append(controls(*form).BoardRangeCombo->itemText(i));
    QCOMPARE(items, (QStringList{"0-5V", "±5V", "0-10V", "±10V"}));
    QStringList radios;
    for (const QRadioButton* radio : controls(*form).HzRadios->findChildren<QRadioButton*>())
        radios.append(radio->text());
    // The ampersands mark the letters that work with Alt. The order gives the item indexes used
    // elsewhere: 0 for 500, 1 for 1,000 and 2 for 2,000.
    QCOMPARE(radios, (QStringList{"&500", "&1,000", "&2,000"}));
    QVERIFY(!controls(*form).BoardRangeCombo->isEditable());
}

void TestPlayerWindow::tabOrder() {
    const auto form = makeForm();
    // Channel boxes come into being with a table, so one is loaded first; they must take their
    // place in the middle of the order, not at its end.
    load(*form, writeFile("two.txt", "1\t2\n"));
    QCOMPARE(form->channelRangeCombos().size(), 2);

    const QList<QWidget*> expected{
        controls(*form).MainDriveCombo,      controls(*form).MainDirList,
        controls(*form).MainFileList,        controls(*form).MainFileEdit,
        controls(*form).BoardRangeCombo,     controls(*form).BoardRangeConfirmButton,
        controls(*form).HzRadios->button(0), PlayerControls::named<QComboBox>(*form, "PassesCombo"),
        form->channelRangeCombos()[0],       form->channelRangeCombos()[1],
        controls(*form).LoadButton,          PlayerControls::named<QPushButton>(*form, "StopButton"),
        controls(*form).PlayButton};
    QList<QWidget*> chain;
    QWidget* widget = controls(*form).MainDriveCombo;
    // Walks the window's circular focus chain from the first control, keeping those that are
    // expected and passing over the others. It ends on coming round again or once all are found.
    // The chain holds disabled controls too, which is why Stop and Play can be compared here
    // without being usable.
    do {
        if (expected.contains(widget))
            chain.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != controls(*form).MainDriveCombo && chain.size() < expected.size());
    QCOMPARE(chain, expected);
}

// The form's height is three quarters of the message font's, as 72 is of 96, rounded half to even.
// So -11 gives -8.25 and then -8, -10 gives -7.5 and then -8, and -14 gives -10.5 and then -10.
// Rounding halves away from zero would turn the last into -11.
void TestPlayerWindow::font_data() {
    QTest::addColumn<bool>("metricsRead");
    QTest::addColumn<int>("messageHeight");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("face");

    QTest::newRow("-11 gives -8") << true << -11 << -8 << "Message Face";
    QTest::newRow("-12 gives -9") << true << -12 << -9 << "Message Face";
    QTest::newRow("-10 gives -8, half to even") << true << -10 << -8 << "Message Face";
    QTest::newRow("-14 gives -10, half to even") << true << -14 << -10 << "Message Face";
    QTest::newRow("metrics unreadable: Tahoma at the design size") << false << 0 << -8 << "Tahoma";
}

void TestPlayerWindow::font() {
    QFETCH(bool, metricsRead);
    QFETCH(int, messageHeight);
    QFETCH(int, height);
    QFETCH(QString, face);

    // Replaces the reader that init installed, and has to do so before the window is made.
    setNonClientMetricsReader([&]() -> std::optional<NonClientMetrics> {
        if (!metricsRead)
            return std::nullopt;
        // The face name is followed by a NUL character and leftovers, as in a fixed-size buffer;
        // the form must take the part before the NUL only.
        return NonClientMetrics{messageHeight,
                                QStringLiteral("Message Face") + QChar(0) + QStringLiteral("junk")};
    });
    const auto form = makeForm();
    QCOMPARE(form->formFont().height, height);
    QCOMPARE(form->formFont().pixelsPerInch, 72);
    QCOMPARE(form->formFont().name, face);
    // The height is kept negative and the font's pixel size is its opposite, so -8 means 8 pixels.
    QCOMPARE(form->font().pixelSize(), -height);
    QCOMPARE(form->font().family(), face);
    // A control has to inherit the size from the form.
    QCOMPARE(controls(*form).LoadButton->font().pixelSize(), -height);
}

void TestPlayerWindow::load_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("channels");

    QTest::newRow("commas") << QByteArray("1,2\n3,4\n") << "table.txt - 2 Rows" << 2 << 2;
    // The last line has no line break and still counts as a row.
    QTest::newRow("one row") << QByteArray("1\t2\t3") << "table.txt - 1 Rows" << 1 << 3;
    QTest::newRow("header is no sample") << QByteArray("a\tv\n0\t1\n") << "table.txt - 1 Rows" << 1 << 2;
    // The board takes at most eight channels, so ten columns give eight boxes, and the label names
    // the two left out.
    QTest::newRow("10 columns") << QByteArray("1,2,3,4,5,6,7,8,9,10\n")
                                << "table.txt - 1 Rows. Not played: columns 9-10." << 1 << 8;
}

void TestPlayerWindow::load() {
    QFETCH(QByteArray, content);
    QFETCH(QString, label);
    QFETCH(int, rows);
    QFETCH(int, channels);

    const auto form = makeForm();
    // Four channels are loaded first, so the second load has to go down to two or three, or up to
    // eight, rather than start from an empty window.
    load(*form, writeFile("table.txt", "1\t2\t3\t4\n"));
    QCOMPARE(form->channelRangeCombos().size(), 4);

    load(*form, writeFile("table.txt", content));
    QVERIFY((form->table() != nullptr));
    QCOMPARE(int(form->table()->size()), rows);
    QCOMPARE(controls(*form).FileLabel->text(), label);
    QCOMPARE(form->channelRangeCombos().size(), channels);
    // Counts the group's own children as well: boxes of the earlier table that were merely hidden,
    // or left out of the list, would show up here.
    QCOMPARE(controls(*form).ColRangeGroup->findChildren<QComboBox*>().size(), channels);
    QCOMPARE(controls(*form).ColRangeGroup->findChildren<QLabel*>().size(), channels);
    // A table alone is not enough for Play, as no range has been confirmed yet.
    QVERIFY(!controls(*form).PlayButton->isEnabled());

    // A loaded table enables Play once the board range is confirmed.
    confirm(*form, 0);
    QVERIFY(controls(*form).PlayButton->isEnabled());
}

void TestPlayerWindow::failedLoadSaysWhy_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // written to the name unless null
    QTest::addColumn<QString>("label");

    QTest::newRow("missing") << "missing.txt" << QByteArray()
                             << "missing.txt - not loaded: No such file or directory";
    // The edit's text at start is a mask; pressing Load File with it unchanged treats it as a file
    // name.
    QTest::newRow("the mask") << "*.*" << QByteArray() << "*.* - not loaded: No such file or directory";
    QTest::newRow("a folder") << "folder" << QByteArray() << "folder - not loaded: a folder, not a file";
    // 1e999 exceeds the largest double, about 1.8e308. The header counts as row 1, so the number
    // is in row 2 of the message.
    QTest::newRow("number beyond a double")
        << "huge.txt" << QByteArray("t\n1e999\n")
        << "huge.txt - not loaded: the number 1e999 in row 2 is too large";
    QTest::newRow("no numeric column")
        << "words.txt" << QByteArray("a,b\nc\n") << "words.txt - not loaded: no column of numbers";
    // An empty QByteArray made from "" is not null, so the test does write this file; the rows
    // with a null one leave the name without a file.
    QTest::newRow("empty") << "empty.txt" << QByteArray("") << "empty.txt - not loaded: the file is empty";
    // The length is given because the bytes include a NUL, at which a plain string would end. The
    // literal is split after \x7f since the E that follows would be read as another hex digit.
    QTest::newRow("binary") << "program"
                            << QByteArray("\x7f"
                                          "ELF\x02\0\x01",
                                          7)
                            << "program - not loaded: no column of numbers; the file holds NUL bytes and may "
                               "not be text";
}

// A load that fails leaves no table nor the previous table's channel boxes, and says why in the
// window; the ranges chosen come back with the next table.
void TestPlayerWindow::failedLoadSaysWhy() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, label);
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    if (!content.isNull())
        writeFile(name, content);
    // Bare names resolve in the folder the window shows, and a new window starts in the current
    // folder, so this has to precede makeForm.
    QVERIFY(QDir::setCurrent(m_dir->path()));

    const auto form = makeForm();
    // Confirmed before the first load, so that both channels start at range 1. The second is then
    // set to 3, giving a pair that can be recognised when it returns.
    confirm(*form, 1);
    load(*form, writeFile("good.txt", "1\t2\n"));
    QVERIFY(controls(*form).PlayButton->isEnabled());
    QVERIFY(choose(form->channelRangeCombos()[1], 3));

    load(*form, name);
    QVERIFY(!(form->table() != nullptr));
    QCOMPARE(controls(*form).FileLabel->text(), label);
    QVERIFY(!controls(*form).PlayButton->isEnabled());
    QVERIFY(form->channelRangeCombos().isEmpty());
    // The labels have to go along with the boxes, leaving nothing at all in the group.
    QVERIFY(controls(*form).ColRangeGroup->findChildren<QWidget*>().isEmpty());
    // The reason is shown in the label alone; a failed load must not interrupt with a message box.
    QVERIFY(m_boxes.isEmpty());
    load(*form, m_dir->filePath("good.txt"));
    QCOMPARE(selections(*form), (QList<int>{1, 3}));
}

void TestPlayerWindow::fileNameBytesRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("sine.txt") << "sine.txt";
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xF0\x9F\x8E\xB5.txt")
                           << QString::fromUtf8("café 🎵.txt");
    // A byte that is not part of valid UTF-8 becomes the code unit 0xDC00 plus the byte: E9 turns
    // into DCE9. A valid text never contains such a lone surrogate, so it can be turned back into
    // the byte.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9.txt")
                                  << QStringLiteral("caf") + QChar(0xDCE9) + ".txt";
    // A lead byte with nothing after it is kept in the same way, not dropped or replaced.
    QTest::newRow("cut sequence") << QByteArray("a\xC3") << QStringLiteral("a") + QChar(0xDCC3);
    // C0 AF is an overlong way to write a slash. Decoding it as one would put a path separator
    // into a file name.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString(QChar(0xDCC0)) + QChar(0xDCAF);
    // These three bytes would decode to U+DCE9, the very code that stands for the single byte E9.
    // Keeping each byte by itself leaves the two names distinct.
    QTest::newRow("encoded surrogate")
        << QByteArray("\xED\xB3\xA9") << QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA9);
}

void TestPlayerWindow::fileNameBytesRoundTrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fileNameText(bytes), text);
    // The way back has to give exactly the bytes on disk, otherwise a listed file could not be
    // opened.
    QCOMPARE(fileNameBytes(text), bytes);
}

// Such names are left out by Qt's own listing; picked in the list, the file loads.
void TestPlayerWindow::nonUtf8FileNameListedAndLoaded() {
    const QByteArray name("caf\xE9.txt");
    // The path is put together as bytes, and the file made with the system call, so that no
    // conversion of the name through text takes part in the setup.
    const QByteArray path = QFile::encodeName(m_dir->path()) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "1\n2\n", 4), 4);
    ::close(fd);
    const auto form = makeForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));
    // The folder holds just this one file, so the count shows that it was listed.
    QCOMPARE(controls(*form).MainFileList->count(), 1);

    const QRect item = controls(*form).MainFileList->visualItemRect(controls(*form).MainFileList->item(0));
    QTest::mouseClick(controls(*form).MainFileList->viewport(), Qt::LeftButton, {}, item.center());
    // Compared as bytes: what the edit shows may look odd, but it must still name the file.
    QCOMPARE(fileNameBytes(controls(*form).MainFileEdit->text()), name);
    QTest::mouseClick(controls(*form).LoadButton, Qt::LeftButton);
    // Waits for the label itself instead of isWorking, and so covers the whole load.
    QTRY_COMPARE(controls(*form).FileLabel->text(), fileNameText(name) + " - 2 Rows");
    ::unlink(path.constData()); // which QTemporaryDir cannot name
}

void TestPlayerWindow::channelCountGrowsAndShrinks() {
    const auto form = makeForm();
    load(*form, writeFile("three.txt", "1\t2\t3\n"));
    // With no board range chosen, channels start at index 0, 0-5V.
    QCOMPARE(selections(*form), (QList<int>{0, 0, 0}));
    const QList<QLabel*> labels = channelLabels(*form);
    QCOMPARE(labels.size(), 3);
    // Label and box share a column, and columns are 72 pixels apart: the third channel is at 2 *
    // 72 + 8 = 152.
    for (int i = 0; i < 3; ++i) {
        const QComboBox* combo = form->channelRangeCombos()[i];
        QCOMPARE(labels[i]->text(), QStringLiteral("Ch %1").arg(i + 1));
        QCOMPARE(labels[i]->geometry(), QRect(i * 72 + 8, 16, 64, 16));
        QCOMPARE(combo->geometry(), QRect(i * 72 + 8, 32, 64, 21));
        QCOMPARE(combo->parentWidget(), controls(*form).ColRangeGroup);
        QCOMPARE(combo->count(), 4);
        QCOMPARE(combo->itemText(1), QStringLiteral("±5V"));
        QVERIFY(!combo->isEditable());
        QVERIFY(combo->isVisibleTo(form.get()));
    }
    QVERIFY(choose(form->channelRangeCombos()[1], 2));

    // A QPointer turns null when its object is deleted, so the check after the load tells a
    // deleted box from a hidden one.
    QPointer<QComboBox> dropped = form->channelRangeCombos()[2];
    load(*form, writeFile("two.txt", "1\t2\n"));
    QVERIFY(dropped.isNull());
    // The second channel keeps the 2 chosen for it across the change of table.
    QCOMPARE(selections(*form), (QList<int>{0, 2}));

    QVERIFY(choose(controls(*form).BoardRangeCombo, 3));
    load(*form, writeFile("eight.txt", "1\t2\t3\t4\t5\t6\t7\t8\n"));
    // Channels that were there keep their ranges, while added ones start at the board range chosen
    // now, 3, even though it is not confirmed. The third channel does not get back the 0 it had in
    // the first table: a range is forgotten when a narrower table drops its channel.
    QCOMPARE(selections(*form), (QList<int>{0, 2, 3, 3, 3, 3, 3, 3}));
    QCOMPARE(channelLabels(*form)[7]->text(), QStringLiteral("Ch 8"));
    // The eighth column starts at 7 * 72 + 8 = 512, and its box ends at 576, within the main
    // panel's 585.
    QCOMPARE(form->channelRangeCombos()[7]->geometry(), QRect(512, 32, 64, 21));

    // A file with nothing to play is refused: no channel is shown, and their ranges come back with
    // the next table.
    load(*form, writeFile("empty.txt", ""));
    QVERIFY(form->channelRangeCombos().isEmpty());
    QVERIFY(channelLabels(*form).isEmpty());
    load(*form, m_dir->filePath("eight.txt"));
    QCOMPARE(selections(*form), (QList<int>{0, 2, 3, 3, 3, 3, 3, 3}));
}

// Made as small as it goes: every control inside its parent, none over another.
void TestPlayerWindow::smallestWindowKeepsControlsWhole() {
    const auto form = makeForm();
    form->makeRoomForPreview();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Minus 9 volts lies outside the 0-5V that the channels start with, so all eight clip and the
    // clip lines take up room as well.
    load(*form, writeFile("eight.txt", "-9\t-9\t-9\t-9\t-9\t-9\t-9\t-9\n"));
    // Asks for less than the window allows, so that it stops at its minimum size. The check
    // retries because the minimum can still be settling after the load.
    form->resize(300, 200);
    QTRY_COMPARE(form->size(), form->minimumSize());
    for (const char* parent :
         {"FileGroup", "MainPanel", "Panel2", "GroupBox1", "ColRangeGroup", "PassesGroup"}) {
        const auto* container = PlayerControls::named<QWidget>(*form, parent);
        QList<QWidget*> children;
        // Direct children only, since their geometry is in the container's own coordinates; hidden
        // ones are left out because they may lie anywhere.
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                children.append(child);
        for (const QWidget* child : children) {
            QVERIFY2(container->rect().contains(child->geometry()), qPrintable(child->objectName()));
            // The play report's lowest pixel row touches Play's top, as laid out; no more.
            for (const QWidget* other : children)
                if (other != child)
                    QVERIFY2(child->geometry().intersected(other->geometry()).height() <= 1,
                             qPrintable(child->objectName() + u'/' + other->objectName()));
        }
    }
    // Eight channels clip: the preview keeps room to be read, the lines scroll below it.
    QVERIFY(PlayerControls::named<QLabel>(*form, "ClipLabel")->isVisibleTo(form.get()));
    QVERIFY(controls(*form).Preview->height() >= 40);
}

// All combinations of two fonts, two window sizes and three channel counts, twelve rows in all.
void TestPlayerWindow::layoutHoldsAtEveryFontAndSize_data() {
    QTest::addColumn<int>("messageHeight"); // the desktop's font, as the system metrics give it
    QTest::addColumn<QSize>("windowSize");  // none: as small as it goes
    QTest::addColumn<int>("channels");
    // A message font of 11 pixels gives the form's 8; one of 16 gives 12, as 144 dpi does.
    for (const auto& [fontName, messageHeight] : {std::pair{"96 dpi", -11}, std::pair{"144 dpi", -16}})
        for (const auto& [sizeName, windowSize] :
             {std::pair{"smallest", QSize()}, std::pair{"1366x768", QSize(1366, 768)}})
            for (const int channels : {1, 3, 8})
                QTest::addRow("%s, %s, %d channels", fontName, sizeName, channels)
                    << messageHeight << windowSize << channels;
}

// Every control whole inside its group, below the group's caption, and on a 1366 x 768 screen; no
// two side by side over each other; every lane of the preview readable; the clip lines whole.
void TestPlayerWindow::layoutHoldsAtEveryFontAndSize() {
    QFETCH(int, messageHeight);
    QFETCH(QSize, windowSize);
    QFETCH(int, channels);
    // The height is captured by value, and the reader is installed before the window is made,
    // because the arrangement is computed from the font.
    setNonClientMetricsReader([messageHeight] {
        return std::optional<NonClientMetrics>({messageHeight, QStringLiteral("DejaVu Sans")});
    });
    const auto form = makeForm();
    form->makeRoomForPreview();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Each channel clips on the range it starts with.
    const QByteArray row = QByteArray("-9\t").repeated(channels - 1) + "-9\n";
    load(*form, writeFile("clipping.txt", row + row));
    // The screen's size is the window's frame.
    const QSize frame = form->frameGeometry().size() - form->size();
    // resize sets the size without the frame, so the frame is taken off first for the whole window
    // to measure 1366 by 768. An invalid size in the row asks for the smallest window instead.
    form->resize(windowSize.isValid() ? windowSize - frame : QSize(300, 200));
    QTRY_COMPARE(form->size(), windowSize.isValid() ? windowSize - frame : form->minimumSize());
    // Holds for the smallest window too: with the larger font and eight channels, the minimum
    // itself must still fit the screen, frame included.
    QVERIFY(QRect(0, 0, 1366, 768).contains(QRect(QPoint(), form->frameGeometry().size())));

    QList<QWidget*> containers{form->centralWidget()};
    for (const char* name : {"FileGroup", "MainPanel", "Panel2", "GroupBox1", "HzRadios", "PassesGroup",
                             "ColRangeGroup", "PreviewArea"})
        containers.append(PlayerControls::named<QWidget>(*form, name));
    for (const QWidget* container : std::as_const(containers)) {
        // In a group box the caption takes up the top of the area, so only the space below it
        // counts as inside.
        QRect inside = container->rect();
        if (qobject_cast<const QGroupBox*>(container))
            inside.setTop(container->contentsRect().top());
        QList<QWidget*> children;
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                children.append(child);
        for (const QWidget* child : children) {
            // The text is part of the message because some controls, such as radio buttons, may be
            // easier to tell by caption than by object name.
            QVERIFY2(inside.contains(child->geometry()),
                     qPrintable(container->objectName() + u'/' + child->objectName() + u'/' +
                                child->property("text").toString()));
            for (const QWidget* other : children)
                if (other != child)
                    QVERIFY2(child->geometry().intersected(other->geometry()).height() <= 1,
                             qPrintable(child->objectName() + u'/' + other->objectName()));
        }
    }

    const QList<QRect> lanes = controls(*form).Preview->laneAreas();
    // One or two channels share a single lane; from three on, each channel has its own.
    QCOMPARE(lanes.size(), channels > 2 ? channels : 1);
    for (const QRect& lane : lanes)
        QVERIFY2(lane.height() >= WavePreview::minimumLaneHeight, qPrintable(QString::number(lane.height())));

    // As many whole lines as clip, up to three, and no part of another.
    const auto* clipLabel = PlayerControls::named<QLabel>(*form, "ClipLabel");
    const QWidget* shown = clipLabel->parentWidget(); // the scroll area's view
    QVERIFY(shown->isVisible());
    const int lineHeight = clipLabel->fontMetrics().lineSpacing();
    // Integer division counts the whole lines that fit: one, three and, with eight channels, still
    // three.
    QCOMPARE(shown->height() / lineHeight, std::min(channels, 3));
    // A little spare room is allowed, but less than a quarter of a line. With lines of 12 pixels
    // and three shown, 36 to 38 pixels pass and 39 fail.
    QVERIFY2(shown->height() % lineHeight < lineHeight / 4, qPrintable(QString::number(shown->height())));
}

void TestPlayerWindow::longLoadLineReadWhole_data() {
    QTest::addColumn<int>("messageHeight");
    QTest::addColumn<bool>("smallest");
    for (const auto& [fontName, messageHeight] : {std::pair{"96 dpi", -11}, std::pair{"144 dpi", -16}})
        for (const bool smallest : {false, true})
            QTest::addRow("%s, %s", fontName, smallest ? "smallest" : "default size")
                << messageHeight << smallest;
}

// A load line longer than the window is wide wraps below the boxes, every word of it shown; the
// preview gives it the room and keeps its own, and the buttons stay where they were. Loaded again,
// the line keeps its room meanwhile; a short line takes back the row it had.
void TestPlayerWindow::longLoadLineReadWhole() {
    QFETCH(int, messageHeight);
    QFETCH(bool, smallest);
    setNonClientMetricsReader([messageHeight] {
        return std::optional<NonClientMetrics>({messageHeight, QStringLiteral("DejaVu Sans")});
    });
    const auto form = makeForm();
    form->makeRoomForPreview();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (smallest) {
        // Smaller than the window allows, so the window ends up at its minimum size.
        form->resize(300, 200);
        QTRY_COMPARE(form->size(), form->minimumSize());
    }
    const QString shortLine = m_dir->filePath("short.txt");
    // A short line is loaded first, and the places it leaves are noted as the reference for all
    // that follows.
    load(*form, writeFile("short.txt", "1\n"));
    auto* previewArea = PlayerControls::named<QWidget>(*form, "PreviewArea");
    const QRect shortPreview = previewArea->geometry();
    const QRect play = controls(*form).PlayButton->geometry();
    const QRect loadButton = controls(*form).LoadButton->geometry();

    const QString stepped = writeFile("stepped.txt", steppedTable);
    load(*form, stepped);
    // The long line puts several notices together: the time column, how the rows are played, the
    // runs left out and a value that cannot be read.
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral(
                 "stepped.txt - 3 Rows (column 1 is time, uneven steps 1.5 to 2.5 ms; played one row "
                 "per sample at 1,000 rows/s). Not played: runs 2-3 of 3. Row 5, column 3: 'end' is not "
                 "a valid floating point value; Play will fail."));
    // loadLineHidden returns what part of the line is not shown, which also serves as the failure
    // message; empty means that all of it can be read.
    QVERIFY2(loadLineHidden(*form).isEmpty(), qPrintable(loadLineHidden(*form)));
    // QRect::bottom is the last row inside the rectangle, so adding 5 leaves four free pixels
    // between the line and the preview.
    QCOMPARE(previewArea->y(), controls(*form).FileLabel->geometry().bottom() + 5);
    for (const QRect& lane : controls(*form).Preview->laneAreas())
        QVERIFY(lane.height() >= WavePreview::minimumLaneHeight);
    QVERIFY(controls(*form).MainPanel->rect().contains(controls(*form).PlayButton->geometry()));
    // At the smallest size there may be no room to spare for the wrapped line, and the window can
    // grow and take its buttons along; there the test asks only that Play stays inside the panel.
    if (!smallest) {
        QCOMPARE(controls(*form).PlayButton->geometry(), play);
        QCOMPARE(controls(*form).LoadButton->geometry(), loadButton);
    }

    const QRect longPreview = previewArea->geometry();
    // Loads the same file once more and looks while the load is still running: the preview must
    // not jump up and down again between the two identical lines.
    QTest::mouseClick(controls(*form).LoadButton, Qt::LeftButton);
    QVERIFY(form->isWorking());
    QCOMPARE(previewArea->geometry(), longPreview);
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(previewArea->geometry(), longPreview);

    load(*form, shortLine);
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("short.txt - 1 Rows"));
    QVERIFY2(loadLineHidden(*form).isEmpty(), qPrintable(loadLineHidden(*form)));
    // Only the top edge is compared, as the window may have become taller meanwhile.
    QCOMPARE(previewArea->y(), shortPreview.y());
}

// What opening a table from a file manager does: the name is in the edit and the table loaded.
void TestPlayerWindow::fileGivenAtStartIsLoaded() {
    const QString path = writeFile("two rows.csv", "1,2\n3,4\n");
    const auto form = makeForm();
    // Starts the load without a click and returns before it is done, so the edit is checked at
    // once and the label after the wait.
    form->loadAtStart(path);
    QCOMPARE(controls(*form).MainFileEdit->text(), path);
    QTRY_VERIFY_WITH_TIMEOUT(!form->isWorking(), 60000); // the load runs off the GUI thread
    // The label shows the bare file name, while the edit keeps the full path; the space in the
    // name must survive both.
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("two rows.csv - 2 Rows"));
    QCOMPARE(form->channelRangeCombos().size(), 2);
}

void TestPlayerWindow::namedForAssistiveTechnology_data() {
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::newRow("file name") << "MainFileEdit"
                               << "File name" << int(QAccessible::EditableText);
    QTest::newRow("preview") << "Preview"
                             << "Preview" << int(QAccessible::Chart);
    QTest::newRow("progress") << "PlayProgress"
                              << "Play progress" << int(QAccessible::ProgressBar);
    QTest::newRow("passes") << "PassesCombo"
                            << "Passes" << int(QAccessible::ComboBox);
    QTest::newRow("pass count") << "PassesSpin"
                                << "Number of passes" << int(QAccessible::SpinBox);
    QTest::newRow("stop") << "StopButton"
                          << "Stop" << int(QAccessible::Button);
    QTest::newRow("first column is time") << "TimeColumnBox"
                                          << "First column is time" << int(QAccessible::CheckBox);
    QTest::newRow("one row per sample") << "RowsAsTheyAreBox"
                                        << "One row per sample" << int(QAccessible::CheckBox);
    QTest::newRow("full scale") << "FullScaleSpin"
                                << "Full scale" << int(QAccessible::SpinBox);
    QTest::newRow("MAT variable") << "VariableCombo"
                                  << "MAT variable" << int(QAccessible::ComboBox);
    QTest::newRow("simulation run") << "RunCombo"
                                    << "Simulation run" << int(QAccessible::ComboBox);
    // "channel 1" is not an object name: the test recognises the prefix and takes the box from the
    // window's list of channels.
    QTest::newRow("channel 1") << "channel 1"
                               << "Ch 1 range" << int(QAccessible::ComboBox);
    QTest::newRow("channel 2") << "channel 2"
                               << "Ch 2 range" << int(QAccessible::ComboBox);
}

void TestPlayerWindow::namedForAssistiveTechnology() {
    QFETCH(QString, objectName);
    QFETCH(QString, name);
    QFETCH(int, role);
    const auto form = makeForm();
    // Two channels have to exist before their boxes can be asked for.
    load(*form, writeFile("two.txt", "1\t2\n"));
    // "channel 2" is split at the space and gives index 1. value() returns null for an index out
    // of range, so an absent box fails the check below instead of crashing.
    QWidget* widget = objectName.startsWith(QStringLiteral("channel "))
                          ? form->channelRangeCombos().value(objectName.section(u' ', 1).toInt() - 1)
                          : form->findChild<QWidget*>(objectName);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    // Its own name, or for a box whose name is its value, the label it is known by.
    QStringList names{accessible->text(QAccessible::Name).remove(u'&')};
    // Collects the names of the objects that label this one, where a visible caption beside the
    // box supplies the name.
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        names.append(label->text(QAccessible::Name));
    QVERIFY2(names.contains(name), qPrintable(names.join(u'|')));
    // The role tells a screen reader what kind of control it is, so a right name on a wrong role
    // still fails.
    QCOMPARE(int(accessible->role()), role);
    // Reachable from the keyboard, unless it only shows.
    if (role != QAccessible::Chart && role != QAccessible::ProgressBar)
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);
}

// What the preview shows, in words, for a reader that cannot see it.
void TestPlayerWindow::previewDescribedInWords() {
    const auto form = makeForm();
    QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(controls(*form).Preview);
    QCOMPARE(preview->text(QAccessible::Description), QStringLiteral("No table loaded."));
    // On 0-5V the first channel's -4 and -1 clip, 2 of 4 samples, the first of them in row 2; the
    // second channel's 1 V fits. Four rows at 1,000 a second last 0.004 s.
    load(*form, writeFile("sine.txt", "0\t1\n-4\t1\n4\t1\n-1\t1\n"));
    QCOMPARE(preview->text(QAccessible::Description),
             QStringLiteral("2 channels, 0.004 s at 1000 rows a second. "
                            "Ch 1 clips 2 of 4 samples on 0-5V, first in row 2."));
    // No table is loaded again from here on: the description must follow the chosen range and rate
    // at once. On ±5V all four samples fit, and at 500 rows a second they last 0.008 s.
    QVERIFY(choose(form->channelRangeCombos()[0], 1));
    controls(*form).HzRadios->setItemIndex(0);
    QCOMPARE(preview->text(QAccessible::Description),
             QStringLiteral("2 channels, 0.008 s at 500 rows a second. Nothing clips."));
}

void TestPlayerWindow::namesResolveInShownDirectory_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");

    QTest::newRow("bare name") << "shown.txt"
                               << "shown.txt - 1 Rows";
    QTest::newRow("relative path") << "sub/deeper.txt"
                                   << "deeper.txt - 2 Rows";
    QTest::newRow("full path") << "FULL"
                               << "elsewhere.txt - 3 Rows";
}

void TestPlayerWindow::namesResolveInShownDirectory() {
    QFETCH(QString, typed);
    QFETCH(QString, label);

    // Each file has a different number of rows, so the label shows which of them was read, not
    // just that a load succeeded.
    writeFile("shown/shown.txt", "1\n");
    writeFile("shown/sub/deeper.txt", "1\n2\n");
    const QString full = writeFile("other/elsewhere.txt", "1\n2\n3\n");
    const auto form = makeForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->filePath("shown")));
    // The tree resolves symbolic links, so the expected path is made canonical too; a temporary
    // folder may itself lie behind a link.
    QCOMPARE(controls(*form).MainFileList->directory(),
             QFileInfo(m_dir->filePath("shown")).canonicalFilePath());

    load(*form, typed == u"FULL" ? full : typed);
    QCOMPARE(controls(*form).FileLabel->text(), label);
}

void TestPlayerWindow::fileListFillsEdit() {
    writeFile("b.txt", "1\n");
    writeFile("a.csv", "1\n");
    writeFile("noext", "1\n");
    QDir(m_dir->path()).mkdir("subdir");
    const auto form = makeForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));

    QStringList names;
    for (int i = 0; i < controls(*form).MainFileList->count(); ++i)
        names.append(controls(*form).MainFileList->item(i)->text());
    // Sorted by name, with the folder left out. The mask *.* takes in "noext" although it has no
    // dot.
    QCOMPARE(names, (QStringList{"a.csv", "b.txt", "noext"}));
    QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("*.*"));

    // Making a row current is enough to put its name into the edit; no double-click is needed.
    controls(*form).MainFileList->setCurrentRow(1);
    QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("b.txt"));
    QTest::mouseClick(controls(*form).LoadButton, Qt::LeftButton);
    QTRY_COMPARE(controls(*form).FileLabel->text(), QStringLiteral("b.txt - 1 Rows"));

    // A mask typed into the edit filters the list.
    controls(*form).MainFileEdit->clear();
    // The mask works while it is being typed, without Enter, and capital letters match b.txt all
    // the same.
    QTest::keyClicks(controls(*form).MainFileEdit, "*.TXT");
    QCOMPARE(controls(*form).MainFileList->count(), 1);
    QCOMPARE(controls(*form).MainFileList->item(0)->text(), QStringLiteral("b.txt"));

    // Another directory: nothing selected, the edit shows the mask again.
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->filePath("subdir")));
    QCOMPARE(controls(*form).MainFileList->count(), 0);
    QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("*.TXT"));
    // Showing a folder also makes it the process's current one, which is why cleanup goes back
    // before deleting the temporary folder.
    QCOMPARE(QDir::currentPath(), QFileInfo(m_dir->filePath("subdir")).canonicalFilePath());
}

void TestPlayerWindow::activatingInTheListOpensIt_data() {
    QTest::addColumn<QString>("list"); // the file list or the folder tree
    QTest::addColumn<bool>("byKey");   // Enter, or a double-click
    // Two lists and two ways of activating give four rows; the tag names both.
    for (const char* list : {"MainFileList", "MainDirList"})
        for (const bool byKey : {false, true})
            QTest::addRow("%s on an entry of %s", byKey ? "Enter" : "double-click", list) << list << byKey;
}

// As in a file dialog: a file double-clicked or entered in the list loads, a folder in the tree
// opens and nothing loads.
void TestPlayerWindow::activatingInTheListOpensIt() {
    QFETCH(QString, list);
    QFETCH(bool, byKey);
    writeFile("a.txt", "1\n");
    writeFile("b.txt", "1\t2\n3\t4\n");
    writeFile("sub/inner.txt", "1\n");
    const auto form = makeShownForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));
    // Loaded first, so that the label has a known text: in the folder case it must still say a.txt
    // at the end.
    load(*form, m_dir->filePath("a.txt"));
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("a.txt - 1 Rows"));

    // Both the file list and the folder tree are list widgets, so one piece of code can operate
    // either.
    auto* view = PlayerControls::named<QListWidget>(*form, qPrintable(list));
    const bool files = list == u"MainFileList";
    // value(0) gives null when nothing matches, which the next check catches.
    QListWidgetItem* entry =
        view->findItems(files ? QStringLiteral("b.txt") : QStringLiteral("sub"), Qt::MatchExactly).value(0);
    QVERIFY(entry);
    const QPoint at = view->visualItemRect(entry).center();
    if (byKey) {
        // The click gives the list the focus and makes the entry current; Return then acts on that
        // entry.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(view->hasFocus());
        QTest::keyClick(view->viewport(), Qt::Key_Return);
    } else {
        // A real double-click begins with a single click, and that click has effects of its own
        // here, such as filling the edit.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    if (files) {
        // Looked at before the event loop runs again: activating the entry has to start the load
        // itself.
        QVERIFY(form->isWorking());
        QTRY_VERIFY(!form->isWorking());
        QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("b.txt - 2 Rows"));
        QCOMPARE(form->channelRangeCombos().size(), 2);
        QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("b.txt"));
    } else {
        // Opening a folder must not start a load, even though the same gesture does so in the
        // other list.
        QVERIFY(!form->isWorking());
        QCOMPARE(controls(*form).MainDirList->directory(),
                 QFileInfo(m_dir->filePath("sub")).canonicalFilePath());
        QCOMPARE(controls(*form).MainFileList->item(0)->text(), QStringLiteral("inner.txt"));
        QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("a.txt - 1 Rows"));
    }
}

void TestPlayerWindow::listFollowsTheFileTyped_data() {
    // The word FOLDER is replaced with the real path in the test, as the temporary folder does not
    // exist yet when the rows are made.
    QTest::addColumn<QString>("typed");    // FOLDER: the shown folder's path
    QTest::addColumn<QString>("selected"); // none when nothing is
    QTest::newRow("bare name") << "b.txt"
                               << "b.txt";
    QTest::newRow("full path") << "FOLDER/b.txt"
                               << "b.txt";
    // Names the same file by a detour, so matching the typed text against the listed names would
    // not find it.
    QTest::newRow("path through a folder") << "sub/../b.txt"
                                           << "b.txt";
    QTest::newRow("in another folder") << "sub/inner.txt"
                                       << "";
    QTest::newRow("missing") << "missing.txt"
                             << "";
}

// A file named in the edit and loaded with Enter is highlighted in the list when the list holds it,
// and the highlight left on another file goes; the edit keeps what was typed.
void TestPlayerWindow::listFollowsTheFileTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    writeFile("a.txt", "1\n");
    writeFile("b.txt", "1\n");
    writeFile("sub/inner.txt", "1\n");
    const auto form = makeShownForm();
    // Canonical, so that the typed full path and the folder shown agree even if the temporary
    // folder lies behind a symbolic link.
    const QString folder = QFileInfo(m_dir->path()).canonicalFilePath();
    QVERIFY(controls(*form).MainDirList->setDirectory(folder));
    FileListBox* list = controls(*form).MainFileList;
    // a.txt is highlighted first by a click, so each row has to move that highlight or remove it;
    // with no highlight to begin with, the rows that expect none would prove little.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCOMPARE(list->selectedItems().value(0)->text(), QStringLiteral("a.txt"));

    typed.replace(QStringLiteral("FOLDER"), folder);
    QLineEdit* edit = controls(*form).MainFileEdit;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!form->isWorking());
    QStringList highlighted;
    for (const QListWidgetItem* item : list->selectedItems())
        highlighted.append(item->text());
    // Also holds for the load that fails: a highlight on a.txt would then point to a file that the
    // edit no longer names.
    QCOMPARE(highlighted, selected.isEmpty() ? QStringList() : QStringList{selected});
    // Selecting in the list normally writes the name into the edit. Here the selection follows the
    // edit, so a path typed in full must not be shortened to the listed name.
    QCOMPARE(edit->text(), typed);
}

void TestPlayerWindow::driveListStartsAtRoot() {
    const auto form = makeForm();
    QVERIFY(controls(*form).MainDriveCombo->count() >= 1);
    QCOMPARE(controls(*form).MainDriveCombo->itemText(0), QStringLiteral("/"));

    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));
    const QString shown = controls(*form).MainDirList->directory();
    // The drive shown has to be the one that holds the folder, so its path is the beginning of the
    // folder's path.
    QVERIFY(shown.startsWith(controls(*form).MainDriveCombo->currentText()));

    // Choosing the root drive shows the directory last shown on it.
    QVERIFY(controls(*form).MainDirList->setDirectory(QStringLiteral("/")));
    QCOMPARE(controls(*form).MainDirList->directory(), QStringLiteral("/"));
    controls(*form).MainDriveCombo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand.
    emit controls(*form).MainDriveCombo->activated(0);
    QCOMPARE(controls(*form).MainDirList->directory(), QStringLiteral("/"));
}

void TestPlayerWindow::confirmationEnablesPlayWithTable() {
    const auto form = makeForm();
    // Choosing a range enables Confirm but sends nothing yet.
    QVERIFY(choose(controls(*form).BoardRangeCombo, 2));
    QVERIFY(controls(*form).BoardRangeConfirmButton->isEnabled());
    QVERIFY(!controls(*form).PlayButton->isEnabled());

    QTest::mouseClick(controls(*form).BoardRangeConfirmButton, Qt::LeftButton);
    QCOMPARE(controls(*form).BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"));
    // Confirmed, but with no table there is nothing to play. The test load() goes the other way
    // round, table first, so both orders are covered.
    QVERIFY(!controls(*form).PlayButton->isEnabled());
    QVERIFY(m_boxes.isEmpty());

    load(*form, writeFile("t.txt", "1\n"));
    QVERIFY(controls(*form).PlayButton->isEnabled());
}

void TestPlayerWindow::confirmationError_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QString>("number");

    QTest::newRow("5") << QByteArray("5") << "5";
    // 0x80000001 is 2147483649 as an unsigned number; read as signed it would show as -2147483647.
    // The variable may hold decimal or hexadecimal.
    QTest::newRow("top bit set, shown unsigned") << QByteArray("0x80000001") << "2147483649";
    QTest::newRow("all bits set") << QByteArray("4294967295") << "4294967295";
}

void TestPlayerWindow::confirmationError() {
    QFETCH(QByteArray, status);
    QFETCH(QString, number);

    const auto form = makeForm();
    // With a table already there, the state of Play depends on the confirmation alone.
    load(*form, writeFile("t.txt", "1\n"));
    qputenv("KIVUSB_FAIL_SETRANGE", status);
    confirm(*form, 1);

    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Error %1 setting board range.").arg(number));
    QCOMPARE(m_boxes[0].caption, QStringLiteral("DACSetBoardRange Error %1").arg(number));
    QCOMPARE(m_boxes[0].flags, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
    // The box belongs to the player's window, not to none.
    QCOMPARE(m_boxes[0].parent, form.get());
    QCOMPARE(controls(*form).BoardRangeConfirmButton->text(), QStringLiteral("Confirm"));
    QVERIFY(!controls(*form).PlayButton->isEnabled());

    // Pressed again once the board answers, it confirms; a later failure changes nothing.
    qunsetenv("KIVUSB_FAIL_SETRANGE");
    // The same range is sent again with a second press; it does not have to be chosen anew after
    // the failure.
    QTest::mouseClick(controls(*form).BoardRangeConfirmButton, Qt::LeftButton);
    QVERIFY(controls(*form).PlayButton->isEnabled());
    qputenv("KIVUSB_FAIL_SETRANGE", status);
    QTest::mouseClick(controls(*form).BoardRangeConfirmButton, Qt::LeftButton);
    QCOMPARE(m_boxes.size(), 2);
    // The failed attempt is reported, but the window goes on from the confirmation that succeeded
    // before it.
    QCOMPARE(controls(*form).BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"));
    QVERIFY(controls(*form).PlayButton->isEnabled());
}

void TestPlayerWindow::boardRangeChangeAfterConfirmation() {
    const auto form = makeForm();
    confirm(*form, 1);
    load(*form, writeFile("t.txt", "1\t2\n"));
    // Both channels take the board range that was chosen when the table came.
    QCOMPARE(selections(*form), (QList<int>{1, 1}));

    QVERIFY(choose(controls(*form).BoardRangeCombo, 3));
    QVERIFY(controls(*form).PlayButton->isEnabled());
    QCOMPARE(controls(*form).BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"));
    // Channels that already exist keep their ranges when the board range box changes; the box
    // affects only those added later.
    QCOMPARE(selections(*form), (QList<int>{1, 1}));
    // The board is still at the confirmed range, and the window says so until Confirm sends the new one.
    auto* note = PlayerControls::named<QLabel>(*form, "BoardRangeNote");
    QCOMPARE(note->text(), QStringLiteral("Board at ±5V: press Confirm to send ±10V"));
    // Choosing the confirmed range again clears the note without a press, since window and board
    // agree once more.
    QVERIFY(choose(controls(*form).BoardRangeCombo, 1));
    QVERIFY(note->text().isEmpty());
    QVERIFY(choose(controls(*form).BoardRangeCombo, 3));
    QTest::mouseClick(controls(*form).BoardRangeConfirmButton, Qt::LeftButton);
    QVERIFY(note->text().isEmpty());

    load(*form, writeFile("t3.txt", "1\t2\t3\n"));
    // The first two channels keep 1, and the third, new with this table, starts at the range
    // chosen now.
    QCOMPARE(selections(*form), (QList<int>{1, 1, 3}));
}

void TestPlayerWindow::enterLoads_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in the name") << "MainFileEdit" << int(Qt::Key_Return) << int(Qt::NoModifier);
    // Enter on the number pad is a key of its own and comes with the keypad modifier, so it needs
    // a row to itself.
    QTest::newRow("Enter in the name") << "MainFileEdit" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return on Load File") << "LoadButton" << int(Qt::Key_Return) << int(Qt::NoModifier);
}

void TestPlayerWindow::enterLoads() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    writeFile("table.txt", "1\t2\n3\t4\n");
    const auto form = makeShownForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));
    // Picking the file in the list fills the edit; it does not load by itself, so the load seen
    // below comes from the key.
    QTest::mouseClick(
        controls(*form).MainFileList->viewport(), Qt::LeftButton, {},
        controls(*form).MainFileList->visualItemRect(controls(*form).MainFileList->item(0)).center());
    QCOMPARE(controls(*form).MainFileEdit->text(), QStringLiteral("table.txt"));

    QWidget* focused = control(*form, focus);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Checked right after the key, before the event loop can finish the load.
    QVERIFY(form->isWorking());
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("table.txt - 2 Rows"));
}

// While a load runs, Load File and Play are disabled: Alt and their letters, typed in the name
// edit, change nothing, and the next load finds the file. Idle, Play's letter is still nothing.
void TestPlayerWindow::lettersOfDisabledButtonsLeaveName() {
    writeFile("table.txt", "1\t2\n3\t4\n");
    const auto form = makeShownForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(m_dir->path()));
    QLineEdit* edit = controls(*form).MainFileEdit;
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, "table.txt");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!controls(*form).LoadButton->isEnabled());

    // The letters are sent with no wait between them and the Return above, so they arrive while
    // both buttons are disabled. One that reached the edit as text would give a name such as
    // "table.txtp", which the next load would not find.
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_P, Qt::Key_L})
        QTest::keyClick(edit, key, Qt::AltModifier);
    QVERIFY(form->isWorking()); // the keys came while the load ran
    QCOMPARE(edit->text(), QStringLiteral("table.txt"));
    QTRY_VERIFY(!form->isWorking());

    // Play is disabled for another reason now: the load is over, but no range is confirmed.
    QVERIFY(!controls(*form).PlayButton->isEnabled());
    QTest::keyClick(edit, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(edit->text(), QStringLiteral("table.txt"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("table.txt - 2 Rows"));
}

void TestPlayerWindow::folderWithoutRightsSaysWhy_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("gone");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no rights") << 0 << false << "Permission denied";
    // With the execute bit alone a folder can be entered but not listed; with the read bit alone,
    // in the next row, it is the other way round. The tree needs both.
    QTest::newRow("entered, not read") << 0100 << false << "Permission denied";
    QTest::newRow("read, not entered") << 0400 << false << "Permission denied";
    QTest::newRow("gone since shown") << 0755 << true << "No such file or directory";
}

// Double-clicked in the tree, a folder that cannot be opened leaves the tree and the file list on
// the folder shown, so a file picked from the list is that folder's; the file label says why.
void TestPlayerWindow::folderWithoutRightsSaysWhy() {
    if (::geteuid() == 0) {
        // Root reads every folder: the check runs again as a user without rights, from a copy
        // that such a user can run wherever the checkout lies.
        if (!m_reachableCopy)
            m_reachableCopy = std::make_unique<ReachableCopy>();
        if (!m_reachableCopy->isValid())
            QSKIP(qPrintable(QStringLiteral("cannot run as another user: ") + m_reachableCopy->error()));
        // Qt Test takes "function:tag" as an argument and then runs that single data row.
        const QString test =
            QStringLiteral("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag());
        // Starts the same test program as an unprivileged user on the same platform plugin. There
        // the user id is not 0, so that run skips this branch and does the actual check.
        QProcess asNobody;
        asNobody.setProcessChannelMode(QProcess::MergedChannels);
        asNobody.setProcessEnvironment(m_reachableCopy->environment());
        asNobody.setWorkingDirectory(m_reachableCopy->folder());
        asNobody.start(QStringLiteral("setpriv"),
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", m_reachableCopy->program(),
                        "-platform", QGuiApplication::platformName(), test});
        QVERIFY(asNobody.waitForFinished(300000));
        const QByteArray output = asNobody.readAll();
        // The exit code of a Qt Test program counts its failures; the other program's output
        // becomes the message of this one.
        QVERIFY2(asNobody.exitStatus() == QProcess::NormalExit && asNobody.exitCode() == 0,
                 output.constData());
        // A skipped test also ends with exit code 0, so the PASS line for this very row has to be
        // in the output as well.
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestPlayerWindow::%1(%2)")
                                     .arg(QTest::currentTestFunction(), QTest::currentDataTag())
                                     .toUtf8()),
                 output.constData());
        return;
    }
    QFETCH(int, mode);
    QFETCH(bool, gone);
    QFETCH(QString, reason);
    const QString shown = QFileInfo(m_dir->path()).canonicalFilePath();
    writeFile("shown.txt", "1\n");
    writeFile("locked/inner.txt", "1\n2\n");
    const QString locked = m_dir->filePath("locked");
    const auto form = makeShownForm();
    QVERIFY(controls(*form).MainDirList->setDirectory(shown));
    // The rights are taken away after the tree has listed the folder, so its entry is there to be
    // double-clicked.
    QCOMPARE(::chmod(QFile::encodeName(locked).constData(), mode_t(mode)), 0);
    // Runs however the test ends, so that the temporary folder can be deleted. Where the folder
    // has been removed, the call fails without effect.
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(locked).constData(), 0755); });
    if (gone)
        QVERIFY(QDir(locked).removeRecursively());

    DirectoryListBox* tree = controls(*form).MainDirList;
    const QList<QListWidgetItem*> entries = tree->findItems(QStringLiteral("locked"), Qt::MatchExactly);
    QCOMPARE(entries.size(), 1);
    const QPoint at = tree->visualItemRect(entries[0]).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(tree->directory(), shown);
    // The tree's current entry goes back to the folder shown, not to the one that was refused.
    QCOMPARE(tree->currentItem()->text(), QFileInfo(shown).fileName());
    // The process's current folder must stay where it was too, because it otherwise goes along
    // with the tree.
    QCOMPARE(QDir::currentPath(), shown);
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("locked - not opened: ") + reason);
    FileListBox* files = controls(*form).MainFileList;
    QCOMPARE(files->count(), 1);
    // The one file listed is still shown.txt, and its single row tells it from the two rows of
    // locked/inner.txt.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    QTest::mouseClick(controls(*form).LoadButton, Qt::LeftButton);
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("shown.txt - 1 Rows"));
}

// A table with a time column: the box says so and the rate follows its steps; the box, clicked
// or pressed with the keyboard, reads the first column as a channel and back.
void TestPlayerWindow::timeColumnBoxReadsTheFirstColumn() {
    const auto form = makeShownForm();
    auto* box = PlayerControls::named<QCheckBox>(*form, "TimeColumnBox");
    QVERIFY(!box->isEnabled()); // no table yet
    // The times are 2 ms apart, which is 500 rows a second, so the rate changes from its start
    // value to item 0.
    load(*form, writeFile("timed.csv", "Time,Ch1,Ch2\n0,0.5,1.25\n0.002,-0.75,2.5\n0.004,1,2\n"));
    QVERIFY(box->isEnabled());
    QVERIFY(box->isChecked());
    QCOMPARE(form->channelRangeCombos().size(), 2);
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("timed.csv - 3 Rows (column 1 is time, 2 ms)"));
    QCOMPARE(controls(*form).HzRadios->ItemIndex(), 0); // 500
    // Row 0, channel 0 is the file's second column, as the time column is no channel.
    QCOMPARE(form->table()->value(0, 0), 0.5);

    // Reached with Tab from the last channel's range, as the user goes through the window.
    form->channelRangeCombos().last()->setFocus();
    QTest::keyClick(form->channelRangeCombos().last(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), box);

    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(!form->isWorking());
    QVERIFY(!box->isChecked());
    QCOMPARE(form->channelRangeCombos().size(), 3);
    // With the box clear, the first column becomes channel 1, and its first value is the time 0.
    QCOMPARE(form->table()->value(0, 0), 0.0);
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("timed.csv - 3 Rows"));
    QCOMPARE(controls(*form).HzRadios->ItemIndex(), 0); // the rate stays as it was

    // The box has to be usable with the keyboard as well, so the way back is made with Space.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    QTRY_VERIFY(!form->isWorking());
    QVERIFY(box->isChecked());
    QCOMPARE(form->channelRangeCombos().size(), 2);

    // Each load reads its own file afresh: a plain table leaves the box clear.
    load(*form, writeFile("one.txt", "1\n2\n"));
    QVERIFY(!box->isChecked());
    QVERIFY(box->isEnabled());
    // A single column cannot be time beside channels; the box reads it back as a channel.
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("one.txt - not loaded: no column of numbers beside the time column"));
    // It stays enabled after this failed load, as it is the way back to the file; the next click
    // uses it.
    QVERIFY(box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(), QStringLiteral("one.txt - 2 Rows"));
    // An export's header gives its index's start and step: the first column is time, and no other.
    load(*form,
         writeFile("scope.csv", "X,CH1,Start,Increment,\nSequence,Volt,-0.1,0.001\n0,0.04,\n1,0.041,\n"));
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("scope.csv - 2 Rows (index column 1, start -100 ms, step 1 ms from the header)"));
    // The header says that this column is an index, so there is no choice to offer and the box is
    // disabled.
    QVERIFY(!box->isEnabled());
    // A failed load leaves nothing for the box to read.
    load(*form, m_dir->filePath("missing.txt"));
    QVERIFY(!box->isEnabled());
}

// A table's times resampled onto the rate, or with the box its rows one per sample.
void TestPlayerWindow::rowsBoxPlaysTimesAsRows() {
    const auto form = makeShownForm();
    auto* box = PlayerControls::named<QCheckBox>(*form, "RowsAsTheyAreBox");
    load(*form, writeFile("plain.txt", "1\n2\n"));
    QVERIFY(!box->isEnabled()); // no times to resample
    load(*form, writeFile("sim.txt", "time\tV(out)\n0\t1\n0.001\t2\n0.003\t4\n"));
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    // The times run from 0 to 3 ms, and at 1,000 rows a second there is a row at 0, 1, 2 and 3 ms:
    // four rows from three points.
    QCOMPARE(form->table()->rowCount(), std::size_t(4));
    QCOMPARE(form->table()->value(2, 0), 3.0); // half-way from 2 V at 1 ms to 4 V at 3 ms
    QCOMPARE(
        controls(*form).FileLabel->text(),
        QStringLiteral("sim.txt - 4 Rows (column 1 is time, uneven steps 1 to 2 ms; resampled from 3 points "
                       "at 1 to 2 ms to 4 rows at 1,000 rows/s)"));

    // Reached with Tab after the time column's box, and checked with Space.
    PlayerControls::named<QCheckBox>(*form, "TimeColumnBox")->setFocus();
    // The key goes to whichever widget has the focus, as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Space);
    QTRY_VERIFY(!form->isWorking());
    QVERIFY(box->isChecked());
    // One row per point of the file, with the uneven distances between them ignored.
    QCOMPARE(form->table()->rowCount(), std::size_t(3));
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("sim.txt - 3 Rows (column 1 is time, uneven steps 1 to 2 ms; played one row per "
                            "sample at 1,000 rows/s)"));

    // Another rate resamples again, once the box is clear.
    QTest::mouseClick(box, Qt::LeftButton);
    QTRY_VERIFY(!form->isWorking());
    QRadioButton* fastest = controls(*form).HzRadios->button(2);
    QTest::mouseClick(fastest, Qt::LeftButton, {}, QPoint(8, fastest->height() / 2)); // on its circle
    QTRY_VERIFY(!form->isWorking());
    // At 2,000 rows a second the same 3 ms hold a row every 0.5 ms, from 0 to 3 ms: seven rows.
    QCOMPARE(form->table()->rowCount(), std::size_t(7));

    // While the rows are made again, the preview still draws the rows it was given, at a new width:
    // many to a pixel, read from the table itself at the pixels' edges.
    QByteArray longer = "time\tV(out)\n";
    // The times begin 0, 0.4, 0.8, 0.9 ms: they rise throughout but in uneven steps, so the table
    // has to be resampled, and it is long enough for the work to be caught under way.
    for (int i = 0; i < 20000; ++i)
        longer += QByteArray::number(i * 0.0003 + (i % 3) * 0.0001) + '\t' + QByteArray::number(i % 7) + '\n';
    load(*form, writeFile("longer.txt", longer));
    QRadioButton* slowest = controls(*form).HzRadios->button(0);
    QTest::mouseClick(slowest, Qt::LeftButton, {}, QPoint(8, slowest->height() / 2));
    // Makes sure that the rows are still being made when the preview is drawn below.
    QVERIFY(form->isWorking());
    auto* preview = PlayerControls::named<QWidget>(*form, "Preview");
    preview->resize(preview->width() - 37, preview->height());
    // repaint draws immediately, whereas update would wait for the event loop, by which time the
    // work might be over. Nothing is compared; drawing without a crash is what counts.
    preview->repaint();
    QTRY_VERIFY(!form->isWorking());
}

// An audio file's full scale and a MAT file's variable, changed by the user, read the file again;
// a variable that cannot be played leaves the others to choose from. A MAT file's time vector, saved
// first, is its time and no variable to choose.
void TestPlayerWindow::readingFieldsReadTheFileAgain() {
    const auto form = makeShownForm();
    const QString mat = m_dir->filePath(QStringLiteral("two.mat"));
    const QString wav = m_dir->filePath(QStringLiteral("two.wav"));
    // Both files are made by Python's own libraries, so the reader is tested against files that it
    // did not write itself. The interpreter needs NumPy, SciPy and soundfile.
    const Finished written = runProgram(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys\nimport numpy as np\nimport scipy.io, soundfile\n"
                        "scipy.io.savemat(sys.argv[1], {'time': np.arange(4) * 1e-3, 'a': np.ones((4, 1)),"
                        " 'c': np.zeros((4, 9)), 'b': np.full((4, 2), -2.0)})\n"
                        "soundfile.write(sys.argv[2], np.array([[0.5], [-0.25]]), 1000, subtype='PCM_16')\n"),
         mat, wav});
    // Python's error output becomes the message, for instance when a module is not installed.
    QVERIFY2(written.status == 0, written.err.constData());

    auto* variable = PlayerControls::named<QComboBox>(*form, "VariableCombo");
    load(*form, mat);
    // Four variables were saved but three are offered, since 'time' serves as the time. They keep
    // the file's order: a, c, b.
    QCOMPARE(variable->count(), 3);
    QVERIFY(variable->isEnabled());
    QCOMPARE(
        controls(*form).FileLabel->text(),
        QStringLiteral("two.mat - 4 Rows (MAT v5, 'a' 4 × 1, time from 'time'). Not played: variables 'c', "
                       "'b'."));
    // Chooses 'c', whose nine columns are one more than the board can play.
    QVERIFY(choose(variable, 1));
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("two.mat - not loaded: 'c' has 9 columns; the board plays at most 8"));
    // The failed load keeps the list and the choice, so that the user can go on to another
    // variable.
    QCOMPARE(variable->count(), 3);
    QCOMPARE(variable->currentText(), QStringLiteral("c"));
    QVERIFY(variable->isEnabled());
    QVERIFY(choose(variable, 2));
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(
        controls(*form).FileLabel->text(),
        QStringLiteral("two.mat - 4 Rows (MAT v5, 'b' 4 × 2, time from 'time'). Not played: variables 'a', "
                       "'c'."));
    QCOMPARE(form->channelRangeCombos().size(), 2);
    // Row 0 of the second channel: 'b' holds -2 throughout, which tells it from the ones of 'a'.
    QCOMPARE(form->table()->value(0, 1), -2.0);

    auto* fullScale = PlayerControls::named<QDoubleSpinBox>(*form, "FullScaleSpin");
    load(*form, wav);
    QVERIFY(!variable->isEnabled()); // no MAT file: nothing to choose
    // Before the field is changed, the sample 0.5 is read as 0.5 V.
    QCOMPARE(form->table()->value(0, 0), 0.5);
    fullScale->setFocus();
    // Selects the old number, types the new one over it and commits it with Return, which makes
    // the window read the file again.
    QTest::keyClick(fullScale, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fullScale, QStringLiteral("4"));
    QTest::keyClick(fullScale, Qt::Key_Return);
    QTRY_VERIFY(!form->isWorking());
    // Samples are fractions of full scale: with 4 V, 0.5 becomes 2 V and -0.25 becomes -1 V.
    QCOMPARE(form->table()->value(0, 0), 2.0);
    QCOMPARE(form->table()->value(1, 0), -1.0);
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("two.wav - 2 Rows (WAV, 16-bit, 1 channel at 1,000 Hz, full scale ±4 V)"));
}

// A simulator's stepped runs: the Run box shows for a file of several, reached with Tab; a run
// chosen reads the file again with that run, and is kept for that file alone.
void TestPlayerWindow::runBoxChoosesTheRun() {
    const auto form = makeShownForm();
    // Each run starts with a different value, 1, 3 or 5, so the first cell of the table shows
    // which run was read.
    const QString stepped = writeFile("stepped.txt", "time\tV(out)\n"
                                                     "Step Information: R=1K  (Run: 1/3)\n0\t1\n0.001\t2\n"
                                                     "Step Information: R=2K  (Run: 2/3)\n0\t3\n0.001\t4\n"
                                                     "Step Information: R=3K  (Run: 3/3)\n0\t5\n0.001\t6\n");
    auto* run = PlayerControls::named<QComboBox>(*form, "RunCombo");
    auto* fields = PlayerControls::named<QWidget>(*form, "FileReadingFields");
    FileListBox* list = controls(*form).MainFileList;
    load(*form, writeFile("plain.txt", "1\n2\n"));
    QVERIFY(!run->isVisible());
    // Taken with a table that has no runs, as the reference for how the list and the fields share
    // the room.
    const QRect plainList = list->geometry();
    const QRect plainFields = fields->geometry();

    load(*form, stepped);
    QVERIFY(run->isVisible());
    QStringList items;
    for (int i = 0; i < run->count(); ++i)
        items.append(run->itemText(i));
    QCOMPARE(items, (QStringList{"1", "2", "3"}));
    QCOMPARE(run->currentText(), QStringLiteral("1"));
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("stepped.txt - 2 Rows (column 1 is time, 1 ms). Not played: runs 2-3 of 3."));
    // Its row takes room from the list above it; the fields' other rows and the name stay whole.
    QCOMPARE(fields->geometry().bottom(), plainFields.bottom());
    QVERIFY(fields->height() >= fields->sizeHint().height());
    // The gap between list and fields is the same as before. It is compared as a distance because
    // both edges have moved.
    QCOMPARE(list->geometry().bottom(), fields->y() - (plainFields.y() - plainList.bottom()));
    QVERIFY(list->height() > 0);
    QVERIFY(fields->rect().contains(run->geometry()));

    // From the full scale, past the variable a text table does not offer.
    auto* fullScale = PlayerControls::named<QWidget>(*form, "FullScaleSpin");
    fullScale->setFocus();
    QTest::keyClick(fullScale, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), run);
    // Goes by way of run 2 to run 3, so the box is used once from the first run and once from a
    // later one.
    QVERIFY(choose(run, 1));
    QTRY_VERIFY(!form->isWorking());
    QVERIFY(choose(run, 2));
    QTRY_VERIFY(!form->isWorking());
    QCOMPARE(run->currentText(), QStringLiteral("3"));
    QCOMPARE(form->table()->value(0, 0), 5.0);
    QCOMPARE(controls(*form).FileLabel->text(),
             QStringLiteral("stepped.txt - 2 Rows (column 1 is time, 1 ms). Not played: runs 1-2 of 3."));
    // Loaded again, the file keeps its run.
    load(*form, stepped);
    QCOMPARE(form->table()->value(0, 0), 5.0);

    // Another file has no runs to offer, and gives the list its room back; the stepped file, loaded
    // after it, starts at its first run.
    load(*form, m_dir->filePath("plain.txt"));
    QVERIFY(!run->isVisible());
    // (The window may have grown meanwhile, for a load line wrapped below its boxes.)
    QCOMPARE(fields->height(), plainFields.height());
    // Again the gap and not the position, which depends on the window's height.
    QCOMPARE(list->geometry().bottom(), fields->y() - (plainFields.y() - plainList.bottom()));
    // Loading plain.txt in between has made the window forget the choice of run 3, so the table
    // starts with run 1's value again.
    load(*form, stepped);
    QCOMPARE(run->currentText(), QStringLiteral("1"));
    QCOMPARE(form->table()->value(0, 0), 1.0);
}

// Written out instead of QTEST_MAIN, which would create a plain QApplication; the keyboard tests
// depend on the programs' own class.
int main(int argc, char** argv) {
    // The programs' application, with their keyboard rules.
    platform::Application app(argc, argv);
    // Font sizes are computed for 96 dpi whatever the screen reports, so the fixed geometry does
    // not depend on the machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Declared after the application, so that it is destroyed first.
    TestPlayerWindow test;
    // Tells Qt Test where this source file lies, one of the things QTEST_MAIN would do by itself.
    // The value returned after it is the number of failures, which folderWithoutRightsSaysWhy
    // reads as the exit code of the program it starts.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_playerwindow.moc"
