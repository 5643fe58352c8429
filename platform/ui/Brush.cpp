#include "platform/ui/Brush.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiObjectData.h"

CBrush::CBrush(COLORREF crColor)
{
    CreateSolidBrush(crColor);
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    CreateHatchBrush(nIndex, crColor);
}

CBrush* CBrush::FromHandle(HBRUSH hBrush)
{
    return LookUpGdiHandle(hBrush, GdiKind_t::Brush) ? static_cast<CBrush*>(CGdiObject::FromHandle(hBrush))
                                                     : nullptr;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    HBRUSH hBrush = ::CreateSolidBrush(crColor);
    if (!hBrush)
        return FALSE;
    TakeHandle(hBrush);
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    HBRUSH hBrush = ::CreateHatchBrush(nIndex, crColor);
    if (!hBrush)
        return FALSE;
    TakeHandle(hBrush);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    const HGDIOBJ__* pObject =
        pBitmap ? LookUpGdiHandle(pBitmap->GetSafeHandle(), GdiKind_t::Bitmap) : nullptr;
    if (!pObject || !pObject->pBitmap)
        return FALSE;
    const QImage& image = pObject->pBitmap->ImageForReading();
    HGDIOBJ hBrush = NewGdiHandle(GdiKind_t::Brush);
    if (!hBrush)
        return FALSE;
    hBrush->brush.uStyle = BS_PATTERN;
    for (int y = 0; y < 8 && y < image.height(); ++y)
        for (int x = 0; x < 8 && x < image.width(); ++x)
            if ((image.pixel(x, y) & 0x00FFFFFFu) == 0x00FFFFFFu)
                hBrush->brush.abPattern[y] = static_cast<BYTE>(hBrush->brush.abPattern[y] | (0x80 >> x));
    TakeHandle(hBrush);
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    if (!lpLogBrush)
        return FALSE;
    switch (lpLogBrush->lbStyle)
    {
    case BS_SOLID:
        return CreateSolidBrush(lpLogBrush->lbColor);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lpLogBrush->lbHatch), lpLogBrush->lbColor);
    case BS_NULL:
        return CreateStockObject(NULL_BRUSH);
    default:
        return FALSE;
    }
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return GetObject(sizeof(LOGBRUSH), pLogBrush);
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    HGDIOBJ hBrush = NewGdiHandle(GdiKind_t::Brush);
    if (hBrush)
        hBrush->brush = {BS_SOLID, crColor & 0x00FFFFFF, 0};
    return hBrush;
}

HBRUSH CreateHatchBrush(int nIndex, COLORREF crColor)
{
    if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS)
        return nullptr;
    HGDIOBJ hBrush = NewGdiHandle(GdiKind_t::Brush);
    if (hBrush)
        hBrush->brush = {BS_HATCHED, crColor & 0x00FFFFFF, nIndex};
    return hBrush;
}
