#include "platform/ui/Bitmap.h"

#include <cstring>
#include <new>

#include "platform/ui/BmpDecoder.h"
#include "platform/ui/DCState.h"
#include "platform/ui/GdiObjectData.h"
#include "platform/win/LogSink.h"
#include "platform/win/Resources.h"

namespace
{
HBITMAP NewBitmapHandle(std::shared_ptr<CBitmapSurface> pSurface)
{
    if (!pSurface || !pSurface->IsValid())
        return nullptr;
    HGDIOBJ hBitmap = NewGdiHandle(GdiKind_t::Bitmap);
    if (hBitmap)
        hBitmap->pBitmap = std::move(pSurface);
    return hBitmap;
}
} // namespace

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap)
{
    return LookUpGdiHandle(hBitmap, GdiKind_t::Bitmap)
               ? static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap))
               : nullptr;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    HBITMAP hBitmap = ::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight);
    if (!hBitmap)
        return FALSE;
    TakeHandle(hBitmap);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    HRSRC hResource = FindResourceA(nullptr, MAKEINTRESOURCEA(static_cast<int>(nIDResource)), RT_BITMAP);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    DecodedBmp_t picture;
    if (!pBytes || DecodeBmp(pBytes, SizeofResource(nullptr, hResource), &picture) != BMP_DECODED)
    {
        LogMessage("[CBitmap::LoadBitmap] No bitmap resource %u", nIDResource);
        return FALSE;
    }
    std::shared_ptr<CBitmapSurface> pSurface;
    try
    {
        pSurface = std::make_shared<CBitmapSurface>(picture.iWidth, picture.iHeight);
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    if (!pSurface->IsValid())
        return FALSE;
    QImage& image = pSurface->ImageForDrawing();
    const BYTE* pPixel = picture.pixels.data();
    for (int y = 0; y < picture.iHeight; ++y)
    {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.iWidth; ++x, pPixel += 3)
            pLine[x] = qRgb(pPixel[0], pPixel[1], pPixel[2]);
    }
    HBITMAP hBitmap = NewBitmapHandle(std::move(pSurface));
    if (!hBitmap)
        return FALSE;
    TakeHandle(hBitmap);
    return TRUE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    if (nWidth < 1 || nHeight < 1 || nPlanes != 1 || (nBitcount != 1 && nBitcount != 24 && nBitcount != 32))
        return FALSE;
    auto pSurface = std::make_shared<CBitmapSurface>(nWidth, nHeight);
    if (!pSurface->IsValid())
        return FALSE;
    QImage& image = pSurface->ImageForDrawing();
    image.fill(Qt::black);
    if (lpBits && nBitcount == 1)
    {
        const int rowBytes = (nWidth + 15) / 16 * 2;
        for (int y = 0; y < nHeight; ++y)
        {
            const BYTE* pSource = static_cast<const BYTE*>(lpBits) + static_cast<std::size_t>(y) * rowBytes;
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < nWidth; ++x)
                pLine[x] = (pSource[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    else if (lpBits)
    {
        const LONG rowBytes = DibRowBytes(nWidth, static_cast<WORD>(nBitcount));
        const int bytesPerPixel = static_cast<int>(nBitcount / 8);
        for (int y = 0; y < nHeight; ++y)
        {
            const BYTE* pSource = static_cast<const BYTE*>(lpBits) + static_cast<std::size_t>(y) * rowBytes;
            auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < nWidth; ++x, pSource += bytesPerPixel)
                pLine[x] = qRgb(pSource[2], pSource[1], pSource[0]);
        }
    }
    HBITMAP hBitmap = NewBitmapHandle(std::move(pSurface));
    if (!hBitmap)
        return FALSE;
    TakeHandle(hBitmap);
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return GetObject(sizeof(BITMAP), pBitMap);
}

CSize CBitmap::GetBitmapDimension() const
{
    HGDIOBJ__* pData = LookUpGdiHandle(m_hObject, GdiKind_t::Bitmap);
    return pData ? CSize(pData->pBitmap->Width(), pData->pBitmap->Height()) : CSize();
}

HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight)
{
    if (nWidth < 1 || nHeight < 1)
        return nullptr;
    const HDC__* pState = LookUpDC(hDC);
    const bool bAlpha = pState && pState->pSurface && pState->pSurface->HasAlpha();
    return NewBitmapHandle(std::make_shared<CBitmapSurface>(nWidth, nHeight, bAlpha));
}
