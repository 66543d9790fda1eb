// The window-manager helpers that need no window manager: following the pointer, the frame as the
// platform tells it, and the platform asked for in a Wayland session.
#include <QtTest>
#include <QWidget>

#include "platform/FrameExtents.h"
#include "platform/PointerFollow.h"
#include "platform/WaylandSession.h"

class TestWindowManager final : public QObject {
    Q_OBJECT

    static void moveTo(QPoint global) {
        QCursor::setPos(global);
        QTRY_COMPARE(QCursor::pos(), global);
    }

private slots:
    // Reports once per leaving, not for a pointer that starts outside, again after coming back.
    void pointerFollowReportsEachLeavingOnce() {
        int left = 0;
        const QList<QRect> areas{{100, 100, 50, 50}, {150, 120, 40, 10}};
        platform::PointerFollow follow(
            nullptr, [&] { return areas; }, [&] { ++left; });
        moveTo({10, 10});
        follow.start();
        QTest::qWait(200);
        QCOMPARE(left, 0);
        moveTo({120, 120});
        moveTo({170, 125}); // from one area straight into the other
        QTest::qWait(200);
        QCOMPARE(left, 0);
        moveTo({300, 300});
        QTRY_COMPARE(left, 1);
        QTest::qWait(200);
        QCOMPARE(left, 1);
        moveTo({110, 110});
        QTest::qWait(200);
        moveTo({5, 5});
        QTRY_COMPARE(left, 2);
        follow.stop();
        moveTo({110, 110});
        moveTo({300, 300});
        QTest::qWait(200);
        QCOMPARE(left, 2);
    }

    // The frame is the platform's own (0 without a window manager); none before a window is shown.
    void frameLearntFromShownWindow() {
        QCOMPARE(platform::frameExtents(), QMargins());
        QCOMPARE(platform::clientSize({928, 818}), QSize(928, 818));
        QWidget window;
        window.setGeometry(50, 60, 200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect outer = window.frameGeometry();
        const QRect client = window.geometry();
        const QMargins frame(client.left() - outer.left(), client.top() - outer.top(),
                             outer.right() - client.right(), outer.bottom() - client.bottom());
        QCOMPARE(platform::frameExtents(), frame);
        QCOMPARE(platform::outerSize(client.size()), outer.size());
        QCOMPARE(platform::clientSize(outer.size()), client.size());
    }

    void platformForSession_data() {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QByteArray>("session");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("platform");
        QTest::newRow("Wayland session")
            << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray("xcb;wayland");
        QTest::newRow("compositor without session type")
            << QByteArray() << QByteArray() << QByteArray("wayland-0") << QByteArray("xcb;wayland");
        QTest::newRow("the user's choice stands")
            << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray();
        QTest::newRow("X11 session") << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray();
        QTest::newRow("no session") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    }

    void platformForSession() {
        QFETCH(QByteArray, chosen);
        QFETCH(QByteArray, session);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, platform);
        QCOMPARE(platform::platformForSession(chosen, session, waylandDisplay), platform);
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
