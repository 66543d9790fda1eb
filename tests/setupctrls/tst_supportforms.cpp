/*
 * Checks the help, technical support and installed-cards windows, together with the RTF help text
 * that the help window shows. Text tests build a document with helpDocument, load it through
 * platform::readRtf and compare its paragraphs or character formats, in one case against what the
 * external unrtf tool reads from the same RTF. Window tests build real forms under a QMainWindow,
 * then check geometry, focus, key handling and accessible names. Each _data slot supplies the rows
 * for the slot of the same name. The forced screen size is shared static state of THelpForm, so it
 * is reset after each row.
 */
#include <QAccessible>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "SupportWindowRows.h"
#include "platform/ControlMessage.h"
#include "platform/RichText.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/HelpForm.h"
#include "setupctrls/PCIForm.h"
#include "setupctrls/SupportTexts.h"
#include "setupctrls/TechForm.h"

namespace {

// Blank paragraphs stay in the result as empty lines, which lets the callers check the spacing
// between paragraphs as well as their words.
QString blockTexts(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(u'\n');
}

// What unrtf makes of the document as plain text, its header lines dropped. Its text output
// leaves out the dash words, so the dash is mapped in a copy of its text configuration.
QString unrtfText(const QString& rtf, QString& error) {
    // Holds the copied configuration and the input file. It is deleted on return, by which time
    // unrtf has finished with both.
    QTemporaryDir dir;
    QFile textConf(u"/usr/share/unrtf/text.conf"_qs);
    if (!textConf.open(QIODevice::ReadOnly)) {
        error = u"unrtf's text configuration is missing"_qs;
        return {};
    }
    QFile conf(dir.filePath(u"qxtext.conf"_qs));
    QFile input(dir.filePath(u"help.rtf"_qs));
    if (!conf.open(QIODevice::WriteOnly) || !input.open(QIODevice::WriteOnly)) {
        error = u"cannot write the unrtf input"_qs;
        return {};
    }
    // The extra section goes after the stock configuration; E2 80 94 is the UTF-8 form of the em
    // dash, matching the fromUtf8 decoding of the output below.
    conf.write(textConf.readAll() + "\nchars.emdash\n\t\xE2\x80\x94\n");
    // QFile buffers its writes, so both files are closed before unrtf starts and reads them.
    conf.close();
    // toLatin1 cannot carry characters beyond Latin-1, so the RTF has to write those as escapes or
    // control words.
    input.write(rtf.toLatin1());
    input.close();
    QProcess unrtf;
    // The -P option names the directory to search and -t the configuration in it, so "qxtext"
    // selects the qxtext.conf written above.
    unrtf.start(u"unrtf"_qs, {u"-P"_qs, dir.path(), u"-t"_qs, u"qxtext"_qs, input.fileName()});
    // The wait also fails when the program could not be started or exceeds the default 30 seconds.
    if (!unrtf.waitForFinished() || unrtf.exitCode() != 0) {
        error = u"unrtf failed: "_qs + unrtf.errorString();
        return {};
    }
    const QString output = QString::fromUtf8(unrtf.readAllStandardOutput());
    // The header ends with a rule of 17 dashes; with its newline that makes the 18 characters
    // skipped below. Output without such a rule is returned whole.
    const qsizetype body = output.indexOf(u"-----------------\n"_qs);
    return body < 0 ? output : output.mid(body + 18);
}

// The runs that stand out from the body text (12 pt, dark grey, not bold): text|b|points|colour.
QStringList highlightedRuns(const QTextDocument& document) {
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A fragment is a stretch of text with one character format, so each one gives at most one
        // entry.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const bool bold = format.fontWeight() >= QFont::Bold;
            const QString colour = format.foreground().color().name();
            // Differing in one respect is enough: coloured text of normal weight and size is
            // listed too, with its second field left empty, as in "setup||12|#ffff40".
            if (bold || format.fontPointSize() != 12 || colour != u"#404040"_qs)
                runs << QStringList{it.fragment().text(), bold ? u"b"_qs : QString(),
                                    QString::number(format.fontPointSize()), colour}
                            .join(u'|');
        }
    }
    return runs;
}

