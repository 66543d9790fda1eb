/*
 * Checks that runOnFirstIdle calls its function once, from a running event loop, after events
 * already queued and only while the context object lives. The tests let the function leave a trace
 * in a local variable, spin runLoop and look at the trace.
 */
#include <QCoreApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "platform/IdleHook.h"

using namespace platform;

namespace {

// Runs a real event loop: only a loop that may wait for events ever goes idle.
void runLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestIdleHook final : public QObject {
    Q_OBJECT
private slots:
    void runsOnceWhenIdle() {
        QObject context;
        int runs = 0;
        runOnFirstIdle(&context, [&runs] { ++runs; });
        QCOMPARE(runs, 0);
        runLoop(20);
        QCOMPARE(runs, 1);
        // The loop goes idle a second time here; a hook still in place would raise the count to 2.
        runLoop(20);
        QCOMPARE(runs, 1);
    }

    void runsAfterEventsAlreadyQueued() {
        QObject context;
        QStringList order;
        QMetaObject::invokeMethod(
            &context, [&order] { order << QStringLiteral("queued"); }, Qt::QueuedConnection);
        runOnFirstIdle(&context, [&order] { order << QStringLiteral("idle"); });
        runLoop(20);
        QCOMPARE(order, (QStringList{QStringLiteral("queued"), QStringLiteral("idle")}));
    }

    void nothingRunsAfterContextIsGone() {
        int runs = 0;
        {
            // The context dies before any loop runs, so the pending call has to go with it.
            QObject context;
            runOnFirstIdle(&context, [&runs] { ++runs; });
        }
        runLoop(20);
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(TestIdleHook)
#include "tst_idlehook.moc"
