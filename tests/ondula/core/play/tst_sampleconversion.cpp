/*
 * Checks the path from a cell's text to the 16-bit words the board plays, and the errors that stop
 * it. Each slot ending in _data fills rows of input and expected result, which the slot of the
 * same stem then fetches. Most tests send their cells through table(), which writes them as
 * tab-separated text and loads that, then through SampleConverter::convert(), and words() copies
 * the result out for comparison. A converted row takes eight words however many channels the table
 * has, so the word of row r, column c stands at r * 8 + c.
 */
#include <QtTest>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "core/play/SampleConversion.h"
#include "core/sources/text/TableLoader.h"
#include "core/sources/text/numbers/LocaleNumber.h"

// Cells to DAC counts: the locale rule, the per-range arithmetic, repeated words, and the errors
// that stop a play.
class TestSampleConversion final : public QObject {
    Q_OBJECT

private slots:
    void localeNumber_data();
    void localeNumber();
    void cellToWord_data();
    void cellToWord();
    void clampToWord_data();
    void clampToWord();
    void errors_data();
    void errors();
    void missingCellsRepeatLastWord_data();
    void missingCellsRepeatLastWord();
    void emptyTableGivesNoWords();
    void tooManyRowsForTheBoard();
    void longTablesConvertInParts_data();
    void longTablesConvertInParts();
};

namespace {

using Cells = std::vector<std::string>;

// The rows as a tab-separated file, loaded: the player reads the numbers the loader kept.
LoadedTable table(std::initializer_list<Cells> rows, const std::string& decimalSeparator = ".") {
    // A tab follows each cell, the last one too, so {"5"} becomes "5", a tab and a line end, while
    // {} becomes a bare line end. That keeps an empty cell distinct from a missing one.
    std::string text;
    for (const Cells& row : rows) {
        for (const std::string& cell : row)
            text += cell + '\t';
        text += '\n';
    }
    return loadTable(text, decimalSeparator);
}

// Copies the words out, so the list stays valid after the buffer is gone; callers pass the
// temporary that convert() returns.
QList<uint16_t> words(const SampleBuffer& buffer) {
    return QList<uint16_t>(buffer.words.get(), buffer.words.get() + buffer.size);
}

} // namespace

