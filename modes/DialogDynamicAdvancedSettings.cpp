#include "modes/DialogDynamicAdvancedSettings.h"

#include <iterator>
#include <new>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DynamicMessages.h"
#include "devices/LockIn.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "modes/DialogDynamic.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD RADIO = BS_AUTORADIOBUTTON | WS_TABSTOP;
constexpr DWORD CHECK = BS_AUTOCHECKBOX | WS_TABSTOP;
constexpr DWORD BUTTON = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD LABEL = SS_LEFT;

const CDialog::UnitItem_t CONTROLS[] = {
    {"Button", "High Q", CHECK, 8, 8, 80, 12, IDC_CHECK_HIGH_Q},
    {"Button", "Osc Out 2", CHECK, 96, 8, 60, 12, IDC_CHECK_C6678_1ST_OSC2},
    {"Button", "Osc Out 3", CHECK, 160, 8, 60, 12, IDC_CHECK_C6678_1ST_OSC3},
    {"Static", "Crystal frequency (MHz):", LABEL, 8, 26, 110, 10, IDC_STATIC_DYNAMIC_CRYSTAL_FREQUENCY},
    {"Edit", "", EDIT, 120, 24, 60, 13, IDC_EDIT_CRYSTAL_FREQUENCY},
    {"Static", "Linear scan points:", LABEL, 8, 44, 110, 10, IDC_STATIC_DYNAMIC_LINEAR_SCAN_POINTS},
    {"Edit", "", EDIT, 120, 42, 60, 13, IDC_EDIT_LINEAR_SCAN_POINTS},
    {"Button", "Amplitude gain", BS_GROUPBOX, 8, 60, 100, 84, 0},
    {"Button", "1", RADIO | WS_GROUP, 14, 72, 80, 12, IDC_RADIO_DYNAMIC_DIVISOR_1},
    {"Button", "0.1", RADIO, 14, 86, 80, 12, IDC_RADIO_DYNAMIC_DIVISOR_10},
    {"Button", "0.01", RADIO, 14, 100, 80, 12, IDC_RADIO_DYNAMIC_DIVISOR_100},
    {"Button", "0.001", RADIO, 14, 114, 80, 12, IDC_RADIO_DYNAMIC_DIVISOR_1000},
    {"Button", "Auto", RADIO, 14, 128, 80, 12, IDC_RADIO_DYNAMIC_DIVISOR_AUTO},
    {"Button", "Input", BS_GROUPBOX, 116, 60, 110, 84, 0},
    {"Button", "Normal force", RADIO | WS_GROUP, 122, 72, 100, 12, IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE},
    {"Button", "External in", RADIO, 122, 86, 100, 12, IDC_RADIO_DYNAMIC_INPUT_EXTERNAL_IN},
    {"Button", "Dynamic 1 phase", RADIO, 122, 100, 100, 12, IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1},
    {"Button", "Lateral force", RADIO, 122, 114, 100, 12, IDC_RADIO_DYNAMIC_INPUT_LATERAL_FORCE},
    {"Button", "Current", RADIO, 122, 128, 100, 12, IDC_RADIO_DYNAMIC_INPUT_CURRENT},
    {"Button", "Frequency", BS_GROUPBOX, 8, 150, 218, 64, IDC_DYNAMIC_ADVANCED_SETTINGS_FREQ_SEPARATOR},
    {"Button", "", RADIO | WS_GROUP, 14, 164, 12, 12, IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC},
    {"Edit", "", EDIT, 28, 163, 50, 13, IDC_EDIT_FREQ_FACTOR_FROM_1ST_DYNAMIC},
    {"Static", "times first Dynamic freq.", SS_NOTIFY, 82, 165, 120, 10,
     IDC_STATIC_DYNAMIC_FREQ_FROM_1ST_DYNAMIC},
    {"Button", "User defined", RADIO, 14, 180, 100, 12, IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ},
    {"Static", "Reference frequency (Hz):", LABEL, 14, 198, 100, 10, IDC_STATIC_FREQ_REF},
    {"Edit", "", EDIT, 116, 196, 60, 13, IDC_EDIT_FREQ_REF},
    {"ScrollBar", "", SBS_VERT, 178, 196, 10, 13, IDC_SCROLL_FREQ_REF},
    {"Button", "DSP offsets", BS_GROUPBOX, 8, 220, 218, 36, 0},
    {"Static", "Amplitude (V):", LABEL, 14, 236, 56, 10, IDC_STATIC_DYNAMIC_DSP_OFFSET_AMPLITUDE},
    {"Edit", "", EDIT, 72, 234, 46, 13, IDC_EDIT_DYNAMIC_DSP_OFFSET_AMPLITUDE},
    {"Button", "Fit", BUTTON, 124, 233, 46, 15, IDC_DYNAMIC_BUTTON_FIT_DSP_OFFSETS},
    {"Button", "Reset", BUTTON, 174, 233, 46, 15, IDC_DYNAMIC_BUTTON_RESET_DSP_OFFSETS},
    {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 262, 50, 15, IDOK},
    {"Button", "Cancel", BUTTON, 176, 262, 50, 15, IDCANCEL},
};

