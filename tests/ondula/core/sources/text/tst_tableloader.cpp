/*
 * Runs the table loader through Qt Test's data-driven scheme: a slot ending in _data fills named
 * rows, and the slot it is named after runs once for each row, fetching the columns by name. Slots
 * about whole tables pass text to load or loadTable and flatten the result with rowsOf, so that
 * one comparison covers numbers, blanks and the first refused cell. Many load the same text with
 * several part counts, because the split must not change the table. Other slots call single
 * helpers such as ValNumber, forEachLine or tableHead directly, so that a fault there shows
 * without the loader around it. File slots work in a temporary directory of their own.
 */
#include <QtTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/TextHelpers.h"
#include "core/sources/RegularFile.h"
#include "core/sources/text/TableLoader.h"
#include "core/sources/text/TableReading.h"
#include "core/sources/text/numbers/ValNumber.h"

// The table loader: the numeric test, splitting, column cleaning and reading files, including
// files a user may pick by mistake.
class TestTableLoader final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a test with its data by name alone, so renaming one slot means renaming its
    // _data partner too; otherwise the test runs without data and QFETCH has nothing to fetch. A
    // slot without a partner, such as readsWholeFile, runs once.
    void valNumber_data();
    void valNumber();
    void valNumberOutOfRange_data();
    void valNumberOutOfRange();
    void charPos_data();
    void charPos();
    void countChar_data();
    void countChar();
    void lines_data();
    void lines();
    void cleaning_data();
    void cleaning();
    void lineEndsLoadAlike_data();
    void lineEndsLoadAlike();
    void encodingsLoadAlike_data();
    void encodingsLoadAlike();
    void tableWithoutNumbersRefused_data();
    void tableWithoutNumbersRefused();
    void outOfRangeCellFailsLoad_data();
    void outOfRangeCellFailsLoad();
    void largeInputs_data();
    void largeInputs();
    void readsWholeFile();
    void unreadableFilesFail_data();
    void unreadableFilesFail();
    void unreadableByPermission();
    void otherToolsTables_data();
    void otherToolsTables();
    void readingForeseenFromTheFirstLines_data();
    void readingForeseenFromTheFirstLines();
    void layouts_data();
    void layouts();
    void tableHead_data();
    void tableHead();
    void cellsTheUserIsTold_data();
    void cellsTheUserIsTold();
    void whatDoesNotPlay_data();
    void whatDoesNotPlay();
    void runBeyondTheFileRefused();
    void timeNames_data();
    void timeNames();
    void timeSteps_data();
    void timeSteps();
};

namespace {

// A row as rowsOf shows it: each channel's number, empty where there is none, or the message of
// the table's first failing cell, each followed by CR LF.
QByteArray row(std::initializer_list<const char*> cells) {
    // A blank cell still gets its CR LF, so row({"1", ""}) is "1\r\n\r\n" and differs from
    // row({"1"}). The text therefore shows the number of channels as well as their numbers.
    QByteArray result;
    for (const char* cell : cells)
        result.append(cell).append("\r\n");
    return result;
}

// Produces the same form as row. Only the table's first failure is shown as a message; later text
// cells are NaN and come out blank. For "1,2\nx,y\n3,4" the middle row shows the message about 'x'
// and then a blank for y.
QByteArrayList rowsOf(const LoadedTable& table) {
    QByteArrayList result;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        QByteArray shown;
        for (int c = 0; c < table.columnCount(); ++c) {
            const double value = table.value(r, c);
            const auto& failure = table.firstFailure();
            // Row and column of the failure count from 0 within the loaded table, not within the
            // file. A test that wants the place in the file must pass them through fileRow and
            // fileColumn, as cellsTheUserIsTold does.
            if (failure && failure->row == r && failure->column == c) {
                shown.append(failure->message.data(), qsizetype(failure->message.size()));
            } else if (!std::isnan(value)) {
                char text[32];
                // Without a format, to_chars writes the shortest text that reads back as the same
                // double, so comparing texts compares values exactly. It also picks the shorter
                // notation: -0.0005 appears as -5e-04, and 1e10 as 1e+10, which is why expected
                // rows are written that way. The longest such text has 24 characters, so 32 are
                // enough; no NUL is written, hence the length from the returned pointer.
                shown.append(text, std::to_chars(text, text + sizeof text, value).ptr - text);
            }
            shown.append("\r\n");
        }
        result.append(shown);
    }
    return result;
}

// The size is passed explicitly because several test texts hold NUL bytes; building the string
// from the pointer alone would stop at the first of them.
std::string bytes(const QByteArray& data) {
    return std::string(data.constData(), std::size_t(data.size()));
}

// The string made here is gone once load returns, so the table handed back must own what it keeps;
// rowsOf reads the numbers and the failure message from it afterwards.
LoadedTable load(const QByteArray& text, std::size_t parts = 0) {
    return loadTable(bytes(text), ".", parts);
}

// Takes the place of an absent rate in comparisons through value_or(none), so a data row that
// expects no rate writes none.
const double none = 0; // no rate

} // namespace

// errorPos 0 means the whole text is a number. Otherwise it is the position, counted from 1, of
// the first character that does not fit, or one past the end where the text stops too early. The
// value column is a filler in rows with an error.
void TestTableLoader::valNumber_data() {
    // The type given here must be the one QFETCH names in the test. QByteArray rather than QString
    // keeps the text as raw bytes, which is how the loader sees a file.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("errorPos");
    QTest::addColumn<double>("value");

    QTest::newRow("decimal") << QByteArray("1.5") << 0 << 1.5;
    QTest::newRow("minus") << QByteArray("-2") << 0 << -2.0;
    QTest::newRow("plus, no integer digits") << QByteArray("+.5") << 0 << 0.5;
    QTest::newRow("trailing point") << QByteArray("3.") << 0 << 3.0;
    QTest::newRow("exponent") << QByteArray("1e-3") << 0 << 0.001;
    QTest::newRow("capital exponent") << QByteArray("2.5E+2") << 0 << 250.0;
    QTest::newRow("leading space") << QByteArray(" 7") << 0 << 7.0;
    QTest::newRow("spaces and sign") << QByteArray("   -0.25") << 0 << -0.25;
    // Digits may be missing on both sides of the point, and even before an exponent: the mantissa
    // then counts as zero. This row and the next two pin that down, since a stricter parser would
    // refuse them.
    QTest::newRow("lone point") << QByteArray(".") << 0 << 0.0;
    QTest::newRow("exponent only") << QByteArray("e5") << 0 << 0.0;
    QTest::newRow("point and exponent") << QByteArray("-.E-7") << 0 << 0.0;
    QTest::newRow("correctly rounded") << QByteArray("0.1") << 0 << 0.1;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << 0 << 1.7976931348623157e308;
    // A number too small for a double becomes zero instead of an error, while one too large
    // throws; see valNumberOutOfRange_data for the other end.
    QTest::newRow("below a double: zero") << QByteArray("1e-400") << 0 << 0.0;
    // The exponent here does not fit a 64-bit integer, so it must not wrap around while it is
    // read. With a negative exponent the result is zero whatever its size.
    QTest::newRow("far below, huge exponent") << QByteArray("-5e-99999999999999999999999") << 0 << 0.0;
    // A zero mantissa stays zero under a huge positive exponent. The parser cannot decide on
    // overflow from the exponent alone.
    QTest::newRow("zero, huge exponent") << QByteArray("0.000e99999999999999") << 0 << 0.0;

    // Leading spaces are skipped but a trailing one is refused, here at position 4, right after
    // "1.5". The cleaning tests build on this: "1.5 " is text to the plain reading.
    QTest::newRow("trailing space") << QByteArray("1.5 ") << 4 << 0.0;
    QTest::newRow("comma") << QByteArray("1,5") << 2 << 0.0;
    // The text has one character and the position is 2: a digit was expected after the sign. "1e"
    // gives 3 and "1e+" gives 4 for the same reason, and an empty text gives 1.
    QTest::newRow("lone minus") << QByteArray("-") << 2 << 0.0;
    // The leading 0 is accepted as a number and the x at position 2 is what does not fit, so
    // hexadecimal is not read.
    QTest::newRow("hex") << QByteArray("0x10") << 2 << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 1 << 0.0;
    QTest::newRow("empty") << QByteArray("") << 1 << 0.0;
    QTest::newRow("spaces only") << QByteArray("  ") << 3 << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1e") << 3 << 0.0;
    QTest::newRow("exponent sign without digits") << QByteArray("1e+") << 4 << 0.0;
    // Position 4 is the second point; the digits and the first point before it are fine.
    QTest::newRow("two points") << QByteArray("1.2.3") << 4 << 0.0;
    QTest::newRow("two signs") << QByteArray("--1") << 2 << 0.0;
    QTest::newRow("space after sign") << QByteArray("- 1") << 2 << 0.0;
    // A tab is not skipped as a leading space is. In a table it separates cells, so it is not
    // expected inside one.
    QTest::newRow("tab") << QByteArray("\t1") << 1 << 0.0;
    // Words that C library parsers take as numbers are refused. A cell read as NaN could not be
    // told from a blank one, because NaN is how the table marks a cell without a number.
    QTest::newRow("infinity") << QByteArray("inf") << 1 << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << 1 << 0.0;
}

// Checks the position first and the value only for accepted texts. QCOMPARE allows doubles a small
// relative difference, but an expected 0 matches nothing except zero, of either sign; "-.E-7"
// therefore passes whichever zero comes back.
void TestTableLoader::valNumber() {
    QFETCH(QByteArray, text);
    QFETCH(int, errorPos);
    QFETCH(double, value);

    const ValResult result = ValNumber(std::string_view(text.constData(), std::size_t(text.size())));
    QCOMPARE(int(result.errorPos), errorPos);
    if (errorPos == 0)
        QCOMPARE(result.value, value);
}

// Overflow is told apart from text that is no number: it throws std::overflow_error instead of
// returning a position. The loader turns it into a LoadError, as outOfRangeCellFailsLoad shows.
void TestTableLoader::valNumberOutOfRange_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("just above the largest double") << QByteArray("1.8e308");
    QTest::newRow("negative") << QByteArray("-1e309");
    // Overflow through digits alone: 400 nines are close to 1e400, with no exponent to give it
    // away.
    QTest::newRow("many digits") << QByteArray(400, '9');
    // A mantissa below one does not rescue a huge exponent, unlike the zero mantissa in
    // "0.000e99999999999999", which gives 0.
    QTest::newRow("small mantissa, huge exponent") << QByteArray("0.0001e99999999999999999999");
}

void TestTableLoader::valNumberOutOfRange() {
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, ValNumber(bytes(text)));
}

