#include "console/DialogFeedbackXY.h"

#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ClosedLoopWords.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "console/ClosedLoopBarRows.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedbackZScanner.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogFeedbackXY, CDialogBarResizing)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogFeedbackXY::OnUpdateCommand)
ON_COMMAND(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedbackXY::OnOnOff)
ON_COMMAND(IDC_CHECK_CUSTOM_SCAN_CHANNELS, &CDialogFeedbackXY::OnCustomScanChannels)
ON_COMMAND(IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS, &CDialogFeedbackXY::OnTurnOffElectronics)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_X_INPUT_CHANNEL, IDC_COMBO_Y_INPUT_CHANNEL,
                 &CDialogFeedbackXY::OnSelChangeCombo)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_X_SCAN_CHANNEL, IDC_COMBO_Y_SCAN_CHANNEL,
                 &CDialogFeedbackXY::OnSelChangeCombo)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_MESSAGE(WM_AUX_FEEDBACK_ON_OFF, &CDialogFeedbackXY::OnOnOffMessage)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogFeedbackXY::OnNumericEnter)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_X_INPUT_CHANNEL, IDC_CHECK_CUSTOM_SCAN_CHANNELS,
                           &CDialogFeedbackXY::OnUpdateWhileOff)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_X_SCAN_CHANNEL, IDC_COMBO_Y_SCAN_CHANNEL,
                           &CDialogFeedbackXY::OnUpdateScanChannel)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogFeedbackXY::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedbackXY::OnUpdateAlways)
END_MESSAGE_MAP()

namespace
{
constexpr ClosedLoopEditRow_t EDIT_ROWS[CDialogFeedbackXY::EDITS] = {
    {"XY Feedback's P", IDC_LABEL_P, "Power:", IDC_EDIT_P, IDC_SCROLL_P, 4, 28, 4},
    {"Xg", IDC_STATIC, "Xg:", IDC_EDIT_FEEDBACK_X_GAIN, 0, 10, 66, 2},
    {"Yg", IDC_STATIC, "Yg:", IDC_EDIT_FEEDBACK_Y_GAIN, 0, 78, 66, 2},
    {"Xo", IDC_STATIC, "Xo:", IDC_EDIT_FEEDBACK_X_OFFSET, 0, 10, 80, 0},
    {"Yo", IDC_STATIC, "Yo:", IDC_EDIT_FEEDBACK_Y_OFFSET, 0, 78, 80, 0},
};

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_FEEDBACK_ON_OFF, "Feedback", BS_PUSHBUTTON, 4, 4, 22, 18},
    {IDC_STATIC_GROUP_ADVANCED, "Advanced", BS_GROUPBOX, 2, 46, 152, 146},
    {IDC_STATIC, "Calibration", BS_GROUPBOX, 6, 56, 144, 38},
    {IDC_STATIC_GROUP_ADVANCED_MORE, "More", BS_GROUPBOX, 6, 96, 144, 94},
    {IDC_STATIC, "Position detector channels", BS_GROUPBOX, 10, 106, 136, 26},
    {IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS, "Turn off position detector electronics", BS_AUTOCHECKBOX,
     10, 136, 136, 10},
    {IDC_STATIC, "Scan channels", BS_GROUPBOX, 10, 148, 136, 40},
    {IDC_CHECK_CUSTOM_SCAN_CHANNELS, "Use custom scan channels", BS_AUTOCHECKBOX, 14, 158, 120, 10},
    {IDC_BUTTON_UPDATE, "&Update", BS_PUSHBUTTON, 100, 194, 52, 12},
};

// The combos in the order of the bar's array: the two detector inputs, the two scan channels.
constexpr ClosedLoopComboRow_t COMBOS[] = {
    {IDC_COMBO_X_INPUT_CHANNEL, "X:", 14, 116, 10, false},
    {IDC_COMBO_Y_INPUT_CHANNEL, "Y:", 80, 116, 10, false},
    {IDC_COMBO_X_SCAN_CHANNEL, "X:", 14, 172, 10, true},
    {IDC_COMBO_Y_SCAN_CHANNEL, "Y:", 80, 172, 10, true},
};

std::atomic<CChannel*>& ComboField(CFeedbackXY& loop, int iCombo)
{
    std::atomic<CChannel*>* FIELDS[] = {&loop.m_pXInputChannel, &loop.m_pYInputChannel, &loop.m_pXScanChannel,
                                        &loop.m_pYScanChannel};
    return *FIELDS[iCombo];
}
} // namespace

