#include "console/Dialog2ndFeedback.h"

#include <algorithm>
#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialog2ndFeedback, CZoltDialog)
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialog2ndFeedback::OnUpdateCommand)
ON_COMMAND(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialog2ndFeedback::OnOnOff)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FEEDBACK_CHANNEL_IN, &CDialog2ndFeedback::OnSelChangeInput)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FEEDBACK_CHANNEL_OUT, &CDialog2ndFeedback::OnSelChangeOutput)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_MESSAGE(WM_FEEDBACK_CHANNEL_SELECT, &CDialog2ndFeedback::OnChannelSelect)
ON_MESSAGE(WM_AUX_FEEDBACK_ON_OFF, &CDialog2ndFeedback::OnOnOffMessage)
ON_MESSAGE(WM_2ND_FEEDBACK_CHANGED, &CDialog2ndFeedback::OnLoopChanged)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialog2ndFeedback::OnRefresh)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialog2ndFeedback::OnNumericEnter)
ON_UPDATE_COMMAND_UI(IDC_EDIT_SET_POINT, &CDialog2ndFeedback::OnUpdateSetPoint)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SET_POINT, &CDialog2ndFeedback::OnUpdateSetPoint)
ON_UPDATE_COMMAND_UI(IDC_COMBO_FEEDBACK_CHANNEL_OUT, &CDialog2ndFeedback::OnUpdateOutput)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialog2ndFeedback::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_FEEDBACK_ON_OFF, &CDialog2ndFeedback::OnUpdateAlways)
ON_UPDATE_COMMAND_UI(IDC_COMBO_FEEDBACK_CHANNEL_IN, &CDialog2ndFeedback::OnUpdateAlways)
END_MESSAGE_MAP()

