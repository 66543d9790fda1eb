#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

#include "Choose.h"
#include "PlayerControls.h"
#include "WavReader.h"
#include "XdoTool.h"
#include "core/LoadReport.h"
#include "core/generate/WaveGenerator.h"
#include "core/play/PlaySteps.h"
#include "core/play/SampleConversion.h"
#include "platform/MessageBox.h"
#include "window/PlayProgressBar.h"
#include "window/PlayerWindow.h"
#include "window/WaveGeneratorWindow.h"
#include "window/WavePreview.h"

// The player's window on a real X display, clicked with real pointer motion: what a user sees of a
// failed load, a table with a byte-order mark playing its first value, and a real-time play during
// which the window keeps answering, the progress bar moves and ends full, and the board gets the
// table's words; a waveform made in the generator, saved through the file dialog and played.
class TestPlayerWindowX11 final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFileSaysWhyAndMarkedTablePlays();
    void windowAnswersWhilePlaying();
    void passesAndStopWithThePointer();
    void generatedWaveformWithThePointer();

private:
    void click(QWidget* control);
    void clickAt(QWidget* control, QPoint at);
    void chooseWithPointer(QComboBox* combo, int index);
    void typeInto(QLineEdit* edit, const QString& text);
};

namespace {

constexpr int waitMs = 60000; // a loaded two-core machine can be slow to map and paint
constexpr int rows = 5000;    // 5 s at 1000 rows a second
constexpr int wordStep = 13;

// Volts that "0-5V" turns into exactly this word.
QByteArray voltsOf(int word) {
    return QByteArray::number(word * 5.0 / 65536, 'g', 17);
}

int word0(int row) {
    return row * wordStep % 65536;
}

QString writeTable(const QTemporaryDir& dir, const char* name, const QByteArray& table) {
    const QString path = dir.filePath(QLatin1StringView(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(table) != table.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The window as it starts, with room for the preview, shown and active.
bool showWithPreview(PlayerWindow& form) {
    form.arrangeControls();
    form.makeRoomForPreview();
    form.show();
    const bool exposed = QTest::qWaitForWindowExposed(&form, waitMs);
    form.activateWindow();
    return exposed;
}

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

void TestPlayerWindowX11::initTestCase() {
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool");
    platform::setMessageBoxPresenter([](const platform::MessageBoxRequest& request) {
        qWarning() << "unexpected box:" << request.caption << request.text;
        return int(platform::IDOK);
    });
}

void TestPlayerWindowX11::click(QWidget* control) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void TestPlayerWindowX11::clickAt(QWidget* control, QPoint at) {
    const QPoint global = control->mapToGlobal(at);
    xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

void TestPlayerWindowX11::chooseWithPointer(QComboBox* combo, int index) {
    click(combo);
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), waitMs);
    QTest::qWait(300); // the list may still be sliding open
    // Near the item's left end: a narrow box's list may be cut to the box's width.
    const QRect item = list->visualRect(combo->model()->index(index, 0));
    clickAt(list->viewport(), QPoint(item.left() + 8, item.center().y()));
    QTRY_COMPARE_WITH_TIMEOUT(combo->currentIndex(), index, waitMs);
}

void TestPlayerWindowX11::typeInto(QLineEdit* edit, const QString& text) {
    click(edit);
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), waitMs);
    xdotool({"key", "ctrl+a", "BackSpace"});
    QTRY_VERIFY_WITH_TIMEOUT(edit->text().isEmpty(), waitMs);
    xdotool({"type", "--delay", "20", text});
    QTRY_COMPARE_WITH_TIMEOUT(edit->text(), text, waitMs);
}

void TestPlayerWindowX11::missingFileSaysWhyAndMarkedTablePlays() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    QFile table(dir.filePath("marked.txt"));
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write("\xEF\xBB\xBF"
                "2.5\n1\n");
    table.close();
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("trace").toLocal8Bit());
    qputenv("KIVUSB_REALTIME", "0");

    PlayerWindow form;
    form.arrangeControls();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, waitMs));

    typeInto(controls(form).MainFileEdit, QStringLiteral("missing.txt"));
    click(controls(form).LoadButton);
    QTRY_COMPARE_WITH_TIMEOUT(controls(form).FileLabel->text(),
                              QStringLiteral("missing.txt - not loaded: No such file or directory"), waitMs);
    QVERIFY(controls(form).FileLabel->isVisible());
    QVERIFY(controls(form).FileLabel->contentsRect().width() >=
            controls(form).FileLabel->fontMetrics().horizontalAdvance(controls(form).FileLabel->text()));

    QVERIFY(choose(controls(form).BoardRangeCombo, 0));
    click(controls(form).BoardRangeConfirmButton);
    QTRY_COMPARE_WITH_TIMEOUT(controls(form).BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"),
                              waitMs);
    typeInto(controls(form).MainFileEdit, QStringLiteral("marked.txt"));
    click(controls(form).LoadButton);
    QTRY_COMPARE_WITH_TIMEOUT(controls(form).FileLabel->text(), QStringLiteral("marked.txt - 2 Rows"),
                              waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(controls(form).PlayButton->isEnabled(), waitMs);
    click(controls(form).PlayButton);

    const QString wav = dir.filePath("trace/output-1.wav");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(wav) && controls(form).PlayReportLabel->text().isEmpty(), waitMs);
    // 2.5 V on "0-5V" is mid-scale: the mark did not blank the first cell.
    const QList<qint16> samples = readWav(wav).samples;
    QCOMPARE(samples.size(), 16);
    QCOMPARE(samples[0], qint16(0));
    QCOMPARE(samples[8], qint16(13107 - 32768));
}

