#include "console/ButtonPhotodiode.h"

#include <algorithm>
#include <cstdint>

#include "acquisition/PhotodiodeData.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"

namespace
{
constexpr COLORREF LASER_ON_BACKGROUND = RGB(255, 255, 255);
constexpr COLORREF LASER_OFF_BACKGROUND = RGB(0xC8, 0xC8, 0xC8);
constexpr COLORREF SQUARE_COLOR = 0xFCA000;
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr int GRID_PARTS = 6;
constexpr int CROSSHAIR_WIDTH = 3;

void DrawCrosshair(CDC& dc, const CRect& rc, int px, int py, COLORREF clr)
{
    CPen pen(PS_SOLID, CROSSHAIR_WIDTH, clr);
    CPen* pOld = dc.SelectObject(&pen);
    dc.MoveTo(rc.left, py);
    dc.LineTo(rc.right - 1, py);
    dc.MoveTo(px, rc.top);
    dc.LineTo(px, rc.bottom - 1);
    dc.SelectObject(pOld);
}
} // namespace

int CButtonPhotodiode::SpotPixel(int iStart, int nLength, int iReading, int iFactor, bool bVertical)
{
    const auto iOffset = static_cast<int>(static_cast<std::int64_t>(iFactor) * iReading * nLength / 65536);
    return iStart + nLength / 2 + (bVertical ? -iOffset : iOffset);
}

void CButtonPhotodiode::FollowReadings(CPhotodiodeData& data)
{
    const int x = CPhotodiodeData::GetLastReading(data.GetChannelX());
    const int y = CPhotodiodeData::GetLastReading(data.GetChannelY());
    SetSpot(data.m_iSpotX, data.m_iSpotY, x, y, false);
    data.m_iSpotX = x;
    data.m_iSpotY = y;
}

bool CButtonPhotodiode::IsMagnifiedSpotInside(int iX, int iY, int w, int h)
{
    const int px = SpotPixel(0, w, iX, MAGNIFICATION, false);
    const int py = SpotPixel(0, h, iY, MAGNIFICATION, true);
    return px >= 0 && px < w && py >= 0 && py < h;
}

void CButtonPhotodiode::SetSpot(int iOldX, int iOldY, int iNewX, int iNewY, bool bWhole)
{
    m_iOldX = iOldX;
    m_iOldY = iOldY;
    m_iNewX = iNewX;
    m_iNewY = iNewY;
    m_bWhole = m_bWhole || bWhole;
    if (!GetSafeHwnd())
        return;
    if (bWhole)
    {
        Invalidate(FALSE);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    const int w = rc.Width();
    const int h = rc.Height();
    // The rows and columns the crosshairs leave and reach, both magnifications.
    for (const int iFactor : {1, MAGNIFICATION})
    {
        const int x0 = SpotPixel(rc.left, w, iOldX, iFactor, false);
        const int x1 = SpotPixel(rc.left, w, iNewX, iFactor, false);
        const int y0 = SpotPixel(rc.top, h, iOldY, iFactor, true);
        const int y1 = SpotPixel(rc.top, h, iNewY, iFactor, true);
        const CRect rows(rc.left, std::min(y0, y1) - CROSSHAIR_WIDTH, rc.right,
                         std::max(y0, y1) + CROSSHAIR_WIDTH);
        const CRect columns(std::min(x0, x1) - CROSSHAIR_WIDTH, rc.top, std::max(x0, x1) + CROSSHAIR_WIDTH,
                            rc.bottom);
        InvalidateRect(&rows, FALSE);
        InvalidateRect(&columns, FALSE);
    }
}

void CButtonPhotodiode::DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/)
{
    if (!GetSafeHwnd())
        return;
    const bool bChanged = m_bWhole || m_iOldX != m_iNewX || m_iOldY != m_iNewY;
    if (m_bDrawSpot && bChanged)
        if (CDC* pDC = GetDC())
        {
            CRect rc;
            GetClientRect(&rc);
            const int w = rc.Width();
            const int h = rc.Height();
            const CElectronics* pUnit = GetElectronics();
            pDC->FillSolidRect(&rc, pUnit && pUnit->IsLaserOn() ? LASER_ON_BACKGROUND : LASER_OFF_BACKGROUND);
            CPen solid(PS_SOLID, 1, BLACK);
            CPen dotted(PS_DOT, 1, BLACK);
            CPen* pOld = pDC->SelectObject(&dotted);
            for (int k = 1; k < GRID_PARTS; ++k)
            {
                pDC->SelectObject(k == GRID_PARTS / 2 ? &solid : &dotted);
                const int y = rc.top + k * (h / GRID_PARTS);
                const int x = rc.left + k * (w / GRID_PARTS);
                pDC->MoveTo(rc.left, y);
                pDC->LineTo(rc.right, y);
                pDC->MoveTo(x, rc.top);
                pDC->LineTo(x, rc.bottom);
            }
            CPen square(PS_SOLID, 1, SQUARE_COLOR);
            pDC->SelectObject(&square);
            const int sx = rc.left + (3 * w) / 8;
            const int sy = rc.top + (3 * h) / 8;
            pDC->MoveTo(sx, sy);
            pDC->LineTo(sx + w / 4, sy);
            pDC->LineTo(sx + w / 4, sy + h / 4);
            pDC->LineTo(sx, sy + h / 4);
            pDC->LineTo(sx, sy);
            pDC->SelectObject(pOld);
            DrawCrosshair(*pDC, rc, SpotPixel(rc.left, w, m_iNewX, 1, false),
                          SpotPixel(rc.top, h, m_iNewY, 1, true), BLACK);
            if (IsMagnifiedSpotInside(m_iNewX, m_iNewY, w, h))
                DrawCrosshair(*pDC, rc, SpotPixel(rc.left, w, m_iNewX, MAGNIFICATION, false),
                              SpotPixel(rc.top, h, m_iNewY, MAGNIFICATION, true), MAGNIFIED_COLOR);
            ReleaseDC(pDC);
            m_bWhole = false;
            m_iOldX = m_iNewX;
            m_iOldY = m_iNewY;
        }
    if (CWnd* pDialog = GetParent())
        pDialog->SendMessage(WM_PHOTODIODE_VALUES, static_cast<WPARAM>(m_iNewY),
                             static_cast<LPARAM>(m_iNewX));
}
