// The formula evaluator through its two entry points, Evaluate and Check, as tables of
// formula, variable list and expected value or error code.
#include "processing/FormulaError.h"
#include "processing/Sensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Pi as acos(-1), used for the expected trigonometric values.
const double kPi = std::acos(-1.0);

// code is compared with Check's result. value is compared with Evaluate's result only when code is
// None; otherwise Evaluate must return exactly 0.
struct tFormulaCase {
    std::string formula;
    std::string variables;
    std::int32_t code; // expected Check result
    double value;      // expected Evaluate result when code is 0
};

// Both entry points take the formula by non-const reference and upper-case it in place. Each gets
// its own copy of the case's text so that one call's rewriting never feeds the other.
void ExpectCases(const std::vector<tFormulaCase> &cases)
{
    for (const tFormulaCase &c : cases) {
        SCOPED_TRACE("formula \"" + c.formula + "\", list \"" + c.variables + "\"");
        std::string forCheck = c.formula;
        std::string forEvaluate = c.formula;
        EXPECT_EQ(Check(forCheck, c.variables), c.code);
        const double value = Evaluate(forEvaluate, c.variables);
        if (c.code == FormulaError::None)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, 0.0);
    }
}

using namespace FormulaError;

// Some rules shown here: text after a complete expression is ignored, so 2 3 gives 2. [x] floors,
// so -0.5 gives -1. ROUND rounds 0.49 up. PIE matches PI by its beginning. MOD takes the
// dividend's sign and DIV truncates toward zero. For variables, the first definition wins, an
// empty value is unknown, an empty entry ends the list, names match without case, and no blank may
// follow the colon.
TEST(Evaluate, DocumentedCases)
{
    ExpectCases({
        {"", "", NoFactor, 0},
        {"2+", "", NoFactor, 0},
        {"2 3", "", None, 2},
        {"[-2]", "", None, -2}, // the integer part is the floor for every value
        {"[-0.5]", "", None, -1},
        {"[2.9]", "", None, 2},
        {"[-2.5", "", UnclosedBracket, 0},
        {"1/0", "", DivisionByZero, 0},
        {"1/(2-2)", "", DivisionByZero, 0},
        {"ROUND(0.49)", "", None, 1},
        {"ROUND(0.48)", "", None, 0},
        {"PI", "", None, kPi},
        {"PIE", "", None, kPi},
        {"PI(1)", "", UnknownName, 0},
        {"FOO(1)", "", UnknownName, 0},
        {"FOO(:Q)", "", UnknownVariable, 0},
        {"SIN(1,2)", "", CloseExpected, 0},
        {"LOG(8)", "", CommaExpected, 0},
        {"LOG(8,1)", "", LogarithmDomain, 0},
        {"POWER(0,5)", "", None, 0}, // 0 to a positive power is 0
        {"POWER(0,0)", "", None, 1},
        {"POWER(0,-1)", "", LogarithmDomain, 0},
        {"MOD(7,3)", "", None, 1},
        {"MOD(-7,3)", "", None, -1},
        {"DIV(-7,2)", "", None, -3},
        {"MOD(0,3)", "", None, 0},
        {"MOD(5,0.5)", "", DivisionByZero, 0}, // the divisor truncates to 0
        {"DIV(5,0.5)", "", DivisionByZero, 0},
        {"IF(:A<:B<:C,1,0)", "A=1;B=1;C=2;", None, 0},
        {"IF(:A<:B<=:C,1,0)", "A=1;B=2;C=2;", None, 1},
        {"IF(1>2,1/0,5)", "", DivisionByZero, 0}, // both branches are evaluated
        {":A", "A=1;A=2;", None, 1},
        {":A", "A=;", UnknownVariable, 0},
        {":B", "A=1;;B=2;", UnknownVariable, 0},
        {":A", "a=1;", None, 1},
        {":a", "a=1;", None, 1},
        {": A", "A=1;", UnknownVariable, 0},
        {"sin(pi/2)", "", None, 1},
    });
}

