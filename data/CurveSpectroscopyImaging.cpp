#include "data/CurveSpectroscopyImaging.h"

#include "foundation/Logger.h"

RECT CCurveSpectroscopyImaging::GetRect(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_arrRects.GetSize())
    {
        LogMessage("[CCurveSpectroscopyImaging::GetRect] No rectangle %d among %d", iIndex,
                   m_arrRects.GetSize());
        return RECT{};
    }
    return m_arrRects[iIndex];
}