struct Divisor_t
{
    int nID;
    int iDivision;
    // Amplitudes above this do not fit the range.
    double lfLargestVolts;
};
constexpr Divisor_t DIVISORS[] = {{IDC_RADIO_DYNAMIC_DIVISOR_1, 1, 1e300},
                                  {IDC_RADIO_DYNAMIC_DIVISOR_10, 10, 1.001},
                                  {IDC_RADIO_DYNAMIC_DIVISOR_100, 100, 0.1001},
                                  {IDC_RADIO_DYNAMIC_DIVISOR_1000, 1000, 0.01001}};
// The input radios by their mode code.
constexpr int INPUT_RADIOS[] = {IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE, IDC_RADIO_DYNAMIC_INPUT_EXTERNAL_IN,
                                IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1, IDC_RADIO_DYNAMIC_INPUT_LATERAL_FORCE,
                                IDC_RADIO_DYNAMIC_INPUT_CURRENT};
constexpr int INPUT_MODES = static_cast<int>(std::size(INPUT_RADIOS));

struct EditSpec_t
{
    int nID;
    const char* pszName;
    bool bNegative;
    int iDigits;
    int iDecimals;
    bool bRelativeSteps;
};
constexpr EditSpec_t EDIT_SPECS[CDialogDynamicAdvancedSettings::EDITS] = {
    {IDC_EDIT_CRYSTAL_FREQUENCY, "Dynamic crystal frequency(MHz)", false, 9, 4, true},
    {IDC_EDIT_LINEAR_SCAN_POINTS, "Linear scan Points", false, 9, 0, true},
    {IDC_EDIT_FREQ_FACTOR_FROM_1ST_DYNAMIC, "Frequency factor from first Dynamic", false, 9, 3, true},
    {IDC_EDIT_DYNAMIC_DSP_OFFSET_AMPLITUDE, "Excitation amplitude for offsets tune", false, 1, 3, false},
    {IDC_EDIT_FREQ_REF, "Frequency Reference of Gain Shift", true, 9, 1, true},
};
constexpr double MINIMUM_OFFSETS_AMPLITUDE = 0.01;
constexpr double MINIMUM_FREQUENCY_REFERENCE = 0.1;
constexpr const char* OFFSET_KEYS[] = {"X Offset Gain", "X Offset Offset", "Y Offset Gain",
                                       "Y Offset Offset"};
constexpr const char* CALCULATING_TEXT = "Calculating offsets.\nPlease wait ...";

// The acquisition frame's wait window, shown or removed at once.
void ShowFrameWaitText(const CString* pText)
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame)
        return;
    if (pText)
    {
        auto* pCopy = new (std::nothrow) CString(*pText);
        if (pCopy)
            pFrame->SendMessage(WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(pCopy), 1);
    }
    else
        pFrame->SendMessage(WM_HIDE_WAIT_TEXT, 0, 0);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogDynamicAdvancedSettings, CZoltDialog)
ON_COMMAND_RANGE(IDC_RADIO_DYNAMIC_DIVISOR_1, IDC_RADIO_DYNAMIC_DIVISOR_1000,
                 &CDialogDynamicAdvancedSettings::OnDivisor)
ON_COMMAND_RANGE(IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE, IDC_RADIO_DYNAMIC_INPUT_CURRENT,
                 &CDialogDynamicAdvancedSettings::OnInput)
