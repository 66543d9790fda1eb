/*
 * Feeds RTF source to platform::readRtf and inspects the QTextDocument it fills. Plain content is
 * compared through blockTexts(), character formatting through describeRuns(), and paragraph
 * alignment block by block. Most cases are table rows that go into a fresh document, so no row
 * sees the state of another. The malformed rows set out what must survive damaged input: the
 * readable text stays, and counts, sizes and nesting are kept within bounds.
 */
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "platform/RichText.h"

namespace {

// Block texts joined by line feeds; unlike toPlainText() this keeps no-break spaces as they are.
QString blockTexts(const QTextDocument& document) {
    QStringList lines;
    // An empty document still has one block, so it yields an empty string; a trailing paragraph
    // break adds an empty block and hence a final line feed.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(u'\n');
}

// One line per run of equal formatting: text|b|i|u|points|colour|family.
QStringList describeRuns(const QTextDocument& document) {
    QStringList runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment covers neighbouring text with one character format, so pieces that end up
            // formatted alike come out as a single run even if the RTF switched between them.
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QBrush foreground = format.foreground();
            runs << QStringList{fragment.text(),
                                format.fontWeight() >= QFont::Bold ? u"b"_qs : u""_qs,
                                format.fontItalic() ? u"i"_qs : u""_qs,
                                format.fontUnderline() ? u"u"_qs : u""_qs,
                                QString::number(format.fontPointSize()),
                                foreground.style() == Qt::NoBrush ? u"-"_qs : foreground.color().name(),
                                format.fontFamilies().toStringList().join(u',')}
                        .join(u'|');
        }
    }
    return runs;
}

QString read(const QByteArray& rtf) {
    QTextDocument document;
    platform::readRtf(&document, rtf);
    return blockTexts(document);
}

} // namespace

class TestRichText final : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void formatting_data();
    void formatting();
    void alignment();
    void replacesContent();
    void stringInputKeepsCharacters();
    void malformed_data();
    void malformed();
    void sizesStayBounded();
};

void TestRichText::text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("symbol words") << QByteArray(R"({\rtf1 a\emdash b\endash c\bullet d\lquote e\rquote )"
                                                R"(f\ldblquote g\rdblquote h\tab i\~j\_k})")
                                  << u"a—b–c•d‘e’f“g”h\ti\u00A0j\u2011k"_qs;
    QTest::newRow("space after a word is its delimiter")
        << QByteArray(R"({\rtf1 group \emdash  the \b options})") << u"group — the options"_qs;
    // 1 and 0 are parameters, while y, ; and c end the words and remain text. The unknown \bar
    // goes with its parameter -3.
    QTest::newRow("word ended by a non-letter") << QByteArray(R"({\rtf1 x\b1y\b0;z\bar-3c})") << u"xy;zc"_qs;
    QTest::newRow("escaped characters") << QByteArray(R"({\rtf1 \{x\} \\})") << u"{x} \\"_qs;
    QTest::newRow("code page 1252") << QByteArray(R"({\rtf1 \'80\'e9\'93q\'94\'85\'9F\'41})")
                                    << u"€é“q”…ŸA"_qs;
    QTest::newRow("raw 1252 bytes") << QByteArray("{\\rtf1 \x80\xe9\x96}") << u"€é–"_qs;
    QTest::newRow("unicode with stand-ins")
        << QByteArray(R"({\rtf1 \u8212?x\uc2\u1103\'3f?z\uc0\u233 w})") << u"—xяzéw"_qs;
    // Negative parameters are signed 16-bit units: 65536 - 10179 = 0xD83D and 65536 - 8694 =
    // 0xDE0A, which together form U+1F60A.
    QTest::newRow("surrogate pair") << QByteArray(R"({\rtf1 \u-10179?\u-8694?})") << u"\U0001F60A"_qs;
    QTest::newRow("lone surrogate") << QByteArray(R"({\rtf1 a\u55357?b})") << u"a\uFFFDb"_qs;
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par\r\ntwo\\par\\par}") << u"one\ntwo\n\n"_qs;
    QTest::newRow("line breaks in the source are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << u"abc"_qs;
    QTest::newRow("backslash line break ends a paragraph") << QByteArray("{\\rtf1 a\\\nb}") << u"a\nb"_qs;
    QTest::newRow("line") << QByteArray(R"({\rtf1 a\line b})") << u"a\u2028b"_qs;
    QTest::newRow("hidden destinations")
        << QByteArray(R"({\rtf1{\fonttbl{\f0\fswiss Verdana;}}{\colortbl;\red1\green2\blue3;})"
                      R"({\info{\title T}}{\*\generator W;}a{\*\unknown zz}b{\stylesheet{\s0 N;}}c})")
        << u"abc"_qs;
    QTest::newRow("binary data skipped") << QByteArray(R"({\rtf1 a\bin3 {}\b})") << u"ab"_qs;
    QTest::newRow("text after the document") << QByteArray(R"({\rtf1 a}b{c})") << u"a"_qs;
    // The literal is split because \x1fb would be read as one hex escape.
    QTest::newRow("control characters dropped") << QByteArray("{\\rtf1 a\x01\x1f"
                                                              "b}")
                                                << u"ab"_qs;
}

