#include "console/DialogFeedbackZScanner.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ClosedLoopWords.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "console/ClosedLoopBarRows.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedbackXY.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogFeedbackZScanner, CDialogBarResizing)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogFeedbackZScanner::OnUpdateCommand)
ON_COMMAND(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedbackZScanner::OnOnOff)
ON_COMMAND(IDC_RADIO_FEEDBACK_Z_SCANNER_ALWAYS_ON, &CDialogFeedbackZScanner::OnAlwaysOn)
ON_COMMAND(IDC_RADIO_FEEDBACK_Z_SCANNER_WHEN_MAIN_IS_OFF, &CDialogFeedbackZScanner::OnWhenMainIsOff)
ON_COMMAND(IDC_CHECK_CUSTOM_SCAN_CHANNELS, &CDialogFeedbackZScanner::OnCustomScanChannel)
ON_COMMAND(IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS, &CDialogFeedbackZScanner::OnTurnOffElectronics)
ON_COMMAND(IDC_CHECK_CORRECT_FZ_DISPLACEMENT, &CDialogFeedbackZScanner::OnCorrectDisplacement)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_INPUT_CHANNEL, IDC_COMBO_Z_SCANNER_SCAN_CHANNEL,
                 &CDialogFeedbackZScanner::OnSelChangeCombo)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_MESSAGE(WM_AUX_FEEDBACK_ON_OFF, &CDialogFeedbackZScanner::OnOnOffMessage)
ON_MESSAGE(WM_FEEDBACK_CHANNEL_SELECT, &CDialogFeedbackZScanner::OnChannelSelect)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogFeedbackZScanner::OnNumericEnter)
ON_UPDATE_COMMAND_UI(IDC_COMBO_INPUT_CHANNEL, &CDialogFeedbackZScanner::OnUpdateWhileOff)
ON_UPDATE_COMMAND_UI(IDC_CHECK_CUSTOM_SCAN_CHANNELS, &CDialogFeedbackZScanner::OnUpdateWhileOff)
ON_UPDATE_COMMAND_UI(IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS, &CDialogFeedbackZScanner::OnUpdateWhileOff)
ON_UPDATE_COMMAND_UI(IDC_COMBO_Z_SCANNER_SCAN_CHANNEL, &CDialogFeedbackZScanner::OnUpdateScanChannel)
ON_UPDATE_COMMAND_UI(IDC_EDIT_FEEDBACK_OFFSET, &CDialogFeedbackZScanner::OnUpdateOffset)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogFeedbackZScanner::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialogFeedbackZScanner::OnUpdateAlways)
END_MESSAGE_MAP()

namespace
{
constexpr ClosedLoopEditRow_t EDIT_ROWS[CDialogFeedbackZScanner::EDITS] = {
    {"Feedback's P", IDC_LABEL_P, "Power:", IDC_EDIT_P, IDC_SCROLL_P, 4, 28, 4},
    {"Gain", IDC_STATIC, "Zg:", IDC_EDIT_FEEDBACK_GAIN, 0, 10, 78, 2},
    {"Offset", IDC_STATIC, "Zo:", IDC_EDIT_FEEDBACK_OFFSET, 0, 78, 78, 0},
};

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_FEEDBACK_ON_OFF, "Feedback", BS_PUSHBUTTON, 4, 4, 22, 18},
    {IDC_STATIC_GROUP_ADVANCED, "Advanced", BS_GROUPBOX, 2, 46, 152, 122},
    {IDC_RADIO_FEEDBACK_Z_SCANNER_ALWAYS_ON, "Always on", BS_AUTORADIOBUTTON, 8, 56, 54, 10},
    {IDC_RADIO_FEEDBACK_Z_SCANNER_WHEN_MAIN_IS_OFF, "When main feedback is off", BS_AUTORADIOBUTTON, 62, 56,
     90, 10},
    {IDC_STATIC, "Calibration", BS_GROUPBOX, 6, 68, 144, 26},
    {IDC_STATIC_GROUP_ADVANCED_MORE, "More", BS_GROUPBOX, 6, 96, 144, 70},
    {IDC_CHECK_CUSTOM_SCAN_CHANNELS, "Custom scan channel", BS_AUTOCHECKBOX, 10, 122, 76, 10},
    {IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS, "Turn off position detector electronics", BS_AUTOCHECKBOX, 10,
     138, 136, 10},
    {IDC_CHECK_CORRECT_FZ_DISPLACEMENT, "Correct FZ displacement", BS_AUTOCHECKBOX, 10, 152, 136, 10},
    {IDC_BUTTON_UPDATE, "&Update", BS_PUSHBUTTON, 100, 170, 52, 12},
};

