#pragma once

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/GdiTypes.h"

// Device-independent bitmaps: rows bottom-up for a positive height, top-down for a negative one,
// each padded to 4 bytes; 24 and 32 bits per pixel (blue, green, red), and 8 bits through the
// colour table that follows the header.

// Draws the source rectangle (xSrc, ySrc counted from the DIB's bottom-left corner for a
// bottom-up DIB) into the destination rectangle in logical units; negative destination sizes
// mirror. The stretch mode HALFTONE scales smoothly. The number of source rows, 0 on failure.
int StretchDIBits(HDC hDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage,
                  DWORD dwRop);
// The same at the source's size.
int SetDIBitsToDevice(HDC hDC, int xDest, int yDest, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc,
                      UINT uStartScan, UINT cScanLines, const void* lpBits, const BITMAPINFO* lpbmi,
                      UINT iUsage);
// A bitmap of 24 or 32 bits per pixel whose bits (*ppvBits) the program reads and writes. What
// DCs draw on it reaches the bits at GdiFlush, when its DC lets it go or is deleted, and at
// GetDIBits; bits written by the program are seen by the next drawing that starts after that.
HBITMAP CreateDIBSection(HDC hDC, const BITMAPINFO* lpbmi, UINT iUsage, void** ppvBits, HANDLE hSection,
                         DWORD dwOffset);
// Flushes the drawing of every DIB section into its bits.
BOOL GdiFlush();
// Copies rows of the bitmap into the bits in the header's format (24 or 32 bits); with null bits
// only fills the header (size, bit count 32, image size) when its bit count is 0. The number of
// rows copied, 0 on failure.
int GetDIBits(HDC hDC, HBITMAP hBitmap, UINT uStartScan, UINT cScanLines, void* lpvBits, BITMAPINFO* lpbmi,
              UINT uUsage);
