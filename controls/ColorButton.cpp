#include "controls/ColorButton.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/BrushManager.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
// The focus frame lies this far inside the button.
constexpr int FOCUS_INSET = 4;
// The longest caption the button shows.
constexpr int CAPTION_LENGTH = 512;
constexpr COLORREF BEVEL_ONE_RING_LIGHT = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF BEVEL_ONE_RING_DARK = RGB(0x7E, 0x7E, 0x7E);
constexpr COLORREF BEVEL_SUNKEN_INNER_DARK = RGB(0x01, 0x01, 0x01);
constexpr COLORREF FIGURE_ORANGE = RGB(0xFF, 0x99, 0x00);

CRect Inset(const CRect& rect, int iBy)
{
    return CRect(rect.left + iBy, rect.top + iBy, rect.right - iBy, rect.bottom - iBy);
}

struct FigureStroke_t
{
    int iPen;
    double lfX1;
    double lfY1;
    double lfX2;
    double lfY2;
};

// Pen 0 the stick, pen 1 its rays, pen 2 the orange strokes.
constexpr FigureStroke_t FIGURE_STROKES[] = {
    {0, 0.25, 0.75, 0.5, 0.5},   {1, 0.45, 0.25, 0.55, 0.35}, {1, 0.75, 0.25, 0.65, 0.35},
    {1, 0.75, 0.55, 0.65, 0.45}, {2, 0.6, 0.15, 0.6, 0.35},   {2, 0.85, 0.4, 0.65, 0.4},
};
} // namespace

bool CColorButton::AttachToItem(int nID, CWnd* pParent, COLORREF clrFace, COLORREF clrCaption,
                                COLORREF clrDisabledCaption, int iBevel)
{
    if (!SubclassDlgItem(static_cast<UINT>(nID), pParent))
        return false;
    m_clrFace = clrFace;
    m_clrCaption = clrCaption;
    m_clrDisabledCaption = clrDisabledCaption;
    m_iBevel = iBevel;
    return true;
}

void CColorButton::SetCaptionColor(COLORREF clrCaption, bool bRedraw)
{
    m_clrCaption = clrCaption;
    if (bRedraw && GetSafeHwnd())
        Invalidate(TRUE);
}

void CColorButton::SetFrameColor(COLORREF clrFace, bool bRedraw)
{
    m_clrFace = clrFace;
    if (bRedraw && GetSafeHwnd())
        Invalidate(TRUE);
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const CRect rcItem(lpDrawItemStruct->rcItem);
    const CRect rcFocus = Inset(rcItem, FOCUS_INSET);
    char szCaption[CAPTION_LENGTH + 1] = {};
    if (GetSafeHwnd())
        GetWindowText(szCaption, CAPTION_LENGTH);
    const CString strCaption = szCaption;
    const UINT nState = lpDrawItemStruct->itemState;

    FillFace(pDC, rcItem);
    DrawBevel(pDC, rcItem, m_iBevel);
    DrawCaption(pDC, rcItem, m_clrCaption, strCaption);
    if (nState & ODS_FOCUS)
    {
        pDC->DrawFocusRect(&rcFocus);
        if (nState & ODS_SELECTED)
        {
            FillFace(pDC, rcItem);
            DrawBevel(pDC, rcItem, -1);
            CRect rcPressed = rcItem;
            rcPressed.OffsetRect(1, 1);
            DrawCaption(pDC, rcPressed, m_clrCaption, strCaption);
            pDC->DrawFocusRect(&rcFocus);
        }
    }
    else if (nState & ODS_DISABLED)
        DrawCaption(pDC, rcItem, m_clrDisabledCaption, strCaption);

    if (m_iMarker == 1)
    {
        const COLORREF clrCaption = m_clrCaption;
        if (GetSafeHwnd() && !IsWindowEnabled())
            m_clrCaption = DISABLED_FIGURE_COLOR;
        DrawMarkerFigure(pDC, rcItem);
        m_clrCaption = clrCaption;
    }
}

