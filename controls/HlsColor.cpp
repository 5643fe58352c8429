#include "controls/HlsColor.h"

#include <algorithm>

namespace
{
// Truncated toward zero, the low eight bits kept.
BYTE ToByte(float lfValue)
{
    return static_cast<BYTE>(static_cast<int>(lfValue) & 0xFF);
}

BYTE HueOf(DWORD dwHLS)
{
    return static_cast<BYTE>(dwHLS & 0xFF);
}
BYTE LightnessOf(DWORD dwHLS)
{
    return static_cast<BYTE>((dwHLS >> 8) & 0xFF);
}
BYTE SaturationOf(DWORD dwHLS)
{
    return static_cast<BYTE>((dwHLS >> 16) & 0xFF);
}
DWORD PackHLS(BYTE nHue, BYTE nLightness, BYTE nSaturation)
{
    return static_cast<DWORD>(nHue) | static_cast<DWORD>(nLightness) << 8 |
           static_cast<DWORD>(nSaturation) << 16;
}

// A byte moved by a percentage of its way to 255 (positive) or to 0 (negative), in integers.
BYTE MoveByPercent(BYTE nValue, int nPercent)
{
    if (nPercent > 0)
        return static_cast<BYTE>(nValue + (255 - nValue) * nPercent / 100);
    if (nPercent < 0)
        return static_cast<BYTE>(nValue * (100 + nPercent) / 100);
    return nValue;
}
} // namespace

DWORD RGBtoHLS(COLORREF crColor)
{
    const float r = GetRValue(crColor);
    const float g = GetGValue(crColor);
    const float b = GetBValue(crColor);
    const float lfMax = std::max({r, g, b});
    const float lfMin = std::min({r, g, b});
    const float lfSum = lfMax + lfMin;
    const float lfLightness = lfSum / 510.0F;
    float lfHue = 0.0F;
    float lfSaturation = 0.0F;
    if (lfMax != lfMin)
    {
        const float lfDelta = lfMax - lfMin;
        lfSaturation = lfLightness <= 0.5F ? lfDelta / lfSum : lfDelta / (510.0F - lfSum);
        const float lfRed = (lfMax - r) / lfDelta;
        const float lfGreen = (lfMax - g) / lfDelta;
        const float lfBlue = (lfMax - b) / lfDelta;
        // Each later test replaces the earlier: on ties blue wins over green, green over red.
        if (r == lfMax)
            lfHue = (6.0F + lfBlue - lfGreen) * 60.0F;
        if (g == lfMax)
            lfHue = (2.0F + lfRed - lfBlue) * 60.0F;
        if (b == lfMax)
            lfHue = (4.0F + lfGreen - lfRed) * 60.0F;
        if (lfHue > 360.0F)
            lfHue -= 360.0F;
    }
    return PackHLS(ToByte(lfHue * 255.0F / 360.0F), ToByte(lfLightness * 255.0F),
                   ToByte(lfSaturation * 255.0F));
}

BYTE HueToRGB(float m1, float m2, float lfHue)
{
    if (lfHue > 360.0F)
        lfHue -= 360.0F;
    if (lfHue < 0.0F)
        lfHue += 360.0F;
    float lfValue = m1;
    if (lfHue < 60.0F)
        lfValue = m1 + (m2 - m1) * lfHue / 60.0F;
    else if (lfHue < 180.0F)
        lfValue = m2;
    else if (lfHue < 240.0F)
        lfValue = m1 + (m2 - m1) * (240.0F - lfHue) / 60.0F;
    return ToByte(lfValue * 255.0F);
}

COLORREF HLStoRGB(DWORD dwHLS)
{
    const BYTE nLightness = LightnessOf(dwHLS);
    if (SaturationOf(dwHLS) == 0)
        return RGB(nLightness, nLightness, nLightness);
    const float lfHue = static_cast<float>(HueOf(dwHLS)) * 360.0F / 255.0F;
    const float lfLightness = static_cast<float>(nLightness) / 255.0F;
    const float lfSaturation = static_cast<float>(SaturationOf(dwHLS)) / 255.0F;
    const float m2 = lfLightness <= 0.5F ? lfLightness * (1.0F + lfSaturation)
                                         : lfLightness + lfSaturation - lfLightness * lfSaturation;
    const float m1 = 2.0F * lfLightness - m2;
    return RGB(HueToRGB(m1, m2, lfHue + 120.0F), HueToRGB(m1, m2, lfHue), HueToRGB(m1, m2, lfHue - 120.0F));
}

COLORREF HLSTransform(COLORREF crColor, int nLightPercent, int nSaturationPercent)
{
    const DWORD dwHLS = RGBtoHLS(crColor);
    return HLStoRGB(PackHLS(HueOf(dwHLS), MoveByPercent(LightnessOf(dwHLS), nLightPercent),
                            MoveByPercent(SaturationOf(dwHLS), nSaturationPercent)));
}