namespace
{
constexpr int LOOPS = 3;
constexpr const char* KIND_TEXTS[LOOPS] = {
    "2nd Linear Feedback: ", "3rd Linear Feedback: ", "4th Linear Feedback: "};
constexpr const char* LOOP_NAMES[LOOPS] = {"2nd feedback loop", "3rd feedback loop", "4th feedback loop"};
// Inputs 20 to 22 acquire the loops' outputs.
constexpr int FIRST_FEEDBACK_OUT_INPUT = 20;
constexpr int ACTION_PARAMETER_LOOP = 0;
constexpr int INVALIDATE_ACTIONS[LOOPS] = {DO_INVALIDATE_2nd_FEEDBACK, DO_INVALIDATE_3rd_FEEDBACK,
                                           DO_INVALIDATE_4th_FEEDBACK};
constexpr double FULL_DAC = 32767.0;

// The page's edits: id, scroll bar, name, decimals and steps.
struct EditRow_t
{
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int iDecimals;
    double lfStep;
};
constexpr EditRow_t EDIT_ROWS[CDialog2ndFeedback::EDITS] = {
    {IDC_EDIT_P, IDC_SCROLL_P, "Feedback's P", 4, 0.1},
    {IDC_EDIT_I, IDC_SCROLL_I, "Feedback's I", 4, 0.05},
    {IDC_EDIT_SET_POINT, IDC_SCROLL_SET_POINT, "Set Point", 4, 0.1},
    {IDC_EDIT_FEEDBACK_GAIN, IDC_SCROLL_FEEDBACK_GAIN, "(P, I) gain", 0, 1.0},
    {IDC_EDIT_CH_OUT, 0, "Feedback output channel value", 4, 0.1},
};

// The page's template in dialog units (left, top, width, height).
constexpr DWORD EDIT_STYLE = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD COMBO_STYLE = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
const CDialog::UnitItem_t ITEMS[] = {
    {"Button", "Feedback", BS_PUSHBUTTON | WS_TABSTOP, 4, 4, 20, 18, IDC_BUTTON_FEEDBACK_ON_OFF},
    {"Static", "2nd Linear Feedback", SS_LEFT, 28, 9, 112, 10, IDC_STATIC_FEEDBACK_KIND},
    {"Static", "Set Point(V):", SS_LEFT, 4, 28, 50, 10, IDC_LABEL_SET_POINT},
    {"Edit", "", EDIT_STYLE, 56, 26, 50, 12, IDC_EDIT_SET_POINT},
    {"ScrollBar", "", SBS_HORZ, 108, 26, 12, 12, IDC_SCROLL_SET_POINT},
    {"Static", "(P, I) gain:", SS_LEFT, 4, 42, 40, 10, IDC_STATIC},
    {"Static", "1e", SS_LEFT, 46, 42, 8, 10, IDC_STATIC},
    {"Edit", "", EDIT_STYLE, 56, 40, 30, 12, IDC_EDIT_FEEDBACK_GAIN},
    {"ScrollBar", "", SBS_HORZ, 88, 40, 12, 12, IDC_SCROLL_FEEDBACK_GAIN},
    {"Static", "P :", SS_LEFT, 4, 56, 10, 10, IDC_LABEL_P},
    {"Edit", "", EDIT_STYLE, 16, 54, 40, 12, IDC_EDIT_P},
    {"ScrollBar", "", SBS_HORZ, 58, 54, 12, 12, IDC_SCROLL_P},
    {"Static", "I :", SS_LEFT, 74, 56, 10, 10, IDC_LABEL_I},
    {"Edit", "", EDIT_STYLE, 86, 54, 40, 12, IDC_EDIT_I},
    {"ScrollBar", "", SBS_HORZ, 128, 54, 12, 12, IDC_SCROLL_I},
    {"Static", "Input channel:", SS_LEFT, 4, 70, 50, 10, IDC_STATIC},
    {"ComboBox", "", COMBO_STYLE, 56, 68, 84, 92, IDC_COMBO_FEEDBACK_CHANNEL_IN},
    {"Static", "Output channel:", SS_LEFT, 4, 84, 50, 10, IDC_STATIC},
    {"ComboBox", "", COMBO_STYLE, 56, 82, 84, 92, IDC_COMBO_FEEDBACK_CHANNEL_OUT},
    {"Static", "Ch.Out(V):", SS_LEFT, 4, 98, 38, 10, IDC_STATIC},
    {"Edit", "", ES_LEFT | WS_BORDER | ES_READONLY, 44, 96, 40, 12, IDC_EDIT_CH_OUT},
    {"Button", "", BS_OWNERDRAW, 88, 96, 52, 12, IDC_BUTTON_LEVEL},
    {"Button", "&Update", BS_PUSHBUTTON | WS_TABSTOP, 88, 110, 52, 12, IDC_BUTTON_UPDATE},
};

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

// The combos' updater: the page reads the chosen channel itself.
void NoteChannel(void* /*pOwner*/, LPCVOID /*pArgument*/) {}
} // namespace

CDialog2ndFeedback::CDialog2ndFeedback(C2ndFeedback* pLoop, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_FEEDBACK_2nd, pParent), m_pLoop(pLoop)
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = MakeEdit(this);
    SetTemplateInDialogUnits(144, 126, {std::begin(ITEMS), std::end(ITEMS)});
}

CDialog2ndFeedback::~CDialog2ndFeedback()
{
    const int iIndex = m_pLoop ? m_pLoop->GetIndex() : -1;
    if (iIndex >= 0 && GetDialogFeedbackAuxiliarPage(iIndex) == this)
    {
        SetDialogFeedbackAuxiliarPage(iIndex, nullptr);
        SetDialogFeedbackAuxiliarPageWindow(iIndex, nullptr);
    }
}

void CDialog2ndFeedback::SplitGains(double lfP, double lfI, double* plfP, double* plfI, int* piExponent)
{
    const double a = std::fabs(lfP);
    const double b = std::fabs(lfI);
    double e = std::floor(std::log10(std::min(a, b)));
    if (!std::isfinite(e))
        e = lfP == lfI ? 0.0 : std::floor(std::log10(std::max(a, b)));
    if (!std::isfinite(e) || e < -100.0 || std::fabs(e) <= 3.0)
        e = 0.0;
    const double lfScale = std::pow(10.0, e);
    *plfP = lfP / lfScale;
    *plfI = lfI / lfScale;
    *piExponent = static_cast<int>(e);
}

