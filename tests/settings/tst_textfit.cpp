// With the Windows faces mapped onto free ones, every text of the guide's option panels and popup
// windows fits the fixed pixel box it was laid out for.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

#include "platform/ControlMessage.h"
#include "platform/WindowsFonts.h"
#include "settings/MainForm.h"
#include "setupctrls/BoardHighlight.h"
#include "setupctrls/PopupForm.h"

namespace {

// The width a control needs beside its text: the radio indicator, a button's margins, a group box's
// frame.
int furniture(const QWidget* control) {
    const QStyle* style = control->style();
    if (qobject_cast<const QRadioButton*>(control))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, control) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, control);
    if (qobject_cast<const QPushButton*>(control))
        return 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, control);
    if (qobject_cast<const QGroupBox*>(control))
        return 16;
    return 0;
}

QString textOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->pixmap().isNull() ? label->text() : QString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

} // namespace

class TestTextFit final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::substituteWindowsFonts(); }

    // The faces the windows name resolve to installed ones of close widths, not to the wider
    // general fallback.
    void facesResolve_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("installed");
        QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_qs << u"Liberation Sans"_qs;
        QTest::newRow("Tahoma") << u"Tahoma"_qs << u"DejaVu Sans Condensed"_qs;
        QTest::newRow("Verdana") << u"Verdana"_qs << u"DejaVu Sans"_qs;
    }

    void facesResolve() {
        QFETCH(QString, face);
        QFETCH(QString, installed);
        QCOMPARE(QFontInfo(QFont(face)).family(), installed);
    }

    void textsFitTheirBoxes() {
        TMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Every group's popup, as a hover builds it; the option panels move into them.
        for (TBoardHighlight* circle : form.findChildren<TBoardHighlight*>()) {
            platform::sendControlMessage(circle, platform::CM_MOUSEENTER);
            if (TPopupForm* popup = circle->Popup())
                popup->close();
        }
        int checked = 0;
        for (const TPopupForm* popup : form.findChildren<TPopupForm*>()) {
            for (const QWidget* control : popup->findChildren<QWidget*>()) {
                const QString text = textOf(control).remove(u'&');
                if (text.isEmpty())
                    continue;
                const int needed = control->fontMetrics().horizontalAdvance(text) + furniture(control);
                QVERIFY2(needed <= control->width(),
                         qPrintable(
                             u"\"%1\" needs %2 of %3 pixels"_qs.arg(text).arg(needed).arg(control->width())));
                ++checked;
            }
        }
        QVERIFY(checked > 20);
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