void TestSampleConversion::localeNumber_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<int>("status");
    QTest::addColumn<double>("value");
    // The status travels as an int, so its column needs no registered type. Beside bad and big the
    // value column holds 0.0 as filler, which localeNumber() does not compare.
    const int ok = LocaleNumber::Valid, bad = LocaleNumber::Invalid, big = LocaleNumber::Overflow;
    QTest::newRow("plain") << QByteArray("1.5") << QByteArray(".") << ok << 1.5;
    QTest::newRow("spaces both sides") << QByteArray(" 1.5 ") << QByteArray(".") << ok << 1.5;
    QTest::newRow("plus sign") << QByteArray("+2") << QByteArray(".") << ok << 2.0;
    QTest::newRow("minus fraction only") << QByteArray("-.25") << QByteArray(".") << ok << -0.25;
    QTest::newRow("trailing separator") << QByteArray("3.") << QByteArray(".") << ok << 3.0;
    QTest::newRow("lone separator") << QByteArray(".") << QByteArray(".") << ok << 0.0;
    QTest::newRow("exponent") << QByteArray("1e-3") << QByteArray(".") << ok << 0.001;
    // An exponent mark without digits is taken as no exponent at all, with or without a sign after
    // it, so "1.5E" reads 1.5 and "2e+ " reads 2.
    QTest::newRow("exponent without digits") << QByteArray("1.5E") << QByteArray(".") << ok << 1.5;
    QTest::newRow("exponent sign only") << QByteArray("2e+ ") << QByteArray(".") << ok << 2.0;
    // A lone separator counts as a mantissa of zero, so an exponent may follow it. "e5" further
    // down has neither digit nor separator before its mark and is invalid.
    QTest::newRow("separator and exponent") << QByteArray(".e7") << QByteArray(".") << ok << 0.0;
    // These digits begin the exact decimal expansion of the double nearest to 0.1, so a correctly
    // rounded parse lands on that same double.
    QTest::newRow("correctly rounded")
        << QByteArray("0.1000000000000000055511151231257827") << QByteArray(".") << ok << 0.1;
    // Underflow is not an error: the cell is valid and reads as zero. A result of -0.0 would pass
    // as well, since it compares equal to 0.0.
    QTest::newRow("below a double") << QByteArray("-1e-400") << QByteArray(".") << ok << 0.0;
    // The digits alone are 1e-401, and the exponent raises them to 1e-351, still below the
    // smallest double of about 4.9e-324. A parser that looked at the exponent alone would expect a
    // large number.
    QTest::newRow("tiny, many zeros")
        << QByteArray("0." + QByteArray(400, '0') + "1e50") << QByteArray(".") << ok << 0.0;
    QTest::newRow("beyond a double") << QByteArray("1e309") << QByteArray(".") << big << 0.0;
    // 310 nines are almost 1e310, past the largest double of about 1.8e308, with no exponent to
    // hint at it.
    QTest::newRow("beyond, negative")
        << QByteArray("-" + QByteArray(310, '9')) << QByteArray(".") << big << 0.0;
    // 0.0001e313 is 1e309: the leading zeros take four off the exponent and the number is still
    // too large.
    QTest::newRow("beyond, after zeros") << QByteArray("0.0001e313") << QByteArray(".") << big << 0.0;
    QTest::newRow("exponent only") << QByteArray("e5") << QByteArray(".") << bad << 0.0;
    QTest::newRow("empty after spaces") << QByteArray("  ") << QByteArray(".") << bad << 0.0;
    QTest::newRow("sign only") << QByteArray("-") << QByteArray(".") << bad << 0.0;
    QTest::newRow("two signs") << QByteArray("+-1") << QByteArray(".") << bad << 0.0;
    QTest::newRow("space after sign") << QByteArray("- 1") << QByteArray(".") << bad << 0.0;
    QTest::newRow("inner space") << QByteArray("1 5") << QByteArray(".") << bad << 0.0;
    QTest::newRow("tab") << QByteArray("\t1") << QByteArray(".") << bad << 0.0;
    QTest::newRow("other separator") << QByteArray("1,5") << QByteArray(".") << bad << 0.0;
    QTest::newRow("hex") << QByteArray("0x10") << QByteArray(".") << bad << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << QByteArray(".") << bad << 0.0;
    QTest::newRow("nan") << QByteArray("nan") << QByteArray(".") << bad << 0.0;
    QTest::newRow("fractional exponent") << QByteArray("1e2.5") << QByteArray(".") << bad << 0.0;
    QTest::newRow("second exponent mark") << QByteArray("1e5e") << QByteArray(".") << bad << 0.0;
    QTest::newRow("second exponent") << QByteArray("1e5e2") << QByteArray(".") << bad << 0.0;
    QTest::newRow("two separators") << QByteArray("1.5.") << QByteArray(".") << bad << 0.0;
    QTest::newRow("word") << QByteArray("end") << QByteArray(".") << bad << 0.0;
    QTest::newRow("comma locale") << QByteArray("-1,25e1") << QByteArray(",") << ok << -12.5;
    QTest::newRow("comma locale, long")
        << QByteArray("3," + QByteArray(100, '3')) << QByteArray(",") << ok << 10.0 / 3;
    QTest::newRow("comma locale takes a point too") << QByteArray("1.5") << QByteArray(",") << ok << 1.5;
    QTest::newRow("comma locale, point and exponent")
        << QByteArray(" -.5e1 ") << QByteArray(",") << ok << -5.0;
    QTest::newRow("comma locale, both separators") << QByteArray("1,5.") << QByteArray(",") << bad << 0.0;
    QTest::newRow("two-byte locale takes a point")
        << QByteArray("2.5") << QByteArray("\xd9\xab") << ok << 2.5;
    // The literal is split before the 5 because a hex escape takes in all hex digits that follow
    // it; unsplit, the 5 would become part of the escape.
    QTest::newRow("two-byte separator") << QByteArray("2\xd9\xab"
                                                      "5")
                                        << QByteArray("\xd9\xab") << ok << 2.5;
    // Only the first byte of the separator stands between the digits, so a match on one byte would
    // wrongly accept this cell.
    QTest::newRow("half a two-byte separator") << QByteArray("2\xd9"
                                                             "5")
                                               << QByteArray("\xd9\xab") << bad << 0.0;
}

