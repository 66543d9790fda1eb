/*
 * Checks the formula evaluator, and the formula texts written for the standard wave shapes,
 * against values worked out separately. Single points pin down the exact breakpoints, while sweeps
 * over t and n compare whole curves with closed forms held as std::function. The shape test chains
 * both parts: settings become text, the text is compared letter for letter, and then it is parsed
 * and sampled. Unreadable formulas must throw FormulaError, compared by message, position and
 * whether the end was reached. Most cases are rows of a data table, so a new case is usually one
 * more row.
 */
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "core/generate/WaveFormula.h"
#include "core/generate/WaveShape.h"

// The formulas of generated waveforms: the waveform functions at and beside their breakpoints,
// formulas against their closed forms, the formulas the shapes write, and what cannot be read.
class TestWaveFormula final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a data slot by the name of its test plus _data, runs it first and then calls
    // the test once per row. Renaming one without the other would leave the test without its rows.
    // QFETCH reads the columns by name and type, so both must agree with addColumn.
    void functions_data();
    void functions();
    void closedForms_data();
    void closedForms();
    void shapeFormulas_data();
    void shapeFormulas();
    void unreadable_data();
    void unreadable();
    void errorInBranchNotTakenAtStart();
};

using Closed = std::function<double(double t, double n)>;
// The data columns carry these types through Qt's meta type system. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Closed)
Q_DECLARE_METATYPE(WaveShape)
Q_DECLARE_METATYPE(ShapeSettings)

