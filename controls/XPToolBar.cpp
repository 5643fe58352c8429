#include "controls/XPToolBar.h"

#include "controls/BrushDC.h"
#include "controls/HlsColor.h"
#include "controls/PenDC.h"
#include "foundation/ColorArithmetic.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Icon.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/SystemColors.h"
#include "platform/win/Resources.h"

BEGIN_MESSAGE_MAP(CXPToolBar, CToolBar)
ON_WM_PAINT()
ON_MESSAGE(WM_NCPAINT, &CXPToolBar::OnNcPaint)
END_MESSAGE_MAP()

namespace
{
// The width of a drop-down button's arrow part, and where its divider stands.
constexpr int ARROW_PART = 13;
constexpr int ARROW_DIVIDER = 14;

COLORREF BarColor()
{
    return HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0);
}
COLORREF CheckedFill()
{
    return LightenColor(GetSysColor(COLOR_HIGHLIGHT), 0.9);
}
COLORREF HotFill()
{
    return LightenColor(GetSysColor(COLOR_HIGHLIGHT), 0.65);
}
COLORREF HotCheckedFill()
{
    return LightenColor(GetSysColor(COLOR_HIGHLIGHT), 0.6);
}
COLORREF HotShadow()
{
    return HLSTransform(GetSysColor(COLOR_HIGHLIGHT), 30, -66);
}
COLORREF IndeterminateShadow()
{
    return HLSTransform(GetSysColor(COLOR_BTNFACE), -20, 0);
}
COLORREF SeparatorColor()
{
    return HLSTransform(GetSysColor(COLOR_BTNFACE), -15, 0);
}

// A one-pixel frame just inside the rectangle.
void FrameWith(CDC& dc, const CRect& rect, COLORREF crColor)
{
    const CPenDC pen(dc, crColor);
    const CBrushDC brush(dc, CBrushDC::CLR_NONE_BRUSH);
    dc.Rectangle(&rect);
}

// The image's shape in one colour.
void DrawSilhouette(CDC& dc, HIMAGELIST hImages, int iImage, CPoint point, COLORREF crColor)
{
    HICON hIcon = ImageList_GetIcon(hImages, iImage, 0);
    if (!hIcon)
        return;
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(hImages, &cx, &cy);
    CBrush brush(crColor);
    dc.DrawState(point, CSize(cx, cy), hIcon, DST_ICON | DSS_MONO, &brush);
    DestroyIcon(hIcon);
}

bool Meets(const CRect& rect, const CRect& rcClip)
{
    return rect.left < rcClip.right && rcClip.left < rect.right && rect.top < rcClip.bottom &&
           rcClip.top < rect.bottom;
}
} // namespace

CXPToolBar::CXPToolBar()
{
    SetButtonsPaintedByBar(TRUE);
}

CXPToolBar::~CXPToolBar() = default;

BOOL CXPToolBar::LoadToolBarByName(LPCTSTR lpszResourceName)
{
    if (!CToolBar::LoadToolBar(lpszResourceName))
        return FALSE;
    SetBorders(2, 2, 3, 2);
    SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    ModifyStyle(0, TBSTYLE_FLAT);
    return TRUE;
}

BOOL CXPToolBar::LoadToolBar(UINT nIDResource)
{
    return LoadToolBarByName(MAKEINTRESOURCEA(static_cast<int>(nIDResource)));
}

void CXPToolBar::CreateBackgroundBrush()
{
    // Rows of one word; the four 32-bit words hold the eight rows.
    static const DWORD s_adwHorz[4] = {0x000000FF, 0x000000FF, 0x000000FF, 0x000000FF};
    static const DWORD s_adwVert[4] = {0x00AA00AA, 0x00AA00AA, 0x00AA00AA, 0x00AA00AA};
    m_brushHorzGripper.DeleteObject();
    m_brushVertGripper.DeleteObject();
    CBitmap bitmap;
    if (bitmap.CreateBitmap(8, 8, 1, 1, s_adwHorz))
        m_brushHorzGripper.CreatePatternBrush(&bitmap);
    CBitmap bitmapVert;
    if (bitmapVert.CreateBitmap(8, 8, 1, 1, s_adwVert))
        m_brushVertGripper.CreatePatternBrush(&bitmapVert);
}

bool CXPToolBar::IsButtonEnabled(UINT nID)
{
    const int nIndex = CommandToIndex(nID);
    TBBUTTON button{};
    if (nIndex < 0 ||
        !SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)))
        return false;
    return (button.fsState & TBSTATE_ENABLED) != 0;
}

LRESULT CXPToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CToolBar::WindowProc(message, wParam, lParam);
    if (message == TB_GETBUTTON && m_nPlaceholderMode != 0 && lResult)
    {
        auto* pButton = reinterpret_cast<TBBUTTON*>(lParam);
        if ((pButton->fsStyle & TBSTYLE_SEP) && pButton->idCommand != 0)
            pButton->fsState =
                static_cast<BYTE>(m_nPlaceholderMode == 1 ? pButton->fsState | TBSTATE_HIDDEN
                                                          : pButton->fsState & ~TBSTATE_HIDDEN);
    }
    return lResult;
}

