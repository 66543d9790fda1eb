/*
 * Checks a TRadioPanel under a plain QWidget parent: its state right after construction, when
 * anchors take effect, the single self-hiding in design mode, and its painting. The tests read or
 * set FInPopup and FDesignHidden directly, so the in-popup state is reached without opening a
 * popup. The window is declared before the panel so that the panel, its child, is destroyed first.
 */
#include <QtTest>

#include "setupctrls/DesignMode.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/SystemColors.h"

class TestRadioPanel final : public QObject {
    Q_OBJECT

private slots:
    void freshPanel();
    void finalAnchorsApplyOnlyInPopup();
    void hidesItselfOnceInDesignMode();
    void paintsItsColourWithoutCaption();
};

void TestRadioPanel::freshPanel() {
    QWidget window;
    window.setObjectName("Form1");
    TRadioPanel panel(&window);
    panel.setObjectName("USBPanel");
    window.show();
    QCOMPARE(panel.size(), QSize(194, 100));
    QVERIFY(!panel.isVisible());
    QCOMPARE(panel.frameShape(), QFrame::NoFrame);
    QCOMPARE(platform::anchors(&panel), platform::akLeft | platform::akTop);
    QCOMPARE(panel.FinalAnchors(), platform::akLeft | platform::akTop);
    QVERIFY(panel.Lines().isEmpty());
    QCOMPARE(panel.MemoHeight(), 58);
    QVERIFY(!panel.RadioEnabled());
    QVERIFY(!panel.FInPopup);
    QVERIFY(!panel.FDesignHidden);
    QCOMPARE(panel.Color(), clBtnFace());
}

void TestRadioPanel::finalAnchorsApplyOnlyInPopup() {
    QWidget window;
    TRadioPanel panel(&window);
    const platform::Anchors all = platform::akLeft | platform::akTop | platform::akRight | platform::akBottom;
    panel.setFinalAnchors(all);
    QCOMPARE(platform::anchors(&panel), platform::akLeft | platform::akTop);
    // Only now may setFinalAnchors change the live anchors; the same call above had to leave left
    // and top in force.
    panel.FInPopup = true;
    panel.setFinalAnchors(platform::akRight | platform::akBottom);
    QCOMPARE(platform::anchors(&panel), platform::akRight | platform::akBottom);
    QCOMPARE(panel.FinalAnchors(), platform::akRight | platform::akBottom);
}

void TestRadioPanel::hidesItselfOnceInDesignMode() {
    QWidget window;
    window.resize(400, 300);
    setDesigning(&window, true);
    TRadioPanel panel(&window);
    panel.show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(panel.FDesignHidden);
    QVERIFY(panel.isHidden());
    // FDesignHidden is already set, so this show must last; repaint() paints at once, and the
    // panel has to be visible after it too.
    panel.show();
    panel.repaint();
    QVERIFY(panel.isVisible());
}

void TestRadioPanel::paintsItsColourWithoutCaption() {
    QWidget window;
    TRadioPanel panel(&window);
    // A caption taken from the object name would leave pixels of another colour, which the scan of
    // the whole image would find.
    panel.setObjectName("PanelWithAName");
    panel.setColor(QColor(10, 120, 200));
    const QImage image = panel.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, y), QColor(10, 120, 200));
    }
}

QTEST_MAIN(TestRadioPanel)
#include "tst_radiopanel.moc"
