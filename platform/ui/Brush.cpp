#include "platform/ui/Brush.h"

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
