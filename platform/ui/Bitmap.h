#pragma once

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GdiObject.h"
#include "platform/win/Size.h"

class CDC;

// A bitmap that a memory DC draws on. Colour bitmaps of the screen's depth (32 bits), or DIB
// sections whose bits the program reads and writes (Gdi.h).
// The resource type under which the build keeps BMP files.
inline constexpr LPCSTR RT_BITMAP = "BITMAP";

class CBitmap : public CGdiObject
{
public:
    static CBitmap* FromHandle(HBITMAP hBitmap);
    operator HBITMAP() const { return m_hObject; }

    // White at first; FALSE for a size below 1 x 1 or without memory. A DC that draws with alpha
    // (a layered window's, or one holding a bitmap with alpha) gives a bitmap with alpha,
    // transparent at first.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // The program's bitmap resource (RT_BITMAP) of the number; FALSE, with a log line, when it is
    // missing or damaged.
    BOOL LoadBitmap(UINT nIDResource);
    // Bits of 24 or 32 bits per pixel, rows top-down and padded to 4 bytes, or of 1 bit per pixel
    // (bit 7 of a byte the left pixel, set for white), rows padded to 2 bytes; null bits give a
    // black bitmap.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetBitmapDimension() const;
};

HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