void TestRichText::text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRichText::formatting_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("runs");

    // Font 1 is the default through \deff1. Colour 0 is #404040, entry 1 is blank and means no
    // colour, and entry 2 is #ff4040.
    const QByteArray tables = R"({\rtf1\deff1{\fonttbl{\f0 Verdana;}{\f1\fnil Courier New;}})"
                              R"({\colortbl\red64\green64\blue64;;\red255\green64\blue64;})";
    // \fs counts half points, so 32 gives 16 points. A closing brace brings back the format in
    // force before its group.
    QTest::newRow("groups restore") << tables + R"(\f0\fs32\cf0 a{\b b\i c}d})"
                                    << QStringList{
                                           u"a||||16|#404040|Verdana"_qs, u"b|b|||16|#404040|Verdana"_qs,
                                           u"c|b|i||16|#404040|Verdana"_qs, u"d||||16|#404040|Verdana"_qs};
    // \plain drops bold and underline and takes the size from 10 back to 12 points; the default
    // font stays.
    QTest::newRow("switches off and plain")
        << tables + R"(\b\i\ul\fs20 a\b0 b\i0\ulnone c\ul\b d\plain e})"
        << QStringList{u"a|b|i|u|10|-|Courier New"_qs, u"b||i|u|10|-|Courier New"_qs,
                       u"c||||10|-|Courier New"_qs, u"d|b||u|10|-|Courier New"_qs,
                       u"e||||12|-|Courier New"_qs};
    // The blank entry 1 and the missing entry 7 both give no colour, so b and c merge into one
    // run.
    QTest::newRow("colour table") << tables + R"(\cf2 a\cf1 b\cf7 c\cf0 d})"
                                  << QStringList{u"a||||12|#ff4040|Courier New"_qs,
                                                 u"bc||||12|-|Courier New"_qs,
                                                 u"d||||12|#404040|Courier New"_qs};
    QTest::newRow("unknown font") << tables + R"(\f9 a})" << QStringList{u"a||||12|-|"_qs};
    // Zero and negative sizes fall back to 12 points; odd values keep the half, 31 giving 15.5.
    QTest::newRow("no tables") << QByteArray(R"({\rtf1\fs0 a\fs-4 b\fs31 c})")
                               << QStringList{u"ab||||12|-|"_qs, u"c||||15.5|-|"_qs};
}

void TestRichText::formatting() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, runs);
    QTextDocument document;
    platform::readRtf(&document, rtf);
    QCOMPARE(describeRuns(document), runs);
}

void TestRichText::alignment() {
    QTextDocument document;
    // Alignment belongs to the whole paragraph, so \qr after b still applies to it. \pard returns
    // to left, and \qj ends with its group, leaving e on the left.
    platform::readRtf(&document, QByteArray(R"({\rtf1\qc a\par b\qr\par\pard c\par{\qj d\par}e})"));
    QList<Qt::Alignment> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments << (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    const QList<Qt::Alignment> expected{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft, Qt::AlignJustify,
                                        Qt::AlignLeft};
    QCOMPARE(alignments, expected);
}

void TestRichText::replacesContent() {
    QTextDocument document;
    document.setPlainText(u"old\ntext"_qs);
    platform::readRtf(&document, QByteArray(R"({\rtf1 new})"));
    QCOMPARE(blockTexts(document), u"new"_qs);
    QVERIFY(!document.isUndoAvailable());
}

void TestRichText::stringInputKeepsCharacters() {
    QTextDocument document;
    // Characters already decoded in the string pass through, while \'80 is still looked up in code
    // page 1252; both give €.
    platform::readRtf(&document, u"{\\rtf1 Zürich €\\'80}"_qs);
    QCOMPARE(blockTexts(document), u"Zürich €€"_qs);
}

void TestRichText::malformed_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unclosed groups") << QByteArray(R"({\rtf1 {\b a{)") << u"a"_qs;
    QTest::newRow("stray closing braces") << QByteArray(R"(}}}{\rtf1 a})") << u"a"_qs;
    QTest::newRow("backslash at the end") << QByteArray(R"({\rtf1 a\)") << u"a"_qs;
    QTest::newRow("cut hex escape") << QByteArray(R"({\rtf1 a\'4)") << u"a"_qs;
    QTest::newRow("bad hex escape") << QByteArray(R"({\rtf1 a\'xyb})") << u"axyb"_qs;
    QTest::newRow("binary past the end") << QByteArray(R"({\rtf1 a\bin999999999 bcd})") << u"a"_qs;
    QTest::newRow("negative binary length") << QByteArray(R"({\rtf1 a\bin-5 b})") << u"ab"_qs;
    QTest::newRow("huge numbers") << QByteArray(R"({\rtf1\fs99999999999999999999999 a\cf-99999999999999 b)"
                                                R"(\u99999999999999999 ?c\uc99999999999\u65 BCDEFGHId})")
                                  << u"abcAd"_qs;
    QTest::newRow("huge colour components")
        << QByteArray(R"({\rtf1{\colortbl\red99999999999\green-4\blue300;}\cf0 a})") << u"a"_qs;
    // The braces balance, so b falls after the document and is ignored; the depth must neither
    // exhaust the stack nor upset the count.
    QTest::newRow("deep nesting") << QByteArray(100000, '{') + "a" + QByteArray(100000, '}') + "b" << u"a"_qs;
    QTest::newRow("deep nesting unclosed") << QByteArray(100000, '{') + R"(\b a)" << u"a"_qs;
    QTest::newRow("long word") << QByteArray("{\\rtf1 a\\") + QByteArray(100000, 'x') + " b}" << u"ab"_qs;
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestRichText::malformed() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(read(rtf), expected);
}

void TestRichText::sizesStayBounded() {
    QTextDocument document;
    platform::readRtf(&document, QByteArray(R"({\rtf1\fs99999999999 a})"));
    // The size is capped at 1638 points, which is 3276 in half points.
    QCOMPARE(document.begin().begin().fragment().charFormat().fontPointSize(), 1638.0);
}

QTEST_GUILESS_MAIN(TestRichText)
#include "tst_richtext.moc"