// Positions count from 1, the start position is itself searched, and 0 means not found. In
// "a\tb\tc" the tabs stand at 2 and 4, so a search from 2 gives 2, from 3 gives 4 and from 5 gives
// 0.
void TestTableLoader::charPos_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("position");

    QTest::newRow("first") << QByteArray("a\tb\tc") << 1 << 2;
    QTest::newRow("at the start position") << QByteArray("a\tb\tc") << 2 << 2;
    QTest::newRow("after the start") << QByteArray("a\tb\tc") << 3 << 4;
    QTest::newRow("none after the start") << QByteArray("a\tb\tc") << 5 << 0;
    QTest::newRow("none at all") << QByteArray("abc") << 1 << 0;
    QTest::newRow("empty") << QByteArray() << 1 << 0;
    // The start is one past the last character, where a caller lands after a separator that ends
    // the line. The answer must be 0, without reading beyond the text.
    QTest::newRow("start past the end") << QByteArray("\t") << 2 << 0;
}

void TestTableLoader::charPos() {
    QFETCH(QByteArray, text);
    QFETCH(int, start);
    QFETCH(int, position);
    // The leading :: is needed: inside this member the plain name would find the slot charPos and
    // not the function under test. The same holds for countChar, readWholeFile, tableHead and
    // timeSteps further down.
    QCOMPARE(int(::charPos('\t', bytes(text), std::size_t(start))), position);
}

// Lengths are chosen around steps of 16 bytes: 7 bytes never fill a step, and 17 leave one byte
// for the remainder.
void TestTableLoader::countChar_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("shorter than a step") << QByteArray("\t1\t2\t3\t") << 4;
    QTest::newRow("one step and one byte") << QByteArray(16, '\t') + "x" << 16;
    // Every byte a match: each lane reaches its limit of 255 before the lanes are summed.
    QTest::newRow("all matches, 255 steps") << QByteArray(255 * 16, '\t') << 255 * 16;
    // 255 * 16 + 17 is 4097, which is 256 full steps and one byte. A lane one byte wide that was
    // not summed after 255 matches would wrap to 0 on the next one.
    QTest::newRow("all matches, past 255 steps") << QByteArray(255 * 16 + 17, '\t') << 255 * 16 + 17;
    QTest::newRow("a wide line") << QByteArray("0.5\t").repeated(10'000) + "0.5" << 10'000;
}

// Compares against the expected count once, then against std::count for shifted starts, so the
// data rows need not list a result for each offset.
void TestTableLoader::countChar() {
    QFETCH(QByteArray, text);
    QFETCH(int, count);
    // The views below point into this string, so it has to be a named variable that outlives them.
    const std::string whole = bytes(text);
    QCOMPARE(int(::countChar('\t', whole)), count);
    // From every offset within a step, so that no alignment is taken for granted.
    for (std::size_t from = 1; from < std::min<std::size_t>(16, whole.size()); ++from) {
        // A view shifts the start address itself; copying the tail to a new string would give it
        // an alignment of its own and lose the point of the loop.
        const std::string_view tail = std::string_view(whole).substr(from);
        QCOMPARE(::countChar('\t', tail), std::size_t(std::count(tail.begin(), tail.end(), '\t')));
    }
}

// CR LF, CR and LF each end one line, and a terminator at the very end does not open another. Row
// numbers told to the user depend on this count.
void TestTableLoader::lines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("empty text has no line") << QByteArray() << QByteArrayList{};
    QTest::newRow("no terminator") << QByteArray("a") << QByteArrayList{"a"};
    QTest::newRow("final terminator adds no line") << QByteArray("a\r\n") << QByteArrayList{"a"};
    QTest::newRow("lone terminator: one empty line") << QByteArray("\n") << QByteArrayList{""};
    QTest::newRow("mixed terminators") << QByteArray("a\r\nb\rc\nd") << QByteArrayList{"a", "b", "c", "d"};
    // The LF ends "a"; the CR that follows is a terminator of its own and ends an empty line. Only
    // CR directly followed by LF counts as one.
    QTest::newRow("LF CR is two terminators") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    // The first CR ends "a", the CR LF after it ends an empty line, and the last CR ends "b"
    // without adding a line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb\r") << QByteArrayList{"a", "", "b"};
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << QByteArrayList{"", ""};
}

void TestTableLoader::lines() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);

    QByteArrayList got;
    // The line is copied at once, because the string it points into is a temporary that is gone
    // after this statement, while got is compared after it.
    forEachLine(bytes(text),
                [&](std::string_view line) { got.append(QByteArray(line.data(), qsizetype(line.size()))); });
    QCOMPARE(got, lines);
}

// The rules pinned here: a tab anywhere makes tabs the separator, otherwise commas separate; lines
// above the first number are dropped; text above a column's first number is blanked and text below
// it is refused; columns without a number go; at most eight columns stay. The expected rows follow
// from these in combination.
void TestTableLoader::cleaning_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<int>("columns");

    QTest::newRow("commas without a tab")
        << QByteArray("1,2\n3,4\n") << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2;
    // One tab makes "1,5" a single cell. It is no number, stands above the column's first number 7
    // and is blanked, so the first row keeps only its 2.
    QTest::newRow("tabs with a comma cell")
        << QByteArray("1,5\t2\n7\t3\n") << QByteArrayList{row({"", "2"}), row({"7", "3"})} << 2;
    QTest::newRow("header is no sample") << QByteArray("volts,a,b\n0,1,2\n1,3,4\n")
                                         << QByteArrayList{row({"0", "1", "2"}), row({"1", "3", "4"})} << 3;
    // The first line with a number is "0,1", so three lines go. The trailing comma in "1," still
    // makes a cell, which is why the last row has a blank second channel.
    QTest::newRow("names, units and a blank line are no samples")
        << QByteArray("Name,Channel A\n(V),(V)\n\n0,1\n1,\n")
        << QByteArrayList{row({"0", "1"}), row({"1", ""})} << 2;
    QTest::newRow("quoted header is no sample")
        << QByteArray("\"a\"\t\"b\"\n1\t2\n") << QByteArrayList{row({"1", "2"})} << 2;
    // The 5 makes the first line a sample, so the line stays and only x is blanked. A blank cell
    // and a dropped line are different results: dropping it would shift the samples that follow.
    QTest::newRow("a header cell beside a number is a sample")
        << QByteArray("x\t5\n1\t2\n") << QByteArrayList{row({"", "5"}), row({"1", "2"})} << 2;
    // "end" stands below the column's first number, so it is kept as a refused cell and the table
    // still loads.
    QTest::newRow("footer left in place")
        << QByteArray("1\n2\nend\n")
        << QByteArrayList{row({"1"}), row({"2"}), row({"'end' is not a valid floating point value."})} << 1;
    // Column 1 begins with the 2 in row 2, so "a" above it is blanked. "b" is below the 1 of its
    // column and is the first failure. "c" is below the 2 and refused as well, but rowsOf shows it
    // as blank because it is not the first.
    QTest::newRow("only cells above the first number blanked")
        << QByteArray("a\t1\n2\tb\nc\t3\n")
        << QByteArrayList{row({"", "1"}), row({"2", "'b' is not a valid floating point value."}),
                          row({"", "3"})}
        << 2;
    QTest::newRow("all-empty column removed")
        << QByteArray("1\t\n2\t\n") << QByteArrayList{row({"1"}), row({"2"})} << 1;
    QTest::newRow("text-only middle column removed")
        << QByteArray("1\tx\t2\n3\ty\t4\n") << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2;
    // Column 1 holds no number and is removed, which leaves nothing of the second line. Its row
    // stays, blank, so that rows keep their places.
    QTest::newRow("row that lost all its cells")
        << QByteArray("x\t1\ny\n") << QByteArrayList{row({"1"}), row({""})} << 1;
    QTest::newRow("ragged rows") << QByteArray("1\n1\t2\t3\n")
                                 << QByteArrayList{row({"1", "", ""}), row({"1", "2", "3"})} << 3;
    // The first number comes in the third line, which is shorter than the header. The two lines
    // above it are dropped, and the second column, without a number anywhere, is removed.
    QTest::newRow("column first numeric in a late short row")
        << QByteArray("a\tb\n\t\n1\n") << QByteArrayList{row({"1"})} << 1;
    QTest::newRow("10 numbers capped at 8")
        << QByteArray("1,2,3,4,5,6,7,8,9,10\n")
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", "8"})} << 8;
    // The text column does not use up one of the eight places: columns 1, 2 and 4 to 9 stay, and
    // the tenth is left out.
    QTest::newRow("text column removed before the cap")
        << QByteArray("1,2,x,4,5,6,7,8,9,10\n")
        << QByteArrayList{row({"1", "2", "4", "5", "6", "7", "8", "9"})} << 8;
    QTest::newRow("cap applies to short rows by column")
        << QByteArray("1,2,3,4,5,6,7,8,9\n1\n")
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", "8"}),
                          row({"1", "", "", "", "", "", "", ""})}
        << 8;
    // In the first row alone, column 8 looks like text and columns 9 and 10 like numbers. The 8 in
    // the second row makes column 8 a channel, so the cap now ends there. With the lines in
    // different parts, this can be settled only after the parts are joined.
    QTest::newRow("a late first number moves the cap left")
        << QByteArray("1,2,3,4,5,6,7,x,9,10\n1,2,3,4,5,6,7,8,9,10\n3\n")
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", ""}),
                          row({"1", "2", "3", "4", "5", "6", "7", "8"}),
                          row({"3", "", "", "", "", "", "", ""})}
        << 8;
    QTest::newRow("blank line in the middle")
        << QByteArray("1\n\n2\n") << QByteArrayList{row({"1"}), row({""}), row({"2"})} << 1;
    // The trailing space makes the first line text, so it stands above the first number and is
    // dropped; one row is left, not two.
    QTest::newRow("leading space numeric, trailing space blanked")
        << QByteArray("1.5 \n 1.5\n") << QByteArrayList{row({"1.5"})} << 1;
    // The length 11 is given because the array would otherwise end at the NUL. Reading stops
    // there: the second row keeps its 3 and a blank, and the line with 9 is no row.
    QTest::newRow("NUL ends the text")
        << QByteArray("1\t2\n3\0\t4\n9\n", 11) << QByteArrayList{row({"1", "2"}), row({"3", ""})} << 2;
    // The tab lies after the end of the text, so commas remain the separator. Counting tabs over
    // the whole buffer would make "1,2" one text cell.
    QTest::newRow("tab after NUL does not count")
        << QByteArray("1,2\0\t", 5) << QByteArrayList{row({"1", "2"})} << 2;
    // The bytes form no valid UTF-8. They are handled as ordinary text, and the refused one comes
    // back in the message unchanged.
    QTest::newRow("binary bytes are text")
        << QByteArray("\x01\xff\t1\n5\t\x80\n")
        << QByteArrayList{row({"", "1"}), row({"5", "'\x80' is not a valid floating point value."})} << 2;
}