namespace {

// The closest double under x, for testing the last value before a breakpoint. below(0.5) is
// 0.49999999999999994, and below(0) is the smallest negative double, which belongs to the end of
// the previous cycle.
double below(double x) {
    return std::nextafter(x, -std::numeric_limits<double>::infinity());
}

// The library rewrites products of sums to fewer steps (c*(a*t+b) as (c*a)*t+c*b), so a formula
// and its closed form may be roundings apart.
bool near(double got, double expected) {
    // The bound is absolute, 1e-12, up to a magnitude of 1 and relative above it: for an expected
    // 2000000 the two may be 2e-6 apart. A NaN on either side makes the comparison false, so it
    // counts as a difference.
    return std::fabs(got - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
}

// 17 significant digits tell any two different doubles apart, so a failure by one rounding still
// shows two different numbers.
QByteArray differs(double t, double got, double expected) {
    return QByteArray("t = ") + QByteArray::number(t) + ": " + QByteArray::number(got, 'g', 17) +
           " instead of " + QByteArray::number(expected, 'g', 17);
}

} // namespace

void TestWaveFormula::functions_data() {
    QTest::addColumn<QString>("formula"); // of t
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("value");
    // The row name prints t with 17 digits too, otherwise the rows at below(0.5) and at 0.5 would
    // carry the same name.
    const auto row = [](const char* formula, double t, double value) {
        QTest::addRow("%s at %.17g", formula, t) << QString::fromLatin1(formula) << t << value;
    };
    // frac is x - floor(x), so it stays on the rising cycle for negative input: -0.25 - (-1) =
    // 0.75, not -0.25.
    row("frac(t)", 0, 0);
    row("frac(t)", 2.75, 0.75);
    row("frac(t)", -0.25, 0.75);
    row("floor(t)", -0.5, -1);
    row("floor(t)", 2, 2);
    row("ceil(t)", 0.25, 1);
    row("ceil(t)", -1.5, -1);
    // square: +1 on the first half of each cycle, from its start up to but not at the middle.
    row("square(t)", 0, 1);
    // The two rows around 0.5 differ by one rounding step, and the value flips between them. This
    // fixes which side the breakpoint belongs to.
    row("square(t)", below(0.5), 1);
    row("square(t)", 0.5, -1);
    row("square(t)", below(1), -1);
    row("square(t)", 1, 1);
    row("square(t)", -0.75, 1);
    // Negative times continue the same cycle: -0.5 lies at frac 0.5 and is already in the low
    // half, while -0.75 lies at frac 0.25 and is high.
    row("square(t)", -0.5, -1);
    row("square(t)", below(0), -1);
    // square with a duty: +1 up to but not at the duty's part of the cycle.
    row("square(t,0.25)", below(0.25), 1);
    row("square(t,0.25)", 0.25, -1);
    row("square(t,0.25)", 1.25, -1);
    row("square(t,0.25)", 1, 1);
    // The extremes follow from frac(t) < duty. With a duty of 0 nothing is below it, so even the
    // start of the cycle gives -1; with 1 the whole cycle is below it, so the wave stays at +1.
    row("square(t,0)", 0, -1);
    row("square(t,1)", below(1), 1);
    // triangle: 0 at the start, rising to 1 at a quarter, -1 at three quarters.
    row("triangle(t)", 0, 0);
    row("triangle(t)", 0.125, 0.5);
    row("triangle(t)", 0.25, 1);
    row("triangle(t)", 0.5, 0);
    row("triangle(t)", 0.75, -1);
    row("triangle(t)", 1, 0);
    // A quarter before the start is the same place in the cycle as three quarters after it, hence
    // -1.
    row("triangle(t)", -0.25, -1);
    // saw: -1 at the start of each cycle, rising to just below 1 at its end.
    row("saw(t)", 0, -1);
    row("saw(t)", 0.5, 0);
    row("saw(t)", 0.75, 0.5);
    row("saw(t)", 1, -1);
    // frac(-0.25) is 0.75, and 2*0.75 - 1 gives 0.5, the same as at t = 0.75.
    row("saw(t)", -0.25, 0.5);
    row("pi", 0, std::numbers::pi);
    row("_pi", 0, std::numbers::pi);
    row("e", 0, std::numbers::e);
}

void TestWaveFormula::functions() {
    QFETCH(QString, formula);
    QFETCH(double, t);
    QFETCH(double, value);
    WaveFormula wave(formula.toStdString());
    // QCOMPARE allows doubles a tiny relative difference, but where the expected value is 0 that
    // allowance is 0 too, so those rows must come out exactly.
    QCOMPARE(wave.valueAt(t, 0), value);
}

void TestWaveFormula::closedForms_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Closed>("closed");
    const double pi = std::numbers::pi;
    // Multiplying n by 1000 keeps the two arguments apart: swapped or mixed up, they would give a
    // visibly different sum.
    QTest::newRow("t and n") << "t + 1000*n" << Closed([](double t, double n) { return t + 1000 * n; });
    QTest::newRow("sine with phase and offset")
        << "1.5*sin(2*pi*(100*t+0.25))+0.5"
        << Closed([pi](double t, double) { return 1.5 * std::sin(2 * pi * (100 * t + 0.25)) + 0.5; });
    QTest::newRow("damped cosine") << "exp(-3*t)*cos(2*pi*5*t)" << Closed([pi](double t, double) {
        return std::exp(-3 * t) * std::cos(2 * pi * 5 * t);
    });
    QTest::newRow("half-wave rectified")
        << "max(0, sin(2*pi*t))"
        << Closed([pi](double t, double) { return std::max(0.0, std::sin(2 * pi * t)); });
    QTest::newRow("staircase of n") << "floor(n/4)*0.5"
                                    << Closed([](double, double n) { return std::floor(n / 4) * 0.5; });
    QTest::newRow("branch") << "t < 0.5 ? 1 : -2"
                            << Closed([](double t, double) { return t < 0.5 ? 1 : -2; });
    // The power binds tighter than the sign before it: -2^2 is -(2^2) = -4, and 2^-1 is 0.5, so
    // the result is -3.5. Reading it as (-2)^2 would give 4.5.
    QTest::newRow("power and sign") << "-2^2 + 2^-1" << Closed([](double, double) { return -4 + 0.5; });
}

void TestWaveFormula::closedForms() {
    QFETCH(QString, formula);
    QFETCH(Closed, closed);
    WaveFormula wave(formula.toStdString());
    // Steps of 7 reach n = 1995, so t runs from 0 to 1.995. The branch at t = 0.5 is passed
    // between 0.497 and 0.504 and not hit exactly.
    for (int n = 0; n < 2000; n += 7) {
        const double t = n / 1000.0;
        const double got = wave.valueAt(t, n);
        QVERIFY2(near(got, closed(t, n)), differs(t, got, closed(t, n)));
    }
}

