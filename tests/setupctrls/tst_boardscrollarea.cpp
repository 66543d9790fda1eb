// A board in a scroll area below a header, on a window that may be smaller than the board: where
// the board stands, that all of it can be scrolled to and none of it lies under the header, where
// its circles' windows open, and how Tab and the pointer treat circles out of view.
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QtTest>

#include "platform/ControlMessage.h"
#include "platform/Layout.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/BoardScrollArea.h"
#include "setupctrls/PopupForm.h"
#include "setupctrls/RadioPanel.h"

namespace {

constexpr int headerHeight = 60;

// A main window with a header across the top and, below it, a 300 x 300 board in a scroll area;
// circles at the board's top left and bottom right share one option panel.
struct ScrolledBoard {
    QMainWindow form;
    QWidget* client = new QWidget;
    BoardScrollArea* area;
    QLabel* header;
    TBoardImage* board;
    TRadioPanel* panel;
    TBoardHighlight* top;
    TBoardHighlight* bottom;

    explicit ScrolledBoard(QSize formSize) {
        form.setCentralWidget(client);
        form.menuBar()->addMenu("&File");
        area = new BoardScrollArea(client);
        platform::setAlign(area, platform::Align::Client);
        header = new QLabel("Header", client);
        header->resize(10, headerHeight);
        platform::setAlign(header, platform::Align::Top);

        board = new TBoardImage(area->canvas());
        board->setGeometry(20, 40, 300, 300);
        QImage photo(300, 300, QImage::Format_RGB32);
        photo.fill(QColor(100, 100, 100));
        board->Picture()->setImage(photo);
        board->setMenu(form.menuBar());
        panel = new TRadioPanel(client);
        panel->setGeometry(300, 200, 200, 40);
        top = addCircle("Connector0", {0, 0, 60, 40});
        bottom = addCircle("Connector1", {240, 260, 60, 40});
        board->orderCircleFocus();
        board->setFocus();

        form.resize(formSize);
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window was not shown");
        settle();
    }

    TBoardHighlight* addCircle(const char* name, const QRect& bounds) {
        auto* circle = new TBoardHighlight(board);
        circle->setObjectName(name);
        circle->setGeometry(bounds);
        circle->setHighlightType(htOptions);
        circle->setTitle("&Connectors");
        circle->setRadioPanel(panel);
        return circle;
    }

    // Paints until the board stands still: it moves after a paint, and the canvas follows it.
    void settle() {
        QPoint before;
        do {
            before = board->pos();
            board->repaint();
            QCoreApplication::processEvents();
        } while (board->pos() != before);
    }

    void scrollTo(int across, int down) {
        area->horizontalScrollBar()->setValue(across);
        area->verticalScrollBar()->setValue(down);
        QCoreApplication::processEvents();
    }

    // Whether the point of the board is in the area's view.
    bool inView(QPoint onBoard) const {
        return area->viewport()->rect().contains(board->mapTo(area->viewport(), onBoard));
    }

    QPoint centredOnForm() const {
        const QSize outer = form.frameGeometry().size();
        return {(outer.width() - 300) / 2, (outer.height() - 300) / 2};
    }
};

// Swallows the leave events of the widgets it watches.
struct LeaveUntold : QObject {
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave; }
};

} // namespace

class TestBoardScrollArea final : public QObject {
    Q_OBJECT

private slots:
    void boardCanBeScrolledToAndClearsTheHeader_data() {
        QTest::addColumn<QSize>("formSize");
        QTest::addColumn<bool>("fitsAcross");
        QTest::addColumn<bool>("fitsDown");
        QTest::newRow("roomy") << QSize(700, 560) << true << true;
        QTest::newRow("low") << QSize(700, 260) << true << false;
        QTest::newRow("narrow") << QSize(240, 560) << false << true;
        QTest::newRow("small") << QSize(240, 260) << false << false;
        // Room enough below the header, where centring on the window would put the board's top.
        QTest::newRow("centred under the header") << QSize(700, 400) << true << true;
    }

