#pragma once

#include "platform/ui/GdiObject.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/Rect.h"

// CombineRgn's modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;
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

// GUI thread: the window shows (and takes the mouse) only inside the region, in its own
// coordinates; a null region gives it all of its rectangle back. The window owns the region from
// then on and deletes it when it gets another one or ends; the caller must not delete it. 0 when
// the window or the region does not exist.
int SetWindowRgn(HWND hWnd, HRGN hRgn, BOOL bRedraw);
// Copies the window's region into an existing region: its kind, or RGN_ERROR when the window
// has none.
int GetWindowRgn(HWND hWnd, HRGN hRgn);