// There is no unary plus and no power operator: 2^3 stops after 2 and +1 fails with NoFactor. A
// chained unary minus is allowed, as in 2--3 giving 5. The mantissa needs a leading digit, and a
// bare E is ignored. Variable names must match the whole list name: :X does not find XY, unlike
// function names, which match by their beginning.
TEST(Evaluate, GrammarAndPrecedence)
{
    ExpectCases({
        {"1+2*3", "", None, 7},
        {"7-2-1", "", None, 4},
        {"8/4/2", "", None, 1},
        {"2*-3", "", None, -6},
        {"2--3", "", None, 5},
        {"-2*3", "", None, -6},
        {"-(1+2)", "", None, -3},
        {" ( 1 + 2 ) * 3 ", "", None, 9},
        {"1\t+\n2", "", None, 3},
        {"1\r+2", "", None, 1}, // carriage return is not a blank: it ends the expression
        {"2^3", "", None, 2},   // no power operator
        {"(1+2))", "", None, 3},
        {"(1+2", "", UnclosedParenthesis, 0},
        {"1.5E2", "", None, 150},
        {"25e-2", "", None, 0.25},
        {"2E", "", None, 2},
        {"3.", "", None, 3},
        {".5", "", NoFactor, 0},
        {"+1", "", NoFactor, 0},
        {"1+=", "", NoFactor, 0},
        {"SIN 1", "", UnknownName, 0}, // a function name needs its "("
        {"SIN (0)", "", None, 0},
        {"FOO(1/0)", "", DivisionByZero, 0}, // argument errors come before the name is judged
        {":A+1/0", "", UnknownVariable, 0},  // the first error is the one reported
        {"2*:X_1", "X_1=4;", None, 8},
        {":X", "X=1;XY=2;", None, 1},
        {":XY", "X=1;XY=2;", None, 2},
        {":X", "XY=2;", UnknownVariable, 0},
        {"(:R541_1/:R541_2)*:SOURCE_R", "Source_R=100;R541_1=1.5;R541_2=3;", None, 50},
    });
}

// IF needs a comparison: a bare value gives NoComparison and == gives NoFactor. A chain such as
// 0<:X<=10 is true only when each link holds; for X=10 both links hold and the result is 1.
TEST(Evaluate, Conditions)
{
    ExpectCases({
        {"IF(1<>2,1,0)", "", None, 1},
        {"IF(2>=2,1,0)", "", None, 1},
        {"IF(2>2,1,0)", "", None, 0},
        {"IF(1<=1,1,0)", "", None, 1},
        {"IF(1=1,1,0)", "", None, 1},
        {"IF(0<:X<=10,1,0)", "X=10;", None, 1},
        {"IF(0<:X<=10,1,0)", "X=0;", None, 0},
        {"IFX(1=1,2,3)", "", None, 2}, // matched by its beginning
        {"IF(1", "", ConditionEnded, 0},
        {"IF(1,2,3)", "", NoComparison, 0},
        {"IF(1==1,2,3)", "", NoFactor, 0},
        {"IF(1>0<5,1,0)", "", CommaExpected, 0}, // only "<" and "<=" chain
        {"IF(1=1 2,3)", "", CommaExpected, 0},
        {"IF(1=1,2 3)", "", CommaExpected, 0},
        {"IF(1=1,2,3", "", CloseExpected, 0},
        {"IF(1=1,2,:Q)", "", UnknownVariable, 0},
    });
}

// LOG takes the number and then the base. LOG10 is read as LOG followed by 10, so it then expects
// a comma. MOD(7.9,3.9) giving 1 shows both arguments truncated to 7 and 3. MAX, MIN, SUM and AVG
// accept any count of arguments, one included.
TEST(Evaluate, Functions)
{
    ExpectCases({
        {"SIN(0)", "", None, 0},
        {"COS(0)", "", None, 1},
        {"TG(0)", "", None, 0},
        {"CTG(0)", "", CotangentOfZero, 0},
        {"CTG(PI/4)", "", None, 1 / std::tan(kPi / 4)},
        {"ARCCOS(1)", "", None, 0},
        {"ARCSIN(1)", "", None, kPi / 2},
        {"ARCTG(1)", "", None, kPi / 4},
        {"EXP(0)", "", None, 1},
        {"LN(1)", "", None, 0},
        {"LG(100)", "", None, 2},
        {"LN(0)", "", LogarithmDomain, 0},
        {"LG(-1)", "", LogarithmDomain, 0},
        {"SQRT(9)", "", None, 3},
        {"SQR(3)", "", None, 9},
        {"ABS(-2)", "", None, 2},
        {"SH(0)", "", None, 0},
        {"CH(0)", "", None, 1},
        {"TH(0)", "", None, 0},
        {"ROUND(2.49)", "", None, 3},
        {"ROUND(2.48)", "", None, 2},
        {"ROUND(-2.49)", "", None, -3},
        {"ROUND(-2.48)", "", None, -2},
        {"SGN(-5)", "", None, -1},
        {"SGN(0)", "", None, 0},
        {"SGN(2)", "", None, 1},
        {"LOG(8,2)", "", None, 3},
        {"LOG(0,2)", "", LogarithmDomain, 0},
        {"LOG(8,0)", "", LogarithmDomain, 0},
        {"LOG(8,-2)", "", LogarithmDomain, 0},
        {"POWER(2,3)", "", None, 8},
        {"POWER(4,0.5)", "", None, 2},
        {"POWER(-2,3)", "", None, -8},
        {"DIV(7,2)", "", None, 3},
        {"DIV(7,-2)", "", None, -3},
        {"MOD(7,-3)", "", None, 1},
        {"MOD(7.9,3.9)", "", None, 1},
        {"MAX(1,3,2)", "", None, 3},
        {"MIN(3,1,2)", "", None, 1},
        {"MAX(5)", "", None, 5},
        {"SUM(1,2,3)", "", None, 6},
        {"AVG(1,2,3,4,5,6)", "", None, 3.5},
        {"MAX( 1 , 2 )", "", None, 2},
        {"SUM(1,2", "", CloseExpected, 0},
        {"MAX(1,)", "", NoFactor, 0},
        // Names are matched by their beginning.
        {"SINH(0)", "", None, 0},
        {"ABSOLUTE(-1)", "", None, 1},
        {"LOG10(100)", "", CommaExpected, 0},
    });
}

