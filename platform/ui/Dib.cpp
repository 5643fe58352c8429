#include "platform/ui/Dib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/ui/Bitmap.h"
#include "platform/ui/DCState.h"
#include "platform/win/LogSink.h"

namespace
{
// The rows xSrc .. xSrc + width, ySrc .. ySrc + height of the DIB (y from the bottom for a
// bottom-up DIB) as a top-down image, clipped to the DIB; a null image when nothing fits.
QImage DibImage(const BITMAPINFO* lpbmi, const void* lpBits, int xSrc, int ySrc, int width, int height)
{
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const WORD bitCount = header.biBitCount;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biCompression != BI_RGB ||
        (bitCount != 8 && bitCount != 24 && bitCount != 32))
        return QImage();
    const LONG dibHeight = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const bool bBottomUp = header.biHeight > 0;
    const int x0 = std::max(0, xSrc);
    const int x1 = std::min<int>(header.biWidth, xSrc + width);
    const int y0 = std::max(0, ySrc);
    const int y1 = std::min<int>(dibHeight, ySrc + height);
    if (x1 <= x0 || y1 <= y0)
        return QImage();
    QImage image;
    try
    {
        image = QImage(x1 - x0, y1 - y0, QImage::Format_RGB32);
    }
    catch (const std::bad_alloc&)
    {
        return QImage();
    }
    if (image.isNull())
        return image;
    QRgb arrColors[256];
    if (bitCount == 8)
    {
        const DWORD count = header.biClrUsed ? std::min<DWORD>(header.biClrUsed, 256) : 256;
        for (DWORD i = 0; i < 256; ++i)
        {
            const RGBQUAD& quad = lpbmi->bmiColors[i < count ? i : 0];
            arrColors[i] = qRgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
        }
    }
    const LONG rowBytes = DibRowBytes(header.biWidth, bitCount);
    const int bytesPerPixel = bitCount / 8;
    const auto* pBits = static_cast<const BYTE*>(lpBits);
    // Source rows count from the bottom in a bottom-up DIB (y from ySrc upwards), from the top in
    // a top-down one; the image rows run from the top of the picture.
    for (int row = 0; row < image.height(); ++row)
    {
        const int sourceRow = bBottomUp ? y1 - 1 - row : y0 + row;
        const BYTE* pSource = pBits + static_cast<std::size_t>(sourceRow) * rowBytes +
                              static_cast<std::size_t>(x0) * bytesPerPixel;
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(row));
        const int columns = image.width();
        if (bitCount == 8)
            for (int x = 0; x < columns; ++x)
                pLine[x] = arrColors[pSource[x]];
        else if (bitCount == 24)
            for (int x = 0; x < columns; ++x, pSource += 3)
                pLine[x] = 0xFF000000u | (static_cast<QRgb>(pSource[2]) << 16) |
                           (static_cast<QRgb>(pSource[1]) << 8) | pSource[0];
        else
            for (int x = 0; x < columns; ++x, pSource += 4)
                pLine[x] = 0xFF000000u | (static_cast<QRgb>(pSource[2]) << 16) |
                           (static_cast<QRgb>(pSource[1]) << 8) | pSource[0];
    }
    return image;
}

// Columns x0 .. x1 and rows y0 .. y1 (from the top) of a source picture, ends exclusive.
struct SourcePart_t
{
    int x0;
    int y0;
    int x1;
    int y1;
};