void TestTableLoader::cleaning() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, rows);
    QFETCH(int, columns);

    // Read in one part and in several, joined: the same table.
    for (const std::size_t parts : {1, 2, 3, 7}) {
        // With 7 there are more parts than any of these texts has lines, so the loader must cope
        // with parts that get no line of their own.
        const LoadedTable table = load(text, parts);
        QCOMPARE(rowsOf(table), rows);
        QCOMPARE(int(table.rowCount()), rows.size());
        QCOMPARE(table.columnCount(), columns);
    }
}

void TestTableLoader::lineEndsLoadAlike_data() {
    QTest::addColumn<QByteArray>("terminator");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

void TestTableLoader::lineEndsLoadAlike() {
    QFETCH(QByteArray, terminator);
    // The last line has no terminator and an empty line lies in the middle, so each terminator is
    // tried between lines, doubled, and missing at the end.
    const QByteArray text = QByteArray("x\tv") + terminator + "0\t1.5" + terminator + terminator + "1\t-2";

    const LoadedTable table = load(text, 2);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments. The empty line stays as a row of two blanks.
    QCOMPARE(rowsOf(table), (QByteArrayList{row({"0", "1.5"}), row({"", ""}), row({"1", "-2"})}));
    QCOMPARE(table.columnCount(), 2);
}

void TestTableLoader::encodingsLoadAlike_data() {
    QTest::addColumn<QByteArray>("encoded");
    // The last cell holds a character outside ASCII and, being no number below a number, returns
    // in the failure message. Comparing rows therefore also checks that the decoded text is right,
    // not just the digits.
    const QString text = QStringLiteral("when\tvolts\r\n0\t1.5\r\n1\t-2e-1\r\n\t2,5 µ\r\n");
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // A new encoder for each call matters, because an encoder writes the byte-order mark only at
    // the start of its output. The UTF-8 row adds the mark by hand, since toUtf8 writes none.
    const auto utf16 = [&](QStringEncoder::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("UTF-16, little-endian") << utf16(QStringEncoder::Utf16LE);
    QTest::newRow("UTF-16, big-endian") << utf16(QStringEncoder::Utf16BE);
}

// A table saved as "Unicode text" or with a byte-order mark loads as the same table saved as
// plain text: the mark does not eat the first cell.
void TestTableLoader::encodingsLoadAlike() {
    QFETCH(QByteArray, encoded);
    const QByteArray plain = "when\tvolts\r\n0\t1.5\r\n1\t-2e-1\r\n\t2,5 \xC2\xB5\r\n";
    const LoadedTable expected = load(plain);
    // Anchors the comparison below: without it, two tables that were wrong in the same way would
    // pass as equal. value(0) gives an empty array if there is no row, so a failed load shows as a
    // mismatch.
    QCOMPARE(rowsOf(expected).value(0), row({"0", "1.5"}));
    const LoadedTable table = load(encoded);
    QCOMPARE(rowsOf(table), rowsOf(expected));
    QCOMPARE(table.columnCount(), 2);
}

// The message depends on why there is no table: an empty file has its own, text without numbers
// another, and a NUL byte adds the hint that the file may not be text.
void TestTableLoader::tableWithoutNumbersRefused_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QString noNumbers = QStringLiteral("no column of numbers");
    QTest::newRow("text only") << QByteArray("a,b\nc\n") << noNumbers;
    // The tab at the end of the second line makes tabs the separator for the whole text, so "1,2"
    // and "3,4" are single text cells and no column has a number.
    QTest::newRow("one tab makes commas ordinary") << QByteArray("1,2\n3,4\t\n") << noNumbers;
    QTest::newRow("blank lines") << QByteArray("\n\n") << noNumbers;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("the file is empty");
    // The literal is in two pieces because "\01" would be read as one octal escape. The text ends
    // before its first character, so the 1 behind the NUL is not found.
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "1\n",
                                             3)
                               << QStringLiteral(
                                      "no column of numbers; the file holds NUL bytes and may not be text");
    // The break after "\x7f" keeps the E, a hexadecimal digit, out of the escape. What lies before
    // the first NUL is a line without a number.
    QTest::newRow("binary cut at a NUL")
        << QByteArray("\x7f"
                      "ELF\x02\x01\0\0\x01",
                      9)
        << QStringLiteral("no column of numbers; the file holds NUL bytes and may not be text");
    // These four bytes are "t" and a line feed in little-endian UTF-16. Nothing marks the
    // encoding, so the bytes are read as they stand and the text ends after "t".
    QTest::newRow("UTF-16 without a byte-order mark")
        << QByteArray("t\0\n\0", 4)
        << QStringLiteral("no column of numbers; the file holds NUL bytes and may not be text");
}

