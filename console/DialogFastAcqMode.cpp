#include "console/DialogFastAcqMode.h"

#include <new>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/SystemCondition.h"

namespace
{
constexpr UINT CHANNEL_LISTS[] = {IDC_COMBO_FAST_ACQ_MODE_CHN_0, IDC_COMBO_FAST_ACQ_MODE_CHN_1};
constexpr int MAX_DATA_INDEX = 86;
constexpr int CONDITION_NO_GENERAL_SPECTROSCOPY_IMAGING = 213;
constexpr int CONDITION_NO_PI_SEARCH = 146;

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, "", BS_AUTOCHECKBOX | BS_PUSHLIKE, 4, 4, 16, 14},
    {IDC_STATIC, "Allowed channels:", BS_GROUPBOX, 2, 40, 146, 44},
};

// The input channels of the standard kind acquired now, in the manager's order.
std::vector<const CChannelInput*> AcquiredInputs()
{
    std::vector<const CChannelInput*> arrChannels;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    for (int i = 0; pInputs && i < pInputs->GetChannelCount(); ++i)
        if (const auto* pChannel = dynamic_cast<const CChannelInput*>(pInputs->GetChannel(i));
            pChannel && pChannel->IsAcquired() && pChannel->GetPrimaryGroup() == PRIMARY_GROUP_STANDARD)
            arrChannels.push_back(pChannel);
    return arrChannels;
}

// The DSP thread held around the work and given its action back.
template <typename Work> void WithThreadHeld(Work work)
{
    CMicro* pMicro = GetMicro();
    const BOOL bStopped = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    work();
    if (bStopped)
        pMicro->RestartThread();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFastAcqMode, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, &CDialogFastAcqMode::OnActivateButton)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_FAST_ACQ_MODE_CHN_0, IDC_COMBO_FAST_ACQ_MODE_CHN_1,
                 &CDialogFastAcqMode::OnChannelChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogFastAcqMode::OnEditEnter)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogFastAcqMode::OnEditEnter)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, &CDialogFastAcqMode::OnUpdateActivate)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FAST_FREQUENCY, &CDialogFastAcqMode::OnUpdateFrequency)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_FAST_FREQUENCY, &CDialogFastAcqMode::OnUpdateFrequency)
END_MESSAGE_MAP()

CDialogFastAcqMode::CDialogFastAcqMode()
    : m_pEditFrequency(std::make_unique<CNumericColorEdit>(
          this, RGB(255, 255, 255), RGB(200, 200, 200), RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0)))
{
}

CDialogFastAcqMode::~CDialogFastAcqMode() = default;

BOOL CDialogFastAcqMode::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 150, 90);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    auto pLabel = std::make_unique<CStatic>();
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pLabel->Create("Initial speed (lines/s):", WS_CHILD | WS_VISIBLE | SS_LEFT,
                        DialogUnitRect(6, 24, 76, 10), this, IDC_STATIC) ||
        !m_pEditFrequency->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT,
                                  DialogUnitRect(84, 22, 44, 12), this, IDC_EDIT_FAST_FREQUENCY) ||
        !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(130, 22, 16, 12), this,
                         IDC_SCROLL_FAST_FREQUENCY))
        return FALSE;
    m_arrControls.push_back(std::move(pLabel));
    m_arrControls.push_back(std::move(pScroll));
    for (int i = 0; i < 2; ++i)
        if (!m_tcomboChannels[static_cast<std::size_t>(i)].Create(
                WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                DialogUnitRect(8, 52 + 14 * i, 134, 80), this, CHANNEL_LISTS[i]))
            return FALSE;
    return TRUE;
}

void CDialogFastAcqMode::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    m_pEditFrequency->SubclassEdit(static_cast<int>(IDC_EDIT_FAST_FREQUENCY), this, false, 5, 1, true,
                                   pSettings ? pSettings->GetFastFrequency() : 0.0, "Fast frequency", -1,
                                   static_cast<int>(IDC_SCROLL_FAST_FREQUENCY));
    m_pEditFrequency->SetSteps(1, 0.1, 0.01, 0.001);
    m_pEditFrequency->SetMinimum(MINIMUM_SPEED, true);
    m_pEditFrequency->RefreshColor(false, true);
    AddToolTipNoText(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE);
    UpdateToolTip(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE, "Activates / deactivates Falx Scan");
    FillChannelLists();
    RefreshButton();
}

void CDialogFastAcqMode::FillChannelLists()
{
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    const std::vector<const CChannelInput*> arrChannels = AcquiredInputs();
    for (int iSlot = 0; iSlot < 2; ++iSlot)
    {
        CComboBox& list = m_tcomboChannels[static_cast<std::size_t>(iSlot)];
        list.ResetContent();
        for (std::size_t i = 0; i < arrChannels.size(); ++i)
        {
            list.AddString(arrChannels[i]->GetName());
            if (pSettings && arrChannels[i]->GetMainDataIndex() == pSettings->GetAllowedChannel(iSlot))
                list.SetCurSel(static_cast<int>(i));
        }
    }
}

void CDialogFastAcqMode::OnDestroy()
{
    DestroyButtonIcon(
        dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE))));
    m_iActiveLamp = 0;
    CZoltDialogBar::OnDestroy();
}

void CDialogFastAcqMode::RefreshButton()
{
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    SetSwitch(dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_ACTIVATE_FAST_ACQ_MODE))),
              pSettings && pSettings->IsActive(), true, &m_iActiveLamp);
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->UpdateChannelViewerLayers();
}