// The part of a source of width x height pixels stretched over the target that falls in the
// visible rectangle, with two source pixels more each side for a smooth stretch's neighbours.
SourcePart_t VisibleSourcePart(const QRect& rectTarget, const QRect& rectVisible, int width, int height)
{
    const QRect rectShown = rectTarget & rectVisible;
    if (rectShown.isEmpty())
        return {0, 0, 0, 0};
    constexpr int MARGIN = 2;
    const auto range =
        [](int from, int to, int targetStart, int targetSize, int sourceSize, int* pStart, int* pEnd)
    {
        const double lfPerPixel = static_cast<double>(sourceSize) / targetSize;
        *pStart = std::max(0, static_cast<int>(std::floor((from - targetStart) * lfPerPixel)) - MARGIN);
        *pEnd = std::min(sourceSize, static_cast<int>(std::ceil((to - targetStart) * lfPerPixel)) + MARGIN);
    };
    SourcePart_t part{};
    range(rectShown.left(), rectShown.right() + 1, rectTarget.left(), rectTarget.width(), width, &part.x0,
          &part.x1);
    range(rectShown.top(), rectShown.bottom() + 1, rectTarget.top(), rectTarget.height(), height, &part.y0,
          &part.y1);
    return part;
}
} // namespace

int StretchDIBits(HDC hDC, int xDest, int yDest, int nDestWidth, int nDestHeight, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, const void* lpBits, const BITMAPINFO* lpbmi, UINT,
                  DWORD dwRop)
{
    HDC__* pState = LookUpDC(hDC);
    const RasterOperation_t* pOperation = FindRasterOperation(dwRop);
    if (!pState || !lpBits || !lpbmi || nSrcWidth == 0 || nSrcHeight == 0 || !pOperation)
        return 0;
    bool bTargetMirrorX = false;
    bool bTargetMirrorY = false;
    const QRect rectTarget =
        pState->MapExtent(xDest, yDest, nDestWidth, nDestHeight, &bTargetMirrorX, &bTargetMirrorY);
    if (pOperation->input != RopInput_t::Source)
    {
        FillRasterOperation(pState, rectTarget, *pOperation);
        return std::abs(nSrcHeight);
    }
    // A negative source size mirrors like a negative destination size.
    const bool bMirrorX = bTargetMirrorX != (nSrcWidth < 0);
    const bool bMirrorY = bTargetMirrorY != (nSrcHeight < 0);
    const int sourceX = nSrcWidth < 0 ? xSrc + nSrcWidth : xSrc;
    const int sourceY = nSrcHeight < 0 ? ySrc + nSrcHeight : ySrc;
    const int sourceWidth = std::abs(nSrcWidth);
    const int sourceHeight = std::abs(nSrcHeight);
    // Only the source pixels that land in the clip are converted: a paint of a small part of a
    // large picture then costs that part alone.
    const SourcePart_t part =
        bMirrorX || bMirrorY
            ? SourcePart_t{0, 0, sourceWidth, sourceHeight}
            : VisibleSourcePart(rectTarget, EffectiveClip(pState).boundingRect(), sourceWidth, sourceHeight);
    if (part.x1 <= part.x0 || part.y1 <= part.y0)
        return sourceHeight;
    // Rows of the part count from the picture's top; a bottom-up DIB counts its rows from the bottom.
    const bool bBottomUp = lpbmi->bmiHeader.biHeight > 0;
    const int dibY = bBottomUp ? sourceY + sourceHeight - part.y1 : sourceY + part.y0;
    QImage image = DibImage(lpbmi, lpBits, sourceX + part.x0, dibY, part.x1 - part.x0, part.y1 - part.y0);
    if (image.isNull())
    {
        LogMessage("[StretchDIBits] Unsupported DIB or source outside it");
        return 0;
    }
    if (bMirrorX || bMirrorY)
        image = image.mirrored(bMirrorX, bMirrorY);
    // Multiplied before divided, so that the whole source gives the target rectangle exactly.
    const auto at = [](int start, int size, int index, int sourceSize)
    { return start + static_cast<double>(size) * index / sourceSize; };
    const QRectF rectPart(QPointF(at(rectTarget.x(), rectTarget.width(), part.x0, sourceWidth),
                                  at(rectTarget.y(), rectTarget.height(), part.y0, sourceHeight)),
                          QPointF(at(rectTarget.x(), rectTarget.width(), part.x1, sourceWidth),
                                  at(rectTarget.y(), rectTarget.height(), part.y1, sourceHeight)));
    if (!DrawDeviceImage(pState, rectPart, image, pOperation->mode, pState->s.iStretchMode == HALFTONE))
        return 0;
    return sourceHeight;
}