void TestTableLoader::tableWithoutNumbersRefused() {
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    // The message is needed, so the exception is caught here by hand. QFAIL leaves the slot by
    // returning, which keeps a text that loads from passing in silence.
    try {
        load(text);
        QFAIL("loaded");
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

// While loading, a column's cells are examined until its first number is found, and one too large
// for a double on the way fails the whole load. Cells further down do not fail it.
void TestTableLoader::outOfRangeCellFailsLoad_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fails");

    QTest::newRow("first cell of a column") << QByteArray("1e999\n1\n") << true;
    QTest::newRow("after blanked text") << QByteArray("x\n-2e308\n") << true;
    // The ninth column would not play, yet its overflow still fails the load: which columns count
    // is decided before the cap is applied.
    QTest::newRow("column beyond the cap is still examined") << QByteArray("1,2,3,4,5,6,7,8,9e999\n") << true;
    // The column's first number is the 1, so the cell under it does not stop the load. The table
    // has its one column either way.
    QTest::newRow("below the first number: not examined") << QByteArray("1\n1e999\n") << false;
    // A value too small for a double is zero and thus a number, so this column of one cell loads.
    QTest::newRow("too small is zero") << QByteArray("1e-999\n") << false;
}

void TestTableLoader::outOfRangeCellFailsLoad() {
    QFETCH(QByteArray, text);
    QFETCH(bool, fails);

    for (const std::size_t parts : {1, 2, 3}) {
        if (fails)
            QVERIFY_THROWS_EXCEPTION(LoadError, load(text, parts));
        else
            QCOMPARE(load(text, parts).columnCount(), 1);
    }
}

// Guards against work that grows too fast with the width of a line or the length of a cell; the
// table, where there is one, is a single row.
void TestTableLoader::largeInputs_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("columns");

    // Every third cell is text, starting with the first, which leaves 66,666 number columns. The
    // loader has to remove the others and still stop at eight.
    QByteArray wide;
    for (int i = 0; i < 100'000; ++i)
        wide.append(i % 3 ? "1\t" : "a\t");
    QTest::newRow("100,000 columns") << wide << true << 8;
    // The key and value lines also hold numbers, in column 2. Because columns 1 and 2 are
    // recognised as metadata, the first sample is the third line, and one row is expected instead
    // of three.
    QTest::newRow("metadata beside 20,000 columns in the first lines")
        << QByteArray("Key,1\nOther key,2\n,,") + QByteArray("1,").repeated(20'000) << true << 8;

    QTest::newRow("100 MB line of digits: beyond a double") << QByteArray(100'000'000, '7') << false << 0;
    // The line splits into five million text cells and an empty one; the load is refused because
    // no column has a number.
    QTest::newRow("10 MB line of text cells") << QByteArray("a,b,").repeated(2'500'000) << false << 0;
}

void TestTableLoader::largeInputs() {
    QFETCH(QByteArray, text);
    QFETCH(bool, loads);
    QFETCH(int, columns);

    if (!loads) {
        QVERIFY_THROWS_EXCEPTION(LoadError, load(text));
        return;
    }
    const LoadedTable table = load(text);
    QCOMPARE(table.columnCount(), columns);
    QCOMPARE(int(table.rowCount()), 1);
}

void TestTableLoader::readsWholeFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Seven bytes chosen to show any change on the way: a CR LF, a NUL and a byte that is not
    // valid UTF-8.
    const QByteArray content("1\t2\r\n\0\xff", 7);
    QFile file(dir.filePath("table.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing writes out what QFile still buffers. Without it, the reader below could find a
    // shorter file.
    file.close();
    QFile empty(dir.filePath("empty.txt"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();

    QCOMPARE(::readWholeFile(QFile::encodeName(file.fileName()).toStdString()), bytes(content));
    // An empty file is read without an error and gives an empty string. It is the loader that
    // refuses it, with "the file is empty".
    QCOMPARE(::readWholeFile(QFile::encodeName(empty.fileName()).toStdString()), std::string());
    // The bytes after the line end begin with a NUL, so they add no second row.
    QCOMPARE(loadTableFile(QFile::encodeName(file.fileName()).toStdString(), ".").rowCount(), std::size_t(1));
}

void TestTableLoader::unreadableFilesFail_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("no-such-file.txt");
    QTest::newRow("the mask") << QStringLiteral("*.*");
    // On Unix a directory can be opened for reading, and it is the read that fails. The error has
    // to be noticed there as well, not only on opening.
    QTest::newRow("a directory") << QStringLiteral(".");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here; a reader that opened it plainly would hang the test.
    QTest::newRow("a pipe, without hanging") << QStringLiteral("pipe");
    // This device has no end, so reading until the end of the file would not return. It has to be
    // refused for what it is or for its size.
    QTest::newRow("an endless device") << QStringLiteral("/dev/zero");
    QTest::newRow("empty name") << QString();
}

void TestTableLoader::unreadableFilesFail() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0);
    // Relative names such as "pipe" and "." are looked up in the temporary directory. The change
    // holds for the whole process and is not undone, so slots that follow should use absolute
    // names, as unreadableByPermission does through dir.filePath.
    QVERIFY(QDir::setCurrent(dir.path()));

    QVERIFY_THROWS_EXCEPTION(LoadError, ::readWholeFile(QFile::encodeName(name).toStdString()));
}

void TestTableLoader::unreadableByPermission() {
    // The superuser may read a file whatever its permission bits say, so the load would succeed
    // and the test would fail for no fault of the code.
    if (::geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("locked.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("1\n");
    file.close();
    // Done after the file is written and closed. The directory can still delete the file, since
    // that needs rights on the directory and not on the file.
    QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    QVERIFY_THROWS_EXCEPTION(LoadError, ::readWholeFile(QFile::encodeName(file.fileName()).toStdString()));
}

// Each row gives the numbers, the words describeReading returns and the rate. An empty reading
// stands for the plain one, tabs or commas as in cleaning_data, so such rows check that a table is
// not reinterpreted.
void TestTableLoader::otherToolsTables_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("firstColumn"); // FirstColumn
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("reading"); // as the load label says it; empty for the plain reading
    QTest::addColumn<double>("rate");     // the time column's, or none

    const int automatic = int(FirstColumn::Auto);
    // As the tools write them.
    QTest::newRow("spreadsheet semicolons, decimal commas, header, CRLF")
        << QByteArray("U1;U2\r\n0,5;1,25\r\n-0,75;2,5\r\n;3\r\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"}), row({"", "3"})} << 2
        << "semicolons, decimal commas" << none;
    // Steps of 0.001 s give a rate of 1 / 0.001 = 1000. The time column is taken out of the
    // channels, so two of three columns remain.
    QTest::newRow("spreadsheet semicolons with a time column, 1 ms")
        << QByteArray("Time (s);Ch1;Ch2\r\n0;0,5;1,25\r\n0,001;-0,75;2,5\r\n0,002;1;2\r\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"}), row({"1", "2"})} << 2
        << "semicolons, decimal commas; column 1 is time, 1 ms" << 1000.0;
    // No cell has a comma, so the label says "semicolons" alone; decimal commas are named where
    // they occur.
    QTest::newRow("semicolons, integers only")
        << QByteArray("1;2\n3;4\n") << automatic << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2
        << "semicolons" << none;
    QTest::newRow("numpy.savetxt default")
        << QByteArray("5.000000000000000000e-01 1.250000000000000000e+00\n"
                      "-7.500000000000000000e-01 2.500000000000000000e+00\n")
        << automatic << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"})} << 2 << "spaces" << none;
    QTest::newRow("MATLAB save -ascii")
        << QByteArray("   5.0000000e-01   1.2500000e+00\n  -7.5000000e-01   2.5000000e+00\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"})} << 2 << "spaces" << none;
    // The trailing spaces make the plain reading refuse both lines, so runs of spaces are taken as
    // separators. The later row with leading spaces only stays with the plain reading.
    QTest::newRow("one column, spaces on both sides")
        << QByteArray("  1.5  \n  -2  \n") << automatic << QByteArrayList{row({"1.5"}), row({"-2"})} << 1
        << "spaces" << none;
    QTest::newRow("gnuplot data with a time header, 2 ms")
        << QByteArray("# t v1 v2\n0 1 2\n0.002 3 4\n0.004 5 6\n") << automatic
        << QByteArrayList{row({"1", "2"}), row({"3", "4"}), row({"5", "6"})} << 2
        << "spaces; column 1 is time, 2 ms" << 500.0;
    QTest::newRow("quoted cells without header")
        << QByteArray("\"0.5\",\"1.25\"\n\"-0.75\",\"2.5\"\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"})} << 2 << "quoted cells" << none;
    QTest::newRow("quoted cells with a time header, 0.5 ms")
        << QByteArray("\"Time (s)\",\"Ch1\",\"Ch2\"\n\"0\",\"0.5\",\"1.25\"\n\"0.0005\",\"-0.75\",\"2.5\"\n"
                      "\"0.001\",\"1\",\"2\"\n")
        << automatic << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"}), row({"1", "2"})} << 2
        << "quoted cells; column 1 is time, 0.5 ms" << 2000.0;
    // A comma inside quotes belongs to the cell and is its decimal comma; the one between the
    // quotes separates. So the line has two cells, 0.5 and 1.25, instead of four.
    QTest::newRow("quoted decimal commas in a comma table")
        << QByteArray("\"0,5\",\"1,25\"\n") << automatic << QByteArrayList{row({"0.5", "1.25"})} << 2
        << "quoted cells" << none;
    QTest::newRow("quoted text with separator and quotes inside")
        << QByteArray("\"a, \"\"b\"\"\",\"c\"\n1,2\n") << automatic << QByteArrayList{row({"1", "2"})} << 2
        << "" << none;
    QTest::newRow("the issue's time column, 1 ms")
        << QByteArray("Time,Ch1,Ch2\n0,0.5,1.25\n0.001,-0.75,2.5\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"})} << 2 << "column 1 is time, 1 ms"
        << 1000.0;
    // The unit from the header scales the times: steps of 1 are 1 ms and give 1000. Taken as
    // seconds they would give a rate of 1.
    QTest::newRow("time in milliseconds, tabs, 1 ms")
        << QByteArray("time[ms]\tv\n0\t1\n1\t2\n2\t3\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"}), row({"3"})} << 1 << "column 1 is time, 1 ms" << 1000.0;
    // Uneven steps give no rate, but the column still counts as time and does not become a
    // channel.
    QTest::newRow("uneven times") << QByteArray("t,v\n0,1\n0.001,2\n0.003,3\n") << automatic
                                  << QByteArrayList{row({"1"}), row({"2"}), row({"3"})} << 1
                                  << "column 1 is time, uneven steps 1 to 2 ms" << none;
    // Steps of 10 ms are even, 100 rows a second, and still give no rate. The label then speaks of
    // steps instead of naming the bare value.
    QTest::newRow("even times at no rate of the board")
        << QByteArray("t,v\n0,1\n0.01,2\n0.02,3\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"}), row({"3"})} << 1 << "column 1 is time, steps of 10 ms"
        << none;
    // From 0 to 0.002 there are two rows, so a step is 1 ms although one time is missing. The
    // label counts lines as in the file: the header is row 1 and the gap is in row 3.
    QTest::newRow("a row without time counts as a step")
        << QByteArray("t,v\n0,1\n,2\n0.002,3\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"}), row({"3"})} << 1
        << "column 1 is time, 1 ms; no time in row 3: rows play one per sample" << 1000.0;
    QTest::newRow("a time column read as a channel when asked")
        << QByteArray("Time,Ch1,Ch2\n0,0.5,1.25\n0.001,-0.75,2.5\n") << int(FirstColumn::Channel)
        << QByteArrayList{row({"0", "0.5", "1.25"}), row({"0.001", "-0.75", "2.5"})} << 3 << "" << none;
    QTest::newRow("time asked without a header")
        << QByteArray("0,1\n0.001,2\n") << int(FirstColumn::Time) << QByteArrayList{row({"1"}), row({"2"})}
        << 1 << "column 1 is time, 1 ms" << 1000.0;
    // The time column does not use up one of the eight places. File columns 2 to 9 play, and the
    // tenth is left out.
    QTest::newRow("time beside nine channels keeps eight")
        << QByteArray("t,a,b,c,d,e,f,g,h,i\n0,1,2,3,4,5,6,7,8,9\n0.001,1,2,3,4,5,6,7,8,9\n") << automatic
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", "8"}),
                          row({"1", "2", "3", "4", "5", "6", "7", "8"})}
        << 8 << "column 1 is time, 1 ms" << 1000.0;
    QTest::newRow("one time is no steps: a channel, as before")
        << QByteArray("time,a\n1,2\n") << automatic << QByteArrayList{row({"1", "2"})} << 2 << "" << none;
    // Taking the only column as time would leave nothing to play, so it stays a channel despite
    // its name.
    QTest::newRow("a time column alone is the one channel, as before")
        << QByteArray("time\n0\n1\n") << automatic << QByteArrayList{row({"0"}), row({"1"})} << 1 << ""
        << none;

    // Tables that load and play today: the same numbers, and the plain reading.
    QTest::newRow("plain tabs") << QByteArray("1\t2\n3\t4\n") << automatic
                                << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2 << "" << none;
    QTest::newRow("plain commas") << QByteArray("1,2\n3,4\n") << automatic
                                  << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2 << "" << none;
    QTest::newRow("one column with leading spaces")
        << QByteArray(" 1.5\n  -2\n") << automatic << QByteArrayList{row({"1.5"}), row({"-2"})} << 1 << ""
        << none;
    QTest::newRow("trailing space above the first number still blanked")
        << QByteArray("1.5 \n 1.5\n") << automatic << QByteArrayList{row({"1.5"})} << 1 << "" << none;
    // Split at spaces, the header would hold the numbers 2 and 1 in columns of their own. The
    // plain reading sees one text cell, drops it and finds one column.
    QTest::newRow("one column under a header of words and numbers")
        << QByteArray("Wave 2 at 1 kHz\n0.5\n1\n") << automatic << QByteArrayList{row({"0.5"}), row({"1"})}
        << 1 << "" << none;
    QTest::newRow("header line time,a,b, first column a channel")
        << QByteArray("time,a,b\n0,1,2\n1,3,4\n") << int(FirstColumn::Channel)
        << QByteArrayList{row({"0", "1", "2"}), row({"1", "3", "4"})} << 3 << "" << none;
    QTest::newRow("header line time,a,b: its first cell names time")
        << QByteArray("time,a,b\n0,1,2\n1,3,4\n") << automatic
        << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << 2 << "column 1 is time, steps of 1 s" << none;
    QTest::newRow("footer line below the numbers")
        << QByteArray("1\n2\nend\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"}), row({"'end' is not a valid floating point value."})} << 1
        << "" << none;
    // The plain reading keeps the quotes as part of the cell, so they also appear in the message.
    // A single quoted cell at the end is no reason to read the table as quoted.
    QTest::newRow("a quoted footer stays as it was")
        << QByteArray("1,2\n3,4\n\"end\"\n") << automatic
        << QByteArrayList{row({"1", "2"}), row({"3", "4"}),
                          row({"'\"end\"' is not a valid floating point value.", ""})}
        << 2 << "" << none;
    // Read as quoted cells, the row names 1 and 2 would become a channel. The plain reading finds
    // numbers in the second column and wins, and the quoted names go as a text column.
    QTest::newRow("R's quoted row names stay a text column")
        << QByteArray("\"\",\"x\"\n\"1\",0.5\n\"2\",1\n") << automatic
        << QByteArrayList{row({"0.5"}), row({"1"})} << 1 << "" << none;
    // Splitting at the semicolons would leave "0.5,1.25,note", which is no number. The commas give
    // two columns of numbers, and the note is removed as text.
    QTest::newRow("a comma table with a semicolon in every line's note")
        << QByteArray("0.5,1.25,note; x\n-0.75,2.5,y; z\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "2.5"})} << 2 << "" << none;
    QTest::newRow("one mistyped cell leaves a semicolon table as it is")
        << QByteArray("U1;U2\n0,5;1,25\n-0,75;x,5\n1;2\n") << automatic
        << QByteArrayList{row({"0.5", "1.25"}), row({"-0.75", "'x,5' is not a valid floating point value."}),
                          row({"1", "2"})}
        << 2 << "semicolons, decimal commas" << none;
    // Points that group digits are dropped beside a decimal comma: "1.000,0" is 1000. The times
    // 999, 1000 and 1001 ms are therefore 1 ms apart; read as 1, the second would break the steps.
    QTest::newRow("spreadsheet in German settings, thousands points")
        << QByteArray("Zeit [ms];U [V]\r\n999,0;0,5\r\n1.000,0;1.000,5\r\n1.001,0;-2.345.678,25\r\n")
        << automatic << QByteArrayList{row({"0.5"}), row({"1000.5"}), row({"-2345678.25"})} << 1
        << "semicolons, decimal commas; column 1 is time, 1 ms" << 1000.0;
    // "1.000" has a single point and no comma, so it is 1 and not 1000. The semicolon table still
    // counts as having decimal commas because of its other cells.
    QTest::newRow("one point alone is a decimal point beside decimal commas")
        << QByteArray("a;b\n1.000;0,5\n2,5;1.5\n") << automatic
        << QByteArrayList{row({"1", "0.5"}), row({"2.5", "1.5"})} << 2 << "semicolons, decimal commas"
        << none;
    // The header has a semicolon but the line of numbers has none, so the commas separate there
    // and "1,2" is two channels, not 1.2.
    QTest::newRow("a comma line without semicolon: commas separate")
        << QByteArray("a;b\n1,2\n") << automatic << QByteArrayList{row({"1", "2"})} << 2 << "" << none;
}

