// The settings main window under a window manager: maximised at start, it returns to its restored
// bounds, which are outer ones, when the user restores it.
#include <QtTest>

#include "settings/MainForm.h"

class TestMainFormX11 final : public QObject {
    Q_OBJECT

private slots:
    void restoredBoundsAreOuter() {
        TMainForm form;
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY_WITH_TIMEOUT(form.isMaximized() && form.frameGeometry().top() < form.geometry().top(),
                                 20000);
        form.showNormal();
        const QRect expected(302, 76, 928, 818);
        const auto near = [&] {
            const QRect outer = form.frameGeometry();
            return !form.isMaximized() && qAbs(outer.left() - expected.left()) <= 2 &&
                   qAbs(outer.top() - expected.top()) <= 2 && qAbs(outer.width() - expected.width()) <= 2 &&
                   qAbs(outer.height() - expected.height()) <= 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT(near(), 20000);
    }
};

QTEST_MAIN(TestMainFormX11)
#include "tst_mainform_x11.moc"