// Whole-number functions have no 32-bit limit, and a value that is not finite never
// becomes the formula's value: such a formula fails with its own code.
TEST(Evaluate, LargeAndNonFiniteValues)
{
    // [-3000000000.5] floors to -3000000001 and DIV(-2147483648,-1) gives 2147483648, so no 32-bit
    // wrap occurs. 1E-400 underflows to 0 without error. A comparison with NaN is false, so IF
    // picks its else branch.
    ExpectCases({
        {"[3000000000.7]", "", None, 3000000000.0},
        {"[-3000000000.5]", "", None, -3000000001.0},
        {"ROUND(3000000000.7)", "", None, 3000000001.0},
        {"ROUND(-1E10)", "", None, -1e10},
        {"MOD(10000000007,10)", "", None, 7},
        {"MOD(5,1E10)", "", None, 5},
        {"DIV(1E10,3)", "", None, 3333333333.0},
        {"DIV(-2147483648,-1)", "", None, 2147483648.0},
        {"1E-400", "", None, 0},
        {"1E999", "", NotFinite, 0},
        {"1E308*10", "", NotFinite, 0},
        {"SQRT(-1)", "", NotFinite, 0},
        {"ARCSIN(2)", "", NotFinite, 0},
        {"EXP(1000)", "", NotFinite, 0},
        {"POWER(-8,1/3)", "", NotFinite, 0},
        {"[EXP(1000)]", "", NotFinite, 0},
        {"ROUND(SQRT(-1))", "", NotFinite, 0},
        {"MOD(EXP(1000),3)", "", NotFinite, 0},
        {"DIV(5,EXP(1000))", "", None, 0},
        {"MAX(1,SQRT(-1))", "", NotFinite, 0},
        {"SGN(SQRT(-1))", "", NotFinite, 0},
        {"IF(SQRT(-1)=SQRT(-1),1,0)", "", None, 0}, // not a number equals nothing
        {"IF(1>0,1,SQRT(-1))", "", None, 1},        // a discarded branch may be undefined
        {":A", "A=1e999;", NotFinite, 0},
    });
}

// Two hundred levels of parentheses or unary minus still evaluate, while a hundred thousand give
// TooDeep. The 100000 unclosed [ also report TooDeep, not UnclosedBracket, so the depth limit is
// met before the missing bracket.
TEST(Evaluate, NestingIsBounded)
{
    const std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
    const std::string tooDeep = std::string(100000, '(') + "1" + std::string(100000, ')');
    ExpectCases({
        {deep, "", None, 1},
        {std::string(200, '-') + "1", "", None, 1},
        {tooDeep, "", TooDeep, 0},
        {std::string(100000, '-') + "1", "", TooDeep, 0},
        {std::string(100000, '['), "", TooDeep, 0},
    });
}

TEST(Evaluate, UpperCasesTheFormulaInPlace)
{
    // The leading + turns the captureless lambda into a function pointer, so it and Check share
    // one type in the initializer list. The wrapper casts Evaluate's result only to fit that type.
    for (auto entry :
         {Check, +[](std::string &f, std::string_view v) { return std::int32_t(Evaluate(f, v)); }}) {
        // The expected text keeps the byte 0xE0 unchanged while the ASCII letters, the variable
        // name included, are upper-cased.
        std::string formula = "sqr(:abc) + \xE0z"; // the byte E0 is a letter of code page 1251
        entry(formula, "ABC=2;");
        EXPECT_EQ(formula, "SQR(:ABC) + \xE0Z");
    }
}

} // namespace
