#include "console/PositionView.h"

#include <algorithm>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanMessages.h"
#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/MainDAFrame.h"
#include "console/SquareToolWindow.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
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
constexpr int BACKGROUND_SHOWN_CONDITION = 200;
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
ON_COMMAND(ID_POSITION_TOGGLE_BACKGROUND_IMAGE, &CPositionView::OnToggleBackgroundImage)
ON_UPDATE_COMMAND_UI(ID_POSITION_TOGGLE_BACKGROUND_IMAGE, &CPositionView::OnUpdateToggleBackgroundImage)
ON_COMMAND(ID_POSITION_DISCARD_BACKGROUND_IMAGE, &CPositionView::OnDiscardBackgroundImage)
ON_UPDATE_COMMAND_UI(ID_POSITION_DISCARD_BACKGROUND_IMAGE, &CPositionView::OnUpdateDiscardBackgroundImage)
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
    SetPositionXYPictureWindow(m_xyButton.GetSafeHwnd());
    m_pToolBar = std::make_unique<CZoltToolBar>(IDR_POSITION);
    if (m_pToolBar->Create(GetParentFrame()))
        m_pToolBar->ShowWindow(SW_SHOW);
    else
    {
        LogMessage("[CPositionView::OnCreate] The position window's toolbar could not be made");
        m_pToolBar.reset();
    }
    square_tool_window::RestorePlacement(GetParentFrame(), PLACEMENT_KEY);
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
    SetShowZBar(!(pApp && pApp->IsAcquisitionWizard()));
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
        "<center><font weight=bold>Z Position</center><br><br><bmp idres=%d><br><br><center>Current Z status "
        "is: <font color=#000000>%s </center>",
        IDB_POSITION_Z_TOOLTIP,
        STATES[iState == CButtonZPosition::Z_INCORRECT || iState == CButtonZPosition::Z_DANGER ? iState : 0]);
    return strText;
}

int CPositionView::GetStoredSide()
{
    return square_tool_window::GetStoredSide();
}

void CPositionView::FitWindow()
{
    square_tool_window::Fit(this, m_settings.GetXYProportion());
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

void CPositionView::OnToggleBackgroundImage()
{
    m_xyButton.SetShowBackgroundImage(!m_xyButton.IsBackgroundImageShown());
    RefreshXYButton();
}

void CPositionView::OnUpdateToggleBackgroundImage(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(CSystemCondition(BACKGROUND_SHOWN_CONDITION).IsMet() ? 1 : 0);
}

void CPositionView::OnDiscardBackgroundImage()
{
    if (CDADoc* pDoc = GetDADoc())
        pDoc->DiscardPositionBackgroundImage();
    RefreshXYButton();
}

void CPositionView::OnUpdateDiscardBackgroundImage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CSystemCondition(BACKGROUND_SHOWN_CONDITION).IsMet() ? TRUE : FALSE);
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
    if (GetPositionXYPictureWindow() == m_xyButton.GetSafeHwnd())
        SetPositionXYPictureWindow(nullptr);
    square_tool_window::StorePlacement(this, PLACEMENT_KEY, m_bInitialized);
    CView::OnDestroy();
}
