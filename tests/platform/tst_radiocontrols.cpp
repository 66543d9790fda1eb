/*
 * Drives the platform's radio group and radio buttons by code and by real mouse clicks, then
 * compares the resulting selection with the OnClick calls it caused. The table-driven tests set a
 * start state, attach handlers, act once and compare, so the start state itself is never counted
 * as a click. The rule behind the expected values is that OnClick runs when an item becomes
 * checked, by code or by user, and stays silent when the selection is repeated, cleared or lost to
 * a sibling.
 */
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "platform/RadioButton.h"
#include "platform/RadioGroup.h"

using platform::RadioButton;
using platform::RadioGroup;

namespace {

// Records every OnClick together with the index the handler saw.
struct ClickLog {
    QList<int> seen;
    void attach(RadioGroup& group) {
        group.OnClick = [this, &group](QObject* sender) {
            // A failed QCOMPARE returns from the handler alone: the index is then not logged and
            // the test body carries on.
            QCOMPARE(sender, &group);
            seen << group.ItemIndex();
        };
    }
};

} // namespace

class TestRadioControls final : public QObject {
    Q_OBJECT
private slots:
    void groupSelection_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<QList<int>>("clicks");
        QTest::newRow("code selects another item") << 0 << 2 << false << 2 << QList<int>{2};
        QTest::newRow("user clicks another item") << 0 << 1 << true << 1 << QList<int>{1};
        QTest::newRow("code repeats the index") << 1 << 1 << false << 1 << QList<int>{};
        QTest::newRow("user clicks the checked item") << 1 << 1 << true << 1 << QList<int>{};
        QTest::newRow("code selects from none") << -1 << 0 << false << 0 << QList<int>{0};
        QTest::newRow("code clears the selection") << 2 << -1 << false << -1 << QList<int>{};
        // With three items, 7 becomes 2, which still differs from the start index 0 and so counts
        // as one click.
        QTest::newRow("too large clamps to the last") << 0 << 7 << false << 2 << QList<int>{2};
        // -5 becomes -1, so this ends as a cleared selection and logs nothing.
        QTest::newRow("too small clamps to none") << 0 << -5 << false << -1 << QList<int>{};
    }

    void groupSelection() {
        QFETCH(int, start);
        QFETCH(int, target);
        QFETCH(bool, byUser);
        QFETCH(int, expectedIndex);
        QFETCH(QList<int>, clicks);
        QWidget window;
        RadioGroup group(&window);
        group.setItems({"a", "b", "c"});
        group.setColumns(2);
        group.setGeometry(0, 0, 240, 80);
        group.setItemIndex(start);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ClickLog log;
        log.attach(group);

        // User rows need a target that is a real index, since its button is dereferenced. The
        // click lands 6 pixels from the left edge, where a left-to-right style draws the
        // indicator, at half height.
        if (byUser)
            QTest::mouseClick(group.button(target), Qt::LeftButton, {},
                              QPoint(6, group.button(target)->height() / 2));
        else
            group.setItemIndex(target);

        QCOMPARE(group.ItemIndex(), expectedIndex);
        QCOMPARE(log.seen, clicks);
        // For an expected index of -1 no i matches, so the loop demands that all three buttons are
        // unchecked.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(group.button(i)->isChecked(), i == expectedIndex);
    }

    // A handler that changes the selection again (as "no selection" handlers do) sees each step.
    void handlerMaySelectAgain() {
        RadioGroup group(nullptr);
        group.setItems({"a", "b"});
        group.setItemIndex(1);
        QList<int> seen;
        group.OnClick = [&](QObject*) {
            seen << group.ItemIndex();
            if (group.ItemIndex() == 1)
                group.setItemIndex(0);
        };
        // Clearing from 1 logs nothing but makes the next call a real change. Selecting 1 then
        // logs 1, and the nested setItemIndex(0) logs 0 before the outer call returns, giving {1,
        // 0}.
        group.setItemIndex(-1);
        group.setItemIndex(1);
        QCOMPARE(seen, (QList<int>{1, 0}));
        QCOMPARE(group.ItemIndex(), 0);
        QVERIFY(group.button(0)->isChecked());
        QVERIFY(!group.button(1)->isChecked());
    }

    void replacingItemsRunsNothing() {
        RadioGroup group(nullptr);
        group.setItems({"a", "b", "c"});
        group.setItemIndex(2);
        ClickLog log;
        log.attach(group);
        // Index 2 no longer exists among two items, so the selection moves to the last one, 1,
        // without running the handler attached above.
        group.setItems({"x", "y"});
        QCOMPARE(group.ItemIndex(), 1);
        QVERIFY(group.button(1)->isChecked());
        QCOMPARE(group.button(0)->text(), QStringLiteral("x"));
        QVERIFY(log.seen.isEmpty());
    }

    // Two columns: the first half of the items on the left, the rest on the right.
    void columnsLayout() {
        RadioGroup group(nullptr);
        group.setItems({"a", "b", "c"});
        group.setColumns(2);
        group.setGeometry(0, 0, 210, 90);
        group.show();
        // Three items in two columns make two rows: items 0 and 1 share x = 8, and item 2 opens
        // the second column at the height of item 0, 100 pixels further right.
        QCOMPARE(group.button(0)->x(), 8);
        QCOMPARE(group.button(1)->x(), 8);
        QCOMPARE(group.button(2)->x(), 8 + 100);
        QVERIFY(group.button(1)->y() > group.button(0)->y());
        QCOMPARE(group.button(2)->y(), group.button(0)->y());
    }

    void buttonClicks_data() {
        QTest::addColumn<bool>("startChecked");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<int>("firstClicks");
        QTest::addColumn<int>("secondClicks");
        QTest::newRow("code checks") << false << false << 1 << 0;
        QTest::newRow("user checks") << false << true << 1 << 0;
        QTest::newRow("code checks a checked button") << true << false << 0 << 0;
        QTest::newRow("user clicks a checked button") << true << true << 0 << 0;
    }

    // Checking the first button unchecks its sibling, which runs nothing.
    void buttonClicks() {
        QFETCH(bool, startChecked);
        QFETCH(bool, byUser);
        QFETCH(int, firstClicks);
        QFETCH(int, secondClicks);
        QWidget window;
        RadioButton first(QStringLiteral("±5V"), &window);
        RadioButton second(QStringLiteral("0-10V"), &window);
        first.setGeometry(0, 0, 100, 20);
        second.setGeometry(0, 30, 100, 20);
        (startChecked ? first : second).setChecked(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Counting starts only now, after one button has been checked, so that the setup leaves
        // both counters at 0.
        int clicks[2] = {0, 0};
        first.OnClick = [&](QObject* sender) {
            QCOMPARE(sender, &first);
            QVERIFY(first.isChecked());
            ++clicks[0];
        };
        second.OnClick = [&](QObject*) { ++clicks[1]; };

        if (byUser)
            QTest::mouseClick(&first, Qt::LeftButton, {}, QPoint(6, 10));
        else
            first.setChecked(true);

        QVERIFY(first.isChecked());
        QVERIFY(!second.isChecked());
        QCOMPARE(clicks[0], firstClicks);
        QCOMPARE(clicks[1], secondClicks);
    }
};

QTEST_MAIN(TestRadioControls)
#include "tst_radiocontrols.moc"