void TestWaveFormula::shapeFormulas_data() {
    QTest::addColumn<WaveShape>("shape");
    QTest::addColumn<ShapeSettings>("settings");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Closed>("definition");
    const double pi = std::numbers::pi;
    // The phase is turned into a part of a cycle: 90 degrees add 0.25. The sum is formed in the
    // same order as in the expected formulas, because near() cannot forgive a rounding that lands
    // on the other side of a jump.
    const auto cycles = [](const ShapeSettings& s, double t) {
        return s.frequency * t + s.phaseDegrees / 360;
    };
    const auto frac = [](double x) { return x - std::floor(x); };
    // Builds the definition from the settings alone, independently of the formula text, so that an
    // error in the written text does not reach its own reference. The inner lambdas capture by
    // value because the definitions outlive this function in the table.
    const auto add = [&](const char* name, WaveShape shape, ShapeSettings s, const char* formula) {
        Closed definition;
        switch (shape) {
        case WaveShape::Dc:
            definition = [s](double, double) { return s.offset; };
            break;
        case WaveShape::Sine:
            definition = [=](double t, double) {
                return s.amplitude * std::sin(2 * pi * cycles(s, t)) + s.offset;
            };
            break;
        case WaveShape::Square:
            definition = [=](double t, double) {
                return s.amplitude * (frac(cycles(s, t)) < s.duty ? 1 : -1) + s.offset;
            };
            break;
        case WaveShape::Triangle:
            // Shifting by a quarter puts the peak in the middle of frac's range. At 0 cycles: frac
            // 0.25, distance 0.25 from the middle, 1 - 4*0.25 = 0. At 0.25 cycles the distance is
            // 0, giving 1; at 0.75 it is 0.5, giving -1.
            definition = [=](double t, double) {
                return s.amplitude * (1 - 4 * std::fabs(frac(cycles(s, t) + 0.25) - 0.5)) + s.offset;
            };
            break;
        case WaveShape::Ramp:
            definition = [=](double t, double) {
                return s.amplitude * (2 * frac(cycles(s, t)) - 1) + s.offset;
            };
            break;
        // Has no closed form to build, and the rows below do not use it. The definition would stay
        // empty, and calling an empty std::function throws.
        case WaveShape::Formula:
            break;
        }
        QTest::newRow(name) << shape << s << QString::fromLatin1(formula) << definition;
    };
    add("DC", WaveShape::Dc, {.offset = -2.5}, "-2.5");
    add("DC of 0", WaveShape::Dc, {}, "0");
    add("sine, defaults", WaveShape::Sine, {}, "sin(2*pi*t)");
    // Settings without names follow the order amplitude, offset, frequency, phase in degrees,
    // duty. The phase of 90 appears as 0.25 in the text.
    add("sine, all set", WaveShape::Sine, {1.5, 0.5, 100, 90}, "1.5*sin(2*pi*(100*t+0.25))+0.5");
    add("sine, negative offset and phase", WaveShape::Sine, {2, -1, 10, -45}, "2*sin(2*pi*(10*t-0.125))-1");
    add("sine, phase of a third", WaveShape::Sine, {.phaseDegrees = 120}, "sin(2*pi*(t+0.3333333333333333))");
    // Factors of 1 and terms of 0 are left out of the text, so an amplitude of -1 leaves just the
    // sign, and without a phase the inner parentheses go as well.
    add("sine, inverted", WaveShape::Sine, {.amplitude = -1, .frequency = 50}, "-sin(2*pi*50*t)");
    add("square, half duty", WaveShape::Square, {4, 1, 5}, "4*square(5*t)+1");
    add("square, a tenth", WaveShape::Square, {.amplitude = 2.5, .frequency = 20, .duty = 0.1},
        "2.5*square(20*t,0.1)");
    add("square, phase and duty", WaveShape::Square, {1, 0, 2, 180, 0.75}, "square(2*t+0.5,0.75)");
    add("triangle", WaveShape::Triangle, {3, -0.5, 7, 0}, "3*triangle(7*t)-0.5");
    add("ramp", WaveShape::Ramp, {5, 5, 0.5, 36}, "5*saw(0.5*t+0.1)+5");
    // The number is written with an exponent, so the parser has to take 1e-05 as one number and
    // not as the constant e in a difference.
    add("ramp, tiny frequency", WaveShape::Ramp, {.frequency = 1e-5}, "saw(1e-05*t)");
}