// A board picture panel that records the control messages it receives.
class RecordingBoardImage final : public TBoardImage {
public:
    using TBoardImage::TBoardImage;
    // Message numbers in order of arrival, repeats included, so a test can tell one delivery from
    // two.
    QList<unsigned> messages;

protected:
    // Records the message before the base class handles it, then passes the event on so that the
    // panel still behaves as usual. The cast relies on the type check before it.
    bool event(QEvent* event) override {
        if (event->type() == platform::ControlMessage::eventType())
            messages << static_cast<platform::ControlMessage*>(event)->message;
        return TBoardImage::event(event);
    }
};

// Has both optional paragraphs switched on. It is built during static initialisation, before
// QTEST_MAIN creates the application, so helpDocument must not depend on a QApplication.
const QString document = helpDocument(u"Tavrin"_qs, u"QX-4016"_qs, u" Series"_qs, true, true);

} // namespace

class TestSupportForms final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each row, failed ones included, so a screen size set by
    // helpWindowLayout cannot leak into a later test.
    void cleanup() { THelpForm::setScreenSize({}); }
    void windowsForScreenReaders_data();
    void windowsForScreenReaders();
    void documentMatchesUnrtf_data();
    void documentMatchesUnrtf();
    void documentOptionalParagraphs_data();
    void documentOptionalParagraphs();
    void documentFormatting();
    void helpWindowLayout_data();
    void helpWindowLayout();
    void startKeys_data();
    void startKeys();
    void startWithoutPanel();
    void techWindow();
};

// Covers the four combinations of the two optional paragraphs.
void TestSupportForms::documentMatchesUnrtf_data() {
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("cardList");
    QTest::newRow("plain") << false << false;
    QTest::newRow("multi-port") << true << false;
    QTest::newRow("card list") << false << true;
    QTest::newRow("both") << true << true;
}

void TestSupportForms::documentMatchesUnrtf() {
    QFETCH(bool, multiPort);
    QFETCH(bool, cardList);
    // A machine without the tool reports a skip, not a failure.
    if (QStandardPaths::findExecutable(u"unrtf"_qs).isEmpty())
        QSKIP("unrtf is not installed");
    const QString rtf = helpDocument(u"Tavrin"_qs, u"QX-4016"_qs, u" Series"_qs, multiPort, cardList);
    QString error;
    const QString expected = unrtfText(rtf, error);
    // Checked before the texts, so that a problem with the tool is not reported as a reading
    // mismatch.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTextDocument read;
    platform::readRtf(&read, rtf);
    QCOMPARE(blockTexts(read), expected);
}

// endLines holds the last paragraphs of the document. The plain ending is three lines, and each
// optional paragraph adds two, itself and a blank one, so the row with both has seven. The note
// comes before the list.
void TestSupportForms::documentOptionalParagraphs_data() {
    QTest::addColumn<bool>("multiPort");
    QTest::addColumn<bool>("cardList");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QStringList>("endLines");
    const QString popups =
        u"Mouse over the highlight circles to see configuration or information popups for setup, features, "
        u"and calibration. Click a highlight circle to make its popup remain on-screen. You can have all or "
        u"as many of these popups onscreen at the same time as you desire."_qs;
    const QString note =
        u"Note: Make sure to set the jumpers for each option group — the configuration options for each port "
        u"are handled identically; this program only shows the setup once, but you need to perform this "
        u"setup for each group of options on your device."_qs;
    const QString list = u"To see a list of QX-4016 cards installed, click \"Display QX-4016 Cards "
                         u"Installed\" under the File menu."_qs;
    QTest::newRow("plain") << false << false << u" Series"_qs << QStringList{popups, {}, {}};
    QTest::newRow("note") << true << false << u" Series"_qs << QStringList{popups, {}, note, {}, {}};
    QTest::newRow("list") << false << true << QString() << QStringList{popups, {}, list, {}, {}};
    QTest::newRow("note then list") << true << true << u" Series"_qs
                                    << QStringList{popups, {}, note, {}, list, {}, {}};
}

void TestSupportForms::documentOptionalParagraphs() {
    QFETCH(bool, multiPort);
    QFETCH(bool, cardList);
    QFETCH(QString, series);
    QFETCH(QStringList, endLines);
    QTextDocument read;
    platform::readRtf(&read, helpDocument(u"Tavrin"_qs, u"QX-4016"_qs, series, multiPort, cardList));
    const QStringList lines = blockTexts(read).split(u'\n');
    QCOMPARE(lines.first(), u"Tavrin QX-4016"_qs + series + u" Settings Program"_qs);
    // Comparing from the end also catches a paragraph that was not asked for: a stray note in the
    // plain row would push the popups text out of the last three lines.
    QCOMPARE(lines.mid(lines.size() - endLines.size()), endLines);
}

