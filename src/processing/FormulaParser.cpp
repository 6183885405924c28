/*
 * Evaluates a formula while parsing it by recursive descent. A sum is products joined by + and -,
 * a product is factors joined by * and /, and a factor is a bracketed sum, a negated factor, a
 * number, a variable after ':', a constant or a call. All functions advance the cursor of one
 * shared tParseState, which also holds the variables, the nesting depth and the error code. After
 * the first error, callers stop at their next check and return 0.0.
 */
#include "processing/FormulaParser.h"

#include "processing/FormulaError.h"
#include "processing/FormulaFunctions.h"

#include <array>
#include <cmath>
#include <span>
#include <string_view>
#include <vector>

namespace
{

// Only the first code is stored, so an outer failure still reports the inner cause.
double Fail(tParseState &state, std::int32_t code)
{
    if (state.error == FormulaError::None)
        state.error = code;
    return 0.0;
}

// Arguments of one call; a few fit without touching the heap.
class tArguments
{
public:
    // Up to four values stay in the array. The fifth copies those four into spill_ and is
    // appended, so spill_ then holds all count_ values in order.
    void Add(double value)
    {
        if (count_ < inline_.size())
            inline_[count_] = value;
        else {
            if (spill_.empty())
                spill_.assign(inline_.begin(), inline_.end());
            spill_.push_back(value);
        }
        ++count_;
    }
    std::span<const double> Values() const
    {
        return count_ <= inline_.size() ? std::span<const double>(inline_.data(), count_)
                                        : std::span<const double>(spill_);
    }

private:
    std::array<double, 4> inline_{};
    std::vector<double> spill_;
    std::size_t count_ = 0;
};

// The destructor restores the depth on every return of ParseFactor, early failures included.
struct tDepthGuard {
    explicit tDepthGuard(tParseState &state) : state_(state) { ++state_.depth; }
    ~tDepthGuard() { --state_.depth; }
    tParseState &state_;
};

// Skips blanks and steps over `expected`; false when something else is there.
bool Expect(tParseState &state, char expected)
{
    SkipBlanks(state.cursor);
    if (state.cursor.Peek() != expected)
        return false;
    state.cursor.Advance();
    return true;
}

double ParseNumber(tParseState &state)
{
    // A sign is never part of the number, because ParseFactor handles '-' itself.
    const std::size_t length = DecimalNumberLength(state.cursor);
    const double value = ConvertDecimal(state.cursor.pos, length);
    state.cursor.Advance(length);
    return value;
}

// IF(condition, a, b): both branches are always evaluated.
double ParseIf(tParseState &state)
{
    // The '(' was consumed by ParseFunction. With :X = 0, IF(:X > 0, 1 / :X, 0) still fails with
    // DivisionByZero.
    const bool holds = ParseCondition(state);
    if (state.error)
        return 0.0;
    if (!Expect(state, ','))
        return Fail(state, FormulaError::CommaExpected);
    const double a = ParseSum(state);
    if (state.error)
        return 0.0;
    if (!Expect(state, ','))
        return Fail(state, FormulaError::CommaExpected);
    const double b = ParseSum(state);
    if (state.error)
        return 0.0;
    if (!Expect(state, ')'))
        return Fail(state, FormulaError::CloseExpected);
    return holds ? a : b;
}

enum class tComparison { Less, LessEqual, NotEqual, Equal, GreaterEqual, Greater };

bool ReadComparison(tTextCursor &cursor, tComparison &comparison)
{
    // '<=' and '<>' advance by 2 and '<' by 1. '=' is always one character.
    const char c = cursor.Peek();
    const char next = cursor.PeekAt(1);
    if (c == '<') {
        comparison = next == '='   ? tComparison::LessEqual
                     : next == '>' ? tComparison::NotEqual
                                   : tComparison::Less;
        cursor.Advance(comparison == tComparison::Less ? 1 : 2);
        return true;
    }
    if (c == '=') {
        comparison = tComparison::Equal;
        cursor.Advance();
        return true;
    }
    if (c == '>') {
        comparison = next == '=' ? tComparison::GreaterEqual : tComparison::Greater;
        cursor.Advance(comparison == tComparison::Greater ? 1 : 2);
        return true;
    }
    return false;
}

bool Compare(double p, tComparison comparison, double q)
{
    switch (comparison) {
    case tComparison::Less:
        return p < q;
    case tComparison::LessEqual:
        return p <= q;
    case tComparison::NotEqual:
        return p != q;
    case tComparison::Equal:
        return p == q;
    case tComparison::GreaterEqual:
        return p >= q;
    case tComparison::Greater:
        return p > q;
    }
    return false;
}

} // namespace

double ParseSum(tParseState &state)
{
    // Terms fold left to right, so 10 - 3 - 2 gives 5. After a failed operand, 0.0 replaces the
    // partial sum.
    double value = ParseProduct(state);
    while (!state.error) {
        SkipBlanks(state.cursor);
        const char op = state.cursor.Peek();
        if (op != '+' && op != '-')
            return value;
        state.cursor.Advance();
        const double operand = ParseProduct(state);
        value = op == '+' ? value + operand : value - operand;
    }
    return 0.0;
}

double ParseProduct(tParseState &state)
{
    double value = ParseFactor(state);
    while (!state.error) {
        SkipBlanks(state.cursor);
        const char op = state.cursor.Peek();
        if (op != '*' && op != '/')
            return value;
        state.cursor.Advance();
        const double operand = ParseFactor(state);
        // The error is checked first, so a failed divisor never reaches the zero test; 8 / 2 * 4
        // folds to 16.
        if (state.error)
            break;
        if (op == '*')
            value *= operand;
        else if (operand == 0.0)
            return Fail(state, FormulaError::DivisionByZero);
        else
            value /= operand;
    }
    return 0.0;
}