// Tables as other tools write them load as their users mean them, in one part or several; those
// that load and play today are read as they were.
void TestTableLoader::otherToolsTables() {
    QFETCH(QByteArray, text);
    QFETCH(int, firstColumn);
    QFETCH(QByteArrayList, rows);
    QFETCH(int, columns);
    QFETCH(QString, reading);
    QFETCH(double, rate);

    for (const std::size_t parts : {1, 2, 3}) {
        // FirstColumn travels through the data table as an int and is turned back here.
        const LoadedTable table = loadTable(bytes(text), ".", parts, FirstColumn(firstColumn));
        QCOMPARE(rowsOf(table), rows);
        QCOMPARE(table.columnCount(), columns);
        QCOMPARE(describeReading(table.reading()), reading);
        QCOMPARE(table.reading().steps.rate.value_or(none), rate);
    }
}

// 100 lines are more than the 64 that tableHead keeps, so the line added at the end lies beyond
// what the reading is foreseen from. The last row tells which reading won.
void TestTableLoader::readingForeseenFromTheFirstLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("last"); // the last row's first channel
    QTest::addColumn<QString>("reading");

    // Longer than the first lines, from which the loader foresees a wider reading and reads it
    // first; a cell further down in which the plain reading finds a number makes it read plainly
    // too, and the rules choose as they always did.
    const QByteArray quoted = QByteArray("\"0.5\",\"1.25\"\n").repeated(100);
    const QByteArray spaced = QByteArray("0.5 1.25\n").repeated(100);
    const QByteArray quotedTabs = QByteArray("\"0.5\"\t\"1.25\"\n").repeated(100);
    QTest::newRow("quoted cells") << quoted << 100 << 2 << 0.5 << "quoted cells";
    QTest::newRow("runs of spaces") << spaced << 100 << 2 << 0.5 << "spaces";
    // The added line's first cell is text, so its first channel has no number and NAN is expected.
    // The plain reading finds no number anywhere, because each cell carries quotes.
    QTest::newRow("quoted tabs, a text cell") << quotedTabs + "\"a\"\t\"-1\"\n"
                                              << 101 << 2 << double(NAN) << "quoted cells";
    // Read plainly, the quoted lines are text and the last line alone has numbers: one row of 3
    // and 4. That is enough for the plain reading to be chosen over 101 quoted rows.
    QTest::newRow("quoted cells, then a plain number: the plain reading plays") << quoted + "3,4\n"
                                                                                << 1 << 2 << 3.0 << "";
    QTest::newRow("runs of spaces, then a line of one number: the plain reading plays")
        << spaced + "  3\n"
        << 1 << 1 << 3.0 << "";
    // Split plainly, the last line is cut inside the quotes into "x, 3, y" and "2". Only the 3 is
    // a number, which leaves one row with one channel.
    QTest::newRow("a plain number between two separators inside quotes")
        << quotedTabs + "\"x\t3\ty\"\t\"2\"\n"
        << 1 << 1 << 3.0 << "";
    // The plain reading finds 3 and 4, then meets the quoted 5 below the 3 and refuses it. It
    // loses its claim, and the quoted reading gives all 102 rows with 5 as the last first cell.
    QTest::newRow("quoted cells, then a plain number and a quoted one the plain reading refuses")
        << quoted + "3,4\n\"5\",6\n"
        << 102 << 2 << 5.0 << "quoted cells";
    // At commas, "0,5;1,25" splits into 0, 5;1 and 25. The last line puts a 2 in column 2, so that
    // column counts and the cells above are blanked: three columns, 101 rows, and 1 in the last.
    QTest::newRow("decimal commas, then a comma line without a semicolon: commas")
        << QByteArray("0,5;1,25\n").repeated(100) + "1,2\n"
        << 101 << 3 << 1.0 << "";
}

// The reading is foreseen from the first lines, and the table is the one the rules choose from the
// whole text, in one part or several.
void TestTableLoader::readingForeseenFromTheFirstLines() {
    QFETCH(QByteArray, text);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(double, last);
    QFETCH(QString, reading);

    for (const std::size_t parts : {1, 2, 3}) {
        const LoadedTable table = load(text, parts);
        QCOMPARE(int(table.rowCount()), rows);
        QCOMPARE(table.columnCount(), columns);
        // Subtracting 1 needs at least one row, which the comparison of row counts above has
        // ensured, as QCOMPARE leaves the slot on a mismatch.
        const double value = table.value(table.rowCount() - 1, 0);
        // NaN does not equal itself, so an expected NaN needs its own branch; other values must
        // match exactly.
        QVERIFY2(std::isnan(last) ? std::isnan(value) : value == last, qPrintable(QString::number(value)));
        QCOMPARE(describeReading(table.reading()), reading);
    }
}

