// The straight-line fit: its refusals and small exact cases, and agreement with certified
// reference results.
#include "processing/LeastSquaresFit.h"

#include "processing/CertifiedDataSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct tFitCase {
    const char *what;
    std::vector<double> x, y;
    std::int8_t mode;
    bool made;
    double A, B, dA, dB; // checked when the fit was made, A and B also when refused
};

TEST(LeastSquaresFit, SmallCases)
{
    const tFitCase cases[] = {
        {"line through one point", {1}, {2}, kFitLine, false, 0, 0, 0, 0},
        {"line with all x equal", {1, 1, 1}, {2, 3, 4}, kFitLine, false, 0, 0, 0, 0},
        {"exact line through 0", {1, 2, 3}, {2, 4, 6}, kFitLine, true, 2, 0, 0, 0},
        {"exact line", {10, 11, 12}, {1, 3, 5}, kFitLine, true, 2, -19, 0, 0},
        {"proportional with all x 0", {0, 0}, {1, 2}, kFitProportional, false, 0, 0, 0, 0},
        {"exact proportional", {1, 2}, {2, 4}, kFitProportional, true, 2, 0, 0, 0},
        {"proportional without points", {}, {}, kFitProportional, false, 0, 0, 0, 0},
        {"constant", {1, 2, 3}, {1, 2, 3}, kFitConstant, true, 0, 2, 0, 0},
        {"constant of all y", {1}, {1, 2, 3, 6}, kFitConstant, true, 0, 3, 0, 0},
        {"constant without y", {1}, {}, kFitConstant, false, 0, 0, 0, 0},
        {"fewer y than x", {1, 2, 3}, {2, 4}, kFitLine, false, 0, 0, 0, 0},
        {"unknown mode", {1, 2, 3}, {2, 4, 6}, 4, false, 0, 0, 0, 0},
    };
    for (const tFitCase &c : cases) {
        SCOPED_TRACE(c.what);
        double A = 7, B = 7, dA = 7, dB = 7;
        EXPECT_EQ(LeastSquaresFit(c.x, c.y, c.mode, A, B, dA, dB), c.made);
        EXPECT_DOUBLE_EQ(A, c.A);
        EXPECT_DOUBLE_EQ(B, c.B);
        if (c.made) {
            EXPECT_NEAR(dA, c.dA, 1e-12);
            EXPECT_NEAR(dB, c.dB, 1e-12);
        }
    }
}

// Points off 0 make the intercept's error larger than the slope's: dB = dA·sqrt(Σx²/n).
TEST(LeastSquaresFit, InterceptErrorGrowsAwayFromZero)
{
    const std::vector<double> x = {100, 101, 102, 103}, y = {1, 3, 2, 4};
    double A, B, dA, dB;
    ASSERT_TRUE(LeastSquaresFit(x, y, kFitLine, A, B, dA, dB));
    // Worked by hand: y = 0.8x - 78.7 leaves the residuals -0.3, 0.9, -0.9, 0.3, so RSS = 1.8;
    // Sxx = 5 and Σx² = 41214, so dA = sqrt(RSS / (n·Sxx)) and dB = dA·sqrt(Σx²/n).
    EXPECT_NEAR(A, 0.8, 1e-12);
    EXPECT_NEAR(B, -78.7, 1e-9);
    EXPECT_NEAR(dA, std::sqrt(1.8 / (4 * 5)), 1e-12);
    EXPECT_NEAR(dB, std::sqrt(1.8 / (4 * 5)) * std::sqrt(41214.0 / 4), 1e-9);
}

// The fit's errors divide by n where the certified standard deviations divide by the
// degrees of freedom n - p, so they are compared after scaling by sqrt(n / (n - p)).
TEST(LeastSquaresFit, AgreesWithCertifiedLine)
{
    const tCertifiedSet norris = ReadCertifiedSet("Norris.dat");
    ASSERT_EQ(norris.x.size(), 36u);
    const double n = double(norris.x.size());
    double A, B, dA, dB;
    ASSERT_TRUE(LeastSquaresFit(norris.x, norris.y, kFitLine, A, B, dA, dB));
    const double scale = std::sqrt(n / (n - 2));
    EXPECT_GE(AgreeingDigits(A, norris.estimate.at("B1")), 10);
    EXPECT_GE(AgreeingDigits(B, norris.estimate.at("B0")), 10);
    EXPECT_GE(AgreeingDigits(dA * scale, norris.deviation.at("B1")), 10);
    EXPECT_GE(AgreeingDigits(dB * scale, norris.deviation.at("B0")), 10);
}

TEST(LeastSquaresFit, AgreesWithCertifiedLineThroughOrigin)
{
    for (const char *name : {"NoInt1.dat", "NoInt2.dat"}) {
        SCOPED_TRACE(name);
        const tCertifiedSet set = ReadCertifiedSet(name);
        ASSERT_GE(set.x.size(), 3u);
        const double n = double(set.x.size());
        double A, B, dA, dB;
        ASSERT_TRUE(LeastSquaresFit(set.x, set.y, kFitProportional, A, B, dA, dB));
        EXPECT_GE(AgreeingDigits(A, set.estimate.at("B1")), 10);
        EXPECT_GE(AgreeingDigits(dA * std::sqrt(n / (n - 1)), set.deviation.at("B1")), 10);
        EXPECT_EQ(B, 0.0);
        EXPECT_EQ(dB, 0.0);
    }
}

} // namespace
