#pragma once

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GdiTypes.h"

// The video library's DIB drawing: a handle per view, and a draw call that scales a DIB into a
// DC, smoothly with DDF_HALFTONE.
struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

inline constexpr UINT DDF_HALFTONE = 0x1000;

HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB hdd);
// A destination size of -1 x -1 draws at the source's size; source coordinates count from the
// DIB's bottom-left corner for a bottom-up DIB, as StretchDIBits takes them.
BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                 const BITMAPINFOHEADER* lpbi, const void* lpBits, int xSrc, int ySrc, int dxSrc, int dySrc,
                 UINT wFlags);
