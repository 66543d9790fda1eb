/*
 * Builds the settings form and holds it against the board definition: positions, texts, parents
 * and embedded pictures first, then how the jumpers and option buttons follow one another. The
 * table-driven layout checks use the row name as the object name to look up. The behaviour test
 * replays small text commands against a shown form and compares a Shown snapshot after each one.
 * Tests that need a form build their own, so changes made in one don't reach the next.
 */
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "platform/RadioButton.h"
#include "platform/RadioGroup.h"
#include "settings/MainForm.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/BoardScrollArea.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/ThreeJumper.h"

Q_DECLARE_METATYPE(TJumperState)

namespace {

// What the user sees of the three option pairs: both digital-level jumpers with their groups,
// and the two range jumpers with the checked range button.
struct Shown {
    // Jumper 0 goes with group 0 (digital bits 0-7) and jumper 1 with group 1 (bits 8-15); a group
    // index of -1 means nothing is selected.
    TJumperState jumper0, jumper1;
    int radios0, radios1;
    TJumperState range0, range1;
    // Taken from B5Radio alone; the opposite state of U10Radio is checked separately by the tests.
    bool bipolar;

    static Shown of(const TMainForm& f) {
        return {f.TTLJumper0->JumperState(), f.TTLJumper1->JumperState(),   f.TTLRadios0->ItemIndex(),
                f.TTLRadios1->ItemIndex(),   f.RangeJumper0->JumperState(), f.RangeJumper1->JumperState(),
                f.B5Radio->isChecked()};
    }
    // Member-wise equality makes QCOMPARE notice a change in the pair that a step should have left
    // alone.
    bool operator==(const Shown&) const = default;
};

// QCOMPARE finds this by argument-dependent lookup to print a mismatch and releases the text with
// delete[], hence qstrdup(). Jumper states print as their enum numbers.
char* toString(const Shown& s) {
    return qstrdup(QStringLiteral("TTL0 %1/%2 TTL1 %3/%4 range %5,%6 %7")
                       .arg(s.jumper0)
                       .arg(s.radios0)
                       .arg(s.jumper1)
                       .arg(s.radios1)
                       .arg(s.range0)
                       .arg(s.range1)
                       .arg(s.bipolar ? "±5V" : "0-10V")
                       .toUtf8()
                       .constData());
}

} // namespace

// Shown must be complete here, and the macro has to stand outside any namespace, hence its place
// below the anonymous one.
Q_DECLARE_METATYPE(Shown)

