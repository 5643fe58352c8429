#include <gtest/gtest.h>

#include "controls/HlsColor.h"

namespace
{
BYTE Hue(DWORD dwHLS)
{
    return static_cast<BYTE>(dwHLS & 0xFF);
}
BYTE Light(DWORD dwHLS)
{
    return static_cast<BYTE>((dwHLS >> 8) & 0xFF);
}
BYTE Saturation(DWORD dwHLS)
{
    return static_cast<BYTE>((dwHLS >> 16) & 0xFF);
}
} // namespace

TEST(HlsColorTest, PureRedKeepsAFullTurnOfHueAndComesBackOneStepDarker)
{
    const DWORD dwRed = RGBtoHLS(RGB(255, 0, 0));
    EXPECT_EQ(255, Hue(dwRed));
    EXPECT_EQ(127, Light(dwRed));
    EXPECT_EQ(255, Saturation(dwRed));
    EXPECT_EQ(RGB(254, 0, 0), HLStoRGB(dwRed));

    const DWORD dwWhite = RGBtoHLS(RGB(255, 255, 255));
    EXPECT_EQ(0, Hue(dwWhite));
    EXPECT_EQ(255, Light(dwWhite));
    EXPECT_EQ(0, Saturation(dwWhite));
}

TEST(HlsColorTest, EveryGreyKeepsNoHueNorSaturationAndComesBackUnchanged)
{
    for (int nGrey = 0; nGrey <= 255; ++nGrey)
    {
        const COLORREF crGrey = RGB(nGrey, nGrey, nGrey);
        const DWORD dwHLS = RGBtoHLS(crGrey);
        EXPECT_EQ(0, Hue(dwHLS)) << nGrey;
        EXPECT_EQ(0, Saturation(dwHLS)) << nGrey;
        EXPECT_EQ(crGrey, HLStoRGB(dwHLS)) << nGrey;
        EXPECT_EQ(crGrey, HLSTransform(crGrey, 0, 0)) << nGrey;
    }
}

TEST(HlsColorTest, WithoutSaturationTheLightnessByteFillsEveryChannel)
{
    // The hue byte does not matter then.
    EXPECT_EQ(RGB(77, 77, 77), HLStoRGB(0xC8 | 77u << 8));
}

TEST(HlsColorTest, TheBarColourLightensTheButtonFaceByAFifth)
{
    EXPECT_EQ(RGB(204, 204, 204), HLSTransform(RGB(192, 192, 192), 20, 0));
    EXPECT_EQ(RGB(239, 236, 222), HLSTransform(RGB(236, 233, 216), 20, 0));
    // Darkening and desaturating, lightening and saturating stay within the bytes.
    EXPECT_EQ(RGB(0, 0, 0), HLSTransform(RGB(0, 0, 0), -50, -50));
    EXPECT_EQ(RGB(255, 255, 255), HLSTransform(RGB(255, 255, 255), 100, 100));
}

TEST(HlsColorTest, ZeroPercentagesGiveTheRoundTripAndNegativeOnesDarken)
{
    const struct
    {
        COLORREF crColor;
    } aCases[] = {{RGB(255, 0, 0)}, {RGB(10, 200, 90)}, {RGB(236, 233, 216)}, {RGB(0, 0, 128)}};
    for (const auto& test : aCases)
        EXPECT_EQ(HLStoRGB(RGBtoHLS(test.crColor)), HLSTransform(test.crColor, 0, 0));
    // A face darkened by 15 % keeps its greyness: the separator line of a grey bar.
    EXPECT_EQ(RGB(163, 163, 163), HLSTransform(RGB(192, 192, 192), -15, 0));
    // Saturation moves like lightness; a grey has none to take away.
    EXPECT_EQ(RGB(192, 192, 192), HLSTransform(RGB(192, 192, 192), 0, -66));
}

TEST(HlsColorTest, HueWrapsOnceIntoAFullTurn)
{
    // 420 degrees lies in the first sixth like 60 does: the rising ramp's end.
    EXPECT_EQ(HueToRGB(0.0F, 1.0F, 60.0F), HueToRGB(0.0F, 1.0F, 420.0F));
    EXPECT_EQ(HueToRGB(0.0F, 1.0F, 300.0F), HueToRGB(0.0F, 1.0F, -60.0F));
    EXPECT_EQ(127, HueToRGB(0.0F, 1.0F, 30.0F));
    EXPECT_EQ(127, HueToRGB(0.0F, 1.0F, 390.0F));
    EXPECT_EQ(127, HueToRGB(0.0F, 1.0F, -330.0F));
    EXPECT_EQ(127, HueToRGB(0.0F, 1.0F, 210.0F));
    EXPECT_EQ(255, HueToRGB(0.0F, 1.0F, 120.0F));
    EXPECT_EQ(0, HueToRGB(0.0F, 1.0F, 300.0F));
}
