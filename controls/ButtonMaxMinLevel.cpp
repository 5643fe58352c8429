#include "controls/ButtonMaxMinLevel.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"

namespace
{
float ClampLevel(float fLevel)
{
    return std::clamp(fLevel, -1.0f, 1.0f);
}

// How much lighter the red and green of an inactive bar are.
constexpr double INACTIVE_LIGHTENING = 1.16;
constexpr COLORREF ACTIVE_STRIP_COLOR = RGB(0, 0, 0);
} // namespace

void CButtonMaxMinLevel::SetLevels(float fUpper, float fLower)
{
    m_fUpper = ClampLevel(fUpper);
    m_fLower = ClampLevel(fLower);
    DrawIfChanged();
}

void CButtonMaxMinLevel::SetSecondLevels(float fUpper, float fLower)
{
    m_fSecondUpper = ClampLevel(fUpper);
    m_fSecondLower = ClampLevel(fLower);
    DrawIfChanged();
}

void CButtonMaxMinLevel::SetHeldLevels(float fUpper, float fLower)
{
    m_fHeldUpper = ClampLevel(fUpper);
    m_fHeldLower = ClampLevel(fLower);
    DrawIfChanged();
}

CButtonMaxMinLevel::Look_t CButtonMaxMinLevel::GetLook() const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nLength = m_bVertical ? rcClient.Height() : rcClient.Width();
    Look_t look;
    look.iWidth = rcClient.Width();
    look.iHeight = rcClient.Height();
    const bool tbFlags[] = {m_bShowSecondRange, m_bVertical, m_bScaleStrip, m_bShowHeldRanges, m_bInactive};
    std::copy(std::begin(tbFlags), std::end(tbFlags), look.tbFlags);
    const COLORREF tclrColours[] = {m_clrBackground, m_clrFirst, m_clrHeldFirst, m_clrSecond,
                                    m_clrHeldSecond};
    std::copy(std::begin(tclrColours), std::end(tclrColours), look.tclrColours);
    const float tfLevels[] = {m_fUpper,     m_fLower,     m_fSecondUpper,     m_fSecondLower,
                              m_fHeldUpper, m_fHeldLower, m_fHeldSecondUpper, m_fHeldSecondLower};
    for (std::size_t i = 0; i < std::size(tfLevels); ++i)
        look.tiPixels[i] = LevelToPixel(tfLevels[i], nLength);
    return look;
}

void CButtonMaxMinLevel::DrawIfChanged()
{
    if (GetSafeHwnd() && GetLook() != m_lastDrawn)
        DrawItem(nullptr);
}

void CButtonMaxMinLevel::SetBackgroundColors(COLORREF clrBackground, COLORREF clrHeldFirst,
                                             COLORREF clrHeldSecond)
{
    m_clrBackground = clrBackground;
    m_clrHeldFirst = clrHeldFirst;
    m_clrHeldSecond = clrHeldSecond;
}

void CButtonMaxMinLevel::SetBackgroundColor(COLORREF clrBackground)
{
    SetBackgroundColors(clrBackground, clrBackground, clrBackground);
}

int CButtonMaxMinLevel::LevelToPixel(float fLevel, int nLength)
{
    const int iPixel =
        std::min(static_cast<int>((static_cast<double>(fLevel) + 1.0) * nLength * 0.5), nLength - 1);
    return std::max(iPixel, 0);
}

COLORREF CButtonMaxMinLevel::InactiveBackground(COLORREF clrBackground)
{
    const auto Lighter = [](BYTE byValue) { return static_cast<int>(byValue * INACTIVE_LIGHTENING) & 0xFF; };
    return RGB(Lighter(GetRValue(clrBackground)), Lighter(GetGValue(clrBackground)),
               GetBValue(clrBackground));
}

