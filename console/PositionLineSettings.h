#pragma once

#include "platform/win/Types.h"

// One pen of the position window's pictures: a colour, a pen style (0 solid, 1 dash, 3 dash-dot)
// and a width in pixels.
class CPositionLineSettings
{
public:
    CPositionLineSettings() = default;
    CPositionLineSettings(COLORREF crColor, int iStyle, int iWidth)
        : m_crColor(crColor), m_iStyle(iStyle), m_iWidth(iWidth)
    {
    }
    explicit CPositionLineSettings(COLORREF crColor) : m_crColor(crColor) {}
    virtual ~CPositionLineSettings() = default;

    COLORREF m_crColor = RGB(0, 0, 0);
    int m_iStyle = 0;
    int m_iWidth = 1;
};
