#include "controls/LedButton.h"

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/SystemColors.h"
#include "platform/win/Rect.h"
#include "platform/win/String.h"

namespace
{
constexpr COLORREF LIT_COLOURS[] = {RGB(0x20, 0xD0, 0x20), RGB(0xFF, 0xB0, 0x00), RGB(0xE0, 0x20, 0x20)};
constexpr COLORREF DARK_LAMP = RGB(0x40, 0x50, 0x40);
constexpr COLORREF LAMP_RIM = RGB(0x30, 0x30, 0x30);
constexpr COLORREF DISABLED_CAPTION = RGB(0x7E, 0x7E, 0x7E);
// The caption starts this far right of the lamp.
constexpr int CAPTION_GAP = 4;
} // namespace

bool CLedButton::AttachToItem(int nID, CWnd* pParent)
{
    return SubclassDlgItem(static_cast<UINT>(nID), pParent) != FALSE;
}

void CLedButton::SetLit(bool bLit)
{
    if (m_bLit == bLit)
        return;
    m_bLit = bLit;
    Redraw();
}

void CLedButton::SetColourState(int iState)
{
    if (iState < STATE_ON || iState > STATE_ALARM || iState == m_iState)
        return;
    m_iState = iState;
    Redraw();
}

COLORREF CLedButton::GetLampColour() const
{
    return m_bLit ? LIT_COLOURS[m_iState] : DARK_LAMP;
}

void CLedButton::Redraw()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CLedButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const CRect rcItem(lpDrawItemStruct->rcItem);
    pDC->FillSolidRect(&rcItem, GetSysColor(COLOR_BTNFACE));
    const int iTop = rcItem.top + (rcItem.Height() - LAMP_SIZE) / 2;
    CBrush lamp(GetLampColour());
    CPen rim(PS_SOLID, 1, LAMP_RIM);
    CBrush* pOldBrush = pDC->SelectObject(&lamp);
    CPen* pOldPen = pDC->SelectObject(&rim);
    pDC->Ellipse(rcItem.left + 1, iTop, rcItem.left + 1 + LAMP_SIZE, iTop + LAMP_SIZE);
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);

    CString strCaption;
    if (GetSafeHwnd())
        GetWindowText(strCaption);
    const bool bDisabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    const COLORREF clrOldText = pDC->SetTextColor(bDisabled ? DISABLED_CAPTION : GetSysColor(COLOR_BTNTEXT));
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rcText = rcItem;
    rcText.left += 1 + LAMP_SIZE + CAPTION_GAP;
    pDC->DrawText(strCaption, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(iOldMode);
    pDC->SetTextColor(clrOldText);
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(&rcText);
}
