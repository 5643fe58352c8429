#include "controls/HlsColor.h"

#include <algorithm>

namespace
{
// Truncates toward zero and keeps the low eight bits, as the packing expects.
BYTE ToByte(float lfValue)
{
    return static_cast<BYTE>(static_cast<int>(lfValue) & 0xFF);
}

int MovePercent(int nValue, int nPercent)
{
    if (nPercent > 0)
        return nValue + (255 - nValue) * nPercent / 100;
    if (nPercent < 0)
        return nValue * (100 + nPercent) / 100;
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
    const float lfLight = lfSum / 510.0F;
    float lfHue = 0.0F;
    float lfSaturation = 0.0F;
    if (lfMax != lfMin)
    {
        const float lfDelta = lfMax - lfMin;
        lfSaturation = lfLight <= 0.5F ? lfDelta / lfSum : lfDelta / (510.0F - lfSum);
        const float rd = (lfMax - r) / lfDelta;
        const float gd = (lfMax - g) / lfDelta;
        const float bd = (lfMax - b) / lfDelta;
        // On ties blue wins over green and green over red.
        if (b == lfMax)
            lfHue = (4.0F + gd - rd) * 60.0F;
        else if (g == lfMax)
            lfHue = (2.0F + rd - bd) * 60.0F;
        else
            lfHue = (6.0F + bd - gd) * 60.0F;
        if (lfHue > 360.0F)
            lfHue -= 360.0F;
    }
    return static_cast<DWORD>(ToByte(lfHue * 255.0F / 360.0F)) |
           static_cast<DWORD>(ToByte(lfLight * 255.0F)) << 8 |
           static_cast<DWORD>(ToByte(lfSaturation * 255.0F)) << 16;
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
    const BYTE byHue = static_cast<BYTE>(dwHLS & 0xFF);
    const BYTE byLight = static_cast<BYTE>((dwHLS >> 8) & 0xFF);
    const BYTE bySaturation = static_cast<BYTE>((dwHLS >> 16) & 0xFF);
    if (bySaturation == 0)
        return RGB(byLight, byLight, byLight);
    const float lfHue = byHue * 360.0F / 255.0F;
    const float lfLight = byLight / 255.0F;
    const float lfSaturation = bySaturation / 255.0F;
    const float m2 =
        lfLight <= 0.5F ? lfLight * (1.0F + lfSaturation) : lfLight + lfSaturation - lfLight * lfSaturation;
    const float m1 = 2.0F * lfLight - m2;
    return RGB(HueToRGB(m1, m2, lfHue + 120.0F), HueToRGB(m1, m2, lfHue), HueToRGB(m1, m2, lfHue - 120.0F));
}

COLORREF HLSTransform(COLORREF crColor, int nLightPercent, int nSaturationPercent)
{
    const DWORD dwHLS = RGBtoHLS(crColor);
    const int nLight = MovePercent(static_cast<int>((dwHLS >> 8) & 0xFF), nLightPercent);
    const int nSaturation = MovePercent(static_cast<int>((dwHLS >> 16) & 0xFF), nSaturationPercent);
    return HLStoRGB((dwHLS & 0xFF) | static_cast<DWORD>(nLight) << 8 | static_cast<DWORD>(nSaturation) << 16);
}