class TestBoardDefinition final : public QObject {
    Q_OBJECT
private slots:
    void circles_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("panel");
        QTest::newRow("USBHighlight") << QRect(0, 252, 110, 72) << int(htOptions) << "&USB Connector"
                                      << "USBPanel";
        QTest::newRow("DCINHighlight") << QRect(9, 450, 93, 62) << int(htOptions) << "&DC Power"
                                       << "DCINPanel";
        QTest::newRow("LedHighlight") << QRect(6, 156, 97, 29) << int(htOptions) << "&LED Light"
                                      << "LEDPanel";
        QTest::newRow("SubUSBHighlight") << QRect(36, 188, 55, 29) << int(htOptions) << "&Sub USB Connector"
                                         << "SubUSBPanel";
        // Two circles share a title and a panel here, as do the two TTL circles below.
        QTest::newRow("MainConnHighlight0")
            << QRect(104, 0, 425, 127) << int(htOptions) << "&37-pin Connectors"
            << "MainConnPanel";
        QTest::newRow("MainConnHighlight1")
            << QRect(104, 514, 424, 127) << int(htOptions) << "&37-pin Connectors"
            << "MainConnPanel";
        QTest::newRow("TTLHighlight0") << QRect(365, 155, 71, 41) << int(htSettings) << "&5V/3.3V Digital"
                                       << "TTLPanel";
        QTest::newRow("TTLHighlight1") << QRect(233, 156, 71, 41) << int(htSettings) << "&5V/3.3V Digital"
                                       << "TTLPanel";
        QTest::newRow("AnalogRangeHighlight") << QRect(529, 288, 69, 59) << int(htSettings) << "Analog Range"
                                              << "AnalogRangePanel";
    }

    // Every circle sits on the board picture panel in table order, with its panel resolved
    // (a panel shared by circles that are not linked would have been refused).
    void circles() {
        QFETCH(QRect, bounds);
        QFETCH(int, type);
        QFETCH(QString, title);
        QFETCH(QString, panel);
        const TMainForm form;
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        auto* circle = form.findChild<TBoardHighlight*>(name);
        QVERIFY(circle);
        QCOMPARE(circle->parentWidget(), form.BoardImage1);
        QCOMPARE(circle->geometry(), bounds);
        QCOMPARE(int(circle->HighlightType()), type);
        QCOMPARE(circle->Title(), title);
        QVERIFY(circle->CreatePopup());
        // Checked before the next line dereferences it, so an unresolved panel fails the row
        // instead of crashing.
        QVERIFY(circle->RadioPanel());
        QCOMPARE(circle->RadioPanel()->objectName(), panel);
    }

    void boardPicturePanel() {
        const TMainForm form;
        TBoardImage* board = form.BoardImage1;
        QVERIFY(board);
        // On the client area, in the area that scrolls on a window smaller than the board.
        const auto* area = form.centralWidget()->findChild<BoardScrollArea*>(QStringLiteral("BoardArea"),
                                                                             Qt::FindDirectChildrenOnly);
        QVERIFY(area);
        QCOMPARE(board->parentWidget(), area->canvas());
        QCOMPARE(board->geometry(), QRect(150, 98, 600, 642));
        // The 561 x 600 photograph is stretched to the 600 x 642 panel, so the panel must not take
        // its size from the picture.
        QVERIFY(board->Stretch());
        QVERIFY(!board->AutoSize());
        // First() names TTLHighlight0 although USBHighlight is the first child in the order
        // checked below.
        QCOMPARE(board->First(), form.findChild<TBoardHighlight*>(QStringLiteral("TTLHighlight0")));
        QCOMPARE(board->Menu(), form.MainMenu1);
        // children() keeps the order in which the circles were added, so an exact list comparison
        // also catches a reordered table.
        QStringList order;
        for (QObject* child : board->children())
            if (auto* c = qobject_cast<TBoardHighlight*>(child))
                order << c->objectName();
        QCOMPARE(order, (QStringList{"USBHighlight", "DCINHighlight", "LedHighlight", "SubUSBHighlight",
                                     "MainConnHighlight0", "MainConnHighlight1", "TTLHighlight0",
                                     "TTLHighlight1", "AnalogRangeHighlight"}));
        // The photograph decodes in full: not a blank or partial image.
        const QImage photo = board->Picture()->image();
        QCOMPARE(photo.size(), QSize(561, 600));
        // Near the middle the picture must be more green than red; (550, 590) lies about ten
        // pixels from the bottom right corner, so the sampling reaches the end of the picture.
        QVERIFY(photo.pixelColor(280, 300).greenF() > photo.pixelColor(280, 300).redF());
        QVERIFY(photo.pixelColor(550, 590) != QColor(Qt::black));

        auto* jack = form.findChild<QLabel*>(QStringLiteral("Image1"));
        QVERIFY(jack);
        QCOMPARE(jack->parentWidget()->objectName(), QStringLiteral("DCINPanel"));
        QCOMPARE(jack->geometry(), QRect(66, 16, 117, 48));
        QCOMPARE(jack->pixmap().size(), QSize(117, 48));
    }

    // The photograph is stored progressive (start-of-frame marker C2) and the jack picture as a
    // 24-bit bitmap, as the board guide has always shipped them.
    void embeddedPictureFormats() {
        QFile photo(QStringLiteral(":/settings/board.jpg"));
        QVERIFY(photo.open(QIODevice::ReadOnly));
        const QByteArray jpeg = photo.readAll();
        // An FF byte in JPEG scan data is followed by 00 or a restart marker, so compressed data
        // can't be mistaken for either start-of-frame marker searched here. C0 would mean a
        // baseline file.
        QVERIFY(jpeg.contains(QByteArray("\xFF\xC2", 2)));
        QVERIFY(!jpeg.contains(QByteArray("\xFF\xC0", 2)));

        QFile jack(QStringLiteral(":/settings/dcjack.bmp"));
        QVERIFY(jack.open(QIODevice::ReadOnly));
        const QByteArray bmp = jack.readAll();
        QVERIFY(bmp.startsWith("BM"));
        // A row of 117 pixels takes 351 bytes, padded to 352; 48 rows give 16896, and 54 bytes of
        // headers make it 16950.
        QCOMPARE(bmp.size(), 16950);
        // Offset 28 holds the low byte of the header's bits-per-pixel field.
        QCOMPARE(int(bmp[28]), 24);
    }

    void panels_data() {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("USBPanel") << QRect(-88, 408, 145, 9)
                                  << QStringList{"The USB connector on this board is a USB type B socket."}
                                  << QStringList{};
        QTest::newRow("LEDPanel") << QRect(-88, 136, 145, 9)
                                  << QStringList{"LED indicates power and activity."} << QStringList{};
        // Empty strings are the blank lines between paragraphs of the panel's text.
        QTest::newRow("DCINPanel") << QRect(-88, 544, 249, 81)
                                   << QStringList{"DC Input power connector.", "",
                                                  "Plug in power before plugging in the USB cable."}
                                   << QStringList{"Image1"};
        QTest::newRow("SubUSBPanel") << QRect(-88, 272, 145, 9)
                                     << QStringList{"Alternate USB connector for embedded applications."}
                                     << QStringList{};
        QTest::newRow("MainConnPanel") << QRect(752, 224, 162, 9)
                                       << QStringList{"I/O signal connectors, 37-pin D-sub.", "",
                                                      "The male connector has the digital I/O pins.", "",
                                                      "The female connector has the analog output pins."}
                                       << QStringList{};
        // Children are listed in the order they were added, which puts jumper 1 before jumper 0;
        // panels() compares the order too.
        QTest::newRow("TTLPanel") << QRect(360, 328, 257, 161)
                                  << QStringList{"These jumpers set the high level of the digital bits."}
                                  << QStringList{"Label1",     "Label2",     "Label5",     "Label6",
                                                 "TTLJumper1", "TTLJumper0", "TTLRadios0", "TTLRadios1"};
        QTest::newRow("AnalogRangePanel")
            << QRect(656, 504, 257, 73)
            << QStringList{"These jumpers set the analog range.", "",
                           "If your board has a factory-option range, ±10V or 0-5V, it won't have these "
                           "jumpers."}
            << QStringList{"Label3", "Label4", "RangeJumper1", "RangeJumper0", "B5Radio", "U10Radio"};
    }

    void panels() {
        QFETCH(QRect, bounds);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, children);
        const TMainForm form;
        auto* panel = form.findChild<TRadioPanel*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(panel);
        QCOMPARE(panel->parentWidget(), form.centralWidget());
        QVERIFY(panel->isHidden());
        QCOMPARE(panel->geometry(), bounds);
        QCOMPARE(panel->Lines(), lines);
        // The same for all panels, even those whose bounds are only 9 high.
        QCOMPARE(panel->MemoHeight(), 58);
        QStringList names;
        for (QObject* child : panel->children())
            if (child->isWidgetType())
                names << child->objectName();
        QCOMPARE(names, children);
    }

    // Focus walks the panels, and the option controls inside them, in their tab order.
    void tabOrder() {
        const TMainForm form;
        const QStringList expected{"USBPanel",         "LEDPanel", "DCINPanel",  "SubUSBPanel",
                                   "MainConnPanel",    "TTLPanel", "TTLRadios0", "TTLRadios1",
                                   "AnalogRangePanel", "B5Radio",  "U10Radio"};
        QStringList chain;
        QWidget* w = form.centralWidget();
        // The focus chain is a ring through the whole window, so the walk ends on coming back to
        // its start; testing at the bottom lets the first step happen. Widgets not in the expected
        // list are passed over, and a name is taken once at most.
        do {
            if (expected.contains(w->objectName()) && !chain.contains(w->objectName()))
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != form.centralWidget());
        QCOMPARE(chain, expected);
    }

    void controls() {
        const TMainForm form;
        const auto label = [&form](const char* name) {
            return form.findChild<QLabel*>(QString::fromLatin1(name));
        };
        QCOMPARE(label("Label1")->text(), QStringLiteral("3.3V"));
        QVERIFY(label("Label1")->alignment() & Qt::AlignRight);
        QCOMPARE(label("Label6")->geometry(), QRect(200, 8, 41, 17));
        QVERIFY(label("Label6")->alignment() & Qt::AlignLeft);
        QCOMPARE(label("Label3")->text(), QStringLiteral("+/-5V"));
        QCOMPARE(form.TTLRadios0->title(), QStringLiteral(" Digital Bits 0-7 "));
        QCOMPARE(form.TTLRadios1->title(), QStringLiteral(" Digital Bits 8-15 "));
        QCOMPARE(form.TTLRadios1->Items(), (QStringList{"5V (CMOS)", "3.3V (LVTTL)"}));
        QCOMPARE(form.TTLRadios1->Columns(), 2);
        QCOMPARE(form.TTLRadios0->geometry(), QRect(8, 64, 241, 41));
        QCOMPARE(form.B5Radio->text(), QStringLiteral("±5V"));
        QCOMPARE(form.U10Radio->geometry(), QRect(32, 40, 113, 17));
        // All four share one size, 43 x 18, on which the click position (21, 9) in
        // synchronisation() relies to hit the middle.
        for (TThreeJumper* jumper :
             {form.TTLJumper0, form.TTLJumper1, form.RangeJumper0, form.RangeJumper1}) {
            QVERIFY(!jumper->AllowOpen());
            QCOMPARE(jumper->size(), QSize(43, 18));
        }
        QCOMPARE(form.RangeJumper1->pos(), QPoint(184, 42));
        QCOMPARE(form.TTLJumper0->pos(), QPoint(168, 24));
    }

    // The definition starts consistent: right-hand jumpers, 5 V levels, 0-10 V range.
    void startsConsistent() {
        const TMainForm form;
        // Values follow the field order of Shown: both digital jumpers, both groups, both range
        // jumpers, then the ±5V button.
        QCOMPARE(Shown::of(form), (Shown{jsRight, jsRight, 0, 0, jsRight, jsRight, false}));
        QVERIFY(form.U10Radio->isChecked());
    }

    void synchronisation_data() {
        // A step is an action, a name and sometimes an index: click hits a jumper and press a
        // radio button with the mouse, select and check go through code, and run calls a slot of
        // the form. The second column needs one state per step, since synchronisation() indexes it
        // by step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<Shown>>("after");
        const Shown start{jsRight, jsRight, 0, 0, jsRight, jsRight, false};
        Shown bits8to15At3V3 = start;
        // Left means 3.3V and goes with group index 1; right means 5V and index 0.
        bits8to15At3V3.jumper1 = jsLeft;
        bits8to15At3V3.radios1 = 1;
        Shown bits0to7At3V3 = start;
        bits0to7At3V3.jumper0 = jsLeft;
        bits0to7At3V3.radios0 = 1;
        Shown bipolar = start;
        // The range jumpers move as a pair: both left stands for ±5V, both right for 0-10V.
        bipolar.range0 = bipolar.range1 = jsLeft;
        bipolar.bipolar = true;
        QTest::newRow("TTLJumper1 twice")
            << QStringList{"click TTLJumper1", "click TTLJumper1"} << QList<Shown>{bits8to15At3V3, start};
        QTest::newRow("3.3V in bits 0-7 by code")
            << QStringList{"select TTLRadios0 1"} << QList<Shown>{bits0to7At3V3};
        QTest::newRow("3.3V in bits 0-7 by user")
            << QStringList{"press TTLRadios0 1"} << QList<Shown>{bits0to7At3V3};
        QTest::newRow("5V back in bits 8-15")
            << QStringList{"click TTLJumper1", "press TTLRadios1 0"} << QList<Shown>{bits8to15At3V3, start};
        // Clearing a group runs no OnClick, so the jumper stays left in this state. Only the
        // explicit run of TTLRadios0Click afterwards makes the form go back to index 0 and the
        // right-hand jumper.
        Shown bits0to7Cleared = bits0to7At3V3;
        bits0to7Cleared.radios0 = -1;
        QTest::newRow("no selection in bits 0-7 returns to 5V")
            << QStringList{"click TTLJumper0", "select TTLRadios0 -1", "run TTLRadios0Click"}
            << QList<Shown>{bits0to7At3V3, bits0to7Cleared, start};
        // A click on either range jumper flips both, so the second click returns to the start
        // whichever jumper takes it.
        QTest::newRow("RangeJumper1 then RangeJumper0")
            << QStringList{"click RangeJumper1", "click RangeJumper0"} << QList<Shown>{bipolar, start};
        QTest::newRow("RangeJumper0 twice")
            << QStringList{"click RangeJumper0", "click RangeJumper0"} << QList<Shown>{bipolar, start};
        QTest::newRow("±5V then 0-10V by code")
            << QStringList{"check B5Radio", "check U10Radio"} << QList<Shown>{bipolar, start};
        QTest::newRow("±5V then 0-10V by user")
            << QStringList{"press B5Radio", "press U10Radio"} << QList<Shown>{bipolar, start};
    }

    // Each step acts as the user (or code) would; afterwards every jumper shows what its option
    // shows, and the pair not touched keeps its state.
    void synchronisation() {
        QFETCH(QStringList, steps);
        QFETCH(QList<Shown>, after);
        TMainForm form;
        // In the program the panels live in popups; shown in place here, they take real clicks.
        form.show();
        for (const char* name : {"TTLPanel", "AnalogRangePanel"})
            form.findChild<QWidget*>(QString::fromLatin1(name))->show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The state is compared after each step and without waiting, so the form must have updated
        // itself before the click or call returns.
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QStringList step = steps[i].split(QLatin1Char(' '));
            const QString& action = step[0];
            // For run, the second word is a slot name and not an object name, so the form itself
            // is the target.
            QObject* target = action == QLatin1String("run") ? &form : form.findChild<QObject*>(step[1]);
            QVERIFY(target);
            // What falls through to the last two branches is press: a group hands over the button
            // at the given index, while a single radio button is clicked itself, both 6 pixels
            // from the left edge. The slot is invoked by name with TTLRadios0 as its argument,
            // just as a group passes itself to its OnClick handler.
            if (action == QLatin1String("click"))
                QTest::mouseClick(qobject_cast<QWidget*>(target), Qt::LeftButton, {}, QPoint(21, 9));
            else if (action == QLatin1String("select"))
                qobject_cast<platform::RadioGroup*>(target)->setItemIndex(step[2].toInt());
            else if (action == QLatin1String("run"))
                QVERIFY(QMetaObject::invokeMethod(&form, step[1].toLatin1().constData(),
                                                  Q_ARG(QObject*, form.TTLRadios0)));
            else if (action == QLatin1String("check"))
                qobject_cast<platform::RadioButton*>(target)->setChecked(true);
            else if (auto* group = qobject_cast<platform::RadioGroup*>(target))
                QTest::mouseClick(group->button(step[2].toInt()), Qt::LeftButton, {}, QPoint(6, 8));
            else
                QTest::mouseClick(qobject_cast<QWidget*>(target), Qt::LeftButton, {}, QPoint(6, 8));
            QCOMPARE(Shown::of(form), after[i]);
            QCOMPARE(form.U10Radio->isChecked(), !form.B5Radio->isChecked());
        }
    }
};

QTEST_MAIN(TestBoardDefinition)
#include "tst_boarddefinition.moc"
