/*
 * Drives a TMainForm on an X display through the xdotool program, so motion, clicks and keys come
 * from the X server and not from QTest. click() and typeInto() send the input; as it reaches the
 * widgets some time later, the test polls their state before it goes on. The one scenario runs in
 * a fixed order: a load that fails, a board range confirmed, a load that succeeds, then Play,
 * whose WAV is read back.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "MainUnit.h"
#include "MessageBox.h"
#include "../kivusb/WavReader.h"
#include "../settings/XdoTool.h"

// The player's window on a real X display, clicked with real pointer motion: what a user sees of a
// failed load, and a table with a byte-order mark playing its first value.
class TestPlayerWindowX11 final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingFileSaysWhyAndMarkedTablePlays();

private:
    void click(QWidget* control);
    void typeInto(QLineEdit* edit, const QString& text);
};

namespace {

constexpr int waitMs = 60000; // a loaded two-core machine can be slow to map and paint

} // namespace

void TestPlayerWindowX11::initTestCase() {
    // A failure here makes QtTest skip the test functions.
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

void TestPlayerWindowX11::typeInto(QLineEdit* edit, const QString& text) {
    click(edit);
    // Keys go to whichever widget has the focus, so typing waits until the click has given it to
    // the edit.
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
    // The literal is split because a hex escape takes in every hex digit after it: unsplit, \xBF2
    // would be one escape.
    table.write("\xEF\xBB\xBF"
                "2.5\n1\n");
    table.close();
    qputenv("KIVUSB_TRACE_DIR", dir.filePath("trace").toLocal8Bit());
    qputenv("KIVUSB_REALTIME", "0");

    TMainForm form;
    form.ArrangeControls();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, waitMs));

    typeInto(form.MainFileEdit, QStringLiteral("missing.txt"));
    click(form.LoadButton);
    QTRY_COMPARE_WITH_TIMEOUT(form.FileLabel->text(),
                              QStringLiteral("missing.txt - not loaded: No such file or directory"), waitMs);
    QVERIFY(form.FileLabel->isVisible());
    // The reason must show uncut: the label's inner width has to hold the whole text.
    QVERIFY(form.FileLabel->contentsRect().width() >=
            form.FileLabel->fontMetrics().horizontalAdvance(form.FileLabel->text()));

    form.BoardRangeCombo->setCurrentIndex(0);
    click(form.BoardRangeConfirmButton);
    QTRY_COMPARE_WITH_TIMEOUT(form.BoardRangeConfirmButton->text(), QStringLiteral("Confirmed"), waitMs);
    typeInto(form.MainFileEdit, QStringLiteral("marked.txt"));
    click(form.LoadButton);
    QTRY_COMPARE_WITH_TIMEOUT(form.FileLabel->text(), QStringLiteral("marked.txt - 2 Rows"), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(form.PlayButton->isEnabled(), waitMs);
    click(form.PlayButton);

    const QString wav = dir.filePath("trace/output-1.wav");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(wav) && form.PlayReportLabel->text().isEmpty(), waitMs);
    // 2.5 V on "0-5V" is mid-scale: the mark did not blank the first cell.
    const QList<qint16> samples = readWav(wav).samples;
    // Two rows of eight channels. On "0-5V", 2.5 V is 2.5 / 5 * 65535 = 32767.5, rounded to 32768
    // and stored as 32768 - 32768 = 0. Sample 8 opens the second row: 1 V is 65535 / 5 = 13107.
    QCOMPARE(samples.size(), 16);
    QCOMPARE(samples[0], qint16(0));
    QCOMPARE(samples[8], qint16(13107 - 32768));
}

QTEST_MAIN(TestPlayerWindowX11)
#include "tst_playerwindow_x11.moc"