BOOL CDialog2ndFeedback::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        const bool bEditable = i != EDIT_OUTPUT;
        GetEdit(i)->SubclassEdit(static_cast<int>(row.nEditID), this, true, 6, row.iDecimals, bEditable, 0.0,
                                 row.pszName);
        GetEdit(i)->SetSteps(0, row.lfStep, row.iDecimals > 0 ? 0.01 : 1.0, row.iDecimals > 0 ? 0.001 : 1.0);
    }
    m_comboInput.SubclassDlgItem(IDC_COMBO_FEEDBACK_CHANNEL_IN, this);
    m_comboOutput.SubclassDlgItem(IDC_COMBO_FEEDBACK_CHANNEL_OUT, this);
    m_level.SubclassDlgItem(IDC_BUTTON_LEVEL, this);
    SetWindowText(CAPTION);
    for (const UINT nID : {IDC_EDIT_P, IDC_SCROLL_P, IDC_EDIT_I, IDC_SCROLL_I})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(TRUE);
    for (const UINT nID : {IDC_COMBO_FEEDBACK_CHANNEL_IN, IDC_COMBO_FEEDBACK_CHANNEL_OUT})
        AddToolTip(nID, " ");
    RefreshFromLoop();
    if (m_pLoop)
    {
        SetDialogFeedbackAuxiliarPage(m_pLoop->GetIndex(), this);
        SetDialogFeedbackAuxiliarPageWindow(m_pLoop->GetIndex(), GetSafeHwnd());
    }
    return TRUE;
}

void CDialog2ndFeedback::OnDestroy()
{
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        DestroyButtonIcon(pButton);
    CZoltDialog::OnDestroy();
}

double CDialog2ndFeedback::GetScale() const
{
    return std::pow(10.0, m_iExponent);
}

void CDialog2ndFeedback::ShowGains()
{
    if (!m_pLoop)
        return;
    double lfP = 0.0;
    double lfI = 0.0;
    SplitGains(m_pLoop->GetP(), m_pLoop->GetI(), &lfP, &lfI, &m_iExponent);
    const double values[] = {lfP, lfI};
    for (const int i : {EDIT_P, EDIT_I})
    {
        GetEdit(i)->SetValue(values[i]);
        GetEdit(i)->RefreshColor(false, true);
    }
    GetEdit(EDIT_EXPONENT)->SetValue(m_iExponent);
    GetEdit(EDIT_EXPONENT)->RefreshColor(false, true);
}

void CDialog2ndFeedback::ShowSetPoint()
{
    if (!m_pLoop)
        return;
    GetEdit(EDIT_SET_POINT)->SetValue(m_pLoop->GetSetPoint());
    GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
}

void CDialog2ndFeedback::RefreshFromLoop()
{
    ShowGains();
    ShowSetPoint();
    UpdateOnOffButton();
    RefreshInputCombo();
    RefreshOutputCombo();
}

void CDialog2ndFeedback::RefreshInputCombo()
{
    if (!m_pLoop || !m_comboInput.GetSafeHwnd())
        return;
    m_comboInput.FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, this, &NoteChannel);
    // A loop cannot feed back on its own output.
    if (const CChannel* pMonitor = m_pLoop->GetOutputMonitorChannel())
        for (int i = m_comboInput.GetCount() - 1; i >= 0; --i)
        {
            CString strText;
            m_comboInput.GetLBText(i, strText);
            if (strText == pMonitor->GetName())
                m_comboInput.DeleteString(static_cast<UINT>(i));
        }
    SelectComboStringExact(&m_comboInput, -1, m_pLoop->GetInputChannelName());
    UpdateSetPointLimits();
    UpdateComboTips();
}