CSize CXPToolBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    const bool bUpright = (dwMode & LM_VERTDOCK) != 0;
    m_nPlaceholderMode = bUpright ? 1 : 2;
    const CSize size = CToolBar::CalcDynamicLayout(nLength, dwMode);
    m_nPlaceholderMode = 0;
    if (!(dwMode & LM_COMMIT))
        return size;
    for (int i = 0; i < GetCount(); ++i)
    {
        TBBUTTON button{};
        SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        CWnd* pControl =
            button.idCommand != 0 && (button.fsStyle & TBSTYLE_SEP) ? GetDlgItem(button.idCommand) : nullptr;
        if (!pControl)
            continue;
        const auto nID = static_cast<WPARAM>(button.idCommand);
        if (bUpright)
        {
            SendMessage(TB_HIDEBUTTON, nID, MAKELPARAM(TRUE, 0));
            pControl->ShowWindow(SW_HIDE);
            continue;
        }
        SendMessage(TB_HIDEBUTTON, nID, MAKELPARAM(FALSE, 0));
        CRect rect;
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        const CRect rcSlot(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
        CRect rcControl;
        pControl->GetWindowRect(&rcControl);
        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
        if (rcSlot.Width() == rcControl.Width())
            nFlags |= SWP_NOSIZE;
        pControl->SetWindowPos(nullptr, rcSlot.left, rcSlot.top, rcSlot.Width(), rcSlot.Height(), nFlags);
    }
    return size;
}

void CXPToolBar::OnPaint()
{
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    dc.FillSolidRect(&rcClip, BarColor());
    CPoint ptCursor;
    BOOL bLeftDown = FALSE;
    GetMouseState(&ptCursor, &bLeftDown);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int nCount = static_cast<int>(SendMessage(TB_BUTTONCOUNT));
    const int nHotItem = static_cast<int>(SendMessage(TB_GETHOTITEM));
    for (int i = 0; i < nCount; ++i)
    {
        CRect rect;
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rect));
        if (Meets(rect, rcClip))
            PaintButton(dc, i, nHotItem, ptCursor, bLeftDown, rcClient);
    }
}