void CColorButton::FillFace(CDC* pDC, const CRect& rect) const
{
    CBrushManager* pBrushes = GetBrushManager();
    if (CBrush* pBrush = pBrushes ? pBrushes->GetBrush(m_clrFace) : nullptr)
        pDC->FillRect(&rect, pBrush);
    else
        pDC->FillSolidRect(&rect, m_clrFace);
}

void CColorButton::DrawBevel(CDC* pDC, CRect rect, int iBevel)
{
    const int nRings = std::abs(iBevel);
    for (int i = 0; i < nRings; ++i)
    {
        COLORREF clrLight = BEVEL_ONE_RING_LIGHT;
        COLORREF clrDark = BEVEL_ONE_RING_DARK;
        if (nRings > 1)
        {
            const int iLight = 192 + 63 / (i + 1);
            const int iDark = 255 / (i + 2);
            clrLight = PALETTERGB(iLight, iLight, iLight);
            clrDark = PALETTERGB(iDark, iDark, iDark);
        }
        const bool bSunken = iBevel < 0;
        const COLORREF clrTopLeft = bSunken ? clrDark : clrLight;
        COLORREF clrBottomRight = bSunken ? clrLight : clrDark;
        if (bSunken && nRings > 1 && i == nRings - 1)
            clrBottomRight = BEVEL_SUNKEN_INNER_DARK;
        DrawLine(pDC, rect.left, rect.top, rect.right, rect.top, clrTopLeft);
        DrawLine(pDC, rect.left, rect.top, rect.left, rect.bottom, clrTopLeft);
        DrawLine(pDC, rect.left + 1, rect.bottom - 1, rect.right, rect.bottom - 1, clrBottomRight);
        DrawLine(pDC, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom, clrBottomRight);
        rect = Inset(rect, 1);
    }
}

void CColorButton::DrawCaption(CDC* pDC, const CRect& rect, COLORREF clrCaption,
                               const CString& strCaption) const
{
    const COLORREF clrOldText = pDC->SetTextColor(clrCaption);
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText = rect;
    pDC->DrawText(strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(iOldMode);
    pDC->SetTextColor(clrOldText);
}

void CColorButton::DrawLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clrLine)
{
    CPen pen(PS_SOLID, 1, clrLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(pOldPen);
}

void CColorButton::DrawMarkerFigure(CDC* pDC, const CRect& rect) const
{
    const int w = rect.Width();
    CPen pens[3];
    pens[0].CreatePen(PS_DASH, std::max(2, w / 10), m_clrCaption);
    pens[1].CreatePen(PS_DASH, std::max(1, w / 20), m_clrCaption);
    pens[2].CreatePen(PS_DASH, std::max(1, w / 20), FIGURE_ORANGE);
    CPen* pOldPen = pDC->SelectObject(&pens[0]);
    for (const FigureStroke_t& stroke : FIGURE_STROKES)
    {
        pDC->SelectObject(&pens[stroke.iPen]);
        DrawScaledLine(pDC, rect, stroke.lfX1, stroke.lfY1, stroke.lfX2, stroke.lfY2, false, false);
    }
    pDC->SelectObject(pOldPen);
}

void CColorButton::DrawScaledLine(CDC* pDC, const CRect& rect, double lfX1, double lfY1, double lfX2,
                                  double lfY2, bool bMirrorX, bool bMirrorY)
{
    const auto X = [&](double lf)
    { return rect.left + static_cast<int>((bMirrorX ? 1.0 - lf : lf) * rect.Width()); };
    const auto Y = [&](double lf)
    { return rect.top + static_cast<int>((bMirrorY ? 1.0 - lf : lf) * rect.Height()); };
    pDC->MoveTo(X(lfX1), Y(lfY1));
    pDC->LineTo(X(lfX2), Y(lfY2));
}
