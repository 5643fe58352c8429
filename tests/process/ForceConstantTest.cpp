#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ZoltAppTest.h"
#include "process/ForceConstant.h"

namespace
{
constexpr double AIR_DENSITY = 1.18;
constexpr double AIR_VISCOSITY = 1.86e-5;
} // namespace

using ForceConstantTest = ZoltAppTest;

TEST_F(ForceConstantTest, ARectangularLeverInAirHasItsPublishedStiffness)
{
    EXPECT_NEAR(SaderReynoldsNumber(AIR_DENSITY, AIR_VISCOSITY, 30.0, 300.0), 26.906, 0.001);
    const double k = SaderForceConstant(AIR_DENSITY, AIR_VISCOSITY, 30.0, 125.0, 400.0, 300.0);
    EXPECT_NEAR(k, 20.646, 20.646 * 0.001);
    // k grows with Q and with the length, one for one.
    EXPECT_NEAR(SaderForceConstant(AIR_DENSITY, AIR_VISCOSITY, 30.0, 125.0, 800.0, 300.0), 2.0 * k, 1e-9 * k);
    EXPECT_NEAR(SaderForceConstant(AIR_DENSITY, AIR_VISCOSITY, 30.0, 250.0, 400.0, 300.0), 2.0 * k, 1e-9 * k);
    // Water: a much larger Reynolds number, still a finite positive damping.
    const std::complex<double> gamma = RectangularBeamHydrodynamicFunction(1000.0);
    EXPECT_GT(gamma.imag(), 0.0);
    EXPECT_TRUE(std::isfinite(gamma.real()));
}

TEST_F(ForceConstantTest, InputsThatAreNotPositiveNumbersGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inputs[][6] = {
        {0, AIR_VISCOSITY, 30, 125, 400, 300},           {AIR_DENSITY, -1, 30, 125, 400, 300},
        {AIR_DENSITY, AIR_VISCOSITY, 0, 125, 400, 300},  {AIR_DENSITY, AIR_VISCOSITY, 30, -125, 400, 300},
        {AIR_DENSITY, AIR_VISCOSITY, 30, 125, nan, 300}, {AIR_DENSITY, AIR_VISCOSITY, 30, 125, 400, 0}};
    for (const auto& in : inputs)
        EXPECT_EQ(SaderForceConstant(in[0], in[1], in[2], in[3], in[4], in[5]), 0.0);
    int iLines = 0;
    for (const CString& line : LogLines())
        iLines += line.Find("[SaderForceConstant]") >= 0 ? 1 : 0;
    EXPECT_EQ(iLines, 6);
    EXPECT_TRUE(std::isnan(RectangularBeamHydrodynamicFunction(0.0).real()));
}
