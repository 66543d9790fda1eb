/*
 * Checks a picture panel from outside: where it places its picture, which pixels it draws, and how
 * it resizes and moves itself. Each test puts a panel on a form, sets its properties and then
 * reads back its geometry, its attributes or a grabbed image. Pictures come from quadrants(),
 * whose four colours show which part of the picture landed at a given point. Tests about drawing
 * switch off AutoSize and centring on the form, because both change the panel's geometry by
 * themselves. Tests about centring need a shown, exposed form and a real paint, since the panel
 * moves only then.
 */
#include <QMainWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "platform/Layout.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/DesignMode.h"

namespace {

// Four flat quadrants: red, green / blue, white.
QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // White goes in first, so the loop needs no branch for the bottom right quadrant. With an odd
    // size the middle row and column belong to the lower and right quadrants: at 51 x 41, red
    // covers 25 x 20 pixels.
    image.fill(Qt::white);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y < height / 2)
                image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0));
            else if (x < width / 2)
                image.setPixel(x, y, qRgb(0, 0, 255));
        }
    }
    return image;
}

// The local picture dies on return. That works because the panel keeps its own copy, as
// pictureIsCopied() checks.
void setImage(TBoardImage& panel, const QImage& image) {
    platform::Picture picture;
    picture.setImage(image);
    panel.setPicture(&picture);
}

// Paints the panel now, as the window system would, and lets it finish what the paint started.
void paint(TBoardImage& panel) {
    // repaint() does nothing on a hidden widget, so callers show the form and wait until it is
    // exposed.
    panel.repaint();
    QCoreApplication::processEvents();
}

} // namespace

// In tests that keep both on the stack, the form is declared before the panel. The panel is then
// destroyed first and leaves its parent's child list; in the other order the form would delete a
// stack object.
class TestBoardImage final : public QObject {
    Q_OBJECT
private slots:
    void defaults() {
        QWidget form;
        TBoardImage panel(&form);
        // AutoSize is on from the start, yet the size holds at 105 x 105, because an empty picture
        // does not resize the panel.
        QCOMPARE(panel.size(), QSize(105, 105));
        QVERIFY(panel.AutoSize());
        QVERIFY(panel.Scale());
        QVERIFY(panel.CenterOnForm());
        QVERIFY(!panel.Stretch());
        QVERIFY(!panel.Center());
        QVERIFY(!panel.Transparent());
        QVERIFY(panel.Picture()->isEmpty());
        QVERIFY(!panel.Menu());
        QVERIFY(!panel.First());
        QVERIFY(!panel.originSaved());
    }

    void pictureRect_data() {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("expected");
        // The panel is 200 x 100 in every row, so stretching must yield exactly that rectangle
        // whatever the picture's size.
        QTest::newRow("stretch") << true << false << QSize(50, 40) << QRect(0, 0, 200, 100);
        QTest::newRow("stretch wins over centre") << true << true << QSize(50, 40) << QRect(0, 0, 200, 100);
        // Half the space left over, rounded down: (200 - 51) / 2 = 74 and (100 - 41) / 2 = 29.
        QTest::newRow("centre, smaller picture") << false << true << QSize(51, 41) << QRect(74, 29, 51, 41);
        // -51 / 2 and -31 / 2 truncate toward zero.
        QTest::newRow("centre, larger picture")
            << false << true << QSize(251, 131) << QRect(-25, -15, 251, 131);
        // The rectangle is not clipped to the panel; it keeps the picture's full size from the top
        // left corner.
        QTest::newRow("natural size") << false << false << QSize(251, 131) << QRect(0, 0, 251, 131);
        QTest::newRow("empty picture, centred") << false << true << QSize(0, 0) << QRect(100, 50, 0, 0);
    }

    void pictureRect() {
        QFETCH(bool, stretch);
        QFETCH(bool, center);
        QFETCH(QSize, picture);
        QFETCH(QRect, expected);
        QWidget form;
        TBoardImage panel(&form);
        // AutoSize must go off before the resize, or setting the picture would snap the panel to
        // the picture's size.
        panel.setAutoSize(false);
        panel.resize(200, 100);
        panel.setStretch(stretch);
        panel.setCenter(center);
        // For the empty row no picture is set at all, so the panel keeps the empty one it was
        // created with.
        if (!picture.isEmpty())
            setImage(panel, quadrants(picture.width(), picture.height()));
        QCOMPARE(panel.PictureRect(), expected);
    }