constexpr ClosedLoopComboRow_t INPUT_COMBO{IDC_COMBO_INPUT_CHANNEL, "Position detector:", 10, 104, 64, false};
constexpr ClosedLoopComboRow_t SCAN_COMBO{IDC_COMBO_Z_SCANNER_SCAN_CHANNEL, "", 84, 120, 0, true};
constexpr int ACTION_RETRY_MS = 5;
// Int parameter 1 tells the board the loop's state.
constexpr int PARAMETER_ON = 1;

bool IsSTMHead()
{
    bool bSTM = false;
    ReadActiveHead([&bSTM](const CHeadSettings& head) { bSTM = head.IsSTM(); });
    return bSTM;
}
} // namespace

CDialogFeedbackZScanner::CDialogFeedbackZScanner()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = MakeClosedLoopEdit(this);
}

CDialogFeedbackZScanner::~CDialogFeedbackZScanner()
{
    ClearRegistration(this, &GetDialogFeedbackZScanner, &SetDialogFeedbackZScanner);
}

BOOL CDialogFeedbackZScanner::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 186);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
        if (!CreateClosedLoopEditRow(EDIT_ROWS[i], GetEdit(i), this, m_arrControls))
            return FALSE;
    if (!CreateClosedLoopCombo(INPUT_COMBO, m_comboInput, this, m_arrControls) ||
        !CreateClosedLoopCombo(SCAN_COMBO, m_comboScan, this, m_arrControls))
        return FALSE;
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return CreateClosedLoopKindText("Z Scanner Linear Feedback", this, m_arrControls);
}

void CDialogFeedbackZScanner::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if (m_bFirstInit)
    {
        m_bFirstInit = false;
        const double values[EDITS] = {pLoop ? pLoop->m_lfP.load() : 0.0, pLoop ? pLoop->m_lfGain.load() : 1.0,
                                      pLoop ? static_cast<double>(pLoop->m_iOffset) : 0.0};
        for (int i = 0; i < EDITS; ++i)
            SubclassClosedLoopEdit(EDIT_ROWS[i], *GetEdit(i), this, values[i]);
        AddPanel(static_cast<int>(IDC_STATIC_GROUP_ADVANCED), true, false);
        SetWindowText(CAPTION);
        SetDialogFeedbackZScanner(this);
    }
    for (const UINT nID : {IDC_EDIT_P, IDC_SCROLL_P})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(TRUE);
    if (pLoop)
    {
        CheckDlgButton(static_cast<int>(IDC_CHECK_CUSTOM_SCAN_CHANNELS),
                       pLoop->m_bCustomScanChannel ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_CHECK_CORRECT_FZ_DISPLACEMENT),
                       pLoop->m_bCorrectDisplacement ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_Z_SCANNER_ALWAYS_ON),
                       pLoop->m_bAlwaysOn ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_RADIO_FEEDBACK_Z_SCANNER_WHEN_MAIN_IS_OFF),
                       pLoop->m_bAlwaysOn ? BST_UNCHECKED : BST_CHECKED);
    }
    SetDlgItemText(static_cast<int>(IDC_CHECK_CORRECT_FZ_DISPLACEMENT),
                   IsSTMHead() ? "Correct IZ displacement" : "Correct FZ displacement");
    RefreshElectronicsCheck();
    UpdateOnOffButton();
    FillCombos();
}

