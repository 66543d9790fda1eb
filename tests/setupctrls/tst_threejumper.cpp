/*
 * Checks how a three-pin jumper widget draws itself and how it responds to its setters and to
 * mouse clicks. Drawing tests grab the widget into an image and compare exact pixel colours or the
 * bounding box of one colour, with the unturned 43 x 18 drawing as the reference for the turned
 * ones. State tests go through the setters, simulated clicks and the OnClick callback. Grabbing
 * paints the widget, and painting can change its size after a turn, so the order of setters and
 * grabs matters.
 */
#include <QSignalSpy>
#include <QtTest>

#include "setupctrls/RadioPanel.h"
#include "setupctrls/SystemColors.h"
#include "setupctrls/ThreeJumper.h"

namespace {

// Yellow marks the pins, maroon the fill of the cap and black the outlines. The tests match them
// exactly, so blended edge pixels would not count.
const QColor yellow(255, 255, 0);
const QColor maroon(128, 0, 0);
const QColor black(0, 0, 0);

// This is a real paint, not a passive look: it counts as the jumper's first paint and can trigger
// the size swap after a turn. The fixed format lets raw pixels of two grabs be compared.
QImage shot(TThreeJumper& jumper) {
    return jumper.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels of one colour within a column range.
QRect boxOf(const QImage& image, const QColor& colour, int fromX = 0, int toX = INT_MAX) {
    // Starts null, and uniting with a null rectangle gives the other one, so the result stays null
    // when the colour does not occur.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        // Clamped to the image, which lets the default INT_MAX mean "to the right edge".
        for (int x = std::max(0, fromX); x < std::min(image.width(), toX); ++x) {
            if (image.pixelColor(x, y) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Right and bottom exclusive, as the drawing's rectangles are given.
QRect span(int left, int top, int right, int bottom) {
    // A QRect built from two points includes both, hence the minus one: span(7, 6, 13, 12) covers
    // columns 7 to 12 and rows 6 to 11.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Adds nothing but a class name of its own in the meta-object, to tell an exact TRadioPanel from a
// subclass.
class DerivedPanel final : public TRadioPanel {
    Q_OBJECT
public:
    using TRadioPanel::TRadioPanel;
};

} // namespace

class TestThreeJumper final : public QObject {
    Q_OBJECT

private slots:
    void pinsSitInTheirSquares();
    void capCoversItsPair_data();
    void capCoversItsPair();
    void baseHasRoundedCorners();
    void turnsByThePixelMapping_data();
    void turnsByThePixelMapping();
    void leftmostPinEndsWhereTheTurnPutsIt_data();
    void leftmostPinEndsWhereTheTurnPutsIt();
    void swapsSizeOnlyAfterFirstPaint_data();
    void swapsSizeOnlyAfterFirstPaint();
    void clicksCycle_data();
    void clicksCycle();
    void settersKeepStateRules();
    void backgroundComesFromExactOptionPanel();
};

void TestThreeJumper::pinsSitInTheirSquares() {
    // Declared before the jumper so that it is destroyed after it; a parent going first would
    // delete a child that lives on the stack. The other tests keep the same order.
    QWidget window;
    TThreeJumper jumper(&window);
    QCOMPARE(jumper.size(), QSize(43, 18));
    const QImage image = shot(jumper);
    // The column ranges split the image so that each holds one pin. The pins are 6 x 6 and start
    // at columns 7, 18 and 30.
    QCOMPARE(boxOf(image, yellow, 0, 16), span(7, 6, 13, 12));
    QCOMPARE(boxOf(image, yellow, 16, 27), span(18, 6, 24, 12));
    QCOMPARE(boxOf(image, yellow, 27), span(30, 6, 36, 12));
}

// The two caps overlap in columns 15 to 26, where the middle pin sits, so both positions cover
// that pin.
void TestThreeJumper::capCoversItsPair_data() {
    QTest::addColumn<TJumperState>("state");
    QTest::addColumn<QRect>("cap");
    QTest::newRow("left") << jsLeft << span(0, 0, 27, 18);
    QTest::newRow("right") << jsRight << span(15, 0, 43, 18);
}

void TestThreeJumper::capCoversItsPair() {
    QFETCH(TJumperState, state);
    QFETCH(QRect, cap);
    QWidget window;
    TThreeJumper jumper(&window);
    jumper.setJumperState(state);
    const QImage image = shot(jumper);
    // Outline in black all round, fill inside it, pins on top.
    QCOMPARE(boxOf(image, maroon), cap.adjusted(1, 1, -1, -1));
    // The side columns are black over their full height, ends included, so the cap has square
    // corners, unlike the base.
    for (int y = cap.top(); y <= cap.bottom(); ++y) {
        QCOMPARE(image.pixelColor(cap.left(), y), black);
        QCOMPARE(image.pixelColor(cap.right(), y), black);
    }
    // The middle pin spans columns 18 to 23 and rows 6 to 11, so this point shows yellow only if
    // pins are drawn after the cap.
    QCOMPARE(image.pixelColor(21, 9), yellow);
}

void TestThreeJumper::baseHasRoundedCorners() {
    QWidget window;
    TThreeJumper jumper(&window);
    const QImage image = shot(jumper);
    // Pixels outside the rounded base show this colour, as the parent here is a plain widget.
    const QColor face = clBtnFace();
    // Base (1, 1, 42, 17) with 9 x 9 corner ellipses.
    QCOMPARE(image.pixelColor(0, 9), face);
    // With exclusive right and bottom edges, the outline lies on columns 1 and 41 and rows 1 and
    // 16.
    QCOMPARE(image.pixelColor(1, 9), black);
    QCOMPARE(image.pixelColor(41, 9), black);
    QCOMPARE(image.pixelColor(42, 9), face);
    QCOMPARE(image.pixelColor(21, 1), black);
    QCOMPARE(image.pixelColor(21, 16), black);
    QCOMPARE(image.pixelColor(21, 17), face);
    QCOMPARE(image.pixelColor(3, 3), QColor(128, 128, 128));
    // These points lie inside the base rectangle but are cut off by the rounding.
    for (const QPoint corner :
         {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2), QPoint(41, 1), QPoint(1, 16), QPoint(41, 16)})
        QCOMPARE(image.pixelColor(corner), face);
    // Without a border the grey fill takes the place of the outline at the same point.
    jumper.setBorderStyle(bsNone);
    QCOMPARE(shot(jumper).pixelColor(1, 9), QColor(128, 128, 128));
}

void TestThreeJumper::turnsByThePixelMapping_data() {
    QTest::addColumn<TOrientationType>("orientation");
    QTest::newRow("down") << otDown;
    QTest::newRow("left") << otLeft;
    QTest::newRow("right") << otRight;
}

void TestThreeJumper::turnsByThePixelMapping() {
    QFETCH(TOrientationType, orientation);
    QWidget window;
    TThreeJumper up(&window);
    up.setJumperState(jsLeft);
    const QImage u = shot(up);

    // A vertical jumper laid out at 18 x 43 before its first paint keeps that size.
    TThreeJumper turned(&window);
    // Done before the grab, so the image already has the turned proportions that the mapping below
    // expects.
    if (orientation == otLeft || orientation == otRight)
        turned.resize(18, 43);
    turned.setOrientation(orientation);
    turned.setJumperState(jsLeft);
    const QImage t = shot(turned);
    const int W = u.width(), H = u.height();
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // With W = 43 and H = 18, the point (0, 0) goes to (42, 17) for down, (0, 42) for left
            // and (17, 0) for right. The mapping is one to one, so the loop compares each pixel of
            // the turned image once.
            const QPoint target = orientation == otDown   ? QPoint(W - 1 - x, H - 1 - y)
                                  : orientation == otLeft ? QPoint(y, W - 1 - x)
                                                          : QPoint(H - 1 - y, x);
            if (t.pixel(target) != u.pixel(x, y))
                QFAIL(qPrintable(QString("(%1, %2) does not land on (%3, %4)")
                                     .arg(x)
                                     .arg(y)
                                     .arg(target.x())
                                     .arg(target.y())));
        }
    }
}

void TestThreeJumper::leftmostPinEndsWhereTheTurnPutsIt_data() {
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<bool>("atBottom");
    QTest::newRow("left") << otLeft << true;
    QTest::newRow("right") << otRight << false;
}

// The unturned left cap has its fill in columns 1 to 25. Turned left, column x becomes row 42 - x,
// so the fill spans rows 17 to 41; turned right, it becomes row x, rows 1 to 25.
void TestThreeJumper::leftmostPinEndsWhereTheTurnPutsIt() {
    QFETCH(TOrientationType, orientation);
    QFETCH(bool, atBottom);
    QWidget window;
    TThreeJumper jumper(&window);
    jumper.resize(18, 43);
    jumper.setOrientation(orientation);
    jumper.setJumperState(jsLeft); // the cap marks the unturned left pair
    const QImage image = shot(jumper);
    const QRect cap = boxOf(image, maroon);
    QCOMPARE(cap.width(), 16);
    QCOMPARE(cap.height(), 25);
    QCOMPARE(cap.bottom() == 41, atBottom);
    QCOMPARE(cap.top() == 1, !atBottom);
}

// Only a turn between horizontal and vertical made after a paint swaps width and height. A turn
// before the first paint keeps the size it was given, and up to down stays horizontal.
void TestThreeJumper::swapsSizeOnlyAfterFirstPaint_data() {
    QTest::addColumn<bool>("paintedFirst");
    QTest::addColumn<TOrientationType>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::newRow("turned after painting") << true << otLeft << QSize(18, 43);
    QTest::newRow("turned before painting") << false << otLeft << QSize(43, 18);
    QTest::newRow("same family") << true << otDown << QSize(43, 18);
}

void TestThreeJumper::swapsSizeOnlyAfterFirstPaint() {
    QFETCH(bool, paintedFirst);
    QFETCH(TOrientationType, orientation);
    QFETCH(QSize, size);
    QWidget window;
    TThreeJumper jumper(&window);
    if (paintedFirst)
        shot(jumper);
    jumper.setOrientation(orientation);
    // The setter alone leaves the size as it was; the swap comes with the next paint.
    QCOMPARE(jumper.size(), QSize(43, 18));
    shot(jumper);
    QCOMPARE(jumper.size(), size);
    // A further paint must not swap the size back.
    shot(jumper);
    QCOMPARE(jumper.size(), size);
    if (orientation == otDown) {
        // The left cap's fill in columns 1 to 25 maps to 42 - x, which is columns 17 to 41.
        jumper.setJumperState(jsLeft);
        QCOMPARE(boxOf(shot(jumper), maroon), span(17, 1, 42, 17)); // the left cap shows on the right
    }
}

// The first entry is the state before a click and each later one the state after one more. Without
// the open state the cycle just alternates between left and right.
void TestThreeJumper::clicksCycle_data() {
    QTest::addColumn<bool>("allowOpen");
    QTest::addColumn<QList<int>>("states");
    QTest::newRow("may open") << true << QList<int>{jsOpen, jsLeft, jsRight, jsOpen, jsLeft};
    QTest::newRow("never open") << false << QList<int>{jsLeft, jsRight, jsLeft, jsRight};
}

void TestThreeJumper::clicksCycle() {
    QFETCH(bool, allowOpen);
    QFETCH(QList<int>, states);
    QWidget window;
    TThreeJumper jumper(&window);
    jumper.setAllowOpen(allowOpen);
    // Read after setAllowOpen, which has already moved the initial open state to left in the
    // "never open" row.
    QList<int> seen{jumper.JumperState()};
    // The state has to be updated before OnClick is called, since the callback records the new
    // one.
    jumper.OnClick = [&](QObject* sender) {
        QCOMPARE(sender, &jumper);
        seen.append(jumper.JumperState());
    };
    // Starts at 1 because the first expected state needs no click.
    for (qsizetype i = 1; i < states.size(); ++i)
        QTest::mouseClick(&jumper, Qt::LeftButton, {}, QPoint(20, 9));
    QCOMPARE(seen, states);
}

void TestThreeJumper::settersKeepStateRules() {
    QWidget window;
    TThreeJumper jumper(&window);
    int clicks = 0;
    jumper.OnClick = [&](QObject*) { ++clicks; };
    jumper.setJumperState(jsRight);
    QCOMPARE(jumper.JumperState(), jsRight);
    // Forbidding the open state leaves a closed jumper where it is, and a later request to open is
    // ignored. If the jumper is open at that moment, as further down, it falls back to left.
    jumper.setAllowOpen(false);
    QCOMPARE(jumper.JumperState(), jsRight);
    jumper.setJumperState(jsOpen);
    QCOMPARE(jumper.JumperState(), jsRight);
    jumper.setAllowOpen(true);
    jumper.setJumperState(jsOpen);
    jumper.setAllowOpen(false);
    QCOMPARE(jumper.JumperState(), jsLeft);
    // Setters never call OnClick here; that is left to mouse clicks.
    QCOMPARE(clicks, 0);
}

void TestThreeJumper::backgroundComesFromExactOptionPanel() {
    QWidget window;
    // The blue must not show through: a jumper on a plain widget paints the button face colour,
    // whatever the parent's style.
    window.setStyleSheet("background: blue");
    TRadioPanel panel(&window);
    panel.setColor(QColor(200, 10, 10));
    DerivedPanel derived(&window);
    derived.setColor(QColor(200, 10, 10));
    TThreeJumper onPanel(&panel), onDerived(&derived), onWindow(&window);
    // Point (0, 0) lies outside the base, so it shows the background. Both panels have the same
    // colour, but only the exact TRadioPanel passes it on.
    QCOMPARE(shot(onPanel).pixelColor(0, 0), QColor(200, 10, 10));
    QCOMPARE(shot(onDerived).pixelColor(0, 0), clBtnFace());
    QCOMPARE(shot(onWindow).pixelColor(0, 0), clBtnFace());
}

QTEST_MAIN(TestThreeJumper)
#include "tst_threejumper.moc"