void CDialog2ndFeedback::RefreshOutputCombo()
{
    if (!m_pLoop || !m_comboOutput.GetSafeHwnd())
        return;
    m_comboOutput.FillChannelListAndWatchName(CHANNEL_LIST_OUTPUTS, this, &NoteChannel);
    const CChannel* pOutput = m_pLoop->GetOutputChannel();
    SelectComboStringExact(&m_comboOutput, -1, pOutput ? pOutput->GetName() : CString());
    UpdateComboTips();
}

void CDialog2ndFeedback::UpdateComboTips()
{
    UpdateToolTip(IDC_COMBO_FEEDBACK_CHANNEL_IN, m_comboInput.GetSelectedText());
    UpdateToolTip(IDC_COMBO_FEEDBACK_CHANNEL_OUT, m_comboOutput.GetSelectedText());
}

void CDialog2ndFeedback::UpdateSetPointLimits()
{
    const CChannel* pInput = m_pLoop ? m_pLoop->GetInputChannel() : nullptr;
    if (!pInput)
        return;
    const double a = pInput->DACToPhysical(-FULL_DAC);
    const double b = pInput->DACToPhysical(FULL_DAC);
    GetEdit(EDIT_SET_POINT)->SetMinimum(std::min(a, b), true);
    GetEdit(EDIT_SET_POINT)->SetMaximum(std::max(a, b), true);
}

void CDialog2ndFeedback::UpdateOnOffButton()
{
    const int iIndex = m_pLoop ? std::clamp(m_pLoop->GetIndex(), 0, LOOPS - 1) : 0;
    const bool bOn = m_pLoop && m_pLoop->IsOn() && !m_pLoop->m_bSwitchOffPending;
    m_nOnOffIcon = bOn ? IDI_ICON_2ND_FEEDBACK_ON : IDI_ICON_2ND_FEEDBACK_OFF;
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        SetButtonIcon(m_nOnOffIcon, pButton, 0.7);
    m_strKind = CString(KIND_TEXTS[iIndex]) + (bOn ? " On" : " Off");
    SetDlgItemText(static_cast<int>(IDC_STATIC_FEEDBACK_KIND), m_strKind);
}

void CDialog2ndFeedback::Download()
{
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pDPRam || !m_pLoop)
        return;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    if (!pMicro->DoDSPAction(DO_NOTHING))
        LogMessage("[CDialog2ndFeedback::OnUpdate] The board did not halt for loop %d", m_pLoop->GetIndex());
    pDPRam->SetDPRamParameter(m_pLoop->GetIndex(), ACTION_PARAMETER_LOOP);
    CThreadDSP::SendAuxFeedbackParameters(m_pLoop->GetIndex());
    if (!pMicro->DoDSPAction(DO_GET_AUX_CONTROLLER))
        LogMessage("[CDialog2ndFeedback::OnUpdate] The board did not take loop %d", m_pLoop->GetIndex());
    if (bStopped)
        pMicro->RestartThread();
}

void CDialog2ndFeedback::OnUpdate()
{
    if (!m_pLoop)
        return;
    m_iExponent = static_cast<int>(std::lround(GetEdit(EDIT_EXPONENT)->GetValue()));
    const double lfScale = GetScale();
    m_pLoop->SetI(GetEdit(EDIT_I)->GetValue() * lfScale);
    m_pLoop->SetP(GetEdit(EDIT_P)->GetValue() * lfScale);
    m_pLoop->SetSetPoint(GetEdit(EDIT_SET_POINT)->GetValue());
    for (const int i : {EDIT_P, EDIT_I, EDIT_SET_POINT, EDIT_EXPONENT})
        GetEdit(i)->RefreshColor(false, true);
    // While scanning the DSP thread writes the loop with the scan parameters.
    const CMicro* pMicro = GetMicro();
    if (pMicro && pMicro->m_bAcquisitionStopped)
        Download();
}

