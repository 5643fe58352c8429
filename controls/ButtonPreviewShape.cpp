#include "controls/ButtonPreviewShape.h"

SIZE* CButtonPreviewShape::MakeSquare(SIZE* pRemoved)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    SIZE removed = {0, 0};
    if (GetWindowPlacement(&placement))
    {
        RECT& rect = placement.rcNormalPosition;
        const LONG nWidth = rect.right - rect.left;
        const LONG nHeight = rect.bottom - rect.top;
        LONG nSide = nHeight;
        if (nWidth < nHeight)
        {
            removed.cy = nHeight - nWidth;
            nSide = nWidth;
        }
        else
            removed.cx = nWidth - nHeight;
        rect.right = rect.left + nSide;
        rect.bottom = rect.top + nSide;
        m_bSquare = true;
        SetWindowPlacement(&placement);
    }
    if (pRemoved)
        *pRemoved = removed;
    return pRemoved;
}
