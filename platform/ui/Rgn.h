#pragma once

#include "platform/ui/GdiObject.h"
#include "platform/win/Rect.h"

// CombineRgn and GetRgnBox answer RGN_ERROR, NULLREGION, SIMPLEREGION or COMPLEXREGION.

// An area of pixels made of rectangles (right and bottom exclusive). Any thread, one at a time.
class CRgn : public CGdiObject
{
public:
    static CRgn* FromHandle(HRGN hRgn);
    operator HRGN() const { return m_hObject; }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    // This region becomes the combination of the two (the second is not used by RGN_COPY); it
    // must exist already, as on the platform the program was written on.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL PtInRegion(int x, int y) const;
    int GetRgnBox(LPRECT lpRect) const;
};

HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int nCombineMode);
BOOL PtInRegion(HRGN hRgn, int x, int y);
int GetRgnBox(HRGN hRgn, LPRECT lpRect);