CDialogFeedbackXY::CDialogFeedbackXY()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = MakeClosedLoopEdit(this);
}

CDialogFeedbackXY::~CDialogFeedbackXY()
{
    ClearRegistration(this, &GetDialogFeedbackXY, &SetDialogFeedbackXY);
}

BOOL CDialogFeedbackXY::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 210);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
        if (!CreateClosedLoopEditRow(EDIT_ROWS[i], GetEdit(i), this, m_arrControls))
            return FALSE;
    for (std::size_t i = 0; i < m_tCombos.size(); ++i)
        if (!CreateClosedLoopCombo(COMBOS[i], m_tCombos[i], this, m_arrControls))
            return FALSE;
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return CreateClosedLoopKindText("XY Linear Feedback", this, m_arrControls);
}

void CDialogFeedbackXY::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    const CFeedbackXY* pLoop = GetFeedbackXY();
    if (m_bFirstInit)
    {
        m_bFirstInit = false;
        const double values[EDITS] = {pLoop ? pLoop->m_lfP.load() : 0.0, pLoop ? pLoop->m_lfXg.load() : 1.0,
                                      pLoop ? pLoop->m_lfYg.load() : 1.0,
                                      pLoop ? static_cast<double>(pLoop->m_iXo) : 0.0,
                                      pLoop ? static_cast<double>(pLoop->m_iYo) : 0.0};
        for (int i = 0; i < EDITS; ++i)
            SubclassClosedLoopEdit(EDIT_ROWS[i], *GetEdit(i), this, values[i]);
        AddPanel(static_cast<int>(IDC_STATIC_GROUP_ADVANCED), true, false);
        SetWindowText(CAPTION);
        SetDialogFeedbackXY(this);
    }
    for (const UINT nID : {IDC_EDIT_P, IDC_SCROLL_P})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(TRUE);
    if (pLoop)
        CheckDlgButton(static_cast<int>(IDC_CHECK_CUSTOM_SCAN_CHANNELS),
                       pLoop->m_bCustomScanChannels ? BST_CHECKED : BST_UNCHECKED);
    RefreshElectronicsCheck();
    UpdateOnOffButton();
    FillCombos();
}

void CDialogFeedbackXY::OnDestroy()
{
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        DestroyButtonIcon(pButton);
    ClearRegistration(this, &GetDialogFeedbackXY, &SetDialogFeedbackXY);
    CDialogBarResizing::OnDestroy();
}

void CDialogFeedbackXY::FillCombos()
{
    CFeedbackXY* pLoop = GetFeedbackXY();
    for (std::size_t i = 0; i < m_tCombos.size(); ++i)
    {
        m_tCombos[i].FillChannelList(COMBOS[i].bOutputs ? CHANNEL_LIST_OUTPUTS : CHANNEL_LIST_ACQUIRED,
                                     false);
        if (pLoop)
            SelectComboStringExact(&m_tCombos[i], -1, ChannelName(ComboField(*pLoop, static_cast<int>(i))));
    }
}

void CDialogFeedbackXY::OnSelChangeCombo(UINT nID)
{
    CFeedbackXY* pLoop = GetFeedbackXY();
    for (std::size_t i = 0; pLoop && i < m_tCombos.size(); ++i)
    {
        if (COMBOS[i].nID != nID)
            continue;
        const CChannelsManager* pManager =
            COMBOS[i].bOutputs ? static_cast<const CChannelsManager*>(GetChannelsManagerOutput())
                               : static_cast<const CChannelsManager*>(GetChannelsManagerInput());
        if (CChannel* pChannel = FindStoredChannel(pManager, m_tCombos[i].GetSelectedText()))
            ComboField(*pLoop, static_cast<int>(i)) = pChannel;
    }
}

void CDialogFeedbackXY::OnUpdate()
{
    CFeedbackXY* pLoop = GetFeedbackXY();
    if (!pLoop)
        return;
    pLoop->m_lfP = GetEdit(EDIT_P)->GetValue();
    pLoop->m_lfXg = GetEdit(EDIT_XG)->GetValue();
    pLoop->m_lfYg = GetEdit(EDIT_YG)->GetValue();
    pLoop->m_iXo = ClosedLoopOffset(GetEdit(EDIT_XO)->GetValue());
    pLoop->m_iYo = ClosedLoopOffset(GetEdit(EDIT_YO)->GetValue());
    GetEdit(EDIT_XO)->SetValue(pLoop->m_iXo);
    GetEdit(EDIT_YO)->SetValue(pLoop->m_iYo);
    for (int i = 0; i < EDITS; ++i)
        GetEdit(i)->RefreshColor(false, true);
}