void TestSupportForms::documentFormatting() {
    QTextDocument read;
    platform::readRtf(&read, document);
    // Listed in document order and compared as a whole, so a missing, extra or moved highlight
    // fails.
    const QStringList expected{
        u"Tavrin QX-4016 Series Settings Program|b|16|#404040"_qs,
        u"Yellow circles|b|12|#ffff40"_qs,
        u"Blue circles|b|12|#4040ff"_qs,
        u"Red circles|b|12|#ff4040"_qs,
        u"setup circles||12|#ffff40"_qs,
        u"calibration circles||12|#ff4040"_qs,
        u"setup||12|#ffff40"_qs,
        u"features||12|#4040ff"_qs,
        u"calibration||12|#ff4040"_qs,
        u"Note:|b|16|#404040"_qs,
    };
    QCOMPARE(highlightedRuns(read), expected);
    // highlightedRuns ignores the font family, so it is checked here on each fragment.
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            QCOMPARE(it.fragment().charFormat().fontFamilies().toStringList(), QStringList{u"Verdana"_qs});
    }
}

// The form grows with the screen but does not shrink: 640 wide gives the same 305 x 138 as 800. At
// 1024 the factor is 1.28, so 305 becomes 390 and 138 becomes 177. The text area takes the client
// height less 65, here 112, and the button top is the height less 33, here 144. The button keeps
// its size and is centred with halves rounded up: (390 - 173) / 2 = 108.5 gives 109.
void TestSupportForms::helpWindowLayout_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("rich");
    QTest::addColumn<QRect>("start");
    QTest::newRow("640 x 480") << QSize(640, 480) << QSize(305, 138) << QRect(0, 24, 305, 73)
                               << QRect(66, 105, 173, 25);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(305, 138) << QRect(0, 24, 305, 73)
                               << QRect(66, 105, 173, 25);
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(390, 177) << QRect(0, 24, 390, 112)
                                << QRect(109, 144, 173, 25);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QSize(488, 221) << QRect(0, 24, 488, 156)
                                 << QRect(158, 188, 173, 25);
    // Width decides here: 1600 / 800 = 2 against 1200 / 450.
    QTest::newRow("1600 x 1200") << QSize(1600, 1200) << QSize(610, 276) << QRect(0, 24, 610, 211)
                                 << QRect(219, 243, 173, 25);
}

void TestSupportForms::helpWindowLayout() {
    QFETCH(QSize, screen);
    QFETCH(QSize, client);
    QFETCH(QRect, rich);
    QFETCH(QRect, start);
    QMainWindow main;
    // Set before the form is created and shown, so the layout under test uses this size and not
    // that of the machine running the test.
    THelpForm::setScreenSize(screen);
    auto* form = new THelpForm(&main, document);
    form->show();
    QCOMPARE(form->size(), client);
    QCOMPARE(form->HelpRich->geometry(), rich);
    QCOMPARE(form->StartButton->geometry(), start);
    QCOMPARE(form->HelpLabel->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(form->HelpLabel->width(), client.width());
    QVERIFY(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(form->windowTitle(), u"Instructions for Settings utility"_qs);
    QCOMPARE(form->HelpLabel->text(), u"How to use this program"_qs);
    // Fourteen characters cover exactly "Tavrin QX-4016", enough to show that the document was
    // loaded.
    QCOMPARE(blockTexts(*form->HelpRich->document()).left(14), u"Tavrin QX-4016"_qs);
    QVERIFY(form->HelpRich->isReadOnly());
    QCOMPARE(form->HelpRich->palette().color(QPalette::Base), QColor(221, 221, 221));
    // The start button has the focus and the text stands at its top, so the reader begins at the
    // title.
    QCOMPARE(form->focusWidget(), form->StartButton);
    QCOMPARE(form->HelpRich->textCursor().position(), 0);
    QCOMPARE(form->HelpRich->verticalScrollBar()->value(), 0);
}

// Return and Enter are separate Qt keys, the second on the keypad. The rows with focus on the text
// make sure the text widget does not swallow the key.
void TestSupportForms::startKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnText");
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return in the text") << int(Qt::Key_Return) << true;
    QTest::newRow("Esc in the text") << int(Qt::Key_Escape) << true;
    QTest::newRow("Space on the button") << int(Qt::Key_Space) << false;
}

void TestSupportForms::startKeys() {
    QFETCH(int, key);
    QFETCH(bool, focusOnText);
    QMainWindow main;
    auto* client = new QWidget(&main);
    main.setCentralWidget(client);
    // A child that is not a board panel comes first, so the search for the panel has to pass over
    // it.
    new QLabel(client);
    auto* first = new RecordingBoardImage(client);
    auto* second = new RecordingBoardImage(client);
    auto* form = new THelpForm(&main, document);
    form->show();
    // The two members have different pointer types, so one is cast to give the conditional a
    // common type.
    QWidget* target = focusOnText ? static_cast<QWidget*>(form->HelpRich) : form->StartButton;
    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!form->isVisible());
    // Exactly one message, and only to the first of the two panels. Nothing waits after the key
    // press, so it must have arrived when keyClick returns.
    QCOMPARE(first->messages, QList<unsigned>{platform::WM_STARTTOUR});
    QVERIFY(second->messages.isEmpty());
}

