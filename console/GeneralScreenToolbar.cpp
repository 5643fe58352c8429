#include "console/GeneralScreenToolbar.h"

#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "controls/ColorButton.h"
#include "controls/NumericColorEdit.h"
#include "foundation/Logger.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ToolBarTypes.h"
#include "resources/Resource.h"

namespace
{
constexpr const char* LABEL_TEXT = "Range (nm) :";
constexpr const char* RANGE_TITLE = "Wizard Range";
constexpr const char* AUTO_SCALE_TEXT = "Auto Scale";
// A separator's width while the controls are hidden.
constexpr int HIDDEN_WIDTH = 6;

bool IsWizardFrame()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->m_bIsWizardDAFrame;
}
} // namespace

BEGIN_MESSAGE_MAP(CGeneralScreenToolbar, CZoltToolBar)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CGeneralScreenToolbar::OnNumericValueChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CGeneralScreenToolbar::OnNumericEnter)
ON_WM_HSCROLL()
ON_COMMAND(IDC_EDIT_WIZARD_AUTO, &CGeneralScreenToolbar::OnAutoScale)
ON_UPDATE_COMMAND_UI(IDC_EDIT_WIZARD_AUTO, &CGeneralScreenToolbar::OnUpdateAutoScale)
END_MESSAGE_MAP()

CGeneralScreenToolbar::CGeneralScreenToolbar(CParentChannelsView* pView)
    : CZoltToolBar(IDR_MAIN_CHANNEL), m_pView(pView)
{
}

CGeneralScreenToolbar::~CGeneralScreenToolbar() = default;

BOOL CGeneralScreenToolbar::LoadToolBar(UINT nIDResource)
{
    if (!CZoltToolBar::LoadToolBar(nIDResource))
        return FALSE;
    if (!m_pRangeEdit && !CreateWizardControls())
        LogMessage("[CGeneralScreenToolbar::LoadToolBar] The wizard's range controls were not made");
    ShowWizardControls(IsWizardFrame());
    return TRUE;
}

BOOL CGeneralScreenToolbar::CreateWizardControls()
{
    const int iPlace = GetCount() - 1;
    if (iPlace < 0 || !(GetButtonStyle(iPlace) & TBBS_SEPARATOR))
        return FALSE;
    const COLORREF white = RGB(255, 255, 255);
    m_pLabel = std::make_unique<CStatic>();
    m_pRangeEdit = std::make_unique<CNumericColorEdit>(this, white, white, white, white, RGB(0, 0, 0));
    m_pScrollBar = std::make_unique<CScrollBar>();
    m_pAutoScale = std::make_unique<CColorButton>();
    const RECT none = {0, 0, 1, 1};
    if (!m_pLabel->Create(LABEL_TEXT, WS_CHILD | SS_CENTER, none, this, IDC_EDIT_WIZARD_TAG) ||
        !m_pRangeEdit->Create(WS_CHILD | WS_BORDER, none, this, IDC_EDIT_WIZARD_RANGE) ||
        !m_pScrollBar->Create(WS_CHILD | SBS_HORZ, none, this, IDC_EDIT_WIZARD_SCROLL) ||
        !m_pAutoScale->Create("", WS_CHILD | BS_OWNERDRAW, none, this, IDC_EDIT_WIZARD_AUTO))
    {
        m_pAutoScale.reset();
        m_pScrollBar.reset();
        m_pRangeEdit.reset();
        m_pLabel.reset();
        return FALSE;
    }
    const CViewerChannelSettings* pSlot = PictureSlot();
    m_pRangeEdit->SubclassEdit(IDC_EDIT_WIZARD_RANGE, this, false, 7, 4, true, pSlot ? pSlot->m_lfRange : 1.0,
                               RANGE_TITLE);
    m_pRangeEdit->SetSteps(1, 0.1, 0.01, 0.001);
    m_pAutoScale->SetFrameColor(GetSysColor(COLOR_BTNFACE), false);
    AddControlToolTip(m_pAutoScale.get(), IDC_EDIT_WIZARD_AUTO, AUTO_SCALE_TEXT);
    return TRUE;
}

bool CGeneralScreenToolbar::AreWizardControlsShown() const
{
    return m_pRangeEdit && m_pRangeEdit->IsWindowVisible();
}