// Reads each cell up to three ways that have to agree: straight through parseLocaleNumber(), as a
// cell of a loaded table, and, for cells written with a point, again with a comma in its place.
void TestSampleConversion::localeNumber() {
    QFETCH(QByteArray, cell);
    QFETCH(QByteArray, separator);
    QFETCH(int, status);
    QFETCH(double, value);
    const LocaleNumber number = parseLocaleNumber(cell.toStdString(), separator.toStdString());
    QCOMPARE(int(number.status), status);
    if (status == LocaleNumber::Valid)
        QCOMPARE(number.value, value); // exact: the conversion is correctly rounded

    // In a table, below a number, the loader reads the cell alike, most cells by a faster path.
    if (!cell.contains('\t') && !cell.contains('\r') && !cell.contains('\n')) {
        // The 0 in the first line puts the cell in row 1, where both the value and the failure are
        // looked up. A bad cell does not make loadTable() throw; it is kept as the table's first
        // failure. Cells holding a tab or line end are skipped because they would split into
        // several cells or rows.
        const LoadedTable loaded = loadTable("0\t\n" + cell.toStdString() + "\t\n", separator.toStdString());
        QCOMPARE(loaded.firstFailure().has_value(), status != LocaleNumber::Valid);
        if (status == LocaleNumber::Valid)
            QCOMPARE(loaded.value(1, 0), value);
        else
            QCOMPARE(loaded.firstFailure()->row, std::size_t(1));
    }

    // A comma locale takes a separate path; it must read the same cell written with its comma alike.
    if (separator == "." && !cell.contains(',')) {
        // The cell is copied first because replace() changes the array in place. Cells that
        // already hold a comma are left out: "1,5" is invalid under a point but valid under a
        // comma, so the two statuses would differ.
        const LocaleNumber comma = parseLocaleNumber(QByteArray(cell).replace('.', ',').toStdString(), ",");
        QCOMPARE(int(comma.status), status);
        if (status == LocaleNumber::Valid)
            QCOMPARE(comma.value, value);
    }
}

// The word is the voltage's share of the range times 65536, rounded and held within 0 to 65535. On
// 0-5V, 1 V gives 0.2 × 65536 = 13107.2, so 13107; on ±5V, -2.5 V lies a quarter of the way up and
// gives 16384. The top of a range comes to 65536, one more than a word can hold, and gives 65535.
void TestSampleConversion::cellToWord_data() {
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("word");
    QTest::newRow("2.5 on 0-5V") << QByteArray("2.5") << 0 << 32768;
    QTest::newRow("5 on 0-5V is the top") << QByteArray("5") << 0 << 65535;
    QTest::newRow("6 on 0-5V") << QByteArray("6") << 0 << 65535;
    QTest::newRow("-1 on 0-5V") << QByteArray("-1") << 0 << 0;
    QTest::newRow("1 on 0-5V") << QByteArray("1") << 0 << 13107;
    QTest::newRow("0 on ±5V") << QByteArray("0") << 1 << 32768;
    QTest::newRow("-5 on ±5V") << QByteArray("-5") << 1 << 0;
    QTest::newRow("-2.5 on ±5V") << QByteArray("-2.5") << 1 << 16384;
    QTest::newRow("5 on 0-10V") << QByteArray("5") << 2 << 32768;
    QTest::newRow("7.5 on 0-10V") << QByteArray("7.5") << 2 << 49152;
    QTest::newRow("0 on ±10V") << QByteArray("0") << 3 << 32768;
    QTest::newRow("5 on ±10V") << QByteArray("5") << 3 << 49152;
    QTest::newRow("-10 on ±10V") << QByteArray("-10") << 3 << 0;
    // One count on 0-5V is 5 / 65536 V, so this cell is exactly 32768.5 counts and the tie goes to
    // 32768. The next cell is 32769.5 counts and goes up to 32770; rounding halves upwards would
    // give 32769 for the first.
    QTest::newRow("tie goes down to even") << QByteArray("2.50003814697265625") << 0 << 32768;
    QTest::newRow("tie goes up to even") << QByteArray("2.50011444091796875") << 0 << 32770;
    QTest::newRow("spaces both sides") << QByteArray(" 1.5 ") << 0 << 19661;
    QTest::newRow("lone separator on ±5V") << QByteArray(".") << 1 << 32768;
    // The count, about 1.3e307, still fits a double, so the cell is clamped like any voltage above
    // the range. Slightly larger cells overflow instead, as errors_data() shows.
    QTest::newRow("huge but finite") << QByteArray("1e303") << 0 << 65535;
    QTest::newRow("huge negative on ±10V") << QByteArray("-1e303") << 3 << 0;
}

