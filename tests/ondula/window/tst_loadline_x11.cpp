#include <QtTest>

#include <memory>
#include <optional>

#include "LoadLine.h"
#include "PlayerControls.h"
#include "XdoTool.h"
#include "window/PlayerWindow.h"
#include "window/SystemMetrics.h"

// The player's long load line on a real display under a window manager, at 144 dpi (the suite's
// environment sets it) and at the form's own font: framed, at the size it starts at and made as
// small as it goes, every word of the line is shown.
class TestLoadLineX11 final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void wholeInAFramedWindow_data();
    void wholeInAFramedWindow();
};

namespace {

constexpr int waitMs = 60000; // a loaded two-core machine can be slow to map and paint

} // namespace

void TestLoadLineX11::cleanup() {
    setNonClientMetricsReader({});
}

void TestLoadLineX11::wholeInAFramedWindow_data() {
    QTest::addColumn<bool>("desktopFont");
    QTest::addColumn<bool>("smallest");
    for (const bool desktopFont : {true, false})
        for (const bool smallest : {false, true})
            QTest::addRow("%s, %s", desktopFont ? "the desktop's font" : "96 dpi font",
                          smallest ? "smallest" : "as started")
                << desktopFont << smallest;
}

void TestLoadLineX11::wholeInAFramedWindow() {
    QFETCH(bool, desktopFont);
    QFETCH(bool, smallest);
    if (!desktopFont)
        setNonClientMetricsReader([] {
            return std::optional<NonClientMetrics>({-11, QStringLiteral("DejaVu Sans")});
        });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("stepped.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(steppedTable), steppedTable.size());
    file.close();

    // As the program starts.
    PlayerWindow form;
    form.arrangeControls();
    form.makeRoomForPreview();
    form.loadAtStart(path);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, waitMs));
    const QString window = QString::number(form.winId());
    QTRY_VERIFY_WITH_TIMEOUT(!announcedFrame(window).isNull(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isWorking(), waitMs);
    QVERIFY(controls(form).FileLabel->text().endsWith(QStringLiteral("Play will fail.")));
    if (smallest) {
        xdotool({"windowsize", window, "300", "200"});
        QTRY_COMPARE_WITH_TIMEOUT(form.size(), form.minimumSize(), waitMs);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(loadLineHidden(form).isEmpty(), qPrintable(loadLineHidden(form)), waitMs);
    // The window lies whole on the screen, its buttons inside it, once the window manager has placed
    // it as grown for the wrapped line.
    QTRY_VERIFY_WITH_TIMEOUT(form.screen()->availableGeometry().contains(form.frameGeometry()), waitMs);
    const QWidget* panel = controls(form).MainPanel;
    for (const QWidget* button :
         {static_cast<QWidget*>(controls(form).PlayButton), static_cast<QWidget*>(controls(form).LoadButton)})
        QVERIFY(panel->rect().contains(button->geometry()));
}

QTEST_MAIN(TestLoadLineX11)
#include "tst_loadline_x11.moc"