void CDialogFeedbackXY::SetPEdit(double lfP)
{
    GetEdit(EDIT_P)->SetValue(lfP);
}

void CDialogFeedbackXY::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    CFeedbackXY* pLoop = GetFeedbackXY();
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar || !pLoop ||
        static_cast<UINT>(pScrollBar->GetDlgCtrlID()) != IDC_SCROLL_P)
        return;
    pLoop->m_lfP = GetEdit(EDIT_P)->Step(nSBCode == SB_LINERIGHT);
    GetEdit(EDIT_P)->RefreshColor(false, true);
}

void CDialogFeedbackXY::OnOnOff()
{
    const CFeedbackXY* pLoop = GetFeedbackXY();
    if (pLoop)
        SendMessage(WM_AUX_FEEDBACK_ON_OFF, !pLoop->IsOn() || pLoop->IsOffPending() ? 1 : 0, 0);
}

LRESULT CDialogFeedbackXY::OnOnOffMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    CFeedbackXY* pLoop = GetFeedbackXY();
    if (!pLoop)
        return 0;
    // A scan ends the loop before its next line; without one the board is told at once (a board
    // that does not answer keeps the loop on).
    const CThreadDSP* pThread = GetThreadDSP();
    CMicro* pMicro = GetMicro();
    if (wParam != 0)
        pLoop->SetOn(true);
    else if ((pThread && pThread->GetAction() == THREAD_DO_SCANXY) || !pMicro)
        pLoop->MarkOffPending();
    else
    {
        const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
        if (pMicro->DoDSPAction(DO_NOTHING) && pMicro->DoDSPAction(DO_INVALIDATE_FEEDBACK_XY))
            pLoop->SetOn(false);
        else
            LogMessage("[CDialogFeedbackXY::OnOnOffMessage] The board did not end the XY loop: it stays on");
        if (bStopped)
            pMicro->RestartThread();
    }
    if (CGainsManager* pGains = GetGainsManager(); pGains && pGains->IsAutomatic())
        pGains->UpdateXYGains();
    UpdateOnOffButton();
    return 0;
}

void CDialogFeedbackXY::UpdateOnOffButton()
{
    const CFeedbackXY* pLoop = GetFeedbackXY();
    const bool bOn = pLoop && pLoop->IsOn() && !pLoop->IsOffPending();
    m_nOnOffIcon = ShowClosedLoopState(this, bOn, IDI_ICON_FEEDBACK_XY_ON, IDI_ICON_FEEDBACK_XY_OFF,
                                       "XY Linear Feedback: ", &m_strKind);
}

void CDialogFeedbackXY::OnCustomScanChannels()
{
    if (CFeedbackXY* pLoop = GetFeedbackXY())
        pLoop->m_bCustomScanChannels =
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_CUSTOM_SCAN_CHANNELS)) == BST_CHECKED;
}

void CDialogFeedbackXY::OnTurnOffElectronics()
{
    if (CFeedbackXY* pLoop = GetFeedbackXY())
        pLoop->SetDetectorElectronics(
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS)) != BST_CHECKED);
    if (CDialogFeedbackZScanner* pZBar = GetDialogFeedbackZScanner())
        pZBar->RefreshElectronicsCheck();
}

void CDialogFeedbackXY::RefreshElectronicsCheck()
{
    const CFeedbackXY* pLoop = GetFeedbackXY();
    if (GetSafeHwnd())
        CheckDlgButton(static_cast<int>(IDC_CHECK_FEEDBACK_XY_TURN_OFF_ELECTRONICS),
                       pLoop && !pLoop->IsDetectorElectronicsOn() ? BST_CHECKED : BST_UNCHECKED);
}

LRESULT CDialogFeedbackXY::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}

void CDialogFeedbackXY::OnUpdateWhileOff(CCmdUI* pCmdUI)
{
    const CFeedbackXY* pLoop = GetFeedbackXY();
    pCmdUI->Enable(!pLoop || !pLoop->IsOn());
}

void CDialogFeedbackXY::OnUpdateScanChannel(CCmdUI* pCmdUI)
{
    const CFeedbackXY* pLoop = GetFeedbackXY();
    pCmdUI->Enable(pLoop && pLoop->m_bCustomScanChannels && !pLoop->IsOn());
}

void CDialogFeedbackXY::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
