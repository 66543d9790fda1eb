/*
 * Checks the layout rules for plain widgets: alignment against the parent's edges, anchors that
 * keep distances when the parent resizes, and fitToControls, which shrinks a window round its
 * controls. The control() helper makes a shown child at a given place. Alignment and anchor
 * results are compared right after the change with no event loop in between, so the layout has to
 * follow at once.
 */
#include <QMainWindow>
#include <QTest>

#include "platform/Layout.h"

using namespace platform;

namespace {

QWidget* control(QWidget* parent, const QRect& geometry) {
    auto* widget = new QWidget(parent);
    widget->setGeometry(geometry);
    widget->show();
    return widget;
}

} // namespace

class TestLayout final : public QObject {
    Q_OBJECT
private slots:
    void alignStacksAgainstEdges_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("initial") << QSize(300, 200);
        QTest::newRow("grown") << QSize(420, 310);
        QTest::newRow("shrunk") << QSize(200, 90);
    }

    void alignStacksAgainstEdges() {
        QFETCH(QSize, size);
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        QWidget* top = control(&parent, {5, 5, 10, 20});
        QWidget* bottom = control(&parent, {5, 5, 10, 30});
        QWidget* left = control(&parent, {5, 5, 40, 10});
        QWidget* right = control(&parent, {5, 5, 50, 10});
        QWidget* client = control(&parent, {5, 5, 10, 10});
        // The alignments are set with the client first and the top last, yet top and bottom must
        // take the full width, left and right the height between them, and the client what
        // remains. The order of the calls must not matter.
        setAlign(client, Align::Client);
        setAlign(right, Align::Right);
        setAlign(left, Align::Left);
        setAlign(bottom, Align::Bottom);
        setAlign(top, Align::Top);
        QCOMPARE(align(left), Align::Left);
        parent.resize(size);

        const int w = size.width();
        const int h = size.height();
        QCOMPARE(top->geometry(), QRect(0, 0, w, 20));
        QCOMPARE(bottom->geometry(), QRect(0, h - 30, w, 30));
        QCOMPARE(left->geometry(), QRect(0, 20, 40, h - 50));
        QCOMPARE(right->geometry(), QRect(w - 50, 20, 50, h - 50));
        // At 420 x 310 the client gets 420 - 40 - 50 = 330 by 310 - 20 - 30 = 260.
        QCOMPARE(client->geometry(), QRect(40, 20, w - 90, h - 50));
    }

    // Controls of one alignment stack in the order of their positions; hidden ones take no room.
    void sameAlignmentStacksByPosition() {
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        // Created first but placed further right, so creation order and position order disagree.
        QWidget* second = control(&parent, {185, 0, 10, 3});
        QWidget* first = control(&parent, {0, 0, 185, 342});
        QWidget* rest = control(&parent, {0, 0, 10, 10});
        setAlign(first, Align::Left);
        setAlign(second, Align::Left);
        setAlign(rest, Align::Client);
        QCOMPARE(first->geometry(), QRect(0, 0, 185, 200));
        QCOMPARE(second->geometry(), QRect(185, 0, 10, 200));
        QCOMPARE(rest->geometry(), QRect(195, 0, 105, 200));

        first->hide();
        QCOMPARE(second->geometry(), QRect(0, 0, 10, 200));
        QCOMPARE(rest->geometry(), QRect(10, 0, 290, 200));
        first->show();
        // Only the remainder is compared: 185 + 10 = 195 holds in whichever order the two left
        // controls now stand.
        QCOMPARE(rest->geometry(), QRect(195, 0, 105, 200));
    }

    void anchorsFollowParent_data() {
        QTest::addColumn<int>("anchors");
        QTest::addColumn<QRect>("expected");
        // A 40 x 20 control at 100, 50 in a 300 x 200 parent that grows to 400 x 260.
        QTest::newRow("left top") << int(akLeft | akTop) << QRect(100, 50, 40, 20);
        // The parent grows by 100 x 60 and both edges follow, so 40 x 20 becomes 140 x 80.
        QTest::newRow("all four") << int(akLeft | akTop | akRight | akBottom) << QRect(100, 50, 140, 80);
        QTest::newRow("right bottom") << int(akRight | akBottom) << QRect(200, 110, 40, 20);
        // Centre 120 of 300 becomes 160 of 400; the bottom distance of 130 is kept.
        QTest::newRow("bottom only") << int(akBottom) << QRect(140, 110, 40, 20);
        // Without anchors the centre keeps its share on both axes: 120 of 300 becomes 160 of 400,
        // and 60 of 200 becomes 78 of 260, which puts the top at 68.
        QTest::newRow("none") << 0 << QRect(140, 68, 40, 20);
    }

    void anchorsFollowParent() {
        QFETCH(int, anchors);
        QFETCH(QRect, expected);
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        QWidget* child = control(&parent, {100, 50, 40, 20});
        setAnchors(child, Anchors(anchors));
        // The local variable hides the function of the same name, hence the qualifier.
        QCOMPARE(int(platform::anchors(child)), anchors);
        parent.resize(400, 260);
        QCOMPARE(child->geometry(), expected);
        // Going back must restore the exact start geometry, without rounding left over from the
        // first resize.
        parent.resize(300, 200);
        QCOMPARE(child->geometry(), QRect(100, 50, 40, 20));
    }

    void anchorsOfHiddenParentApplyOnShow() {
        QWidget parent;
        parent.resize(300, 200);
        QWidget* child = control(&parent, {100, 50, 40, 20});
        setAnchors(child, akRight | akBottom);
        // Qt holds back the resize event of a hidden widget until it is shown, so the growth of
        // 100 x 60 has to be caught up on show().
        parent.resize(400, 260);
        parent.show();
        QCOMPARE(child->geometry(), QRect(200, 110, 40, 20));
    }

    void programMoveBecomesNewBase() {
        QWidget parent;
        parent.resize(300, 200);
        parent.show();
        QWidget* child = control(&parent, {100, 50, 40, 20});
        setAnchors(child, akRight | akTop);
        // The right distance is now 300 - 240 = 60. Growing by 50 therefore gives x 250, where the
        // old base would give 150.
        child->move(200, 10);
        parent.resize(350, 200);
        QCOMPARE(child->geometry(), QRect(250, 10, 40, 20));
    }

    void anchorsMoveWithControlToNewParent() {
        QWidget first;
        first.resize(300, 200);
        QWidget* child = control(&first, {0, 0, 194, 100});
        setAnchors(child, akLeft | akTop | akRight);
        QWidget window;
        window.resize(194, 159);
        window.show();
        child->setParent(&window);
        // setParent() hides the widget, so it must be shown again.
        child->show();
        window.resize(250, 159);
        QCOMPARE(child->geometry(), QRect(0, 0, 250, 100));
        // The former parent must no longer have a hold on the control.
        first.resize(500, 200);
        QCOMPARE(child->geometry(), QRect(0, 0, 250, 100));
    }

    void fitMovesControlsToOriginAndShrinks() {
        QWidget window;
        window.resize(400, 300);
        QWidget* a = control(&window, {8, 8, 305, 89});
        QWidget* b = control(&window, {124, 105, 73, 25});
        QWidget* hidden = control(&window, {0, 0, 900, 900});
        // The window is never shown, so isVisible() is false for a and b as well; only the
        // explicit hide() sets this control apart.
        hidden->hide();
        fitToControls(&window);
        QCOMPARE(a->pos(), QPoint(0, 0));
        QCOMPARE(b->pos(), QPoint(116, 97));
        // The controls span 8 to 313 across and 8 to 130 down, which leaves 305 x 122 once they
        // are moved to the origin.
        QCOMPARE(window.size(), QSize(305, 122));
    }

    void fitSizesMainWindowClientArea() {
        QMainWindow window;
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        window.resize(400, 300);
        window.show();
        control(central, {10, 20, 100, 50});
        fitToControls(&window);
        // The central widget gets its size from the main window's layout, which may need the event
        // loop, so this comparison retries.
        QTRY_COMPARE(central->size(), QSize(100, 50));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