void TestSampleConversion::cellToWord() {
    QFETCH(QByteArray, cell);
    QFETCH(int, range);
    QFETCH(int, word);
    // Only the channel's range varies; the board's range stays at 0-5V, so a converter that used
    // the board's range for the cell would fail the rows of the other ranges.
    const BoardRange ranges[] = {BoardRange(range)};
    const SampleConverter converter(ranges, BoardRange::Unipolar5V);
    // Below a number, as the loader's numeric test would blank some of these cells above one.
    const QList<uint16_t> buffer = words(converter.convert(table({{"0"}, {cell.toStdString()}})));
    // Two rows of eight words each; index 8 is the first word of the second row, where the cell
    // under test stands.
    QCOMPARE(buffer.size(), 16);
    QCOMPARE(int(buffer[8]), word);

    // In every column of tables 1 to 8 wide: a row is converted two cells at a time.
    for (std::size_t columns = 1; columns <= 8; ++columns) {
        // Odd widths leave one cell over after the pairs, so the widths from 1 to 8 put the cell
        // in each position of a pair and also alone at the end of a row.
        const std::vector<BoardRange> sameRanges(columns, BoardRange(range));
        const SampleConverter wide(sameRanges, BoardRange::Unipolar5V);
        const QList<uint16_t> wideWords =
            words(wide.convert(table({Cells(columns, "0"), Cells(columns, cell.toStdString())})));
        for (std::size_t c = 0; c < columns; ++c)
            QCOMPARE(int(wideWords[8 + qsizetype(c)]), word);
    }
}

void TestSampleConversion::clampToWord_data() {
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("word");
    QTest::newRow("negative") << -0.4 << 0;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("half rounds to even 0") << 0.5 << 0;
    QTest::newRow("one and a half") << 1.5 << 2;
    QTest::newRow("just above a half") << 0.5000000001 << 1;
    // 65534 is the even neighbour, so a tie just under the top must not be pushed up to 65535.
    QTest::newRow("65534.5 to even") << 65534.5 << 65534;
    QTest::newRow("just below the top") << 65534.9 << 65535;
    QTest::newRow("top") << 65535.0 << 65535;
    QTest::newRow("above") << 65536.0 << 65535;
    // Comparisons with a NaN are false, so its result depends on how the clamp is written; this
    // row pins it to 0.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestSampleConversion::clampToWord() {
    QFETCH(double, y);
    QFETCH(int, word);
    QCOMPARE(int(ClampToWord(y)), word);
}

