/*
 * Runs generateWave on small and large recipes and checks the table, the error or the cancellation
 * that comes out. Good recipes are compared cell by cell with values computed here, without
 * tolerance. Bad ones go through errorOf, which turns the thrown WaveRecipeError into a value
 * whose message, channel and position can be compared. The long recipes are there for the work
 * shared between threads, where the outcome must not depend on which thread is faster. Progress
 * and Cancel go through a GenerationProgress that the caller and the generation share.
 */
#include <QtTest>

#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/generate/WaveGenerator.h"

// Generating a waveform from its recipe: the instants of the rows, the recipe's errors, the first
// instant without a number across the threads, progress and Cancel.
class TestWaveGenerator final : public QObject {
    Q_OBJECT

private slots:
    void rowsAtTheirInstants_data();
    void rowsAtTheirInstants();
    void recipeErrors_data();
    void recipeErrors();
    void firstInstantWithoutNumber_data();
    void firstInstantWithoutNumber();
    void progressCountsEveryRow();
    void cancelStops();
};

Q_DECLARE_METATYPE(WaveRecipe)

namespace {

// Tests that fetch a column called recipe hide this function behind their local variable, so there
// it can be called only from the data slots.
WaveRecipe recipe(double duration, int rate, std::vector<std::string> formulas) {
    return WaveRecipe{duration, rate, std::move(formulas)};
}

// The error generating the recipe throws; none when it gives a table.
std::optional<WaveRecipeError> errorOf(const WaveRecipe& recipe) {
    // Other exception types pass through and fail the test as unexpected. The error is copied into
    // the result because the caught object ends with the handler.
    try {
        generateWave(recipe);
    } catch (const WaveRecipeError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

void TestWaveGenerator::rowsAtTheirInstants_data() {
    QTest::addColumn<WaveRecipe>("recipe");
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << recipe(0.001, 1000, {"t", "n"}) << 1;
    // 0.0013 s at 2000 rows per second is 2.6 rows, which rounds to 3; cutting off would give 2.
    QTest::newRow("rounded to the nearest row") << recipe(0.0013, 2000, {"t", "n"}) << 3;
    QTest::newRow("500 Hz, one channel") << recipe(3, 500, {"t", "n"}) << 1500;
    // The order of these formulas is the order of the expected array in the test. Shorter recipes
    // use its beginning, so a new formula goes at the end of both.
    QTest::newRow("2000 Hz, 8 channels, more than a part")
        << recipe(60, 2000, {"t", "n", "t*n", "-t", "sin(t)", "0", "n/2000", "1/(n+1)"}) << 120000;
}

void TestWaveGenerator::rowsAtTheirInstants() {
    QFETCH(WaveRecipe, recipe);
    QFETCH(int, rows);
    const LoadedTable table = generateWave(recipe);
    QCOMPARE(table.rowCount(), std::size_t(rows));
    QCOMPARE(table.columnCount(), int(recipe.formulas.size()));
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const double n = double(r);
        // Adding up 1/rate row by row would gather rounding errors, and the comparison below has
        // no tolerance that would hide them.
        const double t = n / recipe.rate; // exactly so: not a sum of steps
        const double expected[] = {t, n, t * n, -t, std::sin(t), 0, n / 2000, 1 / (n + 1)};
        // Compares as many of the eight expected values as the recipe has channels. A NaN cell is
        // unequal to everything and so fails as well.
        for (int c = 0; c < table.columnCount(); ++c)
            if (table.value(r, c) != expected[c])
                QFAIL(qPrintable(
                    QStringLiteral("row %1, channel %2: %3").arg(r).arg(c).arg(table.value(r, c))));
    }
}

// Channel and position count from 0 and are -1 where they do not apply, as with a bad duration.
// The message counts from 1: channel 1 and position 9 read as Ch 2, character 10.
void TestWaveGenerator::recipeErrors_data() {
    QTest::addColumn<WaveRecipe>("recipe");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("position");
    const std::vector<std::string> nine(9, "0");
    QTest::newRow("no channel") << recipe(1, 1000, {}) << "There is no channel: give each channel a formula."
                                << -1 << -1;
    QTest::newRow("nine channels") << recipe(1, 1000, nine) << "9 channels are too many: the board has 8."
                                   << -1 << -1;
    QTest::newRow("zero duration")
        << recipe(0, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not 0." << -1 << -1;
    QTest::newRow("negative duration")
        << recipe(-2, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not -2." << -1 << -1;
    // NaN compares false with everything, so the duration check has to reject it too and not let
    // it slip between the two limits.
    QTest::newRow("not a number")
        << recipe(NAN, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not nan." << -1 << -1;
    QTest::newRow("infinite")
        << recipe(INFINITY, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not inf." << -1 << -1;
    QTest::newRow("absurd")
        << recipe(1e12, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not 1000000000000." << -1
        << -1;
    // One millisecond above the limit, while exactly 3600 seconds is accepted, as the cancel test
    // uses it.
    QTest::newRow("a moment over an hour")
        << recipe(3600.001, 1000, {"t"})
        << "The duration must be more than 0 and at most 3600 seconds (one hour), not 3600.001." << -1 << -1;
    // The duration is above 0 and passes the first check, but 0.0002 * 2000 = 0.4 rounds to no row
    // at all.
    QTest::newRow("less than half a row")
        << recipe(0.0002, 2000, {"t"}) << "The duration of 0.0002 s gives no row at 2000 rows per second."
        << -1 << -1;
    QTest::newRow("rate") << recipe(1, 44100, {"t"})
                          << "The rate must be 500, 1000 or 2000 rows per second, not 44100." << -1 << -1;
    QTest::newRow("bad formula in Ch 2")
        << recipe(1, 1000, {"t", "sin(2*pi*x)"}) << "Ch 2, character 10: Unexpected token \"x\"." << 1 << 9;
    // The position 4 is the length of the formula, so the message says "at the end" instead of
    // naming a character.
    QTest::newRow("missing at the end")
        << recipe(1, 1000, {"0", "0", "(t+1"}) << "Ch 3, at the end: Missing parenthesis." << 2 << 4;
    QTest::newRow("empty formula") << recipe(1, 1000, {""}) << "Ch 1: Expression is empty." << 0 << -1;
    // This formula can be read, and it fails only from t = 0.5 on, while the rows are computed. It
    // must still arrive as an error of the recipe with its channel, not as a bare FormulaError.
    QTest::newRow("error that shows later")
        << recipe(1, 1000, {"t < 0.5 ? 0 : square(t,1,2)"})
        << "Ch 1: The function square takes one or two values: square(x) or square(x, duty)." << 0 << -1;
}

void TestWaveGenerator::recipeErrors() {
    QFETCH(WaveRecipe, recipe);
    QFETCH(QString, message);
    QFETCH(int, channel);
    QFETCH(int, position);
    const std::optional<WaveRecipeError> error = errorOf(recipe);
    // Checked before the optional is read below; without an error there is nothing to dereference.
    QVERIFY2(error, "no error");
    QCOMPARE(QString::fromUtf8(error->what()), message);
    QCOMPARE(error->channel(), channel);
    QCOMPARE(error->position(), position);
}

void TestWaveGenerator::firstInstantWithoutNumber_data() {
    QTest::addColumn<WaveRecipe>("recipe");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("channel");
    // Row 250 has t = 250/1000, exactly 0.25, so the division is by an exact 0 and gives infinity,
    // which counts as no number just like NaN.
    QTest::newRow("infinite at t = 0.25")
        << recipe(1, 1000, {"0", "1/(t-0.25)"}) << "Ch 2 gives no number at t = 0.25 s." << 1;
    QTest::newRow("NaN from the start")
        << recipe(1, 500, {"sqrt(-1-t)"}) << "Ch 1 gives no number at t = 0 s." << 0;
    // In row 500 both later channels fail: log(0) is minus infinity and 0/0 is NaN. The order
    // within one row is by channel, so Ch 2 is named.
    QTest::newRow("the lower channel in the same row")
        << recipe(1, 1000, {"1", "log(0.5-t)", "0/(t-0.5)"}) << "Ch 2 gives no number at t = 0.5 s." << 1;
    // 500 s at 2000 Hz is cut into one part per core: the first instant wins, whichever part
    // meets its own first.
    QTest::newRow("first half and second half")
        << recipe(500, 2000, {"n == 900000 ? 0/0 : 0", "n == 123457 ? 1/0 : 0"})
        << "Ch 2 gives no number at t = 61.7285 s." << 1;
    // 500 s at 2000 Hz gives rows 0 to 999999, so this catches a last part that ends one row
    // short.
    QTest::newRow("only in the last row")
        << recipe(500, 2000, {"n == 999999 ? 0/0 : t"}) << "Ch 1 gives no number at t = 499.9995 s." << 0;
    // At n = 499999 the root is of 0.5 and fine; at n = 500000 it is of -0.5. Half of all rows
    // fail, and the first of them, at 250 s, must be the one reported.
    QTest::newRow("every row past the middle")
        << recipe(500, 2000, {"0", "0", "sqrt(499999.5-n)"}) << "Ch 3 gives no number at t = 250 s." << 2;
}

void TestWaveGenerator::firstInstantWithoutNumber() {
    QFETCH(WaveRecipe, recipe);
    QFETCH(QString, message);
    QFETCH(int, channel);
    const std::optional<WaveRecipeError> error = errorOf(recipe);
    QVERIFY2(error, "no error");
    QCOMPARE(QString::fromUtf8(error->what()), message);
    QCOMPARE(error->channel(), channel);
}

void TestWaveGenerator::progressCountsEveryRow() {
    GenerationProgress progress;
    const LoadedTable table = generateWave(recipe(100, 2000, {"sin(t)", "t"}), &progress);
    // Rows are counted once, whatever the number of channels: 100 s at 2000 Hz make 200000, not
    // 400000 for the two channels.
    QCOMPARE(progress.rowsDone.load(), table.rowCount());
}

void TestWaveGenerator::cancelStops() {
    GenerationProgress progress;
    // Set before the start, Cancel must be noticed even by a recipe of just 1000 rows.
    progress.cancel = true;
    QVERIFY_THROWS_EXCEPTION(GenerationCancelled, generateWave(recipe(1, 1000, {"t"}), &progress));

    // Cancelled while it works: an hour of 8 channels would take far longer than the test allows.
    GenerationProgress running;
    // Waits for the first counted rows, so that Cancel arrives in the middle of the work and not
    // before it, which was the case above.
    std::thread canceller([&] {
        while (running.rowsDone == 0)
            std::this_thread::yield();
        running.cancel = true;
    });
    const std::vector<std::string> eight(8, "sin(2*pi*50*t)*exp(-t)");
    // The longest duration and the highest rate the recipe checks accept, with all 8 channels.
    QVERIFY_THROWS_EXCEPTION(GenerationCancelled, generateWave(recipe(3600, 2000, eight), &running));
    // The thread uses running by reference, so it has to end before that object does.
    canceller.join();
    // The whole recipe has 7200000 rows. A smaller count shows that the work was really cut short
    // and not finished before throwing.
    QVERIFY(running.rowsDone < std::size_t(3600 * 2000));
}

QTEST_GUILESS_MAIN(TestWaveGenerator)
#include "tst_wavegenerator.moc"
