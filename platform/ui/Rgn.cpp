#include "platform/ui/Rgn.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/GdiObjectData.h"

namespace
{
int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

HRGN NewRegion(const QRegion& region)
{
    HGDIOBJ hRgn = NewGdiHandle(GdiKind_t::Region);
    if (hRgn)
        hRgn->region = region;
    return hRgn;
}

QRect NormalRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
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

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    HRGN hRgn = ::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3);
    if (!hRgn)
        return FALSE;
    TakeHandle(hRgn);
    return TRUE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    HRGN hRgn = ::CreatePolygonRgn(lpPoints, nCount, nPolyFillMode);
    if (!hRgn)
        return FALSE;
    TakeHandle(hRgn);
    return TRUE;
}

int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    return ::CombineRgn(m_hObject, pRgn1 ? pRgn1->m_hObject : nullptr, pRgn2 ? pRgn2->m_hObject : nullptr,
                        nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    return CombineRgn(pRgnSrc, nullptr, RGN_COPY);
}

int CRgn::OffsetRgn(int x, int y)
{
    HGDIOBJ__* pData = LookUpGdiHandle(m_hObject, GdiKind_t::Region);
    if (!pData)
        return RGN_ERROR;
    pData->region.translate(x, y);
    return RegionKind(pData->region);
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
    return NewRegion(QRegion(NormalRect(x1, y1, x2, y2)));
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // One pixel less to the right and bottom than the rectangle, as on the platform the program
    // was designed on, whose callers add that pixel back.
    const QRect rect = NormalRect(x1, y1, x2, y2);
    QPainterPath path;
    path.addRoundedRect(
        QRectF(rect.left(), rect.top(), std::max(rect.width() - 1, 0), std::max(rect.height() - 1, 0)),
        std::abs(x3) / 2.0, std::abs(y3) / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon()));
}

HRGN CreatePolygonRgn(const POINT* lpPoints, int nCount, int nPolyFillMode)
{
    if (!lpPoints || nCount < 0 || (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING))
        return nullptr;
    QPolygon polygon(nCount);
    for (int i = 0; i < nCount; ++i)
        polygon[i] = QPoint(lpPoints[i].x, lpPoints[i].y);
    return NewRegion(QRegion(polygon, nPolyFillMode == ALTERNATE ? Qt::OddEvenFill : Qt::WindingFill));
}

int CombineRgn(HRGN hDest, HRGN hSrc1, HRGN hSrc2, int nCombineMode)
{
    HGDIOBJ__* pDest = LookUpGdiHandle(hDest, GdiKind_t::Region);
    const HGDIOBJ__* pSrc1 = LookUpGdiHandle(hSrc1, GdiKind_t::Region);
    const HGDIOBJ__* pSrc2 = LookUpGdiHandle(hSrc2, GdiKind_t::Region);
    if (!pDest || !pSrc1 || (nCombineMode != RGN_COPY && !pSrc2))
        return RGN_ERROR;
    switch (nCombineMode)
    {
    case RGN_AND:
        pDest->region = pSrc1->region & pSrc2->region;
        break;
    case RGN_OR:
        pDest->region = pSrc1->region | pSrc2->region;
        break;
    case RGN_XOR:
        pDest->region = pSrc1->region ^ pSrc2->region;
        break;
    case RGN_DIFF:
        pDest->region = pSrc1->region - pSrc2->region;
        break;
    case RGN_COPY:
        pDest->region = pSrc1->region;
        break;
    default:
        return RGN_ERROR;
    }
    return RegionKind(pDest->region);
}

BOOL PtInRegion(HRGN hRgn, int x, int y)
{
    const HGDIOBJ__* pData = LookUpGdiHandle(hRgn, GdiKind_t::Region);
    return pData && pData->region.contains(QPoint(x, y)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN hRgn, LPRECT lpRect)
{
    const HGDIOBJ__* pData = LookUpGdiHandle(hRgn, GdiKind_t::Region);
    if (!pData || !lpRect)
        return RGN_ERROR;
    const QRect box = pData->region.boundingRect();
    *lpRect = {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return RegionKind(pData->region);
}