void CButtonMaxMinLevel::DrawItem(LPDRAWITEMSTRUCT)
{
    if (!GetSafeHwnd())
        return;
    CDC* pDC = GetDC();
    if (!pDC)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcBar = rcClient;
    int iHalf = 0;
    if (m_bScaleStrip && m_bVertical)
    {
        iHalf = rcClient.Height() / 2;
        rcBar.left = rcClient.left + rcClient.Width() / 3;
    }
    else if (m_bScaleStrip)
    {
        iHalf = rcClient.Width() / 2;
        rcBar.top = rcClient.top + rcClient.Height() / 3;
    }
    CPen penWhite(PS_SOLID, 0, RGB(255, 255, 255));
    CPen* pOldPen = pDC->SelectObject(&penWhite);
    const COLORREF clrBackground = m_bInactive ? InactiveBackground(m_clrBackground) : m_clrBackground;
    pDC->FillSolidRect(&rcClient, clrBackground);
    if (m_bScaleStrip)
        DrawStrip(pDC, rcClient, rcBar, iHalf);
    if (!m_bInactive)
    {
        const bool bHeldDiffers = m_fHeldUpper != m_fUpper || m_fHeldLower != m_fLower ||
                                  m_fHeldSecondUpper != m_fSecondUpper ||
                                  m_fHeldSecondLower != m_fSecondLower;
        const bool bHeldVisible = m_clrHeldFirst != clrBackground || m_clrHeldSecond != clrBackground;
        if (m_bShowHeldRanges && bHeldDiffers && bHeldVisible)
            DrawRanges(pDC, m_fHeldUpper, m_fHeldLower, m_fHeldSecondUpper, m_fHeldSecondLower,
                       m_clrHeldFirst, m_clrHeldSecond, rcBar);
        DrawRanges(pDC, m_fUpper, m_fLower, m_fSecondUpper, m_fSecondLower, m_clrFirst, m_clrSecond, rcBar);
    }
    pDC->SelectObject(pOldPen);
    ReleaseDC(pDC);
    m_lastDrawn = GetLook();
}

void CButtonMaxMinLevel::DrawStrip(CDC* pDC, const CRect& rcClient, const CRect& rcBar, int iHalf) const
{
    const COLORREF clrStrip = m_bInactive ? INACTIVE_STRIP_COLOR : ACTIVE_STRIP_COLOR;
    const int s = iHalf / 3;
    const int t = (2 * iHalf) / 3;
    if (m_bVertical)
    {
        pDC->FillSolidRect(CRect(rcClient.left, rcClient.top, rcBar.left, rcClient.bottom), clrStrip);
        pDC->MoveTo(rcClient.left, iHalf);
        pDC->LineTo(rcBar.left, iHalf);
        for (const int y :
             {iHalf + s, iHalf + t, static_cast<int>(rcClient.bottom) - 1, iHalf - s, iHalf - t, 0})
        {
            pDC->MoveTo(rcClient.left, y);
            pDC->LineTo(rcBar.left / 2, y);
        }
        return;
    }
    pDC->FillSolidRect(CRect(rcClient.left, rcClient.top, rcClient.right, rcBar.top), clrStrip);
    pDC->MoveTo(iHalf, rcClient.top);
    pDC->LineTo(iHalf, rcBar.top);
    for (const int x : {iHalf + s, iHalf + t, static_cast<int>(rcClient.right) - 1, iHalf - s, iHalf - t, 0})
    {
        pDC->MoveTo(x, rcClient.top);
        pDC->LineTo(x, rcBar.top / 2);
    }
}

void CButtonMaxMinLevel::DrawRanges(CDC* pDC, float fFirstUpper, float fFirstLower, float fSecondUpper,
                                    float fSecondLower, COLORREF clrFirst, COLORREF clrSecond,
                                    const CRect& rcBar) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int h = rcClient.Height();
    const int w = rcClient.Width();
    const auto Range = [&](float fUpper, float fLower)
    {
        return m_bVertical
                   ? CRect(rcBar.left, h - LevelToPixel(fUpper, h), rcBar.right,
                           h - LevelToPixel(fLower, h) + 1)
                   : CRect(LevelToPixel(fLower, w), rcBar.top, LevelToPixel(fUpper, w) + 1, rcBar.bottom);
    };
    pDC->FillSolidRect(Range(fFirstUpper, fFirstLower), clrFirst);
    if (m_bShowSecondRange)
        pDC->FillSolidRect(Range(fSecondUpper, fSecondLower), clrSecond);
}
