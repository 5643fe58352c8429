#include "foundation/ColorArithmetic.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/Wnd.h"
#include "platform/win/CriticalSection.h"

namespace
{
bool IsFraction(double lfFraction)
{
    return lfFraction > 0.0 && lfFraction <= 1.0;
}

template <class Channel> COLORREF MapChannels(COLORREF crColor, Channel channel)
{
    return RGB(channel(GetRValue(crColor)), channel(GetGValue(crColor)), channel(GetBValue(crColor)));
}

// The picker's custom colours, kept for the process.
struct CustomColors
{
    CRITICAL_SECTION lock;
    COLORREF colors[CUSTOM_COLOR_COUNT] = {};
};

CustomColors& Custom()
{
    static CustomColors custom;
    return custom;
}
} // namespace

COLORREF LightenColor(COLORREF crColor, double lfFraction)
{
    if (!IsFraction(lfFraction))
        return crColor;
    return MapChannels(crColor,
                       [lfFraction](BYTE c) { return static_cast<int>(c + lfFraction * (255 - c)); });
}

COLORREF DarkenColor(COLORREF crColor, double lfFraction)
{
    if (!IsFraction(lfFraction))
        return crColor;
    return MapChannels(crColor, [lfFraction](BYTE c) { return static_cast<int>(c - lfFraction * c); });
}

COLORREF InvertColor(COLORREF crColor)
{
    return MapChannels(crColor, [](BYTE c) { return 255 - c; });
}

COLORREF PickColor(CWnd* pOwner, COLORREF crInitial)
{
    CustomColors& custom = Custom();
    EnterCriticalSection(&custom.lock);
    COLORREF colors[CUSTOM_COLOR_COUNT];
    std::copy(std::begin(custom.colors), std::end(custom.colors), colors);
    LeaveCriticalSection(&custom.lock);
    CHOOSECOLORA choice;
    choice.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    choice.rgbResult = crInitial;
    choice.lpCustColors = colors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    const BOOL bChosen = ChooseColorA(&choice);
    EnterCriticalSection(&custom.lock);
    std::copy(std::begin(colors), std::end(colors), custom.colors);
    LeaveCriticalSection(&custom.lock);
    return bChosen ? choice.rgbResult : crInitial;
}