ON_COMMAND(IDC_CHECK_HIGH_Q, &CDialogDynamicAdvancedSettings::OnHighQ)
ON_COMMAND(IDC_STATIC_DYNAMIC_FREQ_FROM_1ST_DYNAMIC, &CDialogDynamicAdvancedSettings::OnFactorLabel)
ON_COMMAND(IDC_DYNAMIC_BUTTON_FIT_DSP_OFFSETS, &CDialogDynamicAdvancedSettings::OnFitOffsets)
ON_COMMAND(IDC_DYNAMIC_BUTTON_RESET_DSP_OFFSETS, &CDialogDynamicAdvancedSettings::OnResetOffsets)
ON_MESSAGE(WM_DYNAMIC_ADVANCED_TASK_DONE, &CDialogDynamicAdvancedSettings::OnTaskDone)
END_MESSAGE_MAP()

CDialogDynamicAdvancedSettings::CDialogDynamicAdvancedSettings(CCommonLockIn* pLockIn, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_DYNAMIC_ADVANCED_SETTINGS, pParent), m_pLockIn(pLockIn)
{
    SetTemplateInDialogUnits(234, 284, std::vector<UnitItem_t>(std::begin(CONTROLS), std::end(CONTROLS)));
    for (std::unique_ptr<CNumericEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
}

bool CDialogDynamicAdvancedSettings::IsFromTuningPanel() const
{
    return dynamic_cast<CDialogDynamic*>(m_pParentWnd) != nullptr;
}

BOOL CDialogDynamicAdvancedSettings::OnInitDialog()
{
    const BOOL bResult = CZoltDialog::OnInitDialog();
    SetWindowText("Dynamic advanced settings");
    if (!m_pLockIn)
        return bResult;
    CCommonLockIn& unit = *m_pLockIn;
    const bool bInDsp = unit.IsComputedInDsp();
    const double tlfValues[EDITS] = {
        unit.GetCrystalFrequency(), static_cast<double>(unit.GetLinearScanPoints()),
        unit.GetFactorFrom1stDynamic() < 0.0 ? 1.0 : unit.GetFactorFrom1stDynamic(),
        unit.GetAmplitude() > MINIMUM_OFFSETS_AMPLITUDE ? unit.GetAmplitude() : MINIMUM_OFFSETS_AMPLITUDE,
        unit.GetFrequencyRef()};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditSpec_t& spec = EDIT_SPECS[i];
        m_tpEdits[i]->SubclassEdit(spec.nID, this, spec.bNegative, spec.iDigits, spec.iDecimals, true,
                                   tlfValues[i], spec.pszName, -1,
                                   i == EDIT_FREQUENCY_REFERENCE ? IDC_SCROLL_FREQ_REF : -1);
        if (spec.bRelativeSteps)
            m_tpEdits[i]->SetSteps(1, 0.1, 0.01, 0.001);
    }
    m_tpEdits[EDIT_FREQUENCY_REFERENCE]->SetMinimum(MINIMUM_FREQUENCY_REFERENCE, true);
    GetDlgItem(IDC_EDIT_CRYSTAL_FREQUENCY)->EnableWindow(!bInDsp);

    m_iDivisionAtOpening = static_cast<int>(unit.m_lfDivision);
    m_iInputModeAtOpening = unit.m_iInputMode;
    int nDivisorRadio = IDC_RADIO_DYNAMIC_DIVISOR_1;
    for (const Divisor_t& divisor : DIVISORS)
    {
        if (divisor.iDivision == m_iDivisionAtOpening)
            nDivisorRadio = divisor.nID;
        GetDlgItem(divisor.nID)->EnableWindow(unit.GetAmplitude() <= divisor.lfLargestVolts);
    }
    CheckDlgButton(nDivisorRadio, BST_CHECKED);
    GetDlgItem(IDC_RADIO_DYNAMIC_DIVISOR_AUTO)->EnableWindow(FALSE);

    CheckDlgButton(IDC_CHECK_HIGH_Q, unit.IsHighQ() ? BST_CHECKED : BST_UNCHECKED);
    if (!IsFromTuningPanel())
        for (const int nID : {IDC_CHECK_HIGH_Q, IDC_EDIT_CRYSTAL_FREQUENCY, IDC_EDIT_LINEAR_SCAN_POINTS})
            GetDlgItem(nID)->EnableWindow(FALSE);
    SetupInputRadios();

    const bool bUserDefined = unit.GetFactorFrom1stDynamic() < 0.0;
    CheckDlgButton(bUserDefined ? IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ
                                : IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC,
                   BST_CHECKED);
    const bool bSecond = unit.m_iUnitIndex == 1;
    AddPanel(IDC_DYNAMIC_ADVANCED_SETTINGS_FREQ_SEPARATOR, unit.IsDynamicImpedance() || bSecond, false);
    if (bSecond && !unit.IsDynamicImpedance())
        for (const int nID : {IDC_STATIC_FREQ_REF, IDC_SCROLL_FREQ_REF, IDC_EDIT_FREQ_REF})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);

    auto* pDspUnit = dynamic_cast<CLockIn*>(m_pLockIn);
    if (pDspUnit && unit.m_iUnitIndex == 0)
    {
        bool bOsc2 = false;
        bool bOsc3 = false;
        pDspUnit->GetDacOutputs(&bOsc2, &bOsc3);
        CheckDlgButton(IDC_CHECK_C6678_1ST_OSC2, bOsc2 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_CHECK_C6678_1ST_OSC3, bOsc3 ? BST_CHECKED : BST_UNCHECKED);
        pDspUnit->SetDacOutputs(bOsc2, bOsc3);
        AddToolTip(IDC_CHECK_C6678_1ST_OSC2, "Enables / disables Osc-2 out on 1st Lock-In module");
        AddToolTip(IDC_CHECK_C6678_1ST_OSC3, "Enables / disables Osc-3 out on 1st Lock-In module");
    }
    else
        for (const int nID : {IDC_CHECK_C6678_1ST_OSC2, IDC_CHECK_C6678_1ST_OSC3})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
    return bResult;
}

