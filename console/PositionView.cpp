#include "console/PositionView.h"

#include <algorithm>

#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/MainDAFrame.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/SquareMDIChildWnd.h"

namespace
{
constexpr UINT ID_Z_BAR = 1001;
constexpr int Z_BAR_GAP = 1;
constexpr COLORREF XY_BACKGROUND = RGB(255, 255, 255);
} // namespace

BEGIN_MESSAGE_MAP(CPositionView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_CHILD_FRAME_CLOSE, &CPositionView::OnCloseRequest)
END_MESSAGE_MAP()

int CPositionView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_zBar.SetSettings(&m_settings);
    if (!m_zBar.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, ID_Z_BAR))
        return -1;
    // A stored placement off the screen's top or left is not taken.
    CIniFile* pIni = GetIniFile();
    WINDOWPLACEMENT stored{};
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pIni && ParseWindowPlacement(pIni->GetString(PLACEMENT_SECTION, PLACEMENT_KEY), &stored) &&
        stored.rcNormalPosition.left >= 0 && stored.rcNormalPosition.top >= 0)
        pFrame->SetWindowPlacement(&stored);
    return 0;
}

void CPositionView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(GetParentFrame()))
    {
        pSquare->EnableRatioAtFullWidth();
        pSquare->UpdateBarsHeight();
    }
    m_bInitialized = true;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetWindowText("Position");
    const CCommonApp* pApp = GetCommonApp();
    SetShowZBar(!(pApp && pApp->IsWizardDAFrame()));
}

int CPositionView::GetStoredSide()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !pIni->HasKey(SIZE_SECTION, SIZE_KEY))
        return MINIMUM_SIDE;
    return std::max(MINIMUM_SIDE, static_cast<int>(pIni->GetNumber(SIZE_SECTION, SIZE_KEY)));
}

void CPositionView::FitWindow()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame)
        return;
    if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
    {
        pSquare->SetRatio(m_settings.GetXYProportion());
        pSquare->SetMinimumHeight(MINIMUM_SIDE);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pFrame->IsZoomed() && pFrame->GetWindowPlacement(&placement))
    {
        placement.showCmd = SW_RESTORE;
        if (placement.rcNormalPosition.top < MINIMUM_TOP)
        {
            const int iHeight = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
            placement.rcNormalPosition.top = MINIMUM_TOP;
            placement.rcNormalPosition.bottom = MINIMUM_TOP + iHeight;
        }
        pFrame->SetWindowPlacement(&placement);
    }
    CRect rcFrame;
    CRect rcView;
    pFrame->GetWindowRect(&rcFrame);
    GetClientRect(&rcView);
    const int iExtraWidth = std::max(0, rcFrame.Width() - rcView.Width());
    const int iExtraHeight = std::max(0, rcFrame.Height() - rcView.Height());
    // Height to spare: the frame's ratio takes it down to the square's proportion of the width.
    const int iSide = GetStoredSide();
    pFrame->SetWindowPos(nullptr, 0, 0, iSide + iExtraWidth, 2 * iSide + iExtraHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pFrame->RecalcLayout();
}

void CPositionView::LayoutButtons()
{
    if (!m_bInitialized || !m_zBar.GetSafeHwnd())
        return;
    CRect rc;
    GetClientRect(&rc);
    const int iSquare = rc.Height();
    if (m_settings.IsZBarShown())
    {
        m_zBar.MoveWindow(iSquare + Z_BAR_GAP, 0, std::max(1, rc.Width() - iSquare - Z_BAR_GAP), rc.Height());
        m_zBar.ShowWindow(SW_SHOW);
    }
    else
        m_zBar.ShowWindow(SW_HIDE);
    Invalidate(FALSE);
}

void CPositionView::SetShowZBar(bool bShow)
{
    m_settings.SetShowZBar(bShow);
    FitWindow();
    LayoutButtons();
}

void CPositionView::RefreshZBar()
{
    if (const HWND hBar = m_zBar.GetSafeHwnd())
        ::PostMessage(hBar, WM_THREAD_UPDATE, 0, 0);
}

void CPositionView::OnDraw(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.left + rc.Height(), rc.bottom), XY_BACKGROUND);
}

void CPositionView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    LayoutButtons();
}

LRESULT CPositionView::OnCloseRequest(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        ::PostMessage(pFrame->GetSafeHwnd(), WM_COMMAND, ID_POSITION, 0);
    return 0;
}

void CPositionView::OnDestroy()
{
    if (CMainDAFrame* pMain = GetMainDAFrame(); pMain && pMain->m_pPositionView == this)
        pMain->m_pPositionView = nullptr;
    CIniFile* pIni = GetIniFile();
    CFrameWnd* pFrame = GetParentFrame();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pIni && pFrame && pFrame->GetWindowPlacement(&placement))
        pIni->SetString(PLACEMENT_SECTION, PLACEMENT_KEY, FormatWindowPlacement(placement));
    CRect rcView;
    GetClientRect(&rcView);
    if (pIni && m_bInitialized)
        pIni->SetNumber(SIZE_SECTION, SIZE_KEY, rcView.Width());
    CView::OnDestroy();
}
