#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ZoltAppTest.h"
#include "platform/kits/ComplexBessel.h"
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

TEST_F(ForceConstantTest, AtReOneTheCorrectionIsItsLeadingCoefficientsAndOutputsAreOptional)
{
    double real = 0.0;
    double imaginary = 0.0;
    HydrodynamicCorrection(1.0, &real, &imaginary);
    EXPECT_EQ(real, 0.91324);
    EXPECT_EQ(imaginary, -0.024134);
    double only = 7.0;
    HydrodynamicCorrection(1.0, nullptr, &only);
    EXPECT_EQ(only, -0.024134);
    HydrodynamicCorrection(1.0, &only, nullptr);
    EXPECT_EQ(only, 0.91324);
    ComplexMultiply(&real, &imaginary, 1.0, 2.0, 3.0, -4.0);
    EXPECT_EQ(real, 11.0);
    EXPECT_EQ(imaginary, 2.0);
    ComplexMultiply(nullptr, &imaginary, 0.0, 1.0, 0.0, 1.0);
    EXPECT_EQ(imaginary, 0.0);
}

TEST_F(ForceConstantTest, TheForceConstantMatchesAnIndependentEvaluationAndIsLinearInQ)
{
    const double rho = 1000.0;
    const double eta = 8.9e-4;
    const double width = 35.0;
    const double length = 200.0;
    const double frequency = 12.5;
    // The angular frequency of 1 kHz as the single-precision 2 pi 1000 holds it.
    const double omega =
        static_cast<double>(static_cast<float>(2.0 * 3.141592653589793 * 1000.0)) * frequency;
    EXPECT_EQ(omega / frequency, 6283.185546875);
    const double b = width * 1e-6;
    const double re = rho * omega * b * b / (4.0 * eta);
    EXPECT_DOUBLE_EQ(SaderReynoldsNumber(rho, eta, width, frequency), re);
    const std::complex<double> i(0.0, 1.0);
    const std::complex<double> s = std::sqrt(i * re);
    const std::complex<double> z = -i * s;
    const std::complex<double> circular = 1.0 + 4.0 * i * BesselK1(z) / (s * BesselK0(z));
    double circularReal = 0.0;
    double circularImaginary = 0.0;
    HydrodynamicCircular(re, &circularReal, &circularImaginary);
    EXPECT_NEAR(circularReal, circular.real(), 1e-12 * std::abs(circular));
    EXPECT_NEAR(circularImaginary, circular.imag(), 1e-12 * std::abs(circular));
    const double t = std::log10(re);
    const double omegaReal =
        (0.91324 - 0.48274 * t + 0.46842 * t * t - 0.12886 * std::pow(t, 3) + 0.044055 * std::pow(t, 4) -
         0.0035117 * std::pow(t, 5) + 0.00069085 * std::pow(t, 6)) /
        (1 - 0.56964 * t + 0.4869 * t * t - 0.13444 * std::pow(t, 3) + 0.045155 * std::pow(t, 4) -
         0.0035862 * std::pow(t, 5) + 0.00069085 * std::pow(t, 6));
    const double omegaImaginary =
        (-0.024134 - 0.029256 * t + 0.016294 * t * t - 0.00010961 * std::pow(t, 3) +
         0.000064577 * std::pow(t, 4) - 0.00004451 * std::pow(t, 5)) /
        (1 - 0.59702 * t + 0.55182 * t * t - 0.18357 * std::pow(t, 3) + 0.079156 * std::pow(t, 4) -
         0.014369 * std::pow(t, 5) + 0.0028361 * std::pow(t, 6));
    const double gammaImaginary = omegaImaginary * circular.real() + omegaReal * circular.imag();
    EXPECT_NEAR(HydrodynamicImaginary(re), gammaImaginary, 1e-9 * std::abs(gammaImaginary));
    const double k = 0.1906 * rho * b * b * length * 1e-6 * 300.0 * gammaImaginary * omega * omega;
    const double computed = SaderForceConstant(rho, eta, width, length, 300.0, frequency);
    EXPECT_NEAR(computed, k, 1e-9 * k);
    EXPECT_NEAR(SaderForceConstant(rho, eta, width, length, 600.0, frequency), 2.0 * computed,
                1e-12 * computed);
    double nanReal = 0.0;
    HydrodynamicCircular(0.0, &nanReal, nullptr);
    EXPECT_TRUE(std::isnan(nanReal));
}