void CXPToolBar::PaintButton(CDC& dc, int nIndex, int nHotItem, CPoint ptCursor, BOOL bLeftDown,
                             const CRect& rcClient)
{
    TBBUTTON button{};
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&button)) ||
        (button.fsState & TBSTATE_HIDDEN))
        return;
    CRect rect;
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rect));
    const bool bEnabled = (button.fsState & TBSTATE_ENABLED) != 0;
    const bool bChecked = (button.fsState & TBSTATE_CHECKED) != 0;
    const bool bIndeterminate = (button.fsState & TBSTATE_INDETERMINATE) != 0;
    const bool bDropDown = (button.fsStyle & TBSTYLE_DROPDOWN) != 0;
    const COLORREF crHighlight = GetSysColor(COLOR_HIGHLIGHT);
    bool bHot = nIndex == nHotItem && bEnabled;
    bool bPressed = false;

    if (bIndeterminate)
    {
        const CPenDC pen(dc, GetSysColor(COLOR_BTNSHADOW));
        dc.MoveTo(rect.left, rect.bottom - 1);
        dc.LineTo(rect.left, rect.top);
        dc.LineTo(rect.right - 1, rect.top);
        dc.LineTo(rect.right - 1, rect.bottom - 1);
        dc.LineTo(rect.left, rect.bottom - 1);
        bHot = true;
    }
    else if (bHot || bChecked)
    {
        bPressed = bLeftDown && rect.PtInRect(ptCursor);
        if (bDropDown && bPressed)
        {
            // A press on the arrow part is no press of the button.
            if (ptCursor.x < rect.right - ARROW_PART)
                rect.right -= ARROW_PART;
            else
                bPressed = false;
        }
        dc.FillSolidRect(&rect, CheckedFill());
        if (bDropDown)
        {
            const CPenDC pen(dc, GetSysColor(COLOR_BTNSHADOW));
            if (bHot)
                dc.FillSolidRect(&rect, HotFill());
            if (bPressed)
            {
                FrameWith(dc, CRect(rect.right - 1, rect.top, rect.right + ARROW_PART, rect.bottom),
                          crHighlight);
                rect.right += ARROW_PART;
            }
            else
            {
                dc.MoveTo(rect.right - ARROW_DIVIDER, rect.top);
                dc.LineTo(rect.right - ARROW_DIVIDER, rect.bottom);
            }
        }
        FrameWith(dc, rect, crHighlight);
    }

    if (button.fsStyle & TBSTYLE_SEP)
    {
        // A separator with a command id holds a control, which paints itself.
        if (button.idCommand != 0)
            return;
        const CPenDC pen(dc, SeparatorColor());
        if (button.fsState & TBSTATE_WRAP)
        {
            dc.MoveTo(rcClient.left + 2, rect.bottom - 4);
            dc.LineTo(rcClient.right - 2, rect.bottom - 4);
        }
        else
        {
            const int x = (rect.left + rect.right) / 2 - 1;
            dc.MoveTo(x, rect.top + 2);
            dc.LineTo(x, rect.bottom - 2);
        }
        return;
    }

    if (bDropDown)
    {
        COLORREF crArrow = bEnabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
        if (bHot && !bIndeterminate)
            crArrow = RGB(0, 0, 0);
        const CPenDC pen(dc, crArrow);
        const int nMiddle = (rect.top + rect.bottom) / 2;
        dc.MoveTo(rect.right - 9, nMiddle - 1);
        dc.LineTo(rect.right - 4, nMiddle - 1);
        dc.MoveTo(rect.right - 8, nMiddle);
        dc.LineTo(rect.right - 5, nMiddle);
        dc.SetPixel(rect.right - 7, nMiddle + 1, pen.GetColor());
        rect.right -= ARROW_DIVIDER;
        if (bHot)
            dc.FillSolidRect(&rect, HotFill());
    }

    if (button.iBitmap < 0)
        return;
    const auto hImages = reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST));
    if (bEnabled && bHot && !bPressed)
    {
        dc.FillSolidRect(&rect, bChecked ? HotCheckedFill() : HotFill());
        FrameWith(dc, rect, crHighlight);
        DrawSilhouette(dc, hImages, button.iBitmap, CPoint(rect.left + 4, rect.top + 4),
                       bIndeterminate ? IndeterminateShadow() : HotShadow());
    }
    if (!bEnabled)
    {
        dc.FillSolidRect(&rect, BarColor());
        const int nOffset = bIndeterminate ? 4 : 3;
        DrawSilhouette(dc, hImages, button.iBitmap, CPoint(rect.left + nOffset, rect.top + nOffset),
                       GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    const int nOffset = bHot && !bPressed ? 2 : 3;
    ImageList_Draw(hImages, button.iBitmap, dc.GetSafeHdc(), rect.left + nOffset, rect.top + nOffset,
                   ILD_TRANSPARENT);
}

LRESULT CXPToolBar::OnNcPaint(WPARAM, LPARAM)
{
    EraseNonClient();
    return 0;
}

void CXPToolBar::EraseNonClient()
{
    CClientDC dc(this);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    CRect rcInside = rcWindow;
    CalcInsideRect(rcInside, (GetBarStyle() & (CBRS_ORIENT_HORZ | CBRS_FLOATING)) ? TRUE : FALSE);
    dc.ExcludeClipRect(&rcInside);
    DrawBorders(&dc, rcWindow);
    dc.IntersectClipRect(&rcWindow);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()));
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    DrawGripper(&dc, rcWindow);
}

void CXPToolBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if (!m_brushHorzGripper.GetSafeHandle())
        CreateBackgroundBrush();
    pDC->FillSolidRect(&rect, BarColor());
    const DWORD dwStyle = GetBarStyle();
    if (dwStyle & CBRS_FLOATING)
        return;
    if (dwStyle & CBRS_ORIENT_HORZ)
    {
        const CRect rcGripper(rect.left + 4, rect.top + 6, rect.left + 7, rect.bottom - 6);
        pDC->FillRect(&rcGripper, &m_brushHorzGripper);
    }
    else
    {
        const CRect rcGripper(rect.left + 6, rect.top + 4, rect.right - 6, rect.top + 7);
        pDC->FillRect(&rcGripper, &m_brushVertGripper);
    }
}

void CXPToolBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const DWORD dwStyle = GetBarStyle();
    if (!(dwStyle & CBRS_BORDER_ANY))
        return;
    const COLORREF crFace = GetSysColor(COLOR_BTNFACE);
    const int cx = rect.Width();
    const int cy = rect.Height();
    if (dwStyle & CBRS_BORDER_RIGHT)
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, cy, crFace);
    if (dwStyle & CBRS_BORDER_BOTTOM)
        pDC->FillSolidRect(rect.left, rect.bottom - 1, cx, 1, crFace);
    if (dwStyle & CBRS_BORDER_TOP)
        pDC->FillSolidRect(rect.left, rect.top, cx - 1, 1, crFace);
    if (dwStyle & CBRS_BORDER_LEFT)
        pDC->FillSolidRect(rect.left, rect.top, 1, cy - 1, crFace);
    if (dwStyle & CBRS_BORDER_TOP)
        ++rect.top;
    if (dwStyle & CBRS_BORDER_RIGHT)
        --rect.right;
    if (dwStyle & CBRS_BORDER_BOTTOM)
        --rect.bottom;
    if (dwStyle & CBRS_BORDER_LEFT)
        ++rect.left;
}
