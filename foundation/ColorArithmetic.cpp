#include "foundation/ColorArithmetic.h"

#include "foundation/Rounding.h"

namespace
{
BYTE LightenChannel(BYTE channel, double lfFraction)
{
    const int nValue = RoundToNearestInt(channel + (255 - channel) * lfFraction);
    return static_cast<BYTE>(nValue < 0 ? 0 : nValue > 255 ? 255 : nValue);
}
} // namespace

COLORREF LightenColor(COLORREF crColor, double lfFraction)
{
    return RGB(LightenChannel(GetRValue(crColor), lfFraction), LightenChannel(GetGValue(crColor), lfFraction),
               LightenChannel(GetBValue(crColor), lfFraction));
}

COLORREF InvertColor(COLORREF crColor)
{
    return RGB(255 - GetRValue(crColor), 255 - GetGValue(crColor), 255 - GetBValue(crColor));
}