void TestTableLoader::layouts_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("firstColumn"); // FirstColumn
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<QList<int>>("fileColumns"); // each channel's, from 1
    QTest::addColumn<int>("firstRow");           // the first sample's line
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QList<double>>("times"); // each row's, in seconds; empty: no time axis

    const int automatic = int(FirstColumn::Auto);
    const QByteArray scope = "X,CH1,Start,Increment,\n"
                             "Sequence,Volt,-1.0e-01,1.0e-03\n"
                             "0,4.0e-02,\n"
                             "1,4.1e-02,\n"
                             "2,4.2e-02,\n";
    QTest::newRow("index, start and increment under their names")
        << scope << automatic << QByteArrayList{row({"0.04"}), row({"0.041"}), row({"0.042"})}
        << QList<int>{2} << 3 << "index column 1, start -100 ms, step 1 ms from the header"
        << QList<double>{-0.1, -0.099, -0.098};
    // The index begins at 1 and the first row is still at the start, -100 ms: time counts from the
    // first index, not from zero. The next rows follow 0.5 ms apart, after the header's ms has
    // been applied to start and step.
    QTest::newRow("index from 1, start and step beside their names, in ms")
        << QByteArray("Start (ms),-100\nIncrement (ms),0.5\nSample,CH1,CH2\n1,0.5,1\n2,0.6,1.1\n3,0.7,1.2\n")
        << automatic << QByteArrayList{row({"0.5", "1"}), row({"0.6", "1.1"}), row({"0.7", "1.2"})}
        << QList<int>{2, 3} << 4 << "index column 1, start -100 ms, step 0.5 ms from the header"
        << QList<double>{-0.1, -0.0995, -0.099};
    // Start and step share a line with the first sample, so that line is both header and data: its
    // 0.04 plays, and its -0.1 and 0.001 become no channels.
    QTest::newRow("start and increment in the first index line, beside the waveform")
        << QByteArray("X,CH1,Start,Increment\n0,0.04,-0.1,0.001\n1,0.041\n2,0.042\n") << automatic
        << QByteArrayList{row({"0.04"}), row({"0.041"}), row({"0.042"})} << QList<int>{2} << 2
        << "index column 1, start -100 ms, step 1 ms from the header" << QList<double>{-0.1, -0.099, -0.098};
    QTest::newRow("index, start and increment, first column asked to be a channel: still the index")
        << scope << int(FirstColumn::Channel) << QByteArrayList{row({"0.04"}), row({"0.041"}), row({"0.042"})}
        << QList<int>{2} << 3 << "index column 1, start -100 ms, step 1 ms from the header"
        << QList<double>{-0.1, -0.099, -0.098};
    // The header's start and step are the time: no channel becomes one.
    QTest::newRow("index, start and increment, first column asked to be time: still the index")
        << scope << int(FirstColumn::Time) << QByteArrayList{row({"0.04"}), row({"0.041"}), row({"0.042"})}
        << QList<int>{2} << 3 << "index column 1, start -100 ms, step 1 ms from the header"
        << QList<double>{-0.1, -0.099, -0.098};
    QTest::newRow("quoted cells show an index the plain reading hides")
        << QByteArray("\"X\",\"CH1\",\"Start\",\"Increment\"\n\"Sequence\",\"Volt\",\"-0,1\",\"0,001\"\n"
                      "\"0\",\"0,04\"\n\"1\",\"0,041\"\n")
        << automatic << QByteArrayList{row({"0.04"}), row({"0.041"})} << QList<int>{2} << 3
        << "quoted cells; index column 1, start -100 ms, step 1 ms from the header"
        << QList<double>{-0.1, -0.099};
    QTest::newRow("index before a time column")
        << QByteArray("nr,time,ch1,ch2\n0,0,0.5,1\n1,0.001,0.6,1.1\n2,0.002,0.7,1.2\n") << automatic
        << QByteArrayList{row({"0.5", "1"}), row({"0.6", "1.1"}), row({"0.7", "1.2"})} << QList<int>{3, 4}
        << 2 << "index column 1; column 2 is time, 1 ms" << QList<double>{0, 0.001, 0.002};
    // Asking for a channel brings back the time column, which is column 2 here, but not the index
    // before it. Without a time column there is no time axis either.
    QTest::newRow("index before a time column asked to be a channel")
        << QByteArray("nr,time,ch1,ch2\n0,0,0.5,1\n1,0.001,0.6,1.1\n2,0.002,0.7,1.2\n")
        << int(FirstColumn::Channel)
        << QByteArrayList{row({"0", "0.5", "1"}), row({"0.001", "0.6", "1.1"}), row({"0.002", "0.7", "1.2"})}
        << QList<int>{2, 3, 4} << 2 << "index column 1" << QList<double>{};
    // The unit comes from the second line, under the name: times 0, 0.5 and 1 are milliseconds and
    // the step is 0.5 ms.
    QTest::newRow("index before a time column in ms from a units line, decimal commas")
        << QByteArray("No.;Time;U1\n;ms;V\n1;0;0,5\n2;0,5;0,6\n3;1;0,7\n") << automatic
        << QByteArrayList{row({"0.5"}), row({"0.6"}), row({"0.7"})} << QList<int>{3} << 3
        << "semicolons, decimal commas; index column 1; column 2 is time, 0.5 ms"
        << QList<double>{0, 0.0005, 0.001};
    QTest::newRow("names line holding a number over a units line")
        << QByteArray("x-axis,1\nsecond,Volt\n-0.1,0.04\n-0.099,0.041\n-0.098,0.042\n") << automatic
        << QByteArrayList{row({"0.04"}), row({"0.041"}), row({"0.042"})} << QList<int>{2} << 3
        << "names and units lines; column 1 is time, 1 ms" << QList<double>{-0.1, -0.099, -0.098};
    QTest::newRow("names line holding a number, units line and a blank line")
        << QByteArray("Trace,1,2\n(ms),(V),(mV)\n\n0,0.5,1\n0.5,0.6,2\n") << automatic
        << QByteArrayList{row({"0.5", "1"}), row({"0.6", "2"})} << QList<int>{2, 3} << 4
        << "names and units lines; column 1 is time, 0.5 ms" << QList<double>{0, 0.0005};
    QTest::newRow("a unit of time in the units line makes an unnamed first column time")
        << QByteArray("x,CH1\n(s),(V)\n0,1\n0.001,2\n") << automatic << QByteArrayList{row({"1"}), row({"2"})}
        << QList<int>{2} << 3 << "column 1 is time, 1 ms" << QList<double>{0, 0.001};
    QTest::newRow("simulator, tabs, uneven steps")
        << QByteArray("time\tV(out)\n0\t0\n1e-4\t0.1\n3e-4\t0.2\n2.3e-3\t0.3\n") << automatic
        << QByteArrayList{row({"0"}), row({"0.1"}), row({"0.2"}), row({"0.3"})} << QList<int>{2} << 2
        << "column 1 is time, uneven steps 0.1 to 2 ms" << QList<double>{0, 1e-4, 3e-4, 2.3e-3};
    // Column 4 has no name, but it goes up by 0.000004, just the sample interval of 4e-06 given
    // beside it. That agreement is what makes it time.
    const QByteArray metadata = "Record Length,5,Points,-0.0005,0.008\n"
                                "Sample Interval,4e-06,s,-0.000496,0.012\n"
                                "Trigger Point,125,Samples,-0.000492,0.016\n"
                                ",,,-0.000488,0.02\n"
                                ",,,-0.000484,0.024\n";
    QTest::newRow("metadata beside time and volts")
        << metadata << automatic
        << QByteArrayList{row({"0.008"}), row({"0.012"}), row({"0.016"}), row({"0.02"}), row({"0.024"})}
        << QList<int>{5} << 1 << "metadata in columns 1-3; column 4 is time, steps of 4 µs"
        << QList<double>{-0.0005, -0.000496, -0.000492, -0.000488, -0.000484};
    QTest::newRow("metadata beside time and volts, the time column asked to be a channel")
        << metadata << int(FirstColumn::Channel)
        << QByteArrayList{row({"-5e-04", "0.008"}), row({"-0.000496", "0.012"}), row({"-0.000492", "0.016"}),
                          row({"-0.000488", "0.02"}), row({"-0.000484", "0.024"})}
        << QList<int>{4, 5} << 1 << "metadata in columns 1-3" << QList<double>{};
    // The stated interval is 0.001 while column 4 steps by 0.000004, so nothing confirms it as
    // time and both columns play as channels.
    QTest::newRow("metadata whose sample interval no column steps by: no time")
        << QByteArray("Record Length,3,,-0.0005,0.008\nSample Interval,1e-03,,-0.000496,0.012\n"
                      ",,,-0.000492,0.016\n")
        << automatic
        << QByteArrayList{row({"-5e-04", "0.008"}), row({"-0.000496", "0.012"}), row({"-0.000492", "0.016"})}
        << QList<int>{4, 5} << 1 << "metadata in columns 1-3" << QList<double>{};
    // The time falls from 0.002 to 0.001 in file row 4. The column stays out of the channels, but
    // rows cannot be placed by it, so there is no axis.
    QTest::newRow("a time column that goes back gives no time axis")
        << QByteArray("t,v\n0,1\n0.002,2\n0.001,3\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"}), row({"3"})} << QList<int>{2} << 2
        << "column 1 is time, uneven steps -1 to 2 ms; time does not increase in "
           "row "
           "4: rows play one per sample"
        << QList<double>{};

    // Near misses: loaded as they always were.
    QTest::newRow("a first column that counts, then goes on as a waveform: no index")
        << QByteArray("X,CH1,Start,Increment\nS,V,-0.1,0.001\n0,0.5\n1,0.6\n2.5,0.7\n") << automatic
        << QByteArrayList{row({"", "", "-0.1", "0.001"}), row({"0", "0.5", "", ""}),
                          row({"1", "0.6", "", ""}), row({"2.5", "0.7", "", ""})}
        << QList<int>{1, 2, 3, 4} << 2 << "" << QList<double>{};
    // Near 1e10 neighbouring doubles are roughly 2e-6 apart, so adding 1e-10 changes nothing and
    // both rows would get the same time. The table is then read without an index.
    QTest::newRow("a step too small beside its start to tell rows apart: no index")
        << QByteArray("X,CH1,Start,Increment\nS,V,1e10,1e-10\n0,0.5\n1,0.6\n") << automatic
        << QByteArrayList{row({"", "", "1e+10", "1e-10"}), row({"0", "0.5", "", ""}),
                          row({"1", "0.6", "", ""})}
        << QList<int>{1, 2, 3, 4} << 2 << "" << QList<double>{};
    // Counting up is not enough to drop a column: unless the header gives start and step or a time
    // column follows, the count may be data, and it plays.
    QTest::newRow("an index without start and step or time stays a channel")
        << QByteArray("n,v\n0,0.5\n1,0.6\n2,0.7\n") << automatic
        << QByteArrayList{row({"0", "0.5"}), row({"1", "0.6"}), row({"2", "0.7"})} << QList<int>{1, 2} << 2
        << "" << QList<double>{};
    QTest::newRow("a line of text among numbers is no units line")
        << QByteArray("1,2\nx,y\n3,4\n") << automatic
        << QByteArrayList{row({"1", "2"}), row({"'x' is not a valid floating point value.", ""}),
                          row({"3", "4"})}
        << QList<int>{1, 2} << 1 << "" << QList<double>{};
    // Both header lines lack a number and are dropped by the ordinary rule, so the label does not
    // mention them. The ms under the name is still used.
    QTest::newRow("a names line without a number over a units line is header as it was")
        << QByteArray("Time,Channel A\n(ms),(V)\n0,1\n1,2\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"})} << QList<int>{2} << 3 << "column 1 is time, 1 ms"
        << QList<double>{0, 0.001};
    // No sample interval is stated here to contradict it, and column 3, which goes up beside the
    // metadata, is taken as time.
    QTest::newRow("key and value lines of text are metadata")
        << QByteArray("Model,X1,,\nSerial,ABC,,\n,,0.5,1\n,,0.6,2\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"})} << QList<int>{4} << 3
        << "metadata in columns 1-2; column 3 is time, steps of 100 ms" << QList<double>{0.5, 0.6};
    const QByteArray textMetadata = "Record Length,4,,-0.002,0.1\n"
                                    "Sample Interval,0.001,,-0.001,0.2\n"
                                    ",,,0,0.3\n"
                                    "Source,CH1,,0.001,0.4\n"
                                    "Vertical Units,V,,0.002,0.5\n"
                                    "Model Number,SCOPE-1,,0.003,0.6\n"
                                    "Firmware Version,FV:v20.01,,0.004,0.7\n";
    QTest::newRow("metadata with text values among the data's lines")
        << textMetadata << automatic << QByteArrayList{row({"0.1"}), row({"0.2"}), row({"0.3"}), row({"0.4"}),
                                                       row({"0.5"}), row({"0.6"}), row({"0.7"})}
        << QList<int>{5} << 1 << "metadata in columns 1-3; column 4 is time, 1 ms"
        << QList<double>{-0.002, -0.001, 0, 0.001, 0.002, 0.003, 0.004};
    QTest::newRow("a logger's header above the names")
        << QByteArray("Start time,2026-03-05 10:14:12\r\nSample interval,2 ms\r\n\r\nTime [s],CH1 [V]\r\n"
                      "0.000,1.5\r\n0.002,2.5\r\n")
        << automatic << QByteArrayList{row({"1.5"}), row({"2.5"})} << QList<int>{2} << 5
        << "column 1 is time, 2 ms" << QList<double>{0, 0.002};
    QTest::newRow("a title above names and units")
        << QByteArray("Run 7\nTime,CH1\n(ms),(V)\n0,1\n1,2\n") << automatic
        << QByteArrayList{row({"1"}), row({"2"})} << QList<int>{2} << 4 << "column 1 is time, 1 ms"
        << QList<double>{0, 0.001};
    QTest::newRow("time named by its unit alone")
        << QByteArray("in s,C1 in V,C2 in V\n0,1,2\n0.0005,3,4\n") << automatic
        << QByteArrayList{row({"1", "2"}), row({"3", "4"})} << QList<int>{2, 3} << 2
        << "column 1 is time, 0.5 ms" << QList<double>{0, 0.0005};
    // Columns 1 and 3 hold the same times. The first becomes the time column and its repeat is
    // dropped, which leaves file columns 2 and 4.
    const QByteArray wrdata = " 0.000000e+00  1.000000e+00  0.000000e+00  5.000000e-01 \n"
                              " 1.000000e-04  2.000000e+00  1.000000e-04  6.000000e-01 \n"
                              " 3.500000e-04  3.000000e+00  3.500000e-04  7.000000e-01 \n";
    QTest::newRow("a simulator's time saved before each variable")
        << wrdata << automatic << QByteArrayList{row({"1", "0.5"}), row({"2", "0.6"}), row({"3", "0.7"})}
        << QList<int>{2, 4} << 1 << "spaces; column 1 is time, uneven steps 0.1 to 0.25 ms"
        << QList<double>{0, 1e-4, 3.5e-4};
    QTest::newRow("a simulator's time saved before each variable, asked to be time")
        << wrdata << int(FirstColumn::Time)
        << QByteArrayList{row({"1", "0.5"}), row({"2", "0.6"}), row({"3", "0.7"})} << QList<int>{2, 4} << 1
        << "spaces; column 1 is time, uneven steps 0.1 to 0.25 ms" << QList<double>{0, 1e-4, 3.5e-4};
    // Equal columns are not treated as repeated time when they stand next to each other with no
    // values between them.
    QTest::newRow("two equal columns side by side are two channels")
        << QByteArray("0 0 5\n1 1 6\n2 2 7\n") << automatic
        << QByteArrayList{row({"0", "0", "5"}), row({"1", "1", "6"}), row({"2", "2", "7"})}
        << QList<int>{1, 2, 3} << 1 << "spaces" << QList<double>{};
}

