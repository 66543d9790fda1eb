/*
 * Checks how uniqueComponentName picks a name for a new component: the stem followed by the
 * smallest number, from 1 up, that no object below the owner already uses. The table gives names
 * for children and grandchildren, the test builds that tree and compares the answer.
 */
#include <QObject>
#include <QTest>

#include "platform/ComponentNames.h"

using namespace platform;

class TestComponentNames final : public QObject {
    Q_OBJECT
private slots:
    void smallestFreeName_data() {
        QTest::addColumn<QStringList>("direct");
        QTest::addColumn<QStringList>("nested");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none taken") << QStringList{} << QStringList{} << "Options1";
        QTest::newRow("1 and 2 taken") << QStringList{"Options1", "Options2"} << QStringList{} << "Options3";
        QTest::newRow("gap is filled") << QStringList{"Options2", "Options3"} << QStringList{} << "Options1";
        QTest::newRow("case-insensitive")
            << QStringList{"OPTIONS1", "options2"} << QStringList{} << "Options3";
        // The taken 2 sits one level deeper, so a search of direct children alone would answer
        // Options2.
        QTest::newRow("nested components count")
            << QStringList{"Options1"} << QStringList{"Options2"} << "Options3";
        // "Options" has no number and "Options01" differs as text from "Options1", so 1 is still
        // free.
        QTest::newRow("other stems ignored")
            << QStringList{"Settings1", "Options", "Options01"} << QStringList{} << "Options1";
    }

    void smallestFreeName() {
        QFETCH(QStringList, direct);
        QFETCH(QStringList, nested);
        QFETCH(QString, expected);
        QObject owner;
        // The holder stays unnamed and only adds a level to the tree.
        auto* holder = new QObject(&owner);
        for (const QString& name : direct)
            (new QObject(&owner))->setObjectName(name);
        for (const QString& name : nested)
            (new QObject(holder))->setObjectName(name);
        QCOMPARE(uniqueComponentName(&owner, QStringLiteral("Options")), expected);
    }

    void ownerOwnNameNotCounted() {
        QObject owner;
        owner.setObjectName(QStringLiteral("Options1"));
        QCOMPARE(uniqueComponentName(&owner, QStringLiteral("Options")), QStringLiteral("Options1"));
    }
};

QTEST_GUILESS_MAIN(TestComponentNames)
#include "tst_componentnames.moc"