void CDialogDynamicAdvancedSettings::SetupInputRadios()
{
    const bool bInDsp = m_pLockIn->IsComputedInDsp();
    if (const CChannelsManagerInput* pInputs = GetChannelsManagerInput())
        if (const CChannel* pChannel = pInputs->FindChannel("Channel 1"))
            SetDlgItemText(IDC_RADIO_DYNAMIC_INPUT_NORMAL_FORCE, pChannel->GetName());
    int iMode = m_pLockIn->m_iInputMode;
    // Each kind of unit has its own inputs; a mode it lacks shows as the normal input.
    if ((bInDsp && iMode == 2) || (!bInDsp && (iMode == 3 || iMode == 4)) || iMode < 0 ||
        iMode >= INPUT_MODES)
        iMode = 0;
    CheckDlgButton(INPUT_RADIOS[iMode], BST_CHECKED);
    if (m_pLockIn->m_iUnitIndex == 0 || bInDsp)
        GetDlgItem(IDC_RADIO_DYNAMIC_INPUT_DYNAMIC_1)->ShowWindow(SW_HIDE);
    if (!bInDsp)
        for (const int nID : {IDC_RADIO_DYNAMIC_INPUT_LATERAL_FORCE, IDC_RADIO_DYNAMIC_INPUT_CURRENT})
            GetDlgItem(nID)->ShowWindow(SW_HIDE);
}

void CDialogDynamicAdvancedSettings::OnDivisor(UINT nID)
{
    for (const Divisor_t& divisor : DIVISORS)
        if (static_cast<UINT>(divisor.nID) == nID && m_pLockIn)
            m_pLockIn->ChangeDivision(divisor.iDivision, TRUE, FALSE);
}

void CDialogDynamicAdvancedSettings::OnInput(UINT nID)
{
    for (int iMode = 0; iMode < INPUT_MODES; ++iMode)
        if (static_cast<UINT>(INPUT_RADIOS[iMode]) == nID && m_pLockIn)
            m_pLockIn->SetInputMode(iMode);
}

void CDialogDynamicAdvancedSettings::OnHighQ()
{
    if (m_pLockIn)
        m_pLockIn->SetHighQ(IsDlgButtonChecked(IDC_CHECK_HIGH_Q) == BST_CHECKED);
}

void CDialogDynamicAdvancedSettings::OnFactorLabel()
{
    if (IsDlgButtonChecked(IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ) != BST_CHECKED)
        return;
    CheckDlgButton(IDC_RADIO_DYNAMIC_USER_DEFINED_FREQ, BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC, BST_CHECKED);
}