void CGeneralScreenToolbar::ShowWizardGroups(bool bWizard)
{
    // Only a change is applied, so that buttons the user hid stay hidden outside the wizard.
    if (bWizard == m_bWizardGroupsHidden)
        return;
    const int iFirst = CommandToIndex(ID_POINTS_LAYER_SHOW);
    const int iLast = CommandToIndex(ID_CHANNELS_RESET_IMAGES);
    if (iFirst < 1 || iLast < iFirst)
        return;
    // The separator before the points goes with them.
    for (int i = iFirst - 1; i <= iLast; ++i)
        SetButtonHidden(i, bWizard ? TRUE : FALSE);
    m_bWizardGroupsHidden = bWizard;
}

void CGeneralScreenToolbar::ShowWizardControls(bool bShow)
{
    ShowWizardGroups(bShow);
    if (!m_pRangeEdit)
        return;
    const int iPlace = GetCount() - 1;
    const int iWidth = bShow ? LABEL_WIDTH + EDIT_WIDTH + SCROLL_WIDTH + BUTTON_WIDTH : HIDDEN_WIDTH;
    SetButtonInfo(iPlace, 0, TBBS_SEPARATOR, iWidth);
    CRect place;
    GetItemRect(iPlace, &place);
    const int cy = place.Height();
    struct Control_t
    {
        CWnd* pWnd;
        int iWidth;
        double lfHeight;
        int iExtra;
    };
    const Control_t CONTROLS[] = {{m_pLabel.get(), LABEL_WIDTH, 0.9, 0},
                                  {m_pRangeEdit.get(), EDIT_WIDTH, 0.8, 2},
                                  {m_pScrollBar.get(), SCROLL_WIDTH, 0.92, 0},
                                  {m_pAutoScale.get(), BUTTON_WIDTH, 0.95, 0}};
    int x = place.left;
    for (const Control_t& control : CONTROLS)
    {
        const int iHeight = static_cast<int>(cy * control.lfHeight) + control.iExtra;
        control.pWnd->MoveWindow(x, place.top + (cy - iHeight) / 2, control.iWidth, iHeight, FALSE);
        control.pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        x += control.iWidth;
    }
    if (bShow)
        ShowViewRange();
}

void CGeneralScreenToolbar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CZoltToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    const bool bWizard = IsWizardFrame();
    if (m_pRangeEdit && bWizard != AreWizardControlsShown())
        ShowWizardControls(bWizard);
    else if (bWizard && CWnd::GetFocus() != m_pRangeEdit.get())
        ShowViewRange();
}

void CGeneralScreenToolbar::ShowViewRange()
{
    const CViewerChannelSettings* pSlot = PictureSlot();
    if (m_pRangeEdit && pSlot && m_pRangeEdit->GetValue() != pSlot->m_lfRange)
        m_pRangeEdit->SetValue(pSlot->m_lfRange, false, true);
}

CViewerChannelSettings* CGeneralScreenToolbar::PictureSlot() const
{
    CViewerSettings* pWindow = m_pView ? m_pView->GetWindowSettings(0) : nullptr;
    return pWindow ? pWindow->GetChannelSettings(0) : nullptr;
}

LRESULT CGeneralScreenToolbar::OnNumericValueChanged(WPARAM, LPARAM lParam)
{
    CViewerChannelSettings* pSlot = PictureSlot();
    if (!pSlot || !m_pRangeEdit || reinterpret_cast<CNumericColorEdit*>(lParam) != m_pRangeEdit.get())
        return 0;
    pSlot->m_lfRange = m_pRangeEdit->GetValue();
    // The picture's own range, hidden here, shows the same when the wizard ends.
    if (CNumericColorEdit* pViewEdit = m_pView->GetRangeEdit(0); pViewEdit && pViewEdit->GetSafeHwnd())
        pViewEdit->SetValue(pSlot->m_lfRange, false, true);
    return 0;
}

LRESULT CGeneralScreenToolbar::OnNumericEnter(WPARAM, LPARAM)
{
    if (CWnd* pFrame = GetParent())
        pFrame->SetFocus();
    return 0;
}

void CGeneralScreenToolbar::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar)
{
    if (!m_pRangeEdit || pScrollBar != m_pScrollBar.get() ||
        (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    // Stepped as the picture's own scroll bar steps it; the edit's notice applies the range.
    m_pRangeEdit->Step(nSBCode == SB_LINERIGHT);
    if (nSBCode == SB_LINELEFT && m_pRangeEdit->GetValue() < CParentChannelsView::MIN_STEPPED_RANGE)
        m_pRangeEdit->SetValue(CParentChannelsView::MIN_STEPPED_RANGE);
}

void CGeneralScreenToolbar::OnAutoScale()
{
    if (!m_pView)
        return;
    m_pView->UpdateChannelsAndRedraw(0, nullptr);
    ShowViewRange();
}

void CGeneralScreenToolbar::OnUpdateAutoScale(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
