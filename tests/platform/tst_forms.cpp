/*
 * Checks which widgets applicationForms lists, and that a form's tag is 0 until set and then reads
 * back, negative values included.
 */
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include "platform/Forms.h"

using namespace platform;

class TestForms final : public QObject {
    Q_OBJECT
private slots:
    void listsWindowsHiddenOnesIncluded() {
        QMainWindow main;
        main.show();
        QWidget hidden;
        // Qt::Tool makes this a window of its own in spite of its parent, whereas the plain child
        // below stays inside main.
        QWidget tool(&main, Qt::Tool);
        auto* child = new QWidget(&main);
        QMenu menu(&main);
        const QList<QWidget*> forms = applicationForms();
        QVERIFY(forms.contains(&main));
        QVERIFY(forms.contains(&hidden));
        QVERIFY(forms.contains(&tool));
        QVERIFY(!forms.contains(child));
        QVERIFY(!forms.contains(&menu));
    }

    void tagStartsAtZeroAndKeepsValue() {
        QWidget form;
        QCOMPARE(formTag(&form), 0);
        setFormTag(&form, 2);
        QCOMPARE(formTag(&form), 2);
        setFormTag(&form, -7);
        QCOMPARE(formTag(&form), -7);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
