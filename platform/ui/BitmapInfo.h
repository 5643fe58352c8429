#pragma once

#include "platform/win/Types.h"

// The header of a device-independent bitmap, laid out as in BMP files (40 bytes).
#pragma pack(push, 2)
struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr DWORD BI_RGB = 0;

// The header of an uncompressed bitmap at 75 dpi, the resolution of the bitmaps the program draws
// its graphs into.
inline BITMAPINFOHEADER MakeBitmapInfoHeader(LONG width, LONG height, WORD bitsPerPixel, DWORD imageSize)
{
    constexpr LONG PIXELS_PER_METER_75_DPI = 2952;
    return BITMAPINFOHEADER{static_cast<DWORD>(sizeof(BITMAPINFOHEADER)),
                            width,
                            height,
                            1,
                            bitsPerPixel,
                            BI_RGB,
                            imageSize,
                            PIXELS_PER_METER_75_DPI,
                            PIXELS_PER_METER_75_DPI,
                            0,
                            0};
}

// One colour of a DIB's colour table.
struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// A DIB's header followed by its colour table (as many entries as the header says).
struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
using LPBITMAPINFO = BITMAPINFO*;
using LPBITMAPINFOHEADER = BITMAPINFOHEADER*;

// How a DIB's colour table is meant; a 24- or 32-bit DIB has none, so both read the same.
inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr UINT DIB_PAL_COLORS = 1;

// Bytes of one row of a DIB: rows are padded to a multiple of 4 bytes.
constexpr LONG DibRowBytes(LONG width, WORD bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}