void TestPlayerWindowX11::windowAnswersWhilePlaying() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("trace").toLocal8Bit());
    qputenv("KIVUSB_REALTIME", "1");
    QByteArray table;
    for (int r = 0; r < rows; ++r)
        table += voltsOf(word0(r)) + '\t' + voltsOf(65535 - word0(r)) + '\n';
    const QString path = writeTable(dir, "ramp.txt", table);

    PlayerWindow form;
    QVERIFY(showWithPreview(form));

    QVERIFY(choose(controls(form).BoardRangeCombo, 0)); // "0-5V": the channels start there
    click(controls(form).BoardRangeConfirmButton);
    QTRY_COMPARE_WITH_TIMEOUT(controls(form).BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"),
                              waitMs);
    controls(form).MainFileEdit->setText(path);
    click(controls(form).LoadButton);
    QTRY_VERIFY_WITH_TIMEOUT(controls(form).PlayButton->isEnabled(), waitMs);

    PaintCounter counter;
    controls(form).Preview->installEventFilter(&counter);
    click(controls(form).PlayButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        !controls(form).LoadButton->isEnabled() && controls(form).PlayProgress->value() > 0, waitMs);

    // While the board plays: the window follows a resize from the window system and repaints,
    // and the bar moves.
    const int firstValue = controls(form).PlayProgress->value();
    const int paints = counter.paints;
    const QSize size = form.size();
    xdotool({"windowsize", QString::number(form.winId()), QString::number(size.width() + 40),
             QString::number(size.height() + 20)});
    QTRY_VERIFY_WITH_TIMEOUT(form.size() != size && counter.paints > paints, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(controls(form).PlayProgress->value() > firstValue, waitMs);
    QVERIFY2(controls(form).PlayProgress->value() < controls(form).PlayProgress->maximum(),
             "the play ended before the window answered");

    // Done: the bar is full, the report is cleared, and the controls are back.
    QTRY_VERIFY_WITH_TIMEOUT(controls(form).LoadButton->isEnabled(), waitMs);
    QCOMPARE(controls(form).PlayProgress->value(), controls(form).PlayProgress->maximum());
    QVERIFY(controls(form).PlayReportLabel->text().isEmpty());
    QVERIFY(controls(form).PlayButton->isEnabled());

    const Wav wav = readWav(dir.filePath("trace/output-1.wav"));
    QCOMPARE(wav.samples.size(), qsizetype(rows) * 8);
    for (int r = 0; r < rows; ++r) {
        const int expected[8] = {word0(r), 65535 - word0(r), 0, 0, 0, 0, 0, 0};
        for (int c = 0; c < 8; ++c)
            QCOMPARE(wav.samples[r * 8 + c] + 32768, expected[c]);
    }
}