void CDialogDynamicAdvancedSettings::OnFitOffsets()
{
    if (!m_pLockIn)
        return;
    EnableWindow(FALSE);
    CString strMessage;
    strMessage.Format("Please make sure the OSC. OUT%i (or VCO OUT) signal is connected to the EXT. IN%i",
                      m_pLockIn->m_iUnitIndex + 1, m_pLockIn->m_iUnitIndex + 1);
    ShowMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
    const auto fAmplitude = static_cast<float>(m_tpEdits[EDIT_OFFSETS_AMPLITUDE]->GetValue());
    const CString strWait = CALCULATING_TEXT;
    auto* pPanel = dynamic_cast<CDialogDynamic*>(m_pParentWnd);
    if (!pPanel)
    {
        // Nobody else can run it: the GUI thread does, with the DSP thread stopped around it.
        ShowFrameWaitText(&strWait);
        const bool bStopped = PauseAcquisitionThread();
        m_pLockIn->CalibrateDspOffsets(fAmplitude, true);
        if (bStopped)
            ResumeAcquisitionThread();
        EnableWindow(TRUE);
        ShowFrameWaitText(nullptr);
        return;
    }
    const CDsp* pDsp = GetDsp();
    if (!pDsp || !pDsp->GetOffsetCorrection())
    {
        ShowMessageBox("Error. DSP offset correction must be active before using this process.\n"
                       "Please activate it in the \"Advanced\" menu.",
                       MB_OK | MB_ICONERROR);
        EnableWindow(TRUE);
        return;
    }
    ShowFrameWaitText(&strWait);
    pPanel->RunAdvancedTask(this, fAmplitude);
}

LRESULT CDialogDynamicAdvancedSettings::OnTaskDone(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowFrameWaitText(nullptr);
    EnableWindow(TRUE);
    return 0;
}

void CDialogDynamicAdvancedSettings::OnResetOffsets()
{
    if (!m_pLockIn)
        return;
    CCommonLockIn& unit = *m_pLockIn;
    unit.SetXOffsetDSPGain(0.0f);
    unit.SetXOffsetDSPOffset(0.0f);
    unit.SetYOffsetDSPGain(0.0f);
    unit.SetYOffsetDSPOffset(0.0f);
    if (CDsp* pDsp = GetDsp())
    {
        pDsp->SetChannelOffset(unit.GetXChannel(), 0);
        pDsp->SetChannelOffset(unit.GetYChannel(), 0);
    }
    if (CIniFile* pIni = GetIniFile())
        for (const char* pszKey : OFFSET_KEYS)
            pIni->RemoveKey(unit.GetSettingsSection(), pszKey);
    ShowMessageBox("Offsets successfully reset", MB_OK | MB_ICONINFORMATION);
}

void CDialogDynamicAdvancedSettings::OnOK()
{
    if (m_pLockIn)
    {
        CCommonLockIn& unit = *m_pLockIn;
        unit.SetCrystalFrequency(m_tpEdits[EDIT_CRYSTAL]->GetValue());
        unit.SetLinearScanPoints(static_cast<int>(m_tpEdits[EDIT_LINEAR_POINTS]->GetValue()));
        if (unit.IsDynamicImpedance())
            unit.SetFrequencyRef(m_tpEdits[EDIT_FREQUENCY_REFERENCE]->GetValue());
        unit.SetFactorFrom1stDynamic(IsDlgButtonChecked(IDC_RADIO_DYNAMIC_FREQ_FROM_1ST_DYNAMIC) ==
                                             BST_CHECKED
                                         ? m_tpEdits[EDIT_FACTOR]->GetValue()
                                         : -1.0);
        if (auto* pDspUnit = dynamic_cast<CLockIn*>(m_pLockIn); pDspUnit && unit.m_iUnitIndex == 0)
            pDspUnit->SetDacOutputs(IsDlgButtonChecked(IDC_CHECK_C6678_1ST_OSC2) == BST_CHECKED,
                                    IsDlgButtonChecked(IDC_CHECK_C6678_1ST_OSC3) == BST_CHECKED);
    }
    CZoltDialog::OnOK();
}

void CDialogDynamicAdvancedSettings::OnCancel()
{
    if (m_pLockIn)
    {
        m_pLockIn->ChangeDivision(m_iDivisionAtOpening, TRUE, FALSE);
        m_pLockIn->SetInputMode(m_iInputModeAtOpening);
    }
    CZoltDialog::OnCancel();
}