double ParseFactor(tParseState &state)
{
    if (state.error)
        return 0.0;
    // Each bracket, minus sign and call's arguments nest one level deeper, and going past
    // kMaxFormulaNesting gives TooDeep.
    const tDepthGuard guard(state);
    if (state.depth > kMaxFormulaNesting)
        return Fail(state, FormulaError::TooDeep);
    SkipBlanks(state.cursor);
    const char c = state.cursor.Peek();
    if (c == '(' || c == '[') {
        state.cursor.Advance();
        const double value = ParseSum(state);
        if (state.error)
            return 0.0;
        // The closer must match the opener: "(2]" fails as UnclosedParenthesis.
        if (c == '(')
            return Expect(state, ')') ? value : Fail(state, FormulaError::UnclosedParenthesis);
        // The integer part, by flooring: [2.7] = 2, [-2] = -2, [-0.5] = -1.
        return Expect(state, ']') ? std::floor(value) + 0.0 : Fail(state, FormulaError::UnclosedBracket);
    }
    // The minus takes one factor: -2 * 3 is (-2) * 3, and --2 gives 2.
    if (c == '-') {
        state.cursor.Advance();
        const double value = ParseFactor(state);
        return state.error ? 0.0 : -value;
    }
    if (IsDigit(c))
        return ParseNumber(state);
    if (c == ':') {
        state.cursor.Advance();
        return ParseVariable(state);
    }
    if (IsUpperLetter(c))
        return ParseFunction(state);
    return Fail(state, FormulaError::NoFactor);
}

bool ParseCondition(tParseState &state)
{
    const double p = ParseSum(state);
    if (state.error)
        return false;
    SkipBlanks(state.cursor);
    // Ending after the first operand gives ConditionEnded; any other character there gives
    // NoComparison.
    if (state.cursor.AtEnd()) {
        Fail(state, FormulaError::ConditionEnded);
        return false;
    }
    tComparison first;
    if (!ReadComparison(state.cursor, first)) {
        Fail(state, FormulaError::NoComparison);
        return false;
    }
    const double q = ParseSum(state);
    if (state.error)
        return false;
    SkipBlanks(state.cursor);
    // 0 < :X <= 10 is a chain of two comparisons.
    if ((first == tComparison::Less || first == tComparison::LessEqual) && state.cursor.Peek() == '<') {
        // q is evaluated once and shared by both tests, so with :X = 10, 0 < :X <= 10 holds. After
        // a '>' the rest is left unread, and in 1 < 2 > 0 the caller's ',' check fails.
        const tComparison second = state.cursor.PeekAt(1) == '=' ? tComparison::LessEqual : tComparison::Less;
        state.cursor.Advance(second == tComparison::Less ? 1 : 2);
        const double r = ParseSum(state);
        if (state.error)
            return false;
        return Compare(p, first, q) && Compare(q, second, r);
    }
    return Compare(p, first, q);
}

double ParseFunction(tParseState &state)
{
    // The whole run is the name, but it is matched by prefix. Without '(', any run beginning "PI"
    // gives pi, and a run beginning "IF" is IF.
    const char *start = state.cursor.pos;
    while (IsUpperLetter(state.cursor.Peek()) || IsDigit(state.cursor.Peek()))
        state.cursor.Advance();
    const std::string_view run(start, std::size_t(state.cursor.pos - start));
    SkipBlanks(state.cursor);
    if (state.cursor.Peek() != '(') {
        if (run.starts_with("PI"))
            return 4.0 * std::atan(1.0);
        return Fail(state, FormulaError::UnknownName);
    }
    state.cursor.Advance();
    if (run.starts_with("IF"))
        return ParseIf(state);

    // The first argument's errors come before the name is judged.
    tArguments args;
    // FOO(1 / 0) therefore reports DivisionByZero, not UnknownName.
    args.Add(ParseSum(state));
    if (state.error)
        return 0.0;
    const tFormulaFunction *function = FindFormulaFunction(run);
    if (!function)
        return Fail(state, FormulaError::UnknownName);
    // SIN(1, 2) fails at the ')' check, LOG(8) lacks its ',', and a list takes every argument that
    // follows.
    if (function->arguments == tFunctionArguments::Two) {
        if (!Expect(state, ','))
            return Fail(state, FormulaError::CommaExpected);
        args.Add(ParseSum(state));
        if (state.error)
            return 0.0;
    } else if (function->arguments == tFunctionArguments::List) {
        while (Expect(state, ',')) {
            args.Add(ParseSum(state));
            if (state.error)
                return 0.0;
        }
    }
    if (!Expect(state, ')'))
        return Fail(state, FormulaError::CloseExpected);
    // The function writes its own error into state.error, which is still None here.
    const double value = function->apply(args.Values(), state.error);
    return state.error ? 0.0 : value;
}

double ParseVariable(tParseState &state)
{
    const char *start = state.cursor.pos;
    // Unlike function names, variable names may contain '_'.
    while (IsUpperLetter(state.cursor.Peek()) || IsDigit(state.cursor.Peek()) || state.cursor.Peek() == '_')
        state.cursor.Advance();
    const tVariable *variable =
        FindVariable(*state.variables, std::string_view(start, std::size_t(state.cursor.pos - start)));
    return variable ? variable->value : Fail(state, FormulaError::UnknownVariable);
}