// Each row gives the two cells of the failing row. The range applies to the second cell, while the
// first is converted on 0-5V.
void TestSampleConversion::errors_data() {
    QTest::addColumn<QByteArray>("before"); // the failing row's first cell
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<int>("range");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QString>("message");
    const QString overflow = QStringLiteral("Floating point overflow");
    QTest::newRow("footer") << QByteArray("3") << QByteArray("end") << 0 << QByteArray(".")
                            << QStringLiteral("'end' is not a valid floating point value.");
    QTest::newRow("text kept with its spaces")
        << QByteArray("3") << QByteArray(" 1.5x ") << 0 << QByteArray(".")
        << QStringLiteral("' 1.5x ' is not a valid floating point value.");
    QTest::newRow("exponent only") << QByteArray("3") << QByteArray("e5") << 0 << QByteArray(".")
                                   << QStringLiteral("'e5' is not a valid floating point value.");
    QTest::newRow("semicolon under a comma locale")
        << QByteArray("3") << QByteArray("1;5") << 0 << QByteArray(",")
        << QStringLiteral("'1;5' is not a valid floating point value.");
    QTest::newRow("beyond a double") << QByteArray("3") << QByteArray("1e400") << 0 << QByteArray(".")
                                     << overflow;
    // The cell itself is a valid double, but its count, 2e304 / 5 × 65536, is about 2.6e308 and
    // exceeds the largest double.
    QTest::newRow("count beyond a double")
        << QByteArray("3") << QByteArray("2e304") << 0 << QByteArray(".") << overflow;
    // On ±5V the span is 10 V, so the count is about -3e304 / 10 × 65536, or -2e308, beyond the
    // double range on the negative side.
    QTest::newRow("negative count beyond")
        << QByteArray("3") << QByteArray("-3e304") << 1 << QByteArray(".") << overflow;
    // The first failing cell of the row is the one reported.
    QTest::newRow("overflow before a bad cell")
        << QByteArray("1e305") << QByteArray("end") << 0 << QByteArray(".") << overflow;
    QTest::newRow("bad cell before an overflow")
        << QByteArray("end") << QByteArray("1e305") << 0 << QByteArray(".")
        << QStringLiteral("'end' is not a valid floating point value.");
}