// Rate "&500" and 3 passes picked with the pointer, Stop pressed during pass 2: two passes played,
// alike, at 500 rows a second. The clip line of a ±4 V sine on "0-5V" goes away on "±5V".
void TestPlayerWindowX11::passesAndStopWithThePointer() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("trace").toLocal8Bit());
    qputenv("KIVUSB_REALTIME", "1");
    QByteArray table;
    for (int r = 0; r < 1000; ++r) // 2 s a pass at 500 rows a second
        table += QByteArray::number(4 * std::sin(2 * M_PI * r / 100), 'f', 6) + '\n';
    const QString path = writeTable(dir, "sine.txt", table);

    PlayerWindow form;
    QVERIFY(showWithPreview(form));
    const PlayerControls ui(form);
    auto* passes = PlayerControls::named<QComboBox>(form, "PassesCombo");
    auto* count = PlayerControls::named<QSpinBox>(form, "PassesSpin");
    auto* stop = PlayerControls::named<QPushButton>(form, "StopButton");
    auto* clipLabel = PlayerControls::named<QLabel>(form, "ClipLabel");

    chooseWithPointer(ui.BoardRangeCombo, 0);
    click(ui.BoardRangeConfirmButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"), waitMs);
    ui.MainFileEdit->setText(path);
    click(ui.LoadButton);
    QTRY_VERIFY_WITH_TIMEOUT(ui.PlayButton->isEnabled(), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(clipLabel->text(),
                              QStringLiteral("Ch 1 clips 490 of 1000 samples on 0-5V, first in row 52."),
                              waitMs);
    QVERIFY(clipLabel->isVisibleTo(&form));
    chooseWithPointer(form.channelRangeCombos()[0], 1);
    QTRY_VERIFY_WITH_TIMEOUT(!clipLabel->isVisibleTo(&form), waitMs);

    QRadioButton* rate500 = ui.HzRadios->button(0);
    clickAt(rate500, QPoint(8, rate500->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(rate500->isChecked(), waitMs);
    chooseWithPointer(passes, 1);
    QTRY_VERIFY_WITH_TIMEOUT(count->isEnabled(), waitMs);
    QCOMPARE(count->value(), 2);
    clickAt(count, QPoint(count->width() - 6, count->height() / 4)); // its up arrow
    QTRY_COMPARE_WITH_TIMEOUT(count->value(), 3, waitMs);

    click(ui.PlayButton);
    QTRY_COMPARE_WITH_TIMEOUT(ui.PlayProgress->text().section(u':', 0, 0), QStringLiteral("pass 2 of 3"),
                              waitMs);
    click(stop);
    QTRY_COMPARE_WITH_TIMEOUT(ui.PlayReportLabel->text(), QStringLiteral("Stopping after this pass…"),
                              waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(ui.LoadButton->isEnabled(), waitMs);

    QVERIFY(!QFile::exists(dir.filePath("trace/output-3.wav")));
    const Wav first = readWav(dir.filePath("trace/output-1.wav"));
    const Wav second = readWav(dir.filePath("trace/output-2.wav"));
    QCOMPARE(int(first.rate), 500);
    QCOMPARE(int(second.rate), 500);
    QCOMPARE(first.samples.size(), 1000 * 8);
    QCOMPARE(second.samples, first.samples);
    // The words of one pass: the sine on "±5V".
    for (int r = 0; r < 1000; r += 25) {
        const double volts = QByteArray::number(4 * std::sin(2 * M_PI * r / 100), 'f', 6).toDouble();
        QCOMPARE(first.samples[r * 8] + 32768, int(std::nearbyint((volts / 5 + 1) / 2 * 65536)));
    }
}

// "New waveform…" clicked, a second channel added and made a square, saved by typing its name into
// the file dialog: the player shows the new file's rows, the file is what the command line writes
// for the same formulas, and played, the board gets the formulas' words.
void TestPlayerWindowX11::generatedWaveformWithThePointer() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("trace").toLocal8Bit());
    qputenv("KIVUSB_REALTIME", "0");
    PlayerWindow form;
    QVERIFY(showWithPreview(form));
    const PlayerControls ui(form);
    QVERIFY(ui.MainDirList->setDirectory(dir.path()));

    click(PlayerControls::named<QPushButton>(form, "NewWaveButton"));
    QTRY_VERIFY_WITH_TIMEOUT(form.findChild<WaveGeneratorWindow*>(), waitMs);
    auto* generator = form.findChild<WaveGeneratorWindow*>();
    QVERIFY(QTest::qWaitForWindowExposed(generator, waitMs));
    auto* channels = PlayerControls::named<QSpinBox>(*generator, "ChannelCountSpin");
    auto* square = PlayerControls::named<QComboBox>(*generator, "ShapeCombo2");
    auto* save = PlayerControls::named<QPushButton>(*generator, "SaveButton");
    clickAt(channels, QPoint(channels->width() - 6, channels->height() / 4)); // its up arrow
    QTRY_COMPARE_WITH_TIMEOUT(channels->value(), 2, waitMs);
    QCOMPARE(PlayerControls::named<QComboBox>(*generator, "ShapeCombo1")->currentText(),
             QStringLiteral("Sine"));
    chooseWithPointer(square, 2);
    QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), waitMs);
    const std::vector<std::string> formulas{
        PlayerControls::named<QLineEdit>(*generator, "FormulaEdit1")->text().toStdString(),
        PlayerControls::named<QLineEdit>(*generator, "FormulaEdit2")->text().toStdString()};
    QVERIFY(QString::fromStdString(formulas[1]).startsWith(QStringLiteral("square(")));

    // The dialog runs its own event loop: it is answered from a timer that fires in there. It
    // opens in the browser's folder, so the name alone is typed over the one it suggests.
    QTimer answer;
    answer.setInterval(100);
    connect(&answer, &QTimer::timeout, [&answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !name->hasFocus())
            return;
        answer.stop();
        xdotool({"key", "ctrl+a", "BackSpace"});
        xdotool({"type", "--delay", "20", "made.txt"});
        xdotool({"key", "Return"});
    });
    answer.start();
    click(save);
    const QString path = dir.filePath(QStringLiteral("made.txt"));
    QTRY_VERIFY_WITH_TIMEOUT(!form.findChild<WaveGeneratorWindow*>(), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(ui.FileLabel->text(), loadedReport(QStringLiteral("made.txt"), 1000), waitMs);

    QProcess command;
    command.start(QStringLiteral(ONDULA_BINARY),
                  {"--generate", "-", "--duration", "1", "--rate", "1000", "--channel",
                   QString::fromStdString(formulas[0]), "--channel", QString::fromStdString(formulas[1])});
    QVERIFY(command.waitForFinished(waitMs));
    QCOMPARE(command.exitCode(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), command.readAllStandardOutput());

    chooseWithPointer(ui.BoardRangeCombo, rangeCode(BoardRange::Bipolar10V));
    click(ui.BoardRangeConfirmButton);
    QTRY_VERIFY_WITH_TIMEOUT(ui.PlayButton->isEnabled(), waitMs);
    click(ui.PlayButton);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("trace/output-1.wav")), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isWorking(), waitMs);
    const BoardRange ranges[] = {BoardRange::Bipolar10V, BoardRange::Bipolar10V};
    const SampleBuffer words =
        convertTable(generateWave({1, 1000, formulas}), ranges, BoardRange::Bipolar10V);
    const Wav played = readWav(dir.filePath("trace/output-1.wav"));
    QCOMPARE(std::size_t(played.samples.size()), words.size);
    for (std::size_t i = 0; i < words.size; ++i)
        QCOMPARE(played.samples[i] + 32768, int(words.words[i]));
}

QTEST_MAIN(TestPlayerWindowX11)
#include "tst_playerwindow_x11.moc"
