#include "platform/ui/Pen.h"

#include "platform/ui/GdiObjectData.h"

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    CreatePen(nPenStyle, nWidth, crColor);
}

CPen* CPen::FromHandle(HPEN hPen)
{
    return LookUpGdiHandle(hPen, GdiKind_t::Pen) ? static_cast<CPen*>(CGdiObject::FromHandle(hPen)) : nullptr;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    HPEN hPen = ::CreatePen(nPenStyle, nWidth, crColor);
    if (!hPen)
        return FALSE;
    TakeHandle(hPen);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
    return lpLogPen
               ? CreatePen(static_cast<int>(lpLogPen->lopnStyle), lpLogPen->lopnWidth.x, lpLogPen->lopnColor)
               : FALSE;
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return GetObject(sizeof(LOGPEN), pLogPen);
}

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    const int iStyle = nPenStyle & PS_STYLE_MASK;
    if (iStyle > PS_INSIDEFRAME)
        return nullptr;
    HGDIOBJ hPen = NewGdiHandle(GdiKind_t::Pen);
    if (!hPen)
        return nullptr;
    const int iWidth = nWidth < 0 ? 0 : nWidth;
    // The dashed styles exist only for thin pens.
    const bool bThinStyle = iStyle >= PS_DASH && iStyle <= PS_DASHDOTDOT;
    hPen->pen = {bThinStyle && iWidth > 1 ? PS_SOLID : iStyle, iWidth, crColor & 0x00FFFFFF};
    return hPen;
}