CString CDialog2ndFeedback::GetLoopUser() const
{
    if (!m_pLoop)
        return CString();
    const int iIndex = m_pLoop->GetIndex();
    const CEFMData* pEFM = GetEFMData();
    if (iIndex == 0 && pEFM && pEFM->m_bKPMActive)
        return "KPM";
    // The thermovoltage bar runs its set point through the 2nd loop.
    const CDADoc* pDoc = GetDADoc();
    if (iIndex == 0 && pDoc && pDoc->m_pThermoVoltageSettings && pDoc->m_pThermoVoltageSettings->IsActive())
        return "Thermovoltage";
    if (!m_pLoop->IsOn())
        return CString();
    const CFeedback* pFeedback = GetFeedback();
    if (pFeedback && pFeedback->GetChannelNumber() == FIRST_FEEDBACK_OUT_INPUT + iIndex)
        return "main feedback loop";
    for (int i = 0; i < LOOPS; ++i)
        if (const C2ndFeedback* pOther = Get2ndFeedback(i);
            i != iIndex && pOther && pOther->GetInputChannelNumber() == FIRST_FEEDBACK_OUT_INPUT + iIndex)
            return LOOP_NAMES[i];
    return CString();
}

void CDialog2ndFeedback::OnOnOff()
{
    if (!m_pLoop)
        return;
    if (const CString strUser = GetLoopUser(); !strUser.IsEmpty())
    {
        CString strText;
        strText.Format(LOOP_IN_USE_TEXT, strUser.GetString());
        ShowMessageBox(strText, MB_ICONERROR);
        return;
    }
    if (!m_pLoop->SwitchOnOff(!m_pLoop->IsOn()))
        return;
    const CMicro* pMicro = GetMicro();
    if (pMicro && pMicro->m_bAcquisitionStopped)
        OnUpdate();
    if (CDialogFeedback* pFeedbackBar = GetDialogFeedback())
        pFeedbackBar->UpdateChannelCombo();
    if (CDialogFeedbackAuxiliar* pBar = GetDialogFeedbackAuxiliar())
        pBar->RefreshOutputCombos();
}

void CDialog2ndFeedback::OnLoopSwitched(bool bOn)
{
    SwitchLoop(bOn, false);
}

void CDialog2ndFeedback::SwitchLoop(bool bOn, bool bDefer)
{
    if (!m_pLoop)
        return;
    const int iIndex = m_pLoop->GetIndex();
    if (bOn)
    {
        // On withdraws an off still pending.
        m_pLoop->m_bSwitchOffPending = false;
        m_pLoop->SetOn(true);
    }
    else
    {
        const CThreadDSP* pThread = GetThreadDSP();
        const bool bScanning = pThread && pThread->GetAction() == THREAD_DO_SCANXY;
        CMicro* pMicro = GetMicro();
        if (bScanning || bDefer)
            m_pLoop->m_bSwitchOffPending = true;
        else if (!pMicro)
            m_pLoop->SetOn(false);
        else
        {
            const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
            if (pMicro->DoDSPAction(DO_NOTHING) &&
                pMicro->DoDSPAction(INVALIDATE_ACTIONS[std::clamp(iIndex, 0, LOOPS - 1)]))
                m_pLoop->SetOn(false);
            else
                LogMessage("[CDialog2ndFeedback::SwitchLoop] The board did not end loop %d: it stays on",
                           iIndex);
            if (bStopped)
                pMicro->RestartThread();
        }
    }
    UpdateOnOffButton();
    if (CChannelsViewerManager* pViewers = GetChannelsViewerManager())
        pViewers->RefreshAllViews();
    BroadcastToAcquisitionPanels(WM_BIAS_OUTPUT_CHANGED, static_cast<WPARAM>(iIndex), m_pLoop->IsOn() ? 1 : 0,
                                 true);
}

void CDialog2ndFeedback::ShowOutputLevels(int iRow)
{
    if (m_pLoop)
        m_pLoop->ShowOutputLevels(iRow, GetEdit(EDIT_OUTPUT), &m_level);
}

