// A window's buffer readied before its first paint: made at the size the window manager places the
// window at, so that the buffer faulted in is the one painted, and held until the work on it ends.
#include <QBackingStore>
#include <QImage>
#include <QtTest>
#include <QWidget>

#include <memory>

#include "platform/WindowBuffer.h"

class TestWindowBuffer final : public QObject {
    Q_OBJECT

    static const QImage& bufferOf(const QWidget& window) {
        return *static_cast<const QImage*>(window.backingStore()->paintDevice());
    }

private slots:
    void paintsIntoTheReadiedBuffer_data() {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("normal") << Qt::WindowNoState;
        QTest::newRow("maximized") << Qt::WindowMaximized;
    }

    void paintsIntoTheReadiedBuffer() {
        QFETCH(Qt::WindowState, state);
        QWidget window;
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(QColor(10, 120, 200)));
        window.resize(300, 200);
        window.setWindowState(state);
        window.show();
        platform::prepareWindowBuffer(&window);
        const QImage& readied = bufferOf(window);
        const uchar* readiedBits = readied.constBits();
        const QSize readiedSize = readied.size();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (state == Qt::WindowMaximized)
            QTRY_VERIFY(window.width() > 300);
        QTRY_COMPARE(bufferOf(window).pixelColor(window.width() - 1, window.height() - 1),
                     QColor(10, 120, 200));
        QVERIFY(readiedSize.width() >= window.width() && readiedSize.height() >= window.height());
        QCOMPARE(bufferOf(window).constBits(), readiedBits);
    }

    // The work on the buffer may still run when the window is hidden or goes at once.
    void windowMayGoAtOnce() {
        for (int round = 0; round < 20; ++round) {
            auto window = std::make_unique<QWidget>();
            window->setWindowState(Qt::WindowMaximized);
            window->show();
            platform::prepareWindowBuffer(window.get());
            if (round % 2)
                window->hide();
            window.reset();
        }
    }
};

QTEST_MAIN(TestWindowBuffer)
#include "tst_windowbuffer.moc"
