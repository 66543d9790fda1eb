/*
 * Checks the two functions that turn a title into a caption and into an identifier. Each row holds
 * one title with both expected results, and the two functions are run on it independently.
 */
#include <QtTest>

#include "setupctrls/HighlightTitle.h"

class TestHighlightTitle final : public QObject {
    Q_OBJECT

private slots:
    void derivations_data();
    void derivations();
};

void TestHighlightTitle::derivations_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("identifier");
    QTest::newRow("accelerator") << "&USB Connector"
                                 << "USB Connector"
                                 << "USBConnector";
    // Everything before the first letter or underscore is dropped, here "&5". After it digits are
    // kept and punctuation and spaces fall out, so "V/3.3V Digital" becomes V33VDigital.
    QTest::newRow("leading digit") << "&5V/3.3V Digital"
                                   << "5V/3.3V Digital"
                                   << "V33VDigital";
    QTest::newRow("digits then dash") << "&37-pin Connectors"
                                      << "37-pin Connectors"
                                      << "pinConnectors";
    // Qt menus show a doubled ampersand as a literal one; here both are removed.
    QTest::newRow("double ampersand") << "A&&B"
                                      << "AB"
                                      << "AB";
    QTest::newRow("already an identifier") << "Analog_Range2"
                                           << "Analog_Range2"
                                           << "Analog_Range2";
    QTest::newRow("underscore first") << "_x-y"
                                      << "_x-y"
                                      << "_xy";
    // Digits cannot begin an identifier, so nothing is left of it. The caption loses just the
    // ampersand and keeps its trailing space.
    QTest::newRow("no letter") << "12-34 &"
                               << "12-34 "
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    // Letters outside ASCII stay in the caption and are dropped from the identifier.
    QTest::newRow("non-ASCII letters") << "Ünit Größe"
                                       << "Ünit Größe"
                                       << "nitGre";
}

void TestHighlightTitle::derivations() {
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, identifier);
    QCOMPARE(StripAmpersands(title), caption);
    QCOMPARE(MakeIdentifier(title), identifier);
}

QTEST_GUILESS_MAIN(TestHighlightTitle)
#include "tst_highlighttitle.moc"
