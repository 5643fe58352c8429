#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/TopoDlgBar.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/GuiThread.h"

namespace
{
constexpr COLORREF BAR_GREY = RGB(200, 200, 200);
constexpr COLORREF BAR_GREEN = RGB(0, 255, 0);
constexpr COLORREF BAR_RED = RGB(240, 0, 0);
constexpr COLORREF SCALE_RED = RGB(252, 40, 40);
constexpr int Z_FULL_SCALE = 32767;

// The client rectangle of the bar's control, narrowed by a pixel on either side; false while the
// control does not exist.
bool BarRect(const CWnd* pBar, CRect* pRect)
{
    if (!pBar || !pBar->GetSafeHwnd())
        return false;
    pBar->GetClientRect(pRect);
    ++pRect->left;
    --pRect->right;
    return true;
}

// A worker thread must not draw: it posts.
bool OnGuiThread(const char* pszCaller)
{
    if (IsGuiThread())
        return true;
    LogMessage("[CTopoDlgBar::%s] Called off the GUI thread: nothing drawn", pszCaller);
    return false;
}
} // namespace

void CTopoDlgBar::DrawZPositionBar(bool bUseValue, int iZ)
{
    if (!OnGuiThread("DrawZPositionBar"))
        return;
    CWnd* pGreen = GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR));
    CRect rect;
    if (!BarRect(pGreen, &rect))
        return;
    if (!bUseValue)
        iZ = GetCurrentZ();
    if (iZ < -32768)
        iZ = 0;
    iZ = std::min(iZ, Z_FULL_SCALE);
    const int iHalf = rect.Height() / 2;
    const int iTop = static_cast<int>((1.0 - static_cast<double>(iZ) / Z_FULL_SCALE) * iHalf);
    {
        CClientDC dc(pGreen);
        dc.FillSolidRect(rect.left, s_iZBarTop, rect.Width(), rect.bottom - s_iZBarTop, BAR_GREY);
        dc.FillSolidRect(rect.left, iTop, rect.Width(), rect.bottom - iTop, BAR_GREEN);
    }
    s_iZBarTop = iTop;
    CWnd* pScale = GetDlgItem(static_cast<int>(IDC_STATIC_CENTER_SCALE_BAR));
    if (!pScale || !pScale->GetSafeHwnd())
        return;
    CRect scale;
    pScale->GetClientRect(&scale);
    CClientDC dc(pScale);
    dc.FillSolidRect(0, 0, scale.Width(), 2, SCALE_RED);
    dc.FillSolidRect(0, scale.bottom - 2, scale.Width(), 2, SCALE_RED);
    dc.FillSolidRect(0, rect.top + iHalf - 1, scale.Width(), 2, SCALE_RED);
}

void CTopoDlgBar::DrawErrorBar(double lfScale, bool bFull)
{
    if (!OnGuiThread("DrawErrorBar"))
        return;
    CWnd* pRed = GetDlgItem(static_cast<int>(IDC_STATIC_RED_BAR));
    CRect rect;
    const CTopo* pTopo = GetTopo();
    if (!pTopo || !BarRect(pRed, &rect))
        return;
    double lfPercent = 100.0;
    pTopo->GetErrorPercentage(lfScale, &lfPercent);
    const int iTop =
        lfPercent >= 100.0 ? rect.top : rect.bottom - static_cast<int>(rect.Height() * lfPercent / 100.0);
    CClientDC dc(pRed);
    if (bFull)
    {
        dc.FillSolidRect(&rect, BAR_GREY);
        dc.FillSolidRect(rect.left, iTop, rect.Width(), rect.bottom - iTop, BAR_RED);
    }
    else if (iTop < s_iErrorBarTop)
        dc.FillSolidRect(rect.left, iTop, rect.Width(), s_iErrorBarTop - iTop, BAR_RED);
    else
        dc.FillSolidRect(rect.left, s_iErrorBarTop, rect.Width(), iTop - s_iErrorBarTop, BAR_GREY);
    s_iErrorBarTop = iTop;
}

void CTopoDlgBar::RefreshAfterWithdrawal()
{
    OnErrorBarUpdate(0, 0);
}

LRESULT CTopoDlgBar::OnZPositionUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // No long-time Z stabilisation exists yet to give its own Z: the bar shows the board's.
    DrawZPositionBar(false, 0);
    return 0;
}

LRESULT CTopoDlgBar::OnErrorBarUpdate(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    for (const int iWindow : {DSP_WINDOW_APPROACH_MOTOR_DIALOG, DSP_WINDOW_SCAN_BAR})
        PostToDspWindow(iWindow, WM_Z_POSITION_UPDATE, 0, 0);
    DrawErrorBar(GetEdit(EDIT_ERROR_PERCENTAGE)->GetValue(), false);
    return 0;
}
