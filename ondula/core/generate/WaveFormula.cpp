#include "core/generate/WaveFormula.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>

#include <muParser.h>

namespace {

double frac(double x) {
    return x - std::floor(x);
}

double squareWave(const double* arguments, int count) {
    if (count > 2)
        throw mu::ParserError("The function square takes one or two values: square(x) or square(x, duty).");
    return frac(arguments[0]) < (count == 2 ? arguments[1] : 0.5) ? 1 : -1;
}

double triangleWave(double x) {
    return 1 - 4 * std::fabs(frac(x + 0.25) - 0.5);
}

double sawWave(double x) {
    return 2 * frac(x) - 1;
}

// Where a formula of several values has its first top-level ",".
int topLevelComma(const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
        else if (text[i] == ',' && depth == 0)
            return int(i);
    }
    return -1;
}

FormulaError formulaError(const mu::Parser::exception_type& error, std::size_t length) {
    // The library says where in its own words, counting from 0, in some messages only; the
    // position is given once, by the caller, in one style.
    static const std::regex where(R"(\s*(found )?at (expression )?position -?\d+\.?$)");
    std::string message = std::regex_replace(error.GetMsg(), where, "");
    if (!message.empty() && message.back() != '.')
        message += '.';
    // The library points past the end for what is missing there. Its bytes are characters: it stops
    // at the first one that is not ASCII.
    const int position = std::min(error.GetPos(), int(length));
    return FormulaError(std::move(message), position, position == int(length));
}

} // namespace

FormulaError::FormulaError(std::string message, int position, bool atEnd)
    : std::runtime_error(std::move(message))
    , m_position(position)
    , m_atEnd(atEnd) {}

struct WaveFormula::Engine {
    mu::Parser parser;
    double t = 0;
    double n = 0;
    std::size_t length = 0; // of the formula's text
};

WaveFormula::WaveFormula(const std::string& text)
    : m_engine(std::make_unique<Engine>()) {
    mu::Parser& parser = m_engine->parser;
    m_engine->length = text.size();
    try {
        parser.DefineVar("t", &m_engine->t);
        parser.DefineVar("n", &m_engine->n);
        parser.DefineConst("pi", std::numbers::pi);
        parser.DefineConst("e", std::numbers::e);
        // The library's own _pi has only 13 digits.
        parser.DefineConst("_pi", std::numbers::pi);
        parser.DefineConst("_e", std::numbers::e);
        parser.DefineFun(
            "floor", +[](double x) { return std::floor(x); });
        parser.DefineFun(
            "ceil", +[](double x) { return std::ceil(x); });
        parser.DefineFun("frac", frac);
        parser.DefineFun("square", squareWave);
        parser.DefineFun("triangle", triangleWave);
        parser.DefineFun("saw", sawWave);
        parser.SetExpr(text);
        // The library reads the text at the first evaluation.
        parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        throw formulaError(error, text.size());
    }
    // "1,5" is two values, of which the library keeps the last: a decimal comma would give 5 V.
    if (parser.GetNumResults() > 1)
        throw FormulaError("A formula gives one value; \",\" only separates a function's values "
                           "(the decimal point is \".\").",
                           topLevelComma(text));
}

WaveFormula::~WaveFormula() = default;
WaveFormula::WaveFormula(WaveFormula&&) noexcept = default;
WaveFormula& WaveFormula::operator=(WaveFormula&&) noexcept = default;

double WaveFormula::valueAt(double t, double n) {
    m_engine->t = t;
    m_engine->n = n;
    try {
        return m_engine->parser.Eval();
    } catch (const mu::Parser::exception_type& error) {
        throw formulaError(error, m_engine->length);
    }
}