    void drawsPicture_data() {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        // A 40 x 40 picture on an 80 x 60 panel.
        QTest::newRow("stretched, bottom right is white")
            << true << false << QPoint(75, 55) << QColor(Qt::white);
        // Stretching doubles the width and multiplies the height by 1.5, so the colours meet at x
        // = 40 and y = 30. The sampled points keep well away from there, where smooth scaling
        // could mix colours.
        QTest::newRow("stretched, top left is red") << true << false << QPoint(5, 5) << QColor(Qt::red);
        // Unscaled, the blue quadrant covers columns 0 to 19 and rows 20 to 39.
        QTest::newRow("natural, blue below the red") << false << false << QPoint(5, 35) << QColor(Qt::blue);
        QTest::newRow("centred, green top right of middle")
            << false << true << QPoint(45, 15) << QColor(Qt::green);
    }

    void drawsPicture() {
        QFETCH(bool, stretch);
        QFETCH(bool, center);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        QWidget form;
        TBoardImage panel(&form);
        panel.setCenterOnForm(false);
        panel.setAutoSize(false);
        panel.resize(80, 60);
        panel.setStretch(stretch);
        panel.setCenter(center);
        setImage(panel, quadrants(40, 40));
        // grab() renders a hidden widget too, so the form need not be shown.
        QCOMPARE(panel.grab().toImage().pixelColor(at), colour);
    }

    void centredLargerPictureShowsItsMiddle() {
        QWidget form;
        TBoardImage panel(&form);
        panel.setCenterOnForm(false);
        panel.setAutoSize(false);
        panel.resize(20, 20);
        panel.setCenter(true);
        // The picture starts at (20 - 100) / 2 = -40 both ways, so its centre, where the four
        // colours meet, lies at (10, 10) on the panel. Panel point (15, 5) shows picture point
        // (55, 45), which is green.
        setImage(panel, quadrants(100, 100));
        const QImage shown = panel.grab().toImage();
        QCOMPARE(shown.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(15, 5), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(5, 15), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(15, 15), QColor(Qt::white));
    }

    // Shown, the panel scales its picture for the first paint on another thread; a panel resized
    // before that paint still draws the picture at the size painted.
    void resizedBeforeFirstPaintDrawsAtNewSize() {
        QWidget form;
        TBoardImage panel(&form);
        panel.setCenterOnForm(false);
        panel.setAutoSize(false);
        panel.resize(80, 60);
        panel.setStretch(true);
        setImage(panel, quadrants(40, 40));
        form.show();
        QCoreApplication::processEvents();
        // The resize must follow the events of the show, so that scaling for 80 x 60 has had its
        // chance to start. The point (115, 85) sampled below lies outside that old size and would
        // not be white if the old result were drawn as it was.
        panel.resize(120, 90);
        const QImage shown = panel.grab().toImage();
        QCOMPARE(shown.pixelColor(115, 85), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(65, 5), QColor(Qt::green));
        QCOMPARE(shown.pixelColor(5, 50), QColor(Qt::blue));
    }

    void pictureUpdate() {
        QWidget form;
        TBoardImage panel(&form);
        panel.move(7, 9);
        setImage(panel, quadrants(60, 30));
        // AutoSize takes over the picture's size but leaves the position alone.
        QCOMPARE(panel.geometry(), QRect(7, 9, 60, 30));
        QVERIFY(panel.testAttribute(Qt::WA_OpaquePaintEvent));

        // Opaque only while the picture covers the whole panel.
        panel.setAutoSize(false);
        panel.resize(100, 100);
        panel.setCenter(true);
        // Centred, the 60 x 30 picture leaves a border of the 100 x 100 panel uncovered, which the
        // background has to fill.
        QVERIFY(!panel.testAttribute(Qt::WA_OpaquePaintEvent));
        panel.setStretch(true);
        QVERIFY(panel.testAttribute(Qt::WA_OpaquePaintEvent));
        panel.setTransparent(true);
        // The panel passes its transparency on to its picture.
        QVERIFY(panel.Picture()->transparent());
        QVERIFY(!panel.testAttribute(Qt::WA_OpaquePaintEvent));

        // An empty picture leaves the bounds alone and is never opaque.
        panel.setPicture(nullptr);
        // The picture is emptied before AutoSize comes back on; with the 60 x 30 picture still
        // there, the panel would shrink to it.
        panel.setAutoSize(true);
        // Transparency goes off again so that only the empty picture can be the reason for the
        // panel not being opaque.
        panel.setTransparent(false);
        QCOMPARE(panel.geometry(), QRect(7, 9, 100, 100));
        QVERIFY(!panel.testAttribute(Qt::WA_OpaquePaintEvent));
    }