    // The board keeps its size and, where it fits, stands where it would on the window without
    // the area; elsewhere it starts at the view's edge. Either way no part of it lies under the
    // header, and scrolling to the ends of the bars shows its far corner.
    void boardCanBeScrolledToAndClearsTheHeader() {
        QFETCH(QSize, formSize);
        QFETCH(bool, fitsAcross);
        QFETCH(bool, fitsDown);
        ScrolledBoard f(formSize);
        QCOMPARE(f.board->size(), QSize(300, 300));
        QCOMPARE(f.area->y(), f.header->geometry().bottom() + 1);
        const QPoint onForm = f.board->positionOnForm();
        QVERIFY(onForm.y() >= f.area->y());
        QVERIFY(onForm.x() >= 0);
        QCOMPARE(f.area->horizontalScrollBar()->maximum() == 0, fitsAcross);
        QCOMPARE(f.area->verticalScrollBar()->maximum() == 0, fitsDown);
        if (QString(QTest::currentDataTag()) == "roomy")
            QCOMPARE(onForm, f.centredOnForm());
        if (QString(QTest::currentDataTag()) == "centred under the header")
            QVERIFY(f.centredOnForm().y() < f.area->y());

        QVERIFY(f.inView({0, 0}));
        f.scrollTo(f.area->horizontalScrollBar()->maximum(), f.area->verticalScrollBar()->maximum());
        QVERIFY(f.inView({299, 299}));
        QCOMPARE(f.board->size(), QSize(300, 300));
    }

    // The window opens at the panel's design place moved as the board is seen to have moved since
    // its first paint: scrolled up by 50, the window opens 50 higher.
    void popupOpensBesideTheCircleAsSeen() {
        ScrolledBoard f({700, 260});
        const QPoint origin(f.board->originLeft(), f.board->originTop());
        const QPoint moved = f.board->positionOnForm() - origin;
        f.scrollTo(0, 50);
        platform::sendControlMessage(f.bottom, platform::CM_MOUSEENTER);
        QVERIFY(f.bottom->Popup());
        QCOMPARE(f.bottom->Popup()->pos(), QPoint(300, 200) + moved - QPoint(0, 50));
    }

    // Tab to a circle below the view scrolls it into view.
    void tabScrollsCircleIntoView() {
        ScrolledBoard f({240, 260});
        QVERIFY(!f.inView(f.bottom->geometry().bottomRight()));
        for (int i = 0; i < 3 && QApplication::focusWidget() != f.bottom; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.bottom);
        QVERIFY(f.inView(f.bottom->geometry().topLeft()));
        QVERIFY(f.inView(f.bottom->geometry().bottomRight()));
    }

    // A circle scrolled out of view is no place for the pointer: a window opened from the other
    // circle of the group closes when the pointer goes where the hidden circle lies, also when the
    // window system tells the circle nothing (as when the pointer crosses a window frame).
    void pointerOverHiddenCircleHasLeftTheGroup() {
        ScrolledBoard f({700, 260});
        f.scrollTo(0, f.area->verticalScrollBar()->maximum());
        QVERIFY(!f.inView(f.top->geometry().center()));
        LeaveUntold untold;
        f.bottom->installEventFilter(&untold);
        QCursor::setPos(f.bottom->mapToGlobal(f.bottom->rect().center()));
        platform::sendControlMessage(f.bottom, platform::CM_MOUSEENTER);
        TPopupForm* popup = f.bottom->Popup();
        QVERIFY(popup && popup->isVisible());
        QCursor::setPos(f.top->mapToGlobal(f.top->rect().center()));
        QTRY_VERIFY(!popup->isVisible());
    }
};

QTEST_MAIN(TestBoardScrollArea)
#include "tst_boardscrollarea.moc"