void TestSampleConversion::errors() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, cell);
    QFETCH(int, range);
    QFETCH(QByteArray, separator);
    QFETCH(QString, message);
    const BoardRange ranges[] = {BoardRange::Unipolar5V, BoardRange(range)};
    const SampleConverter converter(ranges, BoardRange::Unipolar5V);
    // The failing row sits below good ones, as a footer line does.
    const LoadedTable rows =
        table({{"1", "2"}, {before.toStdString(), cell.toStdString()}, {"4", "5"}}, separator.toStdString());
    // The table is loaded before the try block, as a failing cell must not stop the load; the
    // error is due when the rows are converted.
    try {
        converter.convert(rows);
        QFAIL("no error raised");
    } catch (const ConversionError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

// The expected initial word is 0 V on the board's range: 0 where the range starts at 0 V, and
// 32768 where 0 V lies in the middle.
void TestSampleConversion::missingCellsRepeatLastWord_data() {
    QTest::addColumn<int>("boardRange");
    QTest::addColumn<int>("initial");
    QTest::newRow("0-5V") << 0 << 0;
    QTest::newRow("±5V") << 1 << 32768;
    QTest::newRow("0-10V") << 2 << 0;
    QTest::newRow("±10V") << 3 << 32768;
}

void TestSampleConversion::missingCellsRepeatLastWord() {
    QFETCH(int, boardRange);
    QFETCH(int, initial);
    // Channel ranges differ from the board's on purpose: before its first cell a channel repeats
    // the board's initial word, whatever its own range.
    const BoardRange ranges[] = {BoardRange::Unipolar10V, BoardRange::Bipolar5V};
    const SampleConverter converter(ranges, BoardRange(boardRange));
    const LoadedTable rows = table({
        {"", ""},        // a blank line above the first number: no sample
        {"5"},           // ragged: no cell in column 1
        {"", "-5"},      // empty cell repeats
        {},              // a row that lost all its cells
        {"10", " 2.5 "}, //
    });
    const uint16_t i = initial;
    // The blank first line gives no row, so five lines make four rows. Channel 0 is on 0-10V: 5 V
    // gives 32768, which is held for two more rows, and 10 V gives 65535. Channel 1 is on ±5V: it
    // shows the initial word until -5 V gives 0, holds that for a row, and 2.5 V gives 49152. The
    // six columns without a channel keep the initial word throughout.
    const QList<uint16_t> expected{
        32768, i,     i, i, i, i, i, i, //
        32768, 0,     i, i, i, i, i, i, //
        32768, 0,     i, i, i, i, i, i, //
        65535, 49152, i, i, i, i, i, i, //
    };
    QCOMPARE(words(converter.convert(rows)), expected);
}

void TestSampleConversion::emptyTableGivesNoWords() {
    const SampleConverter converter({}, BoardRange::Bipolar5V);
    const SampleBuffer buffer = converter.convert(LoadedTable());
    QCOMPARE(buffer.size, std::size_t(0));
    QVERIFY(!buffer.words); // the board gets a null address
}

void TestSampleConversion::tooManyRowsForTheBoard() {
    // Only the row count matters: the board's word count is a 32-bit integer, and the table is
    // refused before any row is read or any memory taken.
    SampleConverter::checkRowCount(SampleConverter::maxRows);
    // An exception from the call above would fail the test, so the two calls fix the limit from
    // both sides: maxRows passes and one row more is refused.
    QVERIFY_THROWS_EXCEPTION(ConversionError, SampleConverter::checkRowCount(SampleConverter::maxRows + 1));
}

void TestSampleConversion::longTablesConvertInParts_data() {
    QTest::addColumn<QByteArray>("firstRows");
    QTest::addColumn<QByteArray>("lastRows");
    QTest::addColumn<QString>("error");
    // An empty error text tells the test to expect a complete conversion.
    QTest::newRow("repeats reach across parts") << QByteArray() << QByteArray() << QString();
    QTest::newRow("overflow in the last part")
        << QByteArray() << QByteArray("1e305\t1\n") << QStringLiteral("Floating point overflow");
    // The unreadable cell is known once the table is loaded, whereas the overflow shows up during
    // conversion. The overflow must still be reported, because its row comes first.
    QTest::newRow("overflow before a failing cell in a later part")
        << QByteArray("1e305\t1\n") << QByteArray("end\t1\n") << QStringLiteral("Floating point overflow");
    QTest::newRow("failing cell after good parts")
        << QByteArray() << QByteArray("1\tend\n")
        << QStringLiteral("'end' is not a valid floating point value.");
}

// Long tables are converted on several threads: a channel repeats its word across a part's start,
// and the first error in row order is the one reported.
void TestSampleConversion::longTablesConvertInParts() {
    QFETCH(QByteArray, firstRows);
    QFETCH(QByteArray, lastRows);
    QFETCH(QString, error);
    constexpr int rows = 300'000;
    // Column 1 has a number in the first row alone; the 300,000 rows after it leave the cell
    // empty. Its word therefore has to be carried from the first part into each later one.
    const QByteArray text = "1\t2\n" + firstRows + QByteArray("3\t\n").repeated(rows) + lastRows;
    const LoadedTable loaded = loadTable(text.toStdString(), ".");
    const BoardRange ranges[] = {BoardRange::Unipolar5V, BoardRange::Bipolar5V};
    const SampleConverter converter(ranges, BoardRange::Unipolar5V);
    if (!error.isEmpty()) {
        try {
            converter.convert(loaded);
            QFAIL("converted");
        } catch (const ConversionError& e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
        return;
    }
    const QList<uint16_t> buffer = words(converter.convert(loaded));
    QCOMPARE(buffer.size(), (rows + 1) * 8);
    // 1 V and 3 V on "0-5V", 2 V on "±5V", held by channel 1 in every row.
    const QList<uint16_t> first{13107, 45875, 0, 0, 0, 0, 0, 0};
    // 3 V on 0-5V is 39321.6 counts, rounded to 39322. 2 V on ±5V is 7 / 10 × 65536 = 45875.2
    // counts, rounded to 45875.
    const QList<uint16_t> other{39322, 45875, 0, 0, 0, 0, 0, 0};
    QCOMPARE(buffer.mid(0, 8), first);
    for (int row = 1; row <= rows; ++row)
        if (buffer.mid(row * 8, 8) != other)
            QFAIL(qPrintable(QStringLiteral("row %1").arg(row)));
}

QTEST_GUILESS_MAIN(TestSampleConversion)
#include "tst_sampleconversion.moc"
