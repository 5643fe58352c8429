#include "console/PositionView.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/MainDAFrame.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/FrameWnd.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/SquareMDIChildWnd.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltToolBar.h"

namespace
{
constexpr int Z_TOOLTIP_MS = 15000;
constexpr int Z_BAR_GAP = 1;
// The picks need no discrete or continuous XY drift correction and no movie acquisition.
constexpr int PICK_CONDITIONS[] = {105, 106, 179};
} // namespace

BEGIN_MESSAGE_MAP(CPositionView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_CHILD_FRAME_CLOSE, &CPositionView::OnCloseRequest)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CPositionView::OnScanAreaChanged)
ON_MESSAGE(WM_XY_OFFSETS_CHANGED, &CPositionView::OnScanAreaChanged)
ON_MESSAGE(WM_X_OFFSET_CHANGED, &CPositionView::OnScanAreaChanged)
ON_MESSAGE(WM_Y_OFFSET_CHANGED, &CPositionView::OnScanAreaChanged)
ON_MESSAGE(WM_XY_GAIN_CHANGED, &CPositionView::OnScanAreaChanged)
ON_COMMAND_RANGE(ID_POSITION_MOVE, ID_POSITION_ROTATE, &CPositionView::OnPick)
ON_UPDATE_COMMAND_UI_RANGE(ID_POSITION_MOVE, ID_POSITION_ROTATE, &CPositionView::OnUpdatePick)
END_MESSAGE_MAP()

CPositionView::CPositionView() : CToolTipInterface(this) {}
CPositionView::~CPositionView() = default;

int CPositionView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    m_zBar.SetSettings(&m_settings);
    m_xyButton.SetSettings(&m_settings);
    if (!m_zBar.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, ID_Z_BAR) ||
        !m_xyButton.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 10, 10), this, ID_XY_BUTTON))
        return -1;
    m_pToolBar = std::make_unique<CZoltToolBar>(IDR_POSITION);
    if (m_pToolBar->Create(GetParentFrame()))
        m_pToolBar->ShowWindow(SW_SHOW);
    else
    {
        LogMessage("[CPositionView::OnCreate] The position window's toolbar could not be made");
        m_pToolBar.reset();
    }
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
    AddToolTipWithDuration(ID_Z_BAR, CString(), Z_TOOLTIP_MS);
}

BOOL CPositionView::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CView::PreTranslateMessage(pMsg);
}

CString CPositionView::GetToolTipHeader(UINT nID)
{
    if (nID != ID_Z_BAR)
        return CToolTipInterface::GetToolTipHeader(nID);
    static constexpr const char* STATES[] = {"Safe", "Incorrect", "Danger"};
    const int iState = m_zBar.GetZState();
    CString strText;
    strText.Format(
        "<center><font weight=bold>Z Position</center><br><br><center>Current Z status is: "
        "<font color=#000000>%s </center>",
        STATES[iState == CButtonZPosition::Z_INCORRECT || iState == CButtonZPosition::Z_DANGER ? iState : 0]);
    return strText;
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
        // The toolbar's height stays out of the square's proportion.
        pFrame->RecalcLayout();
        pSquare->UpdateBarsHeight();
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
    m_xyButton.MoveWindow(0, 0, iSquare, iSquare);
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

void CPositionView::RefreshXYButton()
{
    if (const HWND hButton = m_xyButton.GetSafeHwnd())
        ::PostMessage(hButton, WM_THREAD_UPDATE, 1, 0);
}

void CPositionView::OnDraw(CDC* /*pDC*/) {}

LRESULT CPositionView::OnScanAreaChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    m_xyButton.OnPositionChanged();
    return 0;
}

void CPositionView::OnPick(UINT nID)
{
    m_xyButton.SetMouseMode(static_cast<int>(nID - ID_POSITION_MOVE) + CButtonXYPosition::PICK_CENTRE);
}

void CPositionView::OnUpdatePick(CCmdUI* pCmdUI)
{
    bool bEnable = GetTopo() != nullptr;
    for (const int nCondition : PICK_CONDITIONS)
        bEnable = bEnable && CSystemCondition(nCondition).IsMet();
    pCmdUI->Enable(bEnable ? TRUE : FALSE);
    pCmdUI->SetCheck(m_xyButton.GetInteraction() == static_cast<int>(pCmdUI->m_nID - ID_POSITION_MOVE) +
                                                        CButtonXYPosition::PICK_CENTRE
                         ? 1
                         : 0);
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
