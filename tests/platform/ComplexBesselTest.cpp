#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "platform/kits/ComplexBessel.h"

TEST(ComplexBesselTest, RealArgumentsGiveTheTabulatedValues)
{
    struct Value_t
    {
        double x;
        double k0;
        double k1;
    };
    const Value_t values[] = {{0.1, 2.4270690247020166, 9.853844780870606},
                              {1.0, 0.42102443824070834, 0.6019072301972346},
                              {2.0, 0.11389387274953344, 0.13986588181652243},
                              {10.0, 1.778006231616918e-05, 1.864877345382558e-05}};
    for (const Value_t& value : values)
    {
        EXPECT_NEAR(BesselK0(value.x).real(), value.k0, 1e-10 * value.k0) << value.x;
        EXPECT_NEAR(BesselK1(value.x).real(), value.k1, 1e-10 * value.k1) << value.x;
        EXPECT_EQ(BesselK0(value.x).imag(), 0.0);
    }
}

TEST(ComplexBesselTest, ComplexArgumentsKeepTheFunctionsRelations)
{
    const std::complex<double> z(3.0, -3.0);
    // K(conj z) = conj K(z), and K0' = -K1 (central difference).
    EXPECT_NEAR(std::abs(BesselK0(std::conj(z)) - std::conj(BesselK0(z))), 0.0, 1e-15);
    const std::complex<double> h(1e-5, 0.0);
    const std::complex<double> derivative = (BesselK0(z + h) - BesselK0(z - h)) / (2.0 * h);
    EXPECT_NEAR(std::abs(derivative + BesselK1(z)), 0.0, 1e-9 * std::abs(BesselK1(z)));
    // Outside the right half-plane there is no value.
    EXPECT_TRUE(std::isnan(BesselK0({-1.0, 0.0}).real()));
    EXPECT_TRUE(std::isnan(BesselK1({0.0, 2.0}).imag()));
}
