#include "controls/SplashScreenExStatic.h"

#include <algorithm>

#include "platform/kits/xImage.h"

namespace
{
// Captions stand right above their items here.
constexpr int CAPTION_HEIGHT = 12;
constexpr int TEXT_TOP = 5;
} // namespace

CSplashScreenExStatic::CSplashScreenExStatic() : CZoltExtendedGUI(this)
{
    m_bDraggable = false;
}

void CSplashScreenExStatic::Attach(CWnd* pWndNotify, LPCTSTR lpszText, int nTimeout, DWORD dwStyle, int x,
                                   int y)
{
    m_ptDefault = CPoint(x, y);
    SetNotifyWindow(pWndNotify);
    // The picture answers the mouse (its hover shift, its drag and its click area), which a static
    // leaves to the window under it otherwise.
    ModifyStyle(0, SS_NOTIFY);
    const CxImage* pPicture = GetPicture();
    const int cx = pPicture ? static_cast<int>(pPicture->GetWidth()) : 0;
    const int cy = pPicture ? static_cast<int>(pPicture->GetHeight()) : 0;
    if (m_hWnd)
    {
        SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
        RedrawWindow();
    }
    m_strText = lpszText ? lpszText : "";
    m_nTimeout = nTimeout;
    m_dwStyle = dwStyle;
    m_nWidth = cx;
    m_nHeight = cy;
    m_rcText = CRect(0, std::min(TEXT_TOP, cy), cx, cy);
    CalcPosition(cx, cy);
}

void CSplashScreenExStatic::SetText(const CString& strText)
{
    m_strText = strText;
    if (m_hWnd)
        RedrawWindow();
}

void CSplashScreenExStatic::SetTextRect(const CRect& rect)
{
    // Texts are drawn in the dialog's coordinates.
    m_rcText = rect;
    m_rcText.OffsetRect(m_ptDefault.x, m_ptDefault.y);
    if (m_hWnd)
        RedrawWindow();
}

void CSplashScreenExStatic::DrawWindow(CDC* pDC)
{
    Draw(pDC);
    DrawTexts(pDC, CPoint(-m_ptDefault.x, -m_ptDefault.y), CAPTION_HEIGHT, 0);
}

BOOL CSplashScreenExStatic::EraseBackground(CDC* pDC)
{
    SaveOrRestoreBackground(pDC);
    return TRUE;
}
