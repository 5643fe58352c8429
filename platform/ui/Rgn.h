#pragma once

#include "platform/ui/GdiObject.h"
#include "platform/win/Rect.h"

// A region: a set of whole pixels, as the drawing layer clips and fills with it and as a window
// takes its shape from it (SetWindowRgn). Like rectangles, the shapes leave out their right and
// bottom edges. CombineRgn, CopyRgn, OffsetRgn and GetRgnBox answer the kind of the result
// (NULLREGION, SIMPLEREGION, COMPLEXREGION) or RGN_ERROR. Any thread, one at a time.
class CRgn : public CGdiObject
{
public:
    static CRgn* FromHandle(HRGN hRgn);
    operator HRGN() const { return m_hObject; }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT lpRect);
    // Corners rounded by an ellipse of x3 x y3; it covers one pixel less to the right and bottom
    // than a rectangle region would, as on the platform the program was designed on.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    // nPolyFillMode ALTERNATE or WINDING.
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode);

    // This region := the two joined by the mode (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; RGN_COPY
    // takes the first and needs no second). This region must exist already, as on the platform
    // the program was written on.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    int CopyRgn(const CRgn* pRgnSrc);
    int OffsetRgn(int x, int y);
    BOOL PtInRegion(int x, int y) const;
    // The smallest rectangle around the region; (0, 0, 0, 0) for an empty one.
    int GetRgnBox(LPRECT lpRect) const;
};

HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
HRGN CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode);
int CombineRgn(HRGN hDest, HRGN hSrc1, HRGN hSrc2, int nCombineMode);
BOOL PtInRegion(HRGN hRgn, int x, int y);
int GetRgnBox(HRGN hRgn, LPRECT lpRect);