void CDialogFeedbackZScanner::OnDestroy()
{
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        DestroyButtonIcon(pButton);
    ClearRegistration(this, &GetDialogFeedbackZScanner, &SetDialogFeedbackZScanner);
    CDialogBarResizing::OnDestroy();
}

void CDialogFeedbackZScanner::FillCombos()
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    m_comboInput.FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    m_comboScan.FillChannelList(CHANNEL_LIST_OUTPUTS, false);
    if (!pLoop)
        return;
    SelectComboStringExact(&m_comboInput, -1, ChannelName(pLoop->m_pInputChannel));
    SelectComboStringExact(&m_comboScan, -1, ChannelName(pLoop->m_pScanChannel));
}

void CDialogFeedbackZScanner::OnSelChangeCombo(UINT nID)
{
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if (!pLoop)
        return;
    if (nID == IDC_COMBO_INPUT_CHANNEL)
    {
        if (CChannel* pChannel = FindStoredChannel(GetChannelsManagerInput(), m_comboInput.GetSelectedText()))
            pLoop->m_pInputChannel = pChannel;
    }
    else if (CChannel* pChannel =
                 FindStoredChannel(GetChannelsManagerOutput(), m_comboScan.GetSelectedText()))
        pLoop->m_pScanChannel = pChannel;
}

void CDialogFeedbackZScanner::OnUpdate()
{
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if (!pLoop)
        return;
    pLoop->m_lfP = GetEdit(EDIT_P)->GetValue();
    pLoop->m_lfGain = GetEdit(EDIT_GAIN)->GetValue();
    pLoop->m_iOffset = ClosedLoopOffset(GetEdit(EDIT_OFFSET)->GetValue());
    GetEdit(EDIT_OFFSET)->SetValue(pLoop->m_iOffset);
    for (int i = 0; i < EDITS; ++i)
        GetEdit(i)->RefreshColor(false, true);
}

void CDialogFeedbackZScanner::SetPEdit(double lfP)
{
    GetEdit(EDIT_P)->SetValue(lfP);
}

void CDialogFeedbackZScanner::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar || !pLoop ||
        static_cast<UINT>(pScrollBar->GetDlgCtrlID()) != IDC_SCROLL_P)
        return;
    pLoop->m_lfP = GetEdit(EDIT_P)->Step(nSBCode == SB_LINERIGHT);
    GetEdit(EDIT_P)->RefreshColor(false, true);
}

void CDialogFeedbackZScanner::OnOnOff()
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if (pLoop)
        SendMessage(WM_AUX_FEEDBACK_ON_OFF, !pLoop->IsOn() || pLoop->IsOffPending() ? 1 : 0, 0);
}

LRESULT CDialogFeedbackZScanner::OnOnOffMessage(WPARAM wParam, LPARAM /*lParam*/)
{
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    if (!pLoop)
        return 0;
    const bool bOn = wParam != 0;
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    const CThreadDSP* pThread = GetThreadDSP();
    const bool bScanning = pThread && pThread->GetAction() == THREAD_DO_SCANXY;
    if (pMicro && (pMicro->m_bAcquisitionStopped || !bScanning) && pDPRam)
    {
        // Without a running scan the board takes the switch at once; a board that does not answer
        // keeps the loop as it is.
        if (pDPRam->SetActionAndWait(DO_NOTHING, ACTION_RETRY_MS) &&
            pDPRam->SetDPRamParameter(bOn ? 1 : 0, PARAMETER_ON) &&
            pDPRam->SetActionAndWait(DO_CONTROL_FEEDBACK_Z_CLOSED_LOOP, ACTION_RETRY_MS))
            pLoop->SetOn(bOn);
        else
            LogMessage("[CDialogFeedbackZScanner::OnOnOffMessage] The board did not switch the loop %s",
                       bOn ? "on" : "off");
    }
    else if (bOn)
        pLoop->SetOn(true);
    else
        pLoop->MarkOffPending();
    UpdateOnOffButton();
    return 0;
}