void CDialog2ndFeedback::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar || !m_pLoop)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDIT_OUTPUT; ++i)
    {
        if (EDIT_ROWS[i].nScrollID != nID)
            continue;
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!pEdit->IsWindowEnabled())
            return;
        pEdit->Step(nSBCode == SB_LINERIGHT);
        // Stored at once, downloaded by Update.
        switch (i)
        {
        case EDIT_EXPONENT:
            m_iExponent = static_cast<int>(pEdit->GetValue());
            m_pLoop->SetP(GetEdit(EDIT_P)->GetValue() * GetScale());
            m_pLoop->SetI(GetEdit(EDIT_I)->GetValue() * GetScale());
            break;
        case EDIT_P:
            m_pLoop->SetP(pEdit->GetValue() * GetScale());
            break;
        case EDIT_I:
            m_pLoop->SetI(pEdit->GetValue() * GetScale());
            break;
        default:
            m_pLoop->SetSetPoint(pEdit->GetValue());
            break;
        }
        pEdit->RefreshColor(false, true);
    }
}

void CDialog2ndFeedback::OnSelChangeInput()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (m_pLoop && pInputs)
        m_pLoop->SetInputChannel(pInputs->FindChannel(m_comboInput.GetSelectedText()));
    UpdateSetPointLimits();
    UpdateComboTips();
}

void CDialog2ndFeedback::OnSelChangeOutput()
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (m_pLoop && pOutputs)
        if (CChannel* pOutput = pOutputs->FindChannel(m_comboOutput.GetSelectedText()))
            m_pLoop->SetOutputChannel(pOutput);
    UpdateComboTips();
}

LRESULT CDialog2ndFeedback::OnChannelSelect(WPARAM wParam, LPARAM /*lParam*/)
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (m_pLoop && pInputs)
        if (CChannel* pChannel = pInputs->GetChannelByNumber(static_cast<int>(wParam)))
        {
            m_pLoop->SetInputChannel(pChannel);
            RefreshInputCombo();
        }
    return 0;
}

LRESULT CDialog2ndFeedback::OnOnOffMessage(WPARAM wParam, LPARAM lParam)
{
    SwitchLoop(wParam != 0, lParam != 0);
    return 0;
}

LRESULT CDialog2ndFeedback::OnLoopChanged(WPARAM wParam, LPARAM lParam)
{
    if (!m_pLoop || lParam != m_pLoop->GetIndex())
        return 0;
    switch (wParam)
    {
    case SECOND_FEEDBACK_P:
    case SECOND_FEEDBACK_I:
    {
        // The edits show the loop's gains over the page's exponent.
        const int i = wParam == SECOND_FEEDBACK_P ? EDIT_P : EDIT_I;
        GetEdit(i)->SetValue((i == EDIT_P ? m_pLoop->GetP() : m_pLoop->GetI()) / GetScale());
        GetEdit(i)->RefreshColor(false, true);
        break;
    }
    case SECOND_FEEDBACK_SET_POINT:
        ShowSetPoint();
        break;
    case SECOND_FEEDBACK_INPUT_CHANNEL:
        RefreshInputCombo();
        break;
    case SECOND_FEEDBACK_OUTPUT_CHANNEL:
        RefreshOutputCombo();
        break;
    case SECOND_FEEDBACK_ON_OFF:
        UpdateOnOffButton();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDialog2ndFeedback::OnRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshFromLoop();
    return 0;
}

LRESULT CDialog2ndFeedback::OnNumericEnter(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnUpdate();
    return 0;
}

void CDialog2ndFeedback::OnUpdateSetPoint(CCmdUI* pCmdUI)
{
    const CEFMData* pEFM = GetEFMData();
    pCmdUI->Enable(!(m_pLoop && pEFM && pEFM->m_bKPMActive && pEFM->m_iAuxiliaryLoop == m_pLoop->GetIndex()));
}

void CDialog2ndFeedback::OnUpdateOutput(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_pLoop || !m_pLoop->IsOn());
}

void CDialog2ndFeedback::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
