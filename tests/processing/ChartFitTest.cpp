// Chart fits: which points each curve type uses and how, the interval, the texts of the
// coefficients and the legend, the drawn curve, the area, and agreement with a certified
// data set through the whole chart path.
#include "processing/ChartFit.h"
#include "processing/ChartFitArea.h"
#include "processing/ChartFitLegend.h"

#include "platform/NumberFormat.h"
#include "processing/CertifiedDataSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

// Wide enough to hold every test point, so only the type decides which points are used.
const tChartInterval kAll{-1e9, 1e9};

// The input points and interval, the transformed points X and Y the fit is expected to use, and
// the mode read from the keys.
struct tPointsCase {
    const char *what;
    QString type;
    tChartFitKeys keys;
    std::vector<double> x, y;
    tChartInterval interval;
    std::vector<double> X, Y;
    int mode;
};

// The eight keys are, by position: line type, InvX, InvY, Func, FormatA, two further keys, then
// InvA. Worked cases follow. Parabola: Y = y / x gives 3 / 1 = 3 and 8 / 2 = 4. Root: X = sqrt(x)
// gives 2 and 3. Offset parabola: y / x gives 1 and 2, and with Source_Yo = 10 InvY gives 13 and
// 14. A line type "a" gives mode -1. LN(-1) fails, so that point is dropped. 1.5e-6 * 1e6 gives
// 1.5.
TEST(ChartFit, PointsEachTypeUses)
{
    using namespace ChartCurve;
    const tPointsCase cases[] = {
        {"line takes all", Line, {}, {0, 1, 2}, {1, 3, 5}, kAll, {0, 1, 2}, {1, 3, 5}, 1},
        {"proportional", Proportional, {}, {1, 2}, {2, 4}, kAll, {1, 2}, {2, 4}, 2},
        {"constant", Constant, {}, {1, 2}, {2, 4}, kAll, {1, 2}, {2, 4}, 3},
        {"parabola leaves x = 0 out", Parabola, {}, {0, 1, 2}, {5, 3, 8}, kAll, {1, 2}, {3, 4}, 1},
        {"root leaves x < 0 out", Root, {}, {-4, 4, 9}, {1, 2, 3}, kAll, {2, 3}, {2, 3}, 2},
        {"square leaves y < 0 out", Square, {}, {1, 2, 3}, {1, -4, 9}, kAll, {1, 9}, {1, 9}, 2},
        {"interval limits, bounds included", Line, {}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 2}, {1, 2}, {1, 2}, 1},
        {"harmonic collects nothing", Harmonic, {}, {1, 2}, {1, 2}, kAll, {}, {}, 2},
        {"offset parabola without formulas: y/x, x = 0 out",
         ParabolaOffset,
         {},
         {0, 2, 4},
         {1, 2, 8},
         kAll,
         {2, 4},
         {1, 2},
         1},
        {"offset parabola with InvX, InvY and a line type",
         ParabolaOffset,
         {"2", ":X*2", ":Y+:Source_Yo", "", "", "", "", ""},
         {1, 2},
         {3, 4},
         kAll,
         {2, 4},
         {13, 14},
         2},
        {"line type that is no integer",
         CosineSquare,
         {"a", "", ":Y", "", "", "", "", ""},
         {1},
         {1},
         kAll,
         {1},
         {1},
         -1},
        {"own function; a point whose InvY fails is out",
         "Y=A/X",
         {"", "1/:X", "LN(:Y)", "1", "", "", "", ""},
         {1, 2, 4},
         {1, -1, 4},
         kAll,
         {1, 0.25},
         {0, std::log(4.0)},
         1},
        // Values far below 0.0001 reach the formulas whole.
        {"small values at full precision",
         "Own",
         {"", ":X*1E6", ":Y*1E6", ":X", "", "", "", ""},
         {1.5e-6, 2.5e-5},
         {3.25e-7, 1e-9},
         kAll,
         {1.5, 25},
         {0.325, 0.001},
         1},
    };
    for (const tPointsCase &c : cases) {
        SCOPED_TRACE(c.what);
        const tChartFitPoints points = ChartFitPoints(c.type, c.keys, c.x, c.y, c.interval, "Source_Yo=10;");
        EXPECT_EQ(points.mode, c.mode);
        ASSERT_EQ(points.X.size(), c.X.size());
        ASSERT_EQ(points.Y.size(), c.Y.size());
        for (std::size_t i = 0; i < c.X.size(); ++i) {
            // The tolerance is relative, 1e-12 of the value's size for values above 1.
            EXPECT_NEAR(points.X[i], c.X[i], 1e-12 * std::max(1.0, std::fabs(c.X[i])));
            EXPECT_NEAR(points.Y[i], c.Y[i], 1e-12 * std::max(1.0, std::fabs(c.Y[i])));
        }
    }
}

