#include "processing/FormulaFunctions.h"

#include "processing/FormulaError.h"

#include <cmath>

// Whole-number results ([x], ROUND, MOD, DIV) are computed in floating point rather than
// in a 32-bit integer: inside the 32-bit range they are the same, outside it they stay
// exact instead of wrapping, and a value that is not finite stays not finite. Adding 0.0
// turns a negative zero into 0.
namespace
{

double Fail(std::int32_t &error, std::int32_t code)
{
    error = code;
    return 0.0;
}

double Sin(std::span<const double> a, std::int32_t &)
{
    return std::sin(a[0]);
}
double Cos(std::span<const double> a, std::int32_t &)
{
    return std::cos(a[0]);
}
double Tg(std::span<const double> a, std::int32_t &)
{
    return std::tan(a[0]);
}

double Ctg(std::span<const double> a, std::int32_t &error)
{
    if (a[0] == 0.0)
        return Fail(error, FormulaError::CotangentOfZero);
    if (std::cos(a[0]) == 0.0)
        return 0.0;
    return 1.0 / std::tan(a[0]);
}

double Arccos(std::span<const double> a, std::int32_t &)
{
    return std::acos(a[0]);
}
double Arcsin(std::span<const double> a, std::int32_t &)
{
    return std::asin(a[0]);
}
double Arctg(std::span<const double> a, std::int32_t &)
{
    return std::atan(a[0]);
}
double Exp(std::span<const double> a, std::int32_t &)
{
    return std::exp(a[0]);
}

double Ln(std::span<const double> a, std::int32_t &error)
{
    return a[0] <= 0.0 ? Fail(error, FormulaError::LogarithmDomain) : std::log(a[0]);
}

double Lg(std::span<const double> a, std::int32_t &error)
{
    return a[0] <= 0.0 ? Fail(error, FormulaError::LogarithmDomain) : std::log10(a[0]);
}

double Sqrt(std::span<const double> a, std::int32_t &)
{
    return std::sqrt(a[0]);
}
double Sqr(std::span<const double> a, std::int32_t &)
{
    return a[0] * a[0];
}
double Abs(std::span<const double> a, std::int32_t &)
{
    return std::fabs(a[0]);
}
double Sh(std::span<const double> a, std::int32_t &)
{
    return std::sinh(a[0]);
}
double Ch(std::span<const double> a, std::int32_t &)
{
    return std::cosh(a[0]);
}
double Th(std::span<const double> a, std::int32_t &)
{
    return std::tanh(a[0]);
}

// Rounds away from zero from a fraction of 0.49 on, not 0.5: ROUND(2.49) = 3.
double Round(std::span<const double> a, std::int32_t &)
{
    const double x = a[0];
    const double t = std::trunc(x);
    if (std::fabs(t - x) >= 0.49)
        return (x > 0.0 ? t + 1.0 : t - 1.0) + 0.0;
    return t + 0.0;
}

double Sgn(std::span<const double> a, std::int32_t &)
{
    const double x = a[0];
    if (std::isnan(x))
        return x;
    return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0;
}

double Log(std::span<const double> a, std::int32_t &error)
{
    const double x = a[0], base = a[1];
    if (base == 1.0 || base <= 0.0 || x <= 0.0)
        return Fail(error, FormulaError::LogarithmDomain);
    return std::log(x) / std::log(base);
}

// 0 to a positive power is 0, to the power 0 is 1, to a negative power has no value.
// Other bases go through the C library's pow: exact for exact cases (POWER(2, 3) = 8,
// where e^(3·ln 2) is 7.999999999999998) and real for a negative base with a whole
// exponent (POWER(-2, 3) = -8).
double Power(std::span<const double> a, std::int32_t &error)
{
    const double x = a[0], y = a[1];
    if (x == 0.0) {
        if (y > 0.0)
            return 0.0;
        if (y == 0.0)
            return 1.0;
        if (y < 0.0)
            return Fail(error, FormulaError::LogarithmDomain);
        return y; // not a number
    }
    if (std::isnan(x))
        return x;
    return std::pow(x, y);
}

// Both operands truncated toward zero; the remainder has the sign of x.
double Mod(std::span<const double> a, std::int32_t &error)
{
    const double x = std::trunc(a[0]), y = std::trunc(a[1]);
    if (y == 0.0)
        return Fail(error, FormulaError::DivisionByZero);
    return std::fmod(x, y) + 0.0;
}

// Quotient of the truncated operands, truncated toward zero. x minus the remainder is an
// exact multiple of y, so the division is exact wherever the quotient is representable.
double Div(std::span<const double> a, std::int32_t &error)
{
    const double x = std::trunc(a[0]), y = std::trunc(a[1]);
    if (y == 0.0)
        return Fail(error, FormulaError::DivisionByZero);
    return (x - std::fmod(x, y)) / y + 0.0;
}

// On ties the earlier argument stays; an argument that is not a number makes the result
// not a number.
double Max(std::span<const double> a, std::int32_t &)
{
    double result = a[0];
    for (double v : a.subspan(1)) {
        if (std::isnan(result))
            break;
        if (std::isnan(v) || v > result)
            result = v;
    }
    return result;
}

double Min(std::span<const double> a, std::int32_t &)
{
    double result = a[0];
    for (double v : a.subspan(1)) {
        if (std::isnan(result))
            break;
        if (std::isnan(v) || v < result)
            result = v;
    }
    return result;
}

double Sum(std::span<const double> a, std::int32_t &)
{
    double sum = 0.0;
    for (double v : a)
        sum += v;
    return sum;
}

double Avg(std::span<const double> a, std::int32_t &error)
{
    return Sum(a, error) / double(a.size());
}

using enum tFunctionArguments;

constexpr tFormulaFunction kFunctions[] = {
    {"SIN", One, Sin},       {"COS", One, Cos},       {"TG", One, Tg},       {"CTG", One, Ctg},
    {"ARCCOS", One, Arccos}, {"ARCSIN", One, Arcsin}, {"ARCTG", One, Arctg}, {"EXP", One, Exp},
    {"LN", One, Ln},         {"LG", One, Lg},         {"SQRT", One, Sqrt},   {"SQR", One, Sqr},
    {"ABS", One, Abs},       {"SH", One, Sh},         {"CH", One, Ch},       {"TH", One, Th},
    {"ROUND", One, Round},   {"SGN", One, Sgn},       {"LOG", Two, Log},     {"POWER", Two, Power},
    {"MOD", Two, Mod},       {"DIV", Two, Div},       {"MAX", List, Max},    {"MIN", List, Min},
    {"SUM", List, Sum},      {"AVG", List, Avg},
};

} // namespace

const tFormulaFunction *FindFormulaFunction(std::string_view run)
{
    for (const tFormulaFunction &function : kFunctions)
        if (run.starts_with(function.name))
            return &function;
    return nullptr;
}
