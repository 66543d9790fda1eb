#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// One channel's formula of a generated waveform: volts in `t` (seconds since the first row) and
// `n` (the row, from 0), read by the expression library with the waveform functions added:
// constants pi and e; floor(x), ceil(x), frac(x) = x - floor(x); and shapes of a phase x in cycles,
// square(x) (1 where frac(x) < 0.5, else -1), square(x, d) (1 where frac(x) < d, else -1),
// triangle(x) = 1 - 4*|frac(x + 0.25) - 0.5| and saw(x) = 2*frac(x) - 1.
//
//     WaveFormula formula("1.5*sin(2*pi*(100*t+0.25))+0.5"); // throws FormulaError
//     double volts = formula.valueAt(t, n);                   // NaN or infinite where it gives no number
//
// Compiled once; not thread-safe: one object per thread.

// Why a formula cannot be read, in the library's words without where (a sentence); position: 0-based
// character index in the formula (its length for what is missing at its end), -1 when there is none.
class FormulaError final : public std::runtime_error {
public:
    FormulaError(std::string message, int position, bool atEnd = false);
    int position() const { return m_position; }
    // What is missing at the formula's end.
    bool atEnd() const { return m_atEnd; }

private:
    int m_position;
    bool m_atEnd;
};

class WaveFormula final {
public:
    // Throws FormulaError, also for an empty formula and for several values ("1,5").
    explicit WaveFormula(const std::string& text);
    ~WaveFormula();
    WaveFormula(WaveFormula&&) noexcept;
    WaveFormula& operator=(WaveFormula&&) noexcept;

    // Throws FormulaError for what only shows when evaluated (a function given too many values
    // in a branch not taken at t = 0).
    double valueAt(double t, double n);

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};
