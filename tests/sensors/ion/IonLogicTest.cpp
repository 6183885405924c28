// The arithmetic of the ion-selective windows: derived quantities and the standard-addition
// solver.
#include "sensors/ion/IonConversions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

TEST(IonConversions, QuantitiesDerivedFromTheExponent)
{
    const struct {
        int quantity;
        double v;
        const char *model;
        double expected;
    } cases[] = {
        {IonQuantity::Potential, -123.4, "R881", -123.4},
        {IonQuantity::Exponent, 3, "R861", 3},
        {IonQuantity::Activity, 3, "R881", 1e-3},
        {IonQuantity::Concentration, 3, "R861", 62},
        {IonQuantity::Concentration, 3, "R881", 35.5},
        {IonQuantity::Concentration, 2, "R847", 10}, // no molar mass known: no factor
        {-1, 3, "R881", 0},
        {4, 3, "R881", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " " << c.v << " " << c.model);
        EXPECT_NEAR(ConvertIonValue(c.quantity, c.v, QString::fromLatin1(c.model)), c.expected,
                    1e-9 * std::max(1.0, std::fabs(c.expected)));
    }
}

TEST(IonConversions, AdditionStepAndRatio)
{
    EXPECT_DOUBLE_EQ(*AdditionDeltaC(0.1, 1, 100), 0.1 / 101);
    EXPECT_FALSE(AdditionDeltaC(0.1, 1, -1).has_value());
    EXPECT_DOUBLE_EQ(*AdditionRatioZ(100, 110, 115), 1.5);
    EXPECT_FALSE(AdditionRatioZ(100, 100, 115).has_value()); // E1 = Ex
}

TEST(IonConversions, SolverFindsTheRootOrSaysThereIsNone)
{
    const struct {
        double z;
        bool solved;
        double r;
    } cases[] = {
        {1.5, true, (1 + std::sqrt(5.0)) / 2}, // (1+r)^1.5 = 1+2r at the golden ratio
        {1.9, true, 0},                        // near the upper end of solvable Z
        {1.25, true, 0},
        {1.2, false, 0}, // below ~1.2007 the residual stays positive at 28
        {1.0, false, 0},
        {2.0, false, 0}, // the only root is r = 0, outside the search
        {2.5, false, 0},
        {std::nan(""), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.z);
        const std::optional<double> r = SolveAdditionRatio(c.z);
        ASSERT_EQ(r.has_value(), c.solved);
        if (!r)
            continue;
        EXPECT_LE(std::fabs(AdditionResidual(*r, c.z)), 1e-6);
        EXPECT_GT(*r, 0.01);
        EXPECT_LT(*r, 28);
        if (c.r > 0) {
            EXPECT_NEAR(*r, c.r, 1e-5);
        }
    }
}

} // namespace