// Exports as instruments and simulators lay them out: which columns are channels, their numbers,
// where the samples stand, the load line's words and the time axis; in one part or several.
void TestTableLoader::layouts() {
    QFETCH(QByteArray, text);
    QFETCH(int, firstColumn);
    QFETCH(QByteArrayList, rows);
    QFETCH(QList<int>, fileColumns);
    QFETCH(int, firstRow);
    QFETCH(QString, reading);
    QFETCH(QList<double>, times);

    for (const std::size_t parts : {1, 2, 3}) {
        const LoadedTable table = loadTable(bytes(text), ".", parts, FirstColumn(firstColumn));
        QCOMPARE(rowsOf(table), rows);
        QList<int> columns;
        for (int c = 0; c < table.columnCount(); ++c)
            columns.append(table.fileColumn(c));
        // Channels are renumbered once columns are removed; fileColumn leads back to the file,
        // counted from 1. An index or time column taken out shows here as a gap at the front.
        QCOMPARE(columns, fileColumns);
        QCOMPARE(int(table.fileRow(0)), firstRow);
        QCOMPARE(describeReading(table.reading()), reading);
        const std::optional<TimeAxis>& axis = table.timeAxis();
        // An empty list of times in the data means that no axis is expected, so its mere presence
        // is checked before any value.
        QCOMPARE(axis.has_value(), !times.isEmpty());
        if (!axis)
            continue;
        QCOMPARE(axis->size(), table.rowCount());
        // Computed times such as -0.1 + 0.001 need not be the double nearest to -0.099, hence a
        // tolerance. 1e-12 s lies far below the smallest step used here, 4 µs.
        for (qsizetype r = 0; r < times.size(); ++r)
            QVERIFY2(std::fabs(axis->at(std::size_t(r)) - times[r]) <= 1e-12,
                     qPrintable(QStringLiteral("row %1: %2").arg(r).arg(axis->at(std::size_t(r)))));
    }
}

// The head is limited to 64 lines and to 64 KiB, 65,536 bytes, whichever comes first.
void TestTableLoader::tableHead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size"); // of the head

    QTest::newRow("short text, no final line end") << QByteArray("1\n2") << 3;
    QTest::newRow("64 lines of 100") << QByteArray("1\r\n").repeated(100) << 64 * 3;
    // 63 lines of 2 bytes and one of 3 make 129. The LF belongs to the CR before it; cutting
    // between them would leave half a line end behind.
    QTest::newRow("CR LF ends the 64th line whole") << QByteArray("1\n").repeated(63) + "2\r\n3\n"
                                                    << 63 * 2 + 3;
    // Both lines together take 80,002 bytes, which is too much, so the head ends after the first,
    // at 40,001.
    QTest::newRow("lines that end within 64 KiB")
        << QByteArray(40'000, 'a') + "\n" + QByteArray(40'000, 'b') + "\n"
        << 40'001;
    // No line ends within the limit, and a partial line is not given, so the head is empty. The
    // next row has no line end either but fits as a whole.
    QTest::newRow("a first line beyond 64 KiB: no head") << QByteArray(70'000, 'a') + "\n1\n" << 0;
    QTest::newRow("a text within 64 KiB is its own head") << QByteArray(60'000, 'a') << 60'000;
}

// The first lines from which the reading is foreseen and the layout recognised: bounded in lines and
// bytes, and always whole lines.
void TestTableLoader::tableHead() {
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    const std::string whole = bytes(text);
    QCOMPARE(int(::tableHead(whole).size()), size);
}

// Two kinds of cell are told apart: a mistyped one above a column's first number, which was
// blanked, and a refused one below it. Both are given as they stand in the file, counted from 1.
void TestTableLoader::cellsTheUserIsTold_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("mistyped"); // "row,column,text" in the file, or empty
    QTest::addColumn<QString>("failure");  // "row,column" in the file, or empty
    QTest::addColumn<int>("rows");

    QTest::newRow("a typo in the first row") << QByteArray("1.5x\t2\n3\t4\n") << "1,1,1.5x"
                                             << "" << 2;
    QTest::newRow("digit groups") << QByteArray("1 000,5;2\n3;4\n") << "1,1,1 000,5"
                                  << "" << 2;
    QTest::newRow("a unit typed after the number") << QByteArray("-0.2V,1\n0,2\n") << "1,1,-0.2V"
                                                   << "" << 2;
    // The expected text reads as row 2, column 1, cell "3,5". In a tab table the comma is no
    // decimal sign, so the cell is blanked and reported.
    QTest::newRow("a decimal comma in a tab table") << QByteArray("x\ty\n3,5\t1\n2\t2\n") << "2,1,3,5"
                                                    << "" << 2;
    // "2nd" and "3 channels" begin with digits but are words of a header, so beginning with a
    // digit is not enough for a typo.
    QTest::newRow("header words are no typos") << QByteArray("Time,Ch 1,2nd,3 channels\n0,1,2,3\n") << ""
                                               << "" << 1;
    // The line has no number and is no row of the table, yet its cell is reported with its place
    // in the file.
    QTest::newRow("a number and a letter") << QByteArray("10k\n1\n") << "1,1,10k"
                                           << "" << 1;
    QTest::newRow("a footer Play refuses") << QByteArray("volts\n1\nend\n") << ""
                                           << "3,1" << 2;
    QTest::newRow("a refused cell in a middle column") << QByteArray("a\tb\tc\n1\t2\t3\n4\tx\t6\n") << ""
                                                       << "3,2" << 2;
    // The refused cell is in the table's second channel, but in the file it is column 3, since the
    // time column before it was taken out.
    QTest::newRow("a refused cell beside a time column") << QByteArray("t,a,b\n0,1,2\n0.001,3,end\n") << ""
                                                         << "3,3" << 2;
    QTest::newRow("a removed column before the refused cell") << QByteArray("note,a\nx,1\ny,2\nz,end\n") << ""
                                                              << "4,2" << 3;
}

// What the load line tells of a table's cells, and where they stand in the file.
void TestTableLoader::cellsTheUserIsTold() {
    QFETCH(QByteArray, text);
    QFETCH(QString, mistyped);
    QFETCH(QString, failure);
    QFETCH(int, rows);
    for (const std::size_t parts : {1, 2, 3}) {
        const LoadedTable table = loadTable(bytes(text), ".", parts);
        QCOMPARE(int(table.rowCount()), rows);
        const std::optional<MistypedCell>& cell = table.mistypedCell();
        // The cell's text is filled in last, so that a % sign and digit inside it are not taken
        // for a place marker. This record already holds file positions, while the failure below
        // holds table positions and needs fileRow and fileColumn.
        QCOMPARE(cell ? QStringLiteral("%1,%2,%3")
                            .arg(cell->fileRow)
                            .arg(cell->fileColumn)
                            .arg(QString::fromStdString(cell->text))
                      : QString(),
                 mistyped);
        const std::optional<CellFailure>& refused = table.firstFailure();
        QCOMPARE(refused ? QStringLiteral("%1,%2")
                               .arg(table.fileRow(refused->row))
                               .arg(table.fileColumn(refused->column))
                         : QString(),
                 failure);
    }
}

void TestTableLoader::whatDoesNotPlay_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("run");
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<int>("firstRow"); // the first sample's line
    QTest::addColumn<QString>("words");

    QByteArray longTable;
    for (int r = 0; r < 1000; ++r)
        longTable += (r == 10 ? QByteArray(1, '\0') : QByteArray()) + QByteArray::number(r) + "\t1\n";
    QTest::newRow("a NUL byte ends the text") << longTable << 1 << QByteArrayList{} << 1
                                              << QStringLiteral("the %1 bytes after the NUL byte in row 11")
                                                     .arg(QLocale().toString(longTable.size() - 41));
    // After the NUL come 4, a line end, "5,6" and a line end: 6 bytes. The literal is split there
    // because "\04" would be one escape.
    QTest::newRow("a NUL byte within a cell") << QByteArray("1,2\n3,\0"
                                                            "4\n5,6\n",
                                                            13)
                                              << 1 << QByteArrayList{row({"1", "2"}), row({"3", ""})} << 1
                                              << "the 6 bytes after the NUL byte in row 2";
    QTest::newRow("a NUL byte that ends the file leaves nothing out")
        << QByteArray("1\n2\n\0", 5) << 1 << QByteArrayList{row({"1"}), row({"2"})} << 1 << "";
    QTest::newRow("columns past the eighth")
        << QByteArray("1,2,3,4,5,6,7,8,9,10\n") << 1
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", "8"})} << 1 << "columns 9-10";
    // Time is column 1, a to h are columns 2 to 9, the text note is column 10. The eight places
    // are used up by h, so columns 11 and 12 are named, while the note is not.
    QTest::newRow("columns past the eighth beside time and text")
        << QByteArray(
               "Time [s],a,b,c,d,e,f,g,h,note,i,j\n0,1,2,3,4,5,6,7,8,x,9,10\n0.001,1,2,3,4,5,6,7,8,y,9,10\n")
        << 1
        << QByteArrayList{row({"1", "2", "3", "4", "5", "6", "7", "8"}),
                          row({"1", "2", "3", "4", "5", "6", "7", "8"})}
        << 2 << "columns 11-12";
    QTest::newRow("a copy of the time column")
        << QByteArray("0 1 0 5\n0.001 2 0.001 6\n") << 1 << QByteArrayList{row({"1", "5"}), row({"2", "6"})}
        << 1 << "column 3, a copy of the time column";
    const QByteArray stepped = "time\tV(out)\n"
                               "Step Information: R=1K  (Run: 1/3)\n"
                               "0.000000000000000e+000\t1.0e+000\n"
                               "1.000000000000000e-003\t1.1e+000\n"
                               "Step Information: R=2K  (Run: 2/3)\n"
                               "0.000000000000000e+000\t2.0e+000\n"
                               "1.000000000000000e-003\t2.1e+000\n"
                               "2.000000000000000e-003\t2.2e+000\n"
                               "Step Information: R=3K  (Run: 3/3)\n"
                               "0.000000000000000e+000\t3.0e+000\n"
                               "1.000000000000000e-003\t3.1e+000\n";
    QTest::newRow("a stepped simulation plays its first run")
        << stepped << 1 << QByteArrayList{row({"1"}), row({"1.1"})} << 3 << "runs 2-3 of 3";
    // Runs are counted from 1. Choosing the middle one leaves out two that are not neighbours,
    // hence "1, 3" where the others give a range.
    QTest::newRow("a stepped simulation's run chosen")
        << stepped << 2 << QByteArrayList{row({"2"}), row({"2.1"}), row({"2.2"})} << 6 << "runs 1, 3 of 3";
    QTest::newRow("a stepped simulation's last run")
        << stepped << 3 << QByteArrayList{row({"3"}), row({"3.1"})} << 10 << "runs 1-2 of 3";
}

// Whatever the file holds that does not play is named, and what plays is the rest, its lines
// counted as in the file.
void TestTableLoader::whatDoesNotPlay() {
    QFETCH(QByteArray, text);
    QFETCH(int, run);
    QFETCH(QByteArrayList, rows);
    QFETCH(int, firstRow);
    QFETCH(QString, words);
    for (const std::size_t parts : {1, 2, 3}) {
        const LoadedTable table = loadTable(bytes(text), ".", parts, FirstColumn::Auto, std::size_t(run));
        // An empty list is used for the long table, whose ten rows before the NUL are only
        // counted.
        if (!rows.isEmpty())
            QCOMPARE(rowsOf(table), rows);
        else
            QCOMPARE(int(table.rowCount()), 10);
        QCOMPARE(int(table.fileRow(0)), firstRow);
        QCOMPARE(notPlayedInWords(table.notPlayed()), words);
    }
}