int SetDIBitsToDevice(HDC hDC, int xDest, int yDest, DWORD dwWidth, DWORD dwHeight, int xSrc, int ySrc, UINT,
                      UINT cScanLines, const void* lpBits, const BITMAPINFO* lpbmi, UINT iUsage)
{
    const int width = static_cast<int>(dwWidth);
    const int height = static_cast<int>(dwHeight);
    return StretchDIBits(hDC, xDest, yDest, width, height, xSrc, ySrc, width, height, lpBits, lpbmi, iUsage,
                         SRCCOPY)
               ? static_cast<int>(cScanLines)
               : 0;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* lpbmi, UINT, void** ppvBits, HANDLE, DWORD)
{
    if (ppvBits)
        *ppvBits = nullptr;
    if (!lpbmi)
        return nullptr;
    auto pSurface = std::make_shared<CBitmapSurface>(lpbmi->bmiHeader);
    if (!pSurface->IsValid())
    {
        LogMessage("[CreateDIBSection] Cannot make a %d x %d DIB of %d bits", lpbmi->bmiHeader.biWidth,
                   lpbmi->bmiHeader.biHeight, lpbmi->bmiHeader.biBitCount);
        return nullptr;
    }
    HGDIOBJ hBitmap = NewGdiHandle(GdiKind_t::Bitmap);
    if (!hBitmap)
        return nullptr;
    if (ppvBits)
        *ppvBits = pSurface->Bits();
    hBitmap->pBitmap = std::move(pSurface);
    return hBitmap;
}

BOOL GdiFlush()
{
    FlushAllDibSections();
    return TRUE;
}

int GetDIBits(HDC, HBITMAP hBitmap, UINT uStartScan, UINT cScanLines, void* lpvBits, BITMAPINFO* lpbmi, UINT)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hBitmap, GdiKind_t::Bitmap);
    if (!pData || !lpbmi)
        return 0;
    CBitmapSurface& surface = *pData->pBitmap;
    surface.Flush();
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const int width = surface.Width();
    const int height = surface.Height();
    if (!lpvBits)
    {
        if (header.biBitCount == 0)
        {
            header = {};
            header.biSize = sizeof(BITMAPINFOHEADER);
            header.biWidth = width;
            header.biHeight = height;
            header.biPlanes = 1;
            header.biBitCount = 32;
            header.biCompression = BI_RGB;
            header.biSizeImage = static_cast<DWORD>(DibRowBytes(width, 32) * height);
        }
        return height;
    }
    if ((header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth != width)
        return 0;
    const QImage& image = surface.ImageForReading();
    const bool bBottomUp = header.biHeight > 0;
    const LONG rowBytes = DibRowBytes(width, header.biBitCount);
    const int bytesPerPixel = header.biBitCount / 8;
    UINT copied = 0;
    // Scan line k of a bottom-up DIB is picture row height - 1 - k.
    for (UINT k = uStartScan; k < uStartScan + cScanLines && k < static_cast<UINT>(height); ++k, ++copied)
    {
        const int pictureRow = bBottomUp ? height - 1 - static_cast<int>(k) : static_cast<int>(k);
        const auto* pLine = reinterpret_cast<const QRgb*>(image.constScanLine(pictureRow));
        BYTE* pTarget = static_cast<BYTE*>(lpvBits) + static_cast<std::size_t>(k - uStartScan) * rowBytes;
        std::memset(pTarget, 0, static_cast<std::size_t>(rowBytes));
        for (int x = 0; x < width; ++x, pTarget += bytesPerPixel)
        {
            pTarget[0] = static_cast<BYTE>(qBlue(pLine[x]));
            pTarget[1] = static_cast<BYTE>(qGreen(pLine[x]));
            pTarget[2] = static_cast<BYTE>(qRed(pLine[x]));
        }
    }
    return static_cast<int>(copied);
}