// With no board panel to receive the message, the button must still close the form.
void TestSupportForms::startWithoutPanel() {
    QMainWindow main;
    auto* form = new THelpForm(&main, document);
    form->show();
    QTest::mouseClick(form->StartButton, Qt::LeftButton);
    QVERIFY(!form->isVisible());
}

void TestSupportForms::techWindow() {
    QMainWindow main;
    QObject* clickedBy = nullptr;
    // The callback stores the object that was reported as clicked, for the check at the end.
    auto* form = new TTechForm(&main, supportText(u"Tavrin"_qs, u"9 to 5"_qs),
                               [&clickedBy](QObject* sender) { clickedBy = sender; });
    form->show();
    QCOMPARE(form->windowTitle(), u"Technical Support"_qs);
    // The memo fills the width and leaves 33 pixels below it: 122 - 33 = 89. The button sits on
    // the bottom edge at 122 - 25 = 97, centred at (305 - 73) / 2 = 116.
    QCOMPARE(form->size(), QSize(305, 122));
    QCOMPARE(form->TechMemo->geometry(), QRect(0, 0, 305, 89));
    QCOMPARE(form->CloseButton->geometry(), QRect(116, 97, 73, 25));
    QVERIFY(form->TechMemo->isReadOnly());
    const QStringList lines = form->TechMemo->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(u"There are several ways"_qs));
    QVERIFY(lines[0].contains(
        u", and Tavrin stands ready to provide that help. You can call us 9 to 5 for any"_qs));
    QVERIFY(lines[1].isEmpty());
    QVERIFY(lines[2].endsWith(u"have the Tavrin product manual and Software Master CD at hand."_qs));

    // Growing by 100 each way gives the memo the full 100, moves the button down by 100 and right
    // by 50, and leaves the button's size alone.
    form->resize(405, 222);
    QCOMPARE(form->TechMemo->geometry(), QRect(0, 0, 405, 189));
    QCOMPARE(form->CloseButton->geometry(), QRect(166, 197, 73, 25));

    // Escape pressed in the memo must act through the close button, so the callback sees the
    // button as the sender.
    QTest::keyClick(form->TechMemo, Qt::Key_Escape);
    QCOMPARE(clickedBy, form->CloseButton);
}

void TestSupportForms::windowsForScreenReaders_data() {
    // Runs first because it has to define the window and caption columns before the row below can
    // be added.
    addSupportWindowRows();
    QTest::newRow("installed cards") << "PCIForm"
                                     << "QX-4016 Cards installed";
}

// Windows, not anonymous areas, named by their captions.
void TestSupportForms::windowsForScreenReaders() {
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QMainWindow main;
    new THelpForm(&main, document);
    new TTechForm(&main, supportText(u"Tavrin"_qs, u"9 to 5"_qs), {});
    new TPCIForm(&main, u"QX-4016"_qs, {});
    // The lookup goes by object name among the children of main, so each form needs its parent and
    // its name. The forms are never shown here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(main.findChild<QWidget*>(window));
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), caption);
}

QTEST_MAIN(TestSupportForms)
#include "tst_supportforms.moc"