// A type that is not built in needs InvX, InvY and Func. Each key set here leaves one of them out
// and must throw EUnknownCurve with the expected message.
TEST(ChartFit, OwnTypeWithoutItsFormulasIsUnknown)
{
    const std::vector<double> x = {1, 2}, y = {1, 2};
    for (const tChartFitKeys &keys : {tChartFitKeys{"", ":X", ":Y", "", "", "", "", ""},
                                      tChartFitKeys{"", "", ":Y", ":X", "", "", "", ""},
                                      tChartFitKeys{"", ":X", "", ":X", "", "", "", ""}}) {
        QList<tChartCoefficient> coefficients;
        try {
            ChartCalcCoeff(0, "Y=F(X)", keys, x, y, kAll, "", coefficients);
            ADD_FAILURE() << "no error";
        } catch (const EUnknownCurve &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Неизвестный тип кривой."));
        }
    }
}

// The points span -1..7. A hidden marker takes the matching end of that span, and reversed ends
// are swapped, so begin 9 with no end gives 7..9.
TEST(ChartFit, IntervalFromMarkers)
{
    const std::vector<double> x = {3, -1, 7, 2};
    struct {
        const char *what;
        std::optional<double> begin, end;
        double lower, upper;
    } cases[] = {
        {"markers hidden: the points' range", {}, {}, -1, 7}, {"both markers", 0, 5, 0, 5},
        {"markers reversed are swapped", 5, 0, 0, 5},         {"only the end marker", {}, 2, -1, 2},
        {"begin marker beyond the points' end", 9, {}, 7, 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const tChartInterval interval = ChartFitInterval(x, c.begin, c.end);
        EXPECT_EQ(interval.lower, c.lower);
        EXPECT_EQ(interval.upper, c.upper);
    }
}

// The line through (0, -0.5) and (1, 1.6) gives A = 2.1 and B = -0.5. FormatA fits A = 2.2345 to
// "2.23". InvA shows 1 / 4 = 0.250 in the legend, while A stays 4.00. InvY with Yo = -2 maps y to
// -1 and -4, fitted as A = -3 and B = 2.
TEST(ChartFit, CoefficientTextsAndLegend)
{
    using namespace ChartCurve;
    struct {
        const char *what;
        QString type;
        tChartFitKeys keys;
        std::vector<double> x, y;
        QString A, B, legend;
    } cases[] = {
        {"negative B takes the plus", Line, {}, {0, 1}, {-0.5, 1.6}, "2.10", "-0.500", "Y=2.10\u00B7X-0.500"},
        {"FormatA",
         Line,
         {"", "", "", "", "0.00", "", "", ""},
         {0, 1},
         {1, 3.2345},
         "2.23",
         "1.00",
         "Y=2.23\u00B7X+1.00"},
        {"InvA changes the legend only",
         Proportional,
         {"", "", "", "", "", "", "1/:Chart0_A", ""},
         {1, 2},
         {4, 8},
         "4.00",
         "0",
         "Y=0.250\u00B7X"},
        {"Yo from the source list",
         ParabolaOffset,
         {"", "", ":Y-:Source_Yo", "", "", "", "", ""},
         {1, 2},
         {-3, -6},
         "-3.00",
         "2.00",
         "Y=-3.00\u00B7X^2+2.00\u00B7X-2.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The list starts with a "Sum" entry. The fit adds its own after it, so A sits at index 1,
        // and the variables list all of them under the chart's index 0.
        QList<tChartCoefficient> coefficients = {{"Sum", "7"}};
        const tChartFit fit =
            ChartCalcCoeff(0, c.type, c.keys, c.x, c.y, kAll, "Source_Yo=-2;", coefficients);
        ASSERT_TRUE(fit.made);
        EXPECT_EQ(fit.AText, c.A);
        EXPECT_EQ(fit.BText, c.B);
        EXPECT_EQ(fit.legend, c.legend);
        ASSERT_EQ(coefficients.size(), 5);
        EXPECT_EQ(coefficients[1].name, "A");
        EXPECT_EQ(coefficients[1].value, c.A);
        EXPECT_TRUE(fit.coefficientVariables.contains("Chart0_Sum=7;Chart0_A=" + c.A + ";"));
    }
}

// Two points at the same x cannot be fitted. The list stays empty, no curve is drawn, and the
// failure message is the one expected.
TEST(ChartFit, NotEnoughDataLeavesTheListAlone)
{
    QList<tChartCoefficient> coefficients;
    const std::vector<double> x = {0, 0}, y = {1, 2};
    const tChartFit fit = ChartCalcCoeff(1, ChartCurve::Line, {}, x, y, kAll, "", coefficients);
    EXPECT_FALSE(fit.made);
    EXPECT_TRUE(coefficients.isEmpty());
    EXPECT_TRUE(ChartFitCurve(ChartCurve::Line, {}, fit, 0, 10).isEmpty());
    EXPECT_EQ(ChartFitFailedMessage(),
              "Невозможно вычислить коэффициенты кривой.\r\nПричина: Недостаточно данных.");
}

// A, B, Yo and Wo are filled in. A negative B takes the place of "+B". Wo is inserted as is,
// giving "--20". An empty Yo leaves its placeholder.
TEST(ChartFit, LegendPlaceholders)
{
    struct {
        QString type, a, b, yo, wo, legend;
    } cases[] = {
        {"Y=A\u00B7X+B", "2.1", "-0.5", "", "", "Y=2.1\u00B7X-0.5"},
        {"Y=A\u00B7X+B", "2.1", "0.5", "", "", "Y=2.1\u00B7X+0.5"},
        {"Y=A\u00B7cos^2(W-Wo)", "3", "1", "", "-20", "Y=3\u00B7cos^2(W--20)"},
        {"Y=A\u00B7X^2+B\u00B7X+Yo", "1", "-2", "-3", "", "Y=1\u00B7X^2-2\u00B7X-3"},
        {"Y=A\u00B7X^2+B\u00B7X+Yo", "1", "2", "", "", "Y=1\u00B7X^2+2\u00B7X+Yo"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartFitLegend(c.type, c.a, c.b, c.yo, c.wo), c.legend) << c.type.toStdString();
}

// The offsets of the two built-in curve types come from the source list; without one they
// read as 0 and the placeholder does not stay in the legend.
TEST(ChartFit, LegendOffsetsWithoutASourceValueAreZero)
{
    using namespace ChartCurve;
    const std::vector<double> x = {1, 2}, y = {1, 4}; // y/x = x: A = 1, B = 0
    const struct {
        QString type, variables, legend;
    } cases[] = {
        {ParabolaOffset, "", "Y=1.00\u00B7X^2+0\u00B7X+0"},
        {ParabolaOffset, "Source_Yo=-2;", "Y=1.00\u00B7X^2+0\u00B7X-2.00"},
        {CosineSquare, "", "Y=1.00\u00B7cos^2(W-0)"},
        {CosineSquare, "Source_Wo=15;", "Y=1.00\u00B7cos^2(W-15.0)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.variables.toStdString());
        QList<tChartCoefficient> coefficients;
        const tChartFit fit = ChartCalcCoeff(0, c.type, {}, x, y, kAll, c.variables, coefficients);
        ASSERT_TRUE(fit.made);
        EXPECT_EQ(fit.legend, c.legend);
    }
}

// 100 points are drawn from -5 in steps of 0.1, so the end 5 itself is not reached (the last x is
// 4.9).
TEST(ChartFit, CurveOverTheAxis)
{
    QList<tChartCoefficient> coefficients;
    const std::vector<double> x = {0, 1}, y = {1, 3};
    const tChartFit line = ChartCalcCoeff(0, ChartCurve::Line, {}, x, y, kAll, "", coefficients);
    const QList<QPointF> curve = ChartFitCurve(ChartCurve::Line, {}, line, -5, 5);
    ASSERT_EQ(curve.size(), 100);
    EXPECT_DOUBLE_EQ(curve.first().x(), -5);
    EXPECT_NEAR(curve.last().x(), 4.9, 1e-12);
    for (const QPointF &p : curve)
        EXPECT_NEAR(p.y(), 2 * p.x() + 1, 1e-12);

    // Func reads the coefficients as listed and X at full precision; root skips x < 0.
    const tChartFitKeys own{"", ":X", ":Y", ":Chart0_A*:X+:Chart0_B+:X*1E6", "", "", "", ""};
    const tChartFit fit = ChartCalcCoeff(0, "Y=own", own, x, y, kAll, "", coefficients);
    const QList<QPointF> small = ChartFitCurve("Y=own", own, fit, 0, 1e-5);
    ASSERT_EQ(small.size(), 100);
    // At x = 5e-6 the function gives 2 * 5e-6 + 1 + 5e-6 * 1e6. Root over -1..1 keeps only the 50
    // points with x >= 0.
    EXPECT_NEAR(small[50].y(), 2 * 5e-6 + 1 + 5, 1e-9);
    EXPECT_EQ(ChartFitCurve(ChartCurve::Root, {}, fit, -1, 1).size(), 50);
}

// A segment counts only when it lies wholly in the interval, so 0..1.5 keeps only the 0..1 segment
// (0.5). With x running back over 0.5..3.5, the segments 3→2 (6) and 2→1 (4) give 10. A single
// point has no area.
TEST(ChartFit, AreaUnderThePolyline)
{
    struct {
        const char *what;
        std::vector<double> x, y;
        tChartInterval interval;
        double area;
        int hatching;
    } cases[] = {
        {"triangle", {0, 1, 2}, {0, 1, 0}, {0, 2}, 1, 2 * (5 * 2 + 2)},
        {"interval keeps the first segment", {0, 1, 2}, {0, 1, 0}, {0, 1.5}, 0.5, 12},
        {"x running back counts its width", {2, 1, 0}, {0, 1, 0}, {-1, 3}, 1, 24},
        {"x running back, segments reaching outside left out",
         {4, 3, 2, 1, 0},
         {-10, 7, 5, 3, 10},
         {0.5, 3.5},
         10,
         24},
        {"one point", {1}, {1}, {0, 2}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(ChartArea(c.x, c.y, c.interval), c.area);
        EXPECT_EQ(ChartAreaHatching(c.x, c.y, c.interval, 0).size(), c.hatching);
    }
    EXPECT_EQ(ChartAreaLegend(1.0), QStringLiteral("Площадь = 1.00"));
    const std::vector<double> x = {0, 1}, y = {0, 2};
    // With a step of 2, strokes come in pairs from the polyline down to y = 0, at x = 0, 0.5 and
    // 1.
    const QList<QPointF> strokes = ChartAreaHatching(x, y, {0, 1}, 2);
    const QList<QPointF> expected = {{0, 0}, {0, 0}, {0.5, 1}, {0.5, 0}, {1, 2}, {1, 0}};
    EXPECT_EQ(strokes, expected);
}

// A = 1.75 - 0.5 = 1.25, written with a dot although the separator is ','. The fit must not change
// the separator.
TEST(ChartFit, DecimalSeparatorUntouched)
{
    SetDecimalSeparator(QLatin1Char(','));
    QList<tChartCoefficient> coefficients;
    const std::vector<double> x = {0, 1}, y = {0.5, 1.75};
    const tChartFit fit = ChartCalcCoeff(0, ChartCurve::Line, {"", "", "", "", "0.00", "", "", ""}, x, y,
                                         kAll, "", coefficients);
    EXPECT_EQ(fit.AText, "1.25");
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    SetDecimalSeparator(SystemDecimalSeparator());
}

// The certified straight line through the chart path, once as the built-in type and once
// as a type of the template's own whose transforms see values of order 1e-7: formatted to
// four decimals they would all read 0.
TEST(ChartFit, AgreesWithCertifiedLine)
{
    const tCertifiedSet norris = ReadCertifiedSet("Norris.dat");
    // Norris holds 36 points.
    ASSERT_EQ(norris.x.size(), 36u);
    std::vector<double> scaled;
    for (double v : norris.x)
        scaled.push_back(v * 1e-9);
    const tChartFitKeys own{"1", ":X*1E9", ":Y", ":Chart0_A*:X", "", "", "", ""};
    // The built-in line on the raw x, then the own type on x scaled by 1e-9, which InvX ":X*1E9"
    // scales back.
    for (const auto &[type, keys, x] : {std::tuple{ChartCurve::Line, tChartFitKeys{}, norris.x},
                                        std::tuple{QStringLiteral("Y=own"), own, scaled}}) {
        SCOPED_TRACE(type.toStdString());
        QList<tChartCoefficient> coefficients;
        const tChartFit fit =
            ChartCalcCoeff(0, type, keys, x, norris.y, ChartFitInterval(x, {}, {}), "", coefficients);
        ASSERT_TRUE(fit.made);
        // The fit's deviations are multiplied by sqrt(n / (n - 2)), with n = 36, before they are
        // compared with the certified ones.
        const double scale = std::sqrt(36.0 / 34.0);
        // Each value must agree with the certified one in at least 10 significant digits.
        EXPECT_GE(AgreeingDigits(fit.A, norris.estimate.at("B1")), 10);
        EXPECT_GE(AgreeingDigits(fit.B, norris.estimate.at("B0")), 10);
        EXPECT_GE(AgreeingDigits(fit.dA * scale, norris.deviation.at("B1")), 10);
        EXPECT_GE(AgreeingDigits(fit.dB * scale, norris.deviation.at("B0")), 10);
        // Both passes must give the same texts.
        EXPECT_EQ(fit.AText, "1.00");
        EXPECT_EQ(fit.BText, "-0.262");
    }
}

} // namespace
