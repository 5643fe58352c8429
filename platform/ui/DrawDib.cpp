#include "platform/ui/DrawDib.h"

#include <mutex>
#include <unordered_set>

#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"

namespace
{
std::mutex g_mutexDrawDibs;
std::unordered_set<HDRAWDIB> g_setDrawDibs;
std::uintptr_t g_uLastDrawDib = 0;
} // namespace

HDRAWDIB DrawDibOpen()
{
    const std::lock_guard<std::mutex> lock(g_mutexDrawDibs);
    // Handles are counted up and never reused, so a closed handle names nothing.
    const auto hdd = reinterpret_cast<HDRAWDIB>(++g_uLastDrawDib);
    g_setDrawDibs.insert(hdd);
    return hdd;
}

BOOL DrawDibClose(HDRAWDIB hdd)
{
    const std::lock_guard<std::mutex> lock(g_mutexDrawDibs);
    return g_setDrawDibs.erase(hdd) ? TRUE : FALSE;
}

BOOL DrawDibDraw(HDRAWDIB hdd, HDC hdc, int xDst, int yDst, int dxDst, int dyDst,
                 const BITMAPINFOHEADER* lpbi, const void* lpBits, int xSrc, int ySrc, int dxSrc, int dySrc,
                 UINT wFlags)
{
    {
        const std::lock_guard<std::mutex> lock(g_mutexDrawDibs);
        if (!g_setDrawDibs.count(hdd))
            return FALSE;
    }
    CDC* pDC = CDC::FromHandle(hdc);
    if (!pDC || !lpbi || !lpBits)
        return FALSE;
    if (dxDst < 0 || dyDst < 0)
    {
        dxDst = dxSrc;
        dyDst = dySrc;
    }
    const int previousMode = pDC->SetStretchBltMode((wFlags & DDF_HALFTONE) ? HALFTONE : COLORONCOLOR);
    const int rows = StretchDIBits(hdc, xDst, yDst, dxDst, dyDst, xSrc, ySrc, dxSrc, dySrc, lpBits,
                                   reinterpret_cast<const BITMAPINFO*>(lpbi), DIB_RGB_COLORS, SRCCOPY);
    pDC->SetStretchBltMode(previousMode);
    return rows > 0 ? TRUE : FALSE;
}