void TestTableLoader::runBeyondTheFileRefused() {
    const std::string text = "time\tv\nStep Information: a=1  (Run: 1/2)\n0\t1\n1\t2\n"
                             "Step Information: a=2  (Run: 2/2)\n0\t3\n1\t4\n";
    QVERIFY_THROWS_EXCEPTION(LoadError, loadTable(text, ".", 1, FirstColumn::Auto, 3));
    // The load is repeated to look at the message; that it throws has been checked just above, so
    // no QFAIL is needed here.
    try {
        loadTable(text, ".", 1, FirstColumn::Auto, 3);
    } catch (const LoadError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), "the file holds 2 runs: choose one from 1 to 2");
    }
}

// The unit is the factor that turns the column's numbers into seconds: 1e-3 for ms, 1 where a time
// name gives no unit. A name with a unit that is not recognised is refused and does not fall back
// to seconds.
void TestTableLoader::timeNames_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("separator"); // TableReading::Separator
    QTest::addColumn<double>("unit");   // seconds; 0: does not name time

    const int tab = int(TableReading::Separator::Tab);
    const int comma = int(TableReading::Separator::Comma);
    const int semicolon = int(TableReading::Separator::Semicolon);
    const int spaces = int(TableReading::Separator::Spaces);
    QTest::newRow("t") << QByteArray("t,v") << comma << 1.0;
    QTest::newRow("time, capitals") << QByteArray("TIME\tv") << tab << 1.0;
    QTest::newRow("Time (s)") << QByteArray("Time (s),v") << comma << 1.0;
    QTest::newRow("time[s]") << QByteArray("time[s];v") << semicolon << 1.0;
    QTest::newRow("time/ms") << QByteArray("time/ms\tv") << tab << 1e-3;
    QTest::newRow("t_us") << QByteArray("t_us v") << spaces << 1e-6;
    QTest::newRow("micro sign") << QByteArray("Time (\xC2\xB5s)\tv") << tab << 1e-6;
    QTest::newRow("quoted") << QByteArray("\"Time (s)\",\"V\"") << comma << 1.0;
    QTest::newRow("spaces before the separator") << QByteArray("time  ,v") << comma << 1.0;
    QTest::newRow("alone on its line") << QByteArray("time") << comma << 1.0;
    QTest::newRow("gnuplot comment") << QByteArray("# t v") << spaces << 1.0;
    // Spaces separate here, so "(s)" is a cell by itself. It has to be joined to the name before
    // it.
    QTest::newRow("unit as a cell of its own") << QByteArray("Time (s) V") << spaces << 1.0;
    QTest::newRow("Zeit") << QByteArray("Zeit;Kanal 1") << semicolon << 1.0;
    QTest::newRow("ZEIT (ms)") << QByteArray("ZEIT (ms);Kanal 1") << semicolon << 1e-3;
    QTest::newRow("Temps [s]") << QByteArray("Temps [s],v") << comma << 1.0;
    QTest::newRow("Tiempo") << QByteArray("Tiempo\tv") << tab << 1.0;
    QTest::newRow("tempo_ms") << QByteArray("tempo_ms,v") << comma << 1e-3;
    QTest::newRow("Tid") << QByteArray("Tid;v") << semicolon << 1.0;
    QTest::newRow("Czas") << QByteArray("Czas,v") << comma << 1.0;
    QTest::newRow("Aika") << QByteArray("Aika,v") << comma << 1.0;
    // The literal is split because the letter a is a hexadecimal digit and would join the escape.
    // The capital Č must match without regard to case, which goes beyond ASCII.
    QTest::newRow("\u010Cas") << QByteArray("\xC4\x8C"
                                            "as,v")
                              << comma << 1.0;
    QTest::newRow("ID\u0150 (ms)") << QByteArray("ID\xC5\x90 (ms),v") << comma << 1e-3;
    QTest::newRow("Cyrillic, capitals")
        << QByteArray("\xD0\x92\xD0\xA0\xD0\x95\xD0\x9C\xD0\xAF,v") << comma << 1.0;
    QTest::newRow("Japanese") << QByteArray("\xE6\x99\x82\xE9\x96\x93\tv") << tab << 1.0;
    QTest::newRow("Chinese (ms)") << QByteArray("\xE6\x97\xB6\xE9\x97\xB4(ms),v") << comma << 1e-3;
    QTest::newRow("Korean") << QByteArray("\xEC\x8B\x9C\xEA\xB0\x84,v") << comma << 1.0;
    QTest::newRow("units line") << QByteArray("Time,Channel A\n(ms),(V)\n0,1\n") << comma << 1e-3;
    QTest::newRow("units line, brackets") << QByteArray("time\tv\r\n[us]\t[V]") << tab << 1e-6;
    QTest::newRow("units line, bare") << QByteArray("t;v\n\xC2\xB5s;V") << semicolon << 1e-6;
    // A unit in the name comes before one in the line below: (s) gives 1, not the 1e-3 of (ms).
    QTest::newRow("the name's own unit wins") << QByteArray("Time (s),v\n(ms),V") << comma << 1.0;
    QTest::newRow("numbers under the names") << QByteArray("time,v\n1,2") << comma << 1.0;
    // The byte B5 alone is not valid UTF-8, so the cell is no time name even though it begins like
    // one.
    QTest::newRow("Latin-1 bytes") << QByteArray("Zeit\xB5,v") << comma << 0.0;
    QTest::newRow("tide") << QByteArray("tide,v") << comma << 0.0;
    QTest::newRow("timeline") << QByteArray("timeline,v") << comma << 0.0;
    QTest::newRow("temperature") << QByteArray("temp,v") << comma << 0.0;
    QTest::newRow("minutes") << QByteArray("t (min),v") << comma << 0.0;
    // Only the first cell is asked; a time name further along the line does not count here.
    QTest::newRow("time second") << QByteArray("volts,time") << comma << 0.0;
    QTest::newRow("not this reading's separator") << QByteArray("t;v") << comma << 0.0;
    QTest::newRow("unclosed bracket") << QByteArray("time (s,v") << comma << 0.0;
    QTest::newRow("no space after it") << QByteArray("t\"v") << spaces << 0.0;
    QTest::newRow("in s") << QByteArray("in s,C1 in V") << comma << 1.0;
    QTest::newRow("Time in ms") << QByteArray("Time in ms\tv") << tab << 1e-3;
    // A time unit is enough even if the name says nothing about time. With [min] in its place,
    // further down, the answer is no.
    QTest::newRow("X[s]") << QByteArray("X[s],CH1[V]") << comma << 1.0;
    QTest::newRow("t / s") << QByteArray("t / s;U / V") << semicolon << 1.0;
    QTest::newRow("Zeit/ms") << QByteArray("Zeit/ms;U/V") << semicolon << 1e-3;
    QTest::newRow("sec") << QByteArray("sec,v") << comma << 1.0;
    QTest::newRow("a unit alone in brackets") << QByteArray("(ms)\tv") << tab << 1e-3;
    QTest::newRow("x-axis (us)") << QByteArray("x-axis (us),CH1") << comma << 1e-6;
    QTest::newRow("volts in V") << QByteArray("C1 in V,in s") << comma << 0.0;
    // An underscore joins a unit to a time name, as in t_us and tempo_ms, but "v_s" is not time,
    // since v names none.
    QTest::newRow("a name joined to a unit by _") << QByteArray("v_s,t") << comma << 0.0;
    QTest::newRow("in minutes") << QByteArray("X [min],v") << comma << 0.0;
    // "in s" must begin at a word; here it is the end of "begin" followed by an s.
    QTest::newRow("within a word") << QByteArray("begin s,v") << comma << 0.0;
}

void TestTableLoader::timeNames() {
    QFETCH(QByteArray, line);
    QFETCH(int, separator);
    QFETCH(double, unit);

    // Only the separator is set; the rest of the reading keeps its defaults, so the names are
    // judged on how the line is split.
    TableReading reading;
    reading.separator = TableReading::Separator(separator);
    QCOMPARE(timeNamedIn(bytes(line), reading).value_or(0.0), unit);
}

void TestTableLoader::timeSteps_data() {
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("kind"); // TimeSteps::Kind
    QTest::addColumn<double>("rate");

    QTest::newRow("none") << QList<double>{} << 1.0 << int(TimeSteps::None) << none;
    // NAN stands for a row without a time. One time is left, and a step needs two.
    QTest::newRow("one time") << QList<double>{NAN, 0.0} << 1.0 << int(TimeSteps::None) << none;
    QTest::newRow("500 Hz") << QList<double>{0.0, 0.002, 0.004} << 1.0 << int(TimeSteps::Even) << 500.0;
    QTest::newRow("2000 Hz in ms") << QList<double>{0.0, 0.5, 1.0} << 1e-3 << int(TimeSteps::Even) << 2000.0;
    // The first step is 1.0009 ms, and the mean of the two is 0.99995 ms. Both are close enough to
    // 1 ms for the round rate of 1000 to be given instead of a measured one.
    QTest::newRow("within 0.1 %") << QList<double>{0.0, 0.0010009, 0.0019999} << 1.0 << int(TimeSteps::Even)
                                  << 1000.0;
    // One step of 1.0011 ms is 0.11 % from 1 ms. It is even, being alone, but no rate is given.
    QTest::newRow("beyond 0.1 %") << QList<double>{0.0, 0.0010011} << 1.0 << int(TimeSteps::Even) << none;
    QTest::newRow("uneven") << QList<double>{0.0, 0.001, 0.0025} << 1.0 << int(TimeSteps::Uneven) << none;
    // The steps are all -1 ms, so they are even, yet time that runs backwards gives no rate.
    QTest::newRow("backwards") << QList<double>{0.002, 0.001, 0.0} << 1.0 << int(TimeSteps::Even) << none;
    // The 0.002 s are shared between two rows, which makes 1 ms each and a rate of 1000.
    QTest::newRow("a gap of two rows")
        << QList<double>{0.0, NAN, 0.002} << 1.0 << int(TimeSteps::Even) << 1000.0;
}

void TestTableLoader::timeSteps() {
    QFETCH(QList<double>, times);
    QFETCH(double, unit);
    QFETCH(int, kind);
    QFETCH(double, rate);

    // The span points into times, which lives until the slot ends; nothing is copied.
    const TimeSteps steps =
        ::timeSteps(std::span<const double>(times.data(), std::size_t(times.size())), unit);
    QCOMPARE(int(steps.kind), kind);
    QCOMPARE(steps.rate.value_or(none), rate);
}

// The guiless main creates a core application, so the tests run without a display. The moc file is
// included below because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestTableLoader)
#include "tst_tableloader.moc"