void CDialogFastAcqMode::OnActivateButton()
{
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    if (pSettings && pSettings->IsActive())
        Deactivate();
    else
        Activate();
    RefreshButton();
    UpdateDialogControls(this, FALSE);
}

bool CDialogFastAcqMode::Activate()
{
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    const CTopo* pTopo = GetTopo();
    const CDsp* pDsp = GetDsp();
    if (!pSettings || pSettings->IsActive() || !pScanBar || !pTopo || !pDsp)
        return false;
    // Only a settings file edited by hand gives a speed below the field's limit: refused as the
    // field refuses it.
    if (!(pSettings->GetFastFrequency() >= MINIMUM_SPEED))
    {
        ShowMessageBox(SPEED_NOT_ALLOWED, MB_ICONERROR);
        return false;
    }
    const int iBlock = pDsp->GetDataBlockSize();
    const int iTyped = static_cast<int>(pScanBar->GetEdit(CTopoDlgBar::EDIT_POINTS)->GetValue());
    const int iApplied = pTopo->m_iPoints.load();
    // The board's fast frames hold at most a block of points per line.
    int iReduceTo = 0;
    if (iBlock < iTyped)
    {
        if (iBlock < iApplied)
        {
            if (!m_bDontAskPoints)
            {
                CString strQuestion;
                strQuestion.Format(TOO_MANY_POINTS, iBlock);
                m_iPointsAnswer =
                    ShowMessageBoxEx(strQuestion, MB_YESNO | MB_ICONQUESTION, "", &m_bDontAskPoints, 0);
            }
            if (m_iPointsAnswer != IDYES)
                return false;
            iReduceTo = iBlock;
        }
        else
            pScanBar->SetPointsEdit(iApplied);
    }
    if (iReduceTo > 0)
        pScanBar->SetPoints(iReduceTo, true);
    bool bOn = false;
    WithThreadHeld([&bOn, pSettings] { bOn = pSettings->SwitchOnBoard(true); });
    if (!bOn)
    {
        ShowMessageBox("The board did not start Falx Scan", MB_ICONERROR);
        return false;
    }
    pScanBar->SetFrequencyAndApply(pSettings->GetFastFrequency(), false, false, true);
    pScanBar->OnSend();
    return true;
}

bool CDialogFastAcqMode::Deactivate()
{
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    if (!pSettings || !pSettings->IsActive())
        return false;
    WithThreadHeld([pSettings] { pSettings->SwitchOnBoard(false); });
    // Off in any case: the board that did not answer is told again at the next switch.
    pSettings->SetActive(false);
    if (CTopoDlgBar* pScanBar = GetTopoDlgBar())
        pScanBar->SetFrequencyAndApply(FREQUENCY_AFTER, true, false, true);
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SaveAllIniFiles();
    return true;
}

void CDialogFastAcqMode::Resend()
{
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    if (!pSettings || !pSettings->IsActive())
        return;
    WithThreadHeld([pSettings] { pSettings->SwitchOnBoard(true); });
    RefreshButton();
}

void CDialogFastAcqMode::OnChannelChanged(UINT nID)
{
    CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    const int iSlot = nID == IDC_COMBO_FAST_ACQ_MODE_CHN_1 ? 1 : 0;
    const int iSel = m_tcomboChannels[static_cast<std::size_t>(iSlot)].GetCurSel();
    const std::vector<const CChannelInput*> arrChannels = AcquiredInputs();
    if (!pSettings || iSel < 0 || iSel >= static_cast<int>(arrChannels.size()))
        return;
    const int iIndex = arrChannels[static_cast<std::size_t>(iSel)]->GetMainDataIndex();
    if (iIndex > MAX_DATA_INDEX)
        return;
    pSettings->SetAllowedChannel(iSlot, iIndex);
    Resend();
}

LRESULT CDialogFastAcqMode::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    if (CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
        pSettings && reinterpret_cast<LPARAM>(m_pEditFrequency.get()) == lParam)
    {
        pSettings->SetFastFrequency(m_pEditFrequency->GetValue());
        m_pEditFrequency->RefreshColor(false, true);
    }
    return 0;
}

void CDialogFastAcqMode::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    m_pEditFrequency->SetValue(m_pEditFrequency->GetSteppedValue(nSBCode == SB_LINERIGHT));
    OnEditEnter(0, reinterpret_cast<LPARAM>(m_pEditFrequency.get()));
}

void CDialogFastAcqMode::OnUpdateActivate(CCmdUI* pCmdUI)
{
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    const CScanOptions* pOptions = GetScanOptions();
    const CMicro* pMicro = GetMicro();
    // A spectroscopy-imaging scan other than CITS takes its lines point by point.
    const bool bBlocked = (pOptions && (pOptions->m_bJumpingMode || pOptions->m_bRetraceMode)) ||
                          (pMicro && pMicro->IsPaused()) ||
                          !CSystemCondition(CONDITION_NO_GENERAL_SPECTROSCOPY_IMAGING).IsMet() ||
                          !CSystemCondition(CONDITION_NO_PI_SEARCH).IsMet();
    pCmdUI->Enable(pSettings && (pSettings->IsActive() || !bBlocked) ? TRUE : FALSE);
}

void CDialogFastAcqMode::OnUpdateFrequency(CCmdUI* pCmdUI)
{
    const CFastAcqModeSettings* pSettings = GetFastAcqModeSettings();
    pCmdUI->Enable(pSettings && !pSettings->IsActive() ? TRUE : FALSE);
}

CDialogFastAcqMode* GetDialogFastAcqMode()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogFastAcqMode*>(pFrame->m_pDialogFastAcqMode) : nullptr;
}