void TestWaveFormula::shapeFormulas() {
    QFETCH(WaveShape, shape);
    QFETCH(ShapeSettings, settings);
    QFETCH(QString, formula);
    QFETCH(Closed, definition);
    const std::string text = shapeFormula(shape, settings);
    // The text comes first: if it differs, the test ends here and the curve is not sampled.
    QCOMPARE(QString::fromStdString(text), formula);
    WaveFormula wave(text);
    // t runs from 0 to 1.4985. At n = 600, t = 0.3, the square of 5*t stands right on a flip, so
    // the samples do touch breakpoints.
    for (int n = 0; n < 3000; n += 3) {
        const double t = n / 2000.0;
        const double got = wave.valueAt(t, n);
        QVERIFY2(near(got, definition(t, n)), differs(t, got, definition(t, n)));
    }
}

void TestWaveFormula::unreadable_data() {
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("atEnd");
    // The library's words without its own "at position", which counts from 0 in some messages only.
    QTest::newRow("empty") << ""
                           << "Expression is empty." << -1 << false;
    QTest::newRow("blank") << "   "
                           << "Expression is empty." << -1 << false;
    // Positions count from 0, so x in 2*x is at 2. A position of -1 means that the error points at
    // no character.
    QTest::newRow("unknown name") << "2*x"
                                  << "Unexpected token \"x\"." << 2 << false;
    // When the text ends too early, the position is its length and atEnd is true.
    QTest::newRow("ends too soon") << "1+"
                                   << "Unexpected end of expression." << 2 << true;
    QTest::newRow("missing parenthesis, at the end") << "sin(t"
                                                     << "Missing parenthesis." << 5 << true;
    QTest::newRow("too many values for sin") << "sin(t,1)"
                                             << "Too many parameters for function \"sin\"." << 7 << false;
    QTest::newRow("square of three values")
        << "square(t,1,2)"
        << "The function square takes one or two values: square(x) or square(x, duty)." << -1 << false;
    QTest::newRow("decimal comma")
        << "1,5"
        << "A formula gives one value; \",\" only separates a function's values (the decimal point is \".\")."
        << 1 << false;
    // The comma inside max() at 5 is a legal separator; the one reported is at 10, outside the
    // parentheses.
    QTest::newRow("decimal comma after a function")
        << "max(1,2)*0,5"
        << "A formula gives one value; \",\" only separates a function's values (the decimal point is \".\")."
        << 10 << false;
    QTest::newRow("not ASCII") << "sin(2*π*t)"
                               << "Unexpected token \"π*t) \"." << 6 << false;
}

void TestWaveFormula::unreadable() {
    QFETCH(QString, formula);
    QFETCH(QString, message);
    QFETCH(int, position);
    QFETCH(bool, atEnd);
    try {
        // These formulas must be refused by the constructor already, before a value is asked for.
        // Getting past this line is a failure.
        WaveFormula wave(formula.toStdString());
        QFAIL("no error");
    } catch (const FormulaError& error) {
        QCOMPARE(QString::fromUtf8(error.what()), message);
        QCOMPARE(error.position(), position);
        QCOMPARE(error.atEnd(), atEnd);
    }
}

// On its own, square with three values is refused by the constructor, as a row above expects.
// Behind a branch not yet taken the formula is accepted, and the error appears when t reaches 1.
// Callers of valueAt must therefore be ready for FormulaError too.
void TestWaveFormula::errorInBranchNotTakenAtStart() {
    WaveFormula wave("t < 1 ? 0 : square(t,1,2)");
    QCOMPARE(wave.valueAt(0.5, 500), 0.0);
    QVERIFY_THROWS_EXCEPTION(FormulaError, wave.valueAt(1, 1000));
}

// Runs with a QCoreApplication and no GUI. The moc file has to be included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWaveFormula)
#include "tst_waveformula.moc"