LRESULT CDialogFeedbackZScanner::OnChannelSelect(WPARAM wParam, LPARAM /*lParam*/)
{
    CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (CChannel* pChannel =
            pLoop && pInputs ? pInputs->GetChannelByNumber(static_cast<int>(wParam)) : nullptr)
    {
        pLoop->m_pInputChannel = pChannel;
        SelectComboStringExact(&m_comboInput, -1, pChannel->GetName());
    }
    return 0;
}

void CDialogFeedbackZScanner::UpdateOnOffButton()
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    const bool bOn = pLoop && pLoop->IsOn() && !pLoop->IsOffPending();
    m_nOnOffIcon =
        ShowClosedLoopState(this, bOn, IDI_ICON_FEEDBACK_Z_SCANNER_ON, IDI_ICON_FEEDBACK_Z_SCANNER_OFF,
                            "Z closed loop scanner: ", &m_strKind);
}

void CDialogFeedbackZScanner::OnAlwaysOn()
{
    if (CFeedbackZScanner* pLoop = GetFeedbackZScanner())
        pLoop->m_bAlwaysOn = true;
}

void CDialogFeedbackZScanner::OnWhenMainIsOff()
{
    if (CFeedbackZScanner* pLoop = GetFeedbackZScanner())
        pLoop->m_bAlwaysOn = false;
}

void CDialogFeedbackZScanner::OnCustomScanChannel()
{
    if (CFeedbackZScanner* pLoop = GetFeedbackZScanner())
        pLoop->m_bCustomScanChannel =
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_CUSTOM_SCAN_CHANNELS)) == BST_CHECKED;
}

void CDialogFeedbackZScanner::OnTurnOffElectronics()
{
    if (CFeedbackXY* pXY = GetFeedbackXY())
        pXY->SetDetectorElectronics(
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS)) != BST_CHECKED);
    if (CDialogFeedbackXY* pXYBar = GetDialogFeedbackXY())
        pXYBar->RefreshElectronicsCheck();
}

void CDialogFeedbackZScanner::RefreshElectronicsCheck()
{
    const CFeedbackXY* pXY = GetFeedbackXY();
    if (GetSafeHwnd())
        CheckDlgButton(static_cast<int>(IDC_CHECK_FEEDBACK_Z_TURN_OFF_ELECTRONICS),
                       pXY && !pXY->IsDetectorElectronicsOn() ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogFeedbackZScanner::OnCorrectDisplacement()
{
    if (CFeedbackZScanner* pLoop = GetFeedbackZScanner())
        pLoop->m_bCorrectDisplacement =
            IsDlgButtonChecked(static_cast<int>(IDC_CHECK_CORRECT_FZ_DISPLACEMENT)) == BST_CHECKED;
}

LRESULT CDialogFeedbackZScanner::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}

void CDialogFeedbackZScanner::OnUpdateWhileOff(CCmdUI* pCmdUI)
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    pCmdUI->Enable(!pLoop || !pLoop->IsOn());
}

void CDialogFeedbackZScanner::OnUpdateScanChannel(CCmdUI* pCmdUI)
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    pCmdUI->Enable(pLoop && pLoop->m_bCustomScanChannel && !pLoop->IsOn());
}

void CDialogFeedbackZScanner::OnUpdateOffset(CCmdUI* pCmdUI)
{
    const CFeedbackZScanner* pLoop = GetFeedbackZScanner();
    pCmdUI->Enable(!pLoop || pLoop->m_bAlwaysOn);
}

void CDialogFeedbackZScanner::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