    void pictureIsCopied() {
        QWidget form;
        TBoardImage panel(&form);
        platform::Picture picture;
        picture.setImage(quadrants(10, 10));
        panel.setPicture(&picture);
        // The source changes after it was handed over; a panel that merely kept the pointer would
        // now report a width of 30.
        picture.setImage(quadrants(30, 30));
        QCOMPARE(panel.Picture()->width(), 10);
        QVERIFY(panel.Picture() != &picture);
    }

    void unchangedSetterTriggersNothing_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("current");
        // The second column must equal the property's default, as defaults() lists it, since the
        // test first sets that value and then its opposite.
        QTest::newRow("Stretch") << QByteArray("Stretch") << false;
        QTest::newRow("Center") << QByteArray("Center") << false;
        QTest::newRow("Scale") << QByteArray("Scale") << true;
        QTest::newRow("Transparent") << QByteArray("Transparent") << false;
    }

    // With AutoSize on, an update would snap the panel back to the picture's size.
    void unchangedSetterTriggersNothing() {
        QFETCH(QByteArray, property);
        QFETCH(bool, current);
        QWidget form;
        TBoardImage panel(&form);
        setImage(panel, quadrants(60, 30));
        // A direct resize stays in force until the next update, so the odd size reveals whether a
        // setter caused one.
        panel.resize(200, 200);
        // setProperty() returns true only for a declared property, so a misspelt name fails here
        // instead of passing as a setter that did nothing.
        QVERIFY(panel.setProperty(property.constData(), current));
        QCOMPARE(panel.size(), QSize(200, 200));
        QVERIFY(panel.setProperty(property.constData(), !current));
        QCOMPARE(panel.size(), QSize(60, 30));
    }

    void centresOnParentOuterSize_data() {
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<QSize>("formSize");
        QTest::newRow("plain form") << false << QSize(401, 300);
        // With the frame the form is 105 wide, and (105 - 200) / 2 truncates toward zero to -47,
        // not -48.
        QTest::newRow("narrow form, negative left") << false << QSize(101, 300);
        QTest::newRow("main window") << true << QSize(600, 500);
    }

    // The form's outer frame counts, not its client area (offscreen windows have a 2-pixel frame).
    void centresOnParentOuterSize() {
        QFETCH(bool, mainWindow);
        QFETCH(QSize, formSize);
        QMainWindow main;
        QWidget plain;
        QWidget* form = mainWindow ? static_cast<QWidget*>(&main) : &plain;
        QWidget* parent = form;
        // Here the panel's parent is the central widget below the menu bar, so centring has to
        // look past the parent to the window itself.
        if (mainWindow) {
            main.setMenuBar(new QMenuBar(&main));
            main.menuBar()->addMenu(QStringLiteral("&File"));
            parent = new QWidget(&main);
            main.setCentralWidget(parent);
        }
        // The panel is on the heap because its parent deletes it.
        auto* panel = new TBoardImage(parent);
        panel->setAutoSize(false);
        panel->setGeometry(30, 40, 200, 100);
        form->resize(formSize);
        form->show();
        // The frame's size is dependable only once the window is up, and frameGeometry() is read
        // below.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        paint(*panel);
        const QSize outer = form->frameGeometry().size();
        // Guards the test itself: if both sizes were equal, centring on the client area would pass
        // as well.
        QVERIFY(outer != parent->size());
        QCOMPARE(panel->pos(), QPoint((outer.width() - 200) / 2, (outer.height() - 100) / 2));
        // The origin is the position before the panel was first centred, not the one it has now.
        QCOMPARE(QPoint(panel->originLeft(), panel->originTop()), QPoint(30, 40));
    }

    void firstPaintOriginSurvivesRecentring() {
        QWidget form;
        form.resize(400, 300);
        TBoardImage panel(&form);
        panel.setAutoSize(false);
        panel.setGeometry(30, 40, 200, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        paint(panel);
        const QPoint first = panel.pos();
        QVERIFY(first != QPoint(30, 40));
        form.resize(600, 500);
        paint(panel);
        // The form grew by 200 both ways, so the centred panel moves by half of that: from (102,
        // 102) to (202, 202) with the 2-pixel frame.
        QCOMPARE(panel.pos(), first + QPoint(100, 100));
        QVERIFY(panel.originSaved());
        // The second paint found the panel at its centred position and must not have saved that as
        // the origin.
        QCOMPARE(panel.originLeft(), 30);
        QCOMPARE(panel.originTop(), 40);
    }

    void scaleAndCentringDependOnDesignMode_data() {
        QTest::addColumn<bool>("designing");
        QTest::addColumn<QRect>("expected");
        // The form is 400 x 300 inside, 404 x 304 outside.
        QTest::newRow("run time: kept, centred") << false << QRect(102, 102, 200, 100);
        // The width of 200 stays and the height follows the picture's 80 x 20 shape: 200 x 20 / 80
        // = 50.
        QTest::newRow("design: height from width, not centred") << true << QRect(30, 40, 200, 50);
    }

    void scaleAndCentringDependOnDesignMode() {
        QFETCH(bool, designing);
        QFETCH(QRect, expected);
        QWidget form;
        form.resize(400, 300);
        // The mode is set on the form alone; the panel takes it from there.
        setDesigning(&form, designing);
        TBoardImage panel(&form);
        panel.setAutoSize(false);
        panel.setStretch(true);
        setImage(panel, quadrants(80, 20));
        panel.setGeometry(30, 40, 200, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        paint(panel);
        QCOMPARE(panel.geometry(), expected);
    }

    void designModeDrawsDashedOutline() {
        QWidget form;
        setDesigning(&form, true);
        TBoardImage panel(&form);
        panel.setAutoSize(false);
        panel.resize(40, 30);
        QPalette palette = panel.palette();
        // A white background makes the dark dashes countable.
        palette.setColor(QPalette::Window, Qt::white);
        panel.setPalette(palette);
        const QImage shown = panel.grab().toImage();
        int dark = 0;
        for (int x = 0; x < 40; ++x)
            dark += qGray(shown.pixel(x, 0)) < 128;
        QVERIFY2(dark > 5 && dark < 35, qPrintable(QString::number(dark)));
        QCOMPARE(shown.pixelColor(20, 15), QColor(Qt::white));
    }

    void autoSizeQuery_data() {
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("designing");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QSize>("expected");
        // Proposed 300 x 200 for a 60 x 30 picture.
        QTest::newRow("no alignment") << int(platform::Align::None) << false << false << QSize(60, 30);
        // An aligned panel gives up only the dimension its alignment leaves free: docked left, it
        // takes the picture's width and keeps the proposed height of 200.
        QTest::newRow("left: width") << int(platform::Align::Left) << false << false << QSize(60, 200);
        QTest::newRow("top: height") << int(platform::Align::Top) << false << false << QSize(300, 30);
        QTest::newRow("client: neither") << int(platform::Align::Client) << false << false << QSize(300, 200);
        QTest::newRow("design, empty: unchanged")
            << int(platform::Align::None) << true << true << QSize(300, 200);
        // At run time an empty picture collapses the panel to nothing, whereas at design time the
        // proposed size stays.
        QTest::newRow("run time, empty: zero") << int(platform::Align::None) << false << true << QSize(0, 0);
    }

    void autoSizeQuery() {
        QFETCH(int, align);
        QFETCH(bool, designing);
        QFETCH(bool, empty);
        QFETCH(QSize, expected);
        QWidget form;
        setDesigning(&form, designing);
        TBoardImage panel(&form);
        panel.setAutoSize(false);
        if (!empty)
            setImage(panel, quadrants(60, 30));
        platform::setAlign(&panel, platform::Align(align));
        int width = 300;
        int height = 200;
        // Both arguments are passed in as the proposal and come back as the answer. The result is
        // true even where the size is left unchanged, and the query works with AutoSize off.
        QVERIFY(panel.CanAutoSize(width, height));
        QCOMPARE(QSize(width, height), expected);
    }

    void referencesAreStoredOnly() {
        QMainWindow form;
        TBoardImage panel(&form);
        auto* menu = new QMenuBar(&form);
        panel.setMenu(menu);
        QCOMPARE(panel.Menu(), menu);
        // Deleting the menu must reset the panel's reference to null, or Menu() would return a
        // dangling pointer.
        delete menu;
        QVERIFY(!panel.Menu());
    }
};

QTEST_MAIN(TestBoardImage)
#include "tst_boardimage.moc"
