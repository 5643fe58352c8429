#include "platform/ui/Rgn.h"

#include <algorithm>

#include "platform/ui/GdiObjectData.h"

namespace
{
QRegion* RegionOf(HRGN hRgn)
{
    HGDIOBJ__* pData = LookUpGdiHandle(hRgn, GdiKind_t::Region);
    return pData ? &pData->region : nullptr;
}

int KindOf(const QRegion& region)
{
    return region.isEmpty() ? NULLREGION : region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
} // namespace

CRgn* CRgn::FromHandle(HRGN hRgn)
{
    return LookUpGdiHandle(hRgn, GdiKind_t::Region) ? static_cast<CRgn*>(CGdiObject::FromHandle(hRgn))
                                                    : nullptr;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    HRGN hRgn = ::CreateRectRgn(x1, y1, x2, y2);
    if (!hRgn)
        return FALSE;
    TakeHandle(hRgn);
    return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return lpRect ? CreateRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : FALSE;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(m_hObject, pRgn1 ? pRgn1->m_hObject : nullptr, pRgn2 ? pRgn2->m_hObject : nullptr,
                        nCombineMode);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(m_hObject, x, y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(m_hObject, lpRect);
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    HRGN hRgn = NewGdiHandle(GdiKind_t::Region);
    QRegion* pRegion = RegionOf(hRgn);
    if (!pRegion)
        return nullptr;
    const QRect rect =
        QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)))
            .adjusted(0, 0, -1, -1);
    if (rect.isValid())
        *pRegion = QRegion(rect);
    return hRgn;
}

int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int nCombineMode)
{
    QRegion* pDest = RegionOf(hrgnDest);
    const QRegion* pFirst = RegionOf(hrgnSrc1);
    const QRegion* pSecond = RegionOf(hrgnSrc2);
    if (!pDest || !pFirst || (nCombineMode != RGN_COPY && !pSecond))
        return RGN_ERROR;
    switch (nCombineMode)
    {
    case RGN_AND:
        *pDest = pFirst->intersected(*pSecond);
        break;
    case RGN_OR:
        *pDest = pFirst->united(*pSecond);
        break;
    case RGN_XOR:
        *pDest = pFirst->xored(*pSecond);
        break;
    case RGN_DIFF:
        *pDest = pFirst->subtracted(*pSecond);
        break;
    case RGN_COPY:
        *pDest = *pFirst;
        break;
    default:
        return RGN_ERROR;
    }
    return KindOf(*pDest);
}

BOOL PtInRegion(HRGN hRgn, int x, int y)
{
    const QRegion* pRegion = RegionOf(hRgn);
    return pRegion && pRegion->contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN hRgn, LPRECT lpRect)
{
    const QRegion* pRegion = RegionOf(hRgn);
    if (!pRegion || !lpRect)
        return RGN_ERROR;
    const QRect box = pRegion->boundingRect();
    *lpRect = pRegion->isEmpty() ? RECT{0, 0, 0, 0}
                                 : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return KindOf(*pRegion);
}
