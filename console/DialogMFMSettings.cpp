#include "console/DialogMFMSettings.h"

#include <algorithm>
#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanBarInterface.h"
#include "controls/ColorEdit.h"
#include "controls/NumericEdit.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/win/Rect.h"

namespace
{
// A numeric edit of the dialog: value name, label, edit, spin, sign, digits, steps (mode 0
// additive, 1 multiplicative) and the enforced limits (NAN: none).
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    bool bNegative;
    int iIntegerDigits;
    int iDecimals;
    int iStepMode;
    double lfPlain;
    double lfShift;
    double lfCtrl;
    double lfMinimum;
    double lfMaximum;
    int y;
};

// In the order of CDialogMFMSettings::eEdit.
const EditRow_t EDIT_ROWS[] = {
    {"In plane factor", IDC_STATIC_MFM_SETTINGS_IN_PLANE_FACTOR,
     "Conversion factor (mT / Voutput):", IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR,
     IDC_SCROLL_MFM_SETTINGS_IN_PLANE_FACTOR, true, 7, 3, 1, 0.1, 0.01, 0.001, NAN, NAN, 74},
    {" Out of plane factor", IDC_STATIC_MFM_SETTINGS_OUT_OF_PLANE_FACTOR,
     "Conversion factor (mT / Voutput):", IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR,
     IDC_SCROLL_MFM_SETTINGS_OUT_OF_PLANE_FACTOR, true, 7, 3, 1, 0.1, 0.01, 0.001, NAN, NAN, 116},
    {"Initial Amplitude", IDC_STATIC, "Initial amplitude (mV):", IDC_EDIT_MFM_SETTINGS_INITIAL_AMPLITUDE,
     IDC_SCROLL_MFM_SETTINGS_INITIAL_AMPLITUDE, false, 5, 3, 1, 0.1, 0.01, 0.001, 1.0, 10000.0, 152},
    {"Final amplitude", IDC_STATIC, "Final amplitude (mV):", IDC_EDIT_MFM_SETTINGS_FINAL_AMPLITUDE,
     IDC_SCROLL_MFM_SETTINGS_FINAL_AMPLITUDE, false, 5, 0, 0, 1.0, 10.0, 100.0, 1.0, 10000.0, 168},
    {"Number of curves", IDC_STATIC, "Number of curves:", IDC_EDIT_MFM_SETTINGS_NUMBER_OF_CURVES,
     IDC_SCROLL_MFM_SETTINGS_NUMBER_OF_CURVES, false, 2, 0, 0, 1.0, 1.0, 1.0, 1.0, 99.0, 184},
    {"Time per curve", IDC_STATIC, "Time per curve (ms):", IDC_EDIT_MFM_SETTINGS_TIME_PER_CURVE,
     IDC_SCROLL_MFM_SETTINGS_TIME_PER_CURVE, false, 7, 0, 1, 0.1, 0.01, 0.001, 1.0, NAN, 200},
};

// The coil outputs of the control unit's rear panel, in the combo's order.
constexpr const char* COIL_OUTPUTS[] = {"Channel 12", "Channel 13", "Channel 14"};
constexpr int FIRST_COIL_PRIMARY = 12;

// The name edit's colours: normal, read-only, changed, changed read-only.
constexpr COLORREF NAME_NORMAL = 0xFFFFFF;
constexpr COLORREF NAME_READ_ONLY = 0xC8C8C8;
constexpr COLORREF NAME_MODIFIED = 0x00FFFF;
constexpr COLORREF NAME_MODIFIED_READ_ONLY = 0xC8FFFF;

constexpr char TEXT_DEMAGNETIZE[] = "Demagnetize";
constexpr char TEXT_STOP[] = "Stop";
constexpr char TIP_START[] = "Start demagnetization process";
constexpr char TIP_STOP[] = "Stop demagnetization process";
constexpr char TEXT_COOLING[] =
    "Please, make sure that the external cooling system is connected and switched on.";
constexpr char TEXT_STOP_BEFORE_CLOSING[] = "Please, stop the demagnetization process before closing";
constexpr char TEXT_NO_OUTPUT[] = "There is no output channel on %s.";
} // namespace

BEGIN_MESSAGE_MAP(CDialogMFMSettings, CZoltDialog)
ON_WM_CLOSE()
ON_COMMAND(ID_MFM_CLOSE, &CDialogMFMSettings::OnCancel)
ON_COMMAND(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE, &CDialogMFMSettings::OnDemagnetize)
ON_COMMAND(IDC_CHECK_MFM_SETTINGS_COOLING, &CDialogMFMSettings::OnCooling)
ON_COMMAND_RANGE(IDC_RADIO_MFM_SETTINGS_IN_PLANE, IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE,
                 &CDialogMFMSettings::OnField)
ON_COMMAND(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION, &CDialogMFMSettings::OnSwitchInPlane)
ON_COMMAND(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION,
           &CDialogMFMSettings::OnSwitchOutOfPlane)
ON_COMMAND(IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN, &CDialogMFMSettings::OnSwitchAlternate)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, &CDialogMFMSettings::OnOutputChannel)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMFMSettings::OnEditChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogMFMSettings::OnEditChanged)
ON_MESSAGE(WM_COLOR_EDIT_CHANGED, &CDialogMFMSettings::OnNameChanged)
ON_MESSAGE(WM_CURVE_ACQUIRED, &CDialogMFMSettings::OnCurveAcquired)
ON_MESSAGE(WM_CURVE_ACQUISITION_FINISHED, &CDialogMFMSettings::OnAcquisitionFinished)
ON_MESSAGE(WM_CURVE_ACQUISITION_STARTED, &CDialogMFMSettings::OnAcquisitionStarted)
END_MESSAGE_MAP()

CDialogMFMSettings::CDialogMFMSettings(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_MFM_SETTINGS, pParent), m_pSettings(GetMFMSettings()),
      m_pNameEdit(std::make_unique<CColorEdit>(this, NAME_NORMAL, NAME_READ_ONLY, NAME_MODIFIED,
                                               NAME_MODIFIED_READ_ONLY, RGB(0, 0, 0))),
      m_pCurveSettings(CreateCurveAcqSettings(CURVE_KIND))
{
    for (std::unique_ptr<CNumericEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
    if (m_pCurveSettings)
    {
        // The ramps own the acquisition: no limits, smoothing, tracking or second output.
        const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
        m_pCurveSettings->SetOutputChannel(pOutputs ? pOutputs->GetChannel(11) : nullptr);
        m_pCurveSettings->m_lfInitialValue = 0.0;
        m_pCurveSettings->m_lfFinalValue = 0.0;
        m_pCurveSettings->m_iNumberOfPoints = CMFMSettings::RAMP_POINTS;
        m_pCurveSettings->m_lfWaitTime = CMFMSettings::CURVE_GAP_MS;
        m_pCurveSettings->m_bLimitEnable = false;
        m_pCurveSettings->m_bIVLimitEnable = false;
        m_pCurveSettings->m_bSmoothAcquiredData = false;
        m_pCurveSettings->m_bAtomTrackingActive = false;
        m_pCurveSettings->m_bRecoverTimeEnable = false;
        m_pCurveSettings->m_b2ndOutputChannelEnabled = false;
    }
    SetTemplateSize(260, 272);
    AddItem("Static", "Output channel:", SS_LEFT, CRect(8, 10, 80, 22), IDC_STATIC);
    AddItem("ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, CRect(84, 8, 160, 80),
            IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL);
    AddItem("Static", "Name for this channel:", SS_LEFT, CRect(8, 28, 100, 40), IDC_STATIC);
    AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(104, 26, 200, 40),
            IDC_EDIT_MFM_SETTINGS_CHANNEL_NAME);
    AddItem("Button", "In plane Magnetic Field", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
            CRect(8, 46, 160, 58), IDC_RADIO_MFM_SETTINGS_IN_PLANE);
    AddItem("Button", "Use custom calibration", BS_AUTOCHECKBOX | WS_TABSTOP, CRect(20, 60, 160, 72),
            IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION);
    AddItem("Button", "Out of plane Magnetic Field", BS_AUTORADIOBUTTON, CRect(8, 90, 160, 102),
            IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE);
    AddItem("Button", "Use custom calibration", BS_AUTOCHECKBOX | WS_TABSTOP, CRect(20, 102, 160, 114),
            IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION);
    AddItem("Button", "External cooling system", BS_AUTOCHECKBOX | WS_TABSTOP, CRect(8, 134, 160, 146),
            IDC_CHECK_MFM_SETTINGS_COOLING);
    for (const EditRow_t& row : EDIT_ROWS)
    {
        AddItem("Static", row.pszLabel, SS_LEFT, CRect(20, row.y + 2, 150, row.y + 14), row.nLabelID);
        AddItem("Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, CRect(154, row.y, 214, row.y + 14),
                row.nEditID);
        AddItem("ScrollBar", "", SBS_HORZ, CRect(216, row.y, 236, row.y + 14), row.nScrollID);
    }
    AddItem("Button", "Alternate sign between curves", BS_AUTOCHECKBOX | WS_TABSTOP, CRect(8, 216, 160, 228),
            IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN);
    AddItem("Static", "", SS_LEFT, CRect(8, 232, 120, 244), IDC_STATIC_MFM_SETTINGS_TOTAL_TIME);
    AddItem("Static", "", SS_LEFT, CRect(124, 232, 250, 244), IDC_STATIC_MFM_SETTINGS_CURVES_DONE);
    AddItem("Button", TEXT_DEMAGNETIZE, BS_PUSHBUTTON | WS_TABSTOP, CRect(8, 250, 80, 266),
            IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE);
    AddItem("Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, CRect(120, 250, 182, 266), IDOK);
    AddItem("Button", "Close", BS_PUSHBUTTON | WS_TABSTOP, CRect(188, 250, 250, 266), ID_MFM_CLOSE);
}

CDialogMFMSettings::~CDialogMFMSettings() = default;

CNumericEdit* CDialogMFMSettings::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

bool CDialogMFMSettings::IsRunning() const
{
    return m_pCurveSettings && m_pCurveSettings->m_pThread && !m_pCurveSettings->m_pThread->IsStopped();
}

BOOL CDialogMFMSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    m_comboOutput.SubclassDlgItem(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, this);
    for (const char* pszOutput : COIL_OUTPUTS)
        m_comboOutput.AddString(pszOutput);
    m_pNameEdit->SubclassDlgItem(IDC_EDIT_MFM_SETTINGS_CHANNEL_NAME, this);
    CMFMSettings* pSettings = m_pSettings;
    const double lfValues[EDITS] = {pSettings ? pSettings->m_lfInPlaneFactor.load() : 0.0,
                                    pSettings ? pSettings->m_lfOutOfPlaneFactor.load() : 0.0,
                                    pSettings ? pSettings->m_lfInitialAmplitude.load() : 0.0,
                                    pSettings ? pSettings->m_lfFinalAmplitude.load() : 0.0,
                                    pSettings ? static_cast<double>(pSettings->m_iNumberOfCurves.load())
                                              : 0.0,
                                    pSettings ? static_cast<double>(pSettings->m_iTimePerCurve.load()) : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericEdit* pEdit = GetEdit(i);
        // Quiet while filled, so that the settings are not written back from the edits.
        pEdit->SetNotifyParent(false);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, row.iIntegerDigits,
                            row.iDecimals, true, lfValues[i], row.pszName, -1,
                            static_cast<int>(row.nScrollID));
        pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
        if (!std::isnan(row.lfMinimum))
            pEdit->SetMinimum(row.lfMinimum, true);
        if (!std::isnan(row.lfMaximum))
            pEdit->SetMaximum(row.lfMaximum, true);
        pEdit->SetNotifyParent(true);
    }
    if (pSettings)
    {
        const int iPrimary = pSettings->m_iChannelPrimaryIndex;
        const int iSelection = iPrimary - FIRST_COIL_PRIMARY;
        m_comboOutput.SetCurSel(
            iSelection >= 0 && iSelection < static_cast<int>(std::size(COIL_OUTPUTS)) ? iSelection : 0);
        CString strName = pSettings->GetOutputChannelName();
        if (const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput())
            if (const CChannel* pNamed = pOutputs->FindChannel(strName, false))
                strName = pNamed->GetName();
        m_pNameEdit->SetText(strName);
        CheckDlgButton(static_cast<int>(IDC_RADIO_MFM_SETTINGS_IN_PLANE), pSettings->m_bInPlaneField ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_RADIO_MFM_SETTINGS_OUT_OF_PLANE),
                       pSettings->m_bInPlaneField ? 0 : 1);
        CheckDlgButton(static_cast<int>(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION),
                       pSettings->m_bInPlaneCustomCalibration ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION),
                       pSettings->m_bOutOfPlaneCustomCalibration ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_MFM_SETTINGS_COOLING),
                       pSettings->m_bExternalCooling ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN),
                       pSettings->m_bAlternateSign ? 1 : 0);
    }
    ShowTotalTime();
    ShowCurvesDone();
    AddToolTip(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE, TIP_START);
    UpdateControls();
    return TRUE;
}

CChannel* CDialogMFMSettings::GetSelectedOutput() const
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    const int iSelection = m_comboOutput.GetCurSel();
    if (!pOutputs || iSelection < 0 || iSelection >= static_cast<int>(std::size(COIL_OUTPUTS)))
        return nullptr;
    return pOutputs->FindChannel(COIL_OUTPUTS[iSelection], false);
}

void CDialogMFMSettings::ShowTotalTime()
{
    CString strText;
    strText.Format("Total time: %d ms", m_pSettings ? m_pSettings->GetTotalTime() : 0);
    SetDlgItemText(static_cast<int>(IDC_STATIC_MFM_SETTINGS_TOTAL_TIME), strText);
}

void CDialogMFMSettings::ShowCurvesDone()
{
    CString strText;
    strText.Format("Curves done: %d / %d", m_iCurvesDone, m_iCurvesTotal);
    SetDlgItemText(static_cast<int>(IDC_STATIC_MFM_SETTINGS_CURVES_DONE), strText);
}

void CDialogMFMSettings::EnableItem(UINT nID, bool bEnable)
{
    if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogMFMSettings::UpdateControls()
{
    const bool bInPlane = m_pSettings && m_pSettings->m_bInPlaneField;
    const bool bInPlaneFactor = bInPlane && m_pSettings->m_bInPlaneCustomCalibration;
    const bool bOutOfPlaneFactor = m_pSettings && !bInPlane && m_pSettings->m_bOutOfPlaneCustomCalibration;
    for (const UINT nID : {IDC_STATIC_MFM_SETTINGS_IN_PLANE_FACTOR, IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR,
                           IDC_SCROLL_MFM_SETTINGS_IN_PLANE_FACTOR})
        EnableItem(nID, bInPlaneFactor);
    for (const UINT nID : {IDC_STATIC_MFM_SETTINGS_OUT_OF_PLANE_FACTOR, IDC_EDIT_MFM_SETTINGS_OUT_OF_FACTOR,
                           IDC_SCROLL_MFM_SETTINGS_OUT_OF_PLANE_FACTOR})
        EnableItem(nID, bOutOfPlaneFactor);
    EnableItem(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION, bInPlane);
    EnableItem(IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION, m_pSettings && !bInPlane);
    // Only the in-plane coil stands the ramps; a run is always stoppable.
    const bool bRunning = IsRunning();
    EnableItem(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE, bInPlane || bRunning);
    SetDlgItemText(static_cast<int>(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE),
                   bRunning ? TEXT_STOP : TEXT_DEMAGNETIZE);
    UpdateToolTip(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE, bRunning ? TIP_STOP : TIP_START);
}

LRESULT CDialogMFMSettings::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (!m_pSettings || !pEdit)
        return 0;
    const double lfValue = pEdit->GetValue();
    if (pEdit == GetEdit(EDIT_IN_PLANE_FACTOR))
        m_pSettings->m_lfInPlaneFactor = lfValue;
    else if (pEdit == GetEdit(EDIT_OUT_OF_PLANE_FACTOR))
        m_pSettings->m_lfOutOfPlaneFactor = lfValue;
    else if (pEdit == GetEdit(EDIT_INITIAL_AMPLITUDE))
        m_pSettings->m_lfInitialAmplitude = lfValue;
    else if (pEdit == GetEdit(EDIT_FINAL_AMPLITUDE))
        m_pSettings->m_lfFinalAmplitude = lfValue;
    else if (pEdit == GetEdit(EDIT_NUMBER_OF_CURVES))
        m_pSettings->m_iNumberOfCurves = static_cast<int>(lfValue);
    else if (pEdit == GetEdit(EDIT_TIME_PER_CURVE))
        m_pSettings->m_iTimePerCurve = static_cast<int>(lfValue);
    ShowTotalTime();
    return 0;
}

LRESULT CDialogMFMSettings::OnNameChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pSettings)
        m_pSettings->SetOutputChannelNameText(m_pNameEdit->GetText());
    return 0;
}

void CDialogMFMSettings::OnOutputChannel()
{
    if (m_pSettings && m_comboOutput.GetCurSel() >= 0)
        m_pSettings->m_iChannelPrimaryIndex = FIRST_COIL_PRIMARY + m_comboOutput.GetCurSel();
}

void CDialogMFMSettings::OnField(UINT nID)
{
    if (m_pSettings)
        m_pSettings->m_bInPlaneField = nID == IDC_RADIO_MFM_SETTINGS_IN_PLANE;
    UpdateControls();
}

void CDialogMFMSettings::OnSwitch(UINT nID)
{
    if (!m_pSettings)
        return;
    const bool bChecked = IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
    if (nID == IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION)
        m_pSettings->m_bInPlaneCustomCalibration = bChecked;
    else if (nID == IDC_CHECK_MFM_SETTINGS_USE_OUT_OF_PLANE_CUSTOM_CALIBRATION)
        m_pSettings->m_bOutOfPlaneCustomCalibration = bChecked;
    else if (nID == IDC_CHECK_MFM_SETTINGS_ALTERNATE_SIGN)
        m_pSettings->m_bAlternateSign = bChecked;
    UpdateControls();
}

void CDialogMFMSettings::OnCooling()
{
    const bool bChecked = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_MFM_SETTINGS_COOLING)) == BST_CHECKED;
    if (bChecked)
        ShowMessageBox(TEXT_COOLING, MB_OK | MB_ICONEXCLAMATION);
    if (m_pSettings)
        m_pSettings->m_bExternalCooling = bChecked;
}

void CDialogMFMSettings::OnDemagnetize()
{
    if (IsRunning())
    {
        m_pCurveSettings->StopAcquisition();
        UpdateControls();
        return;
    }
    if (!m_pSettings || !m_pCurveSettings)
        return;
    CChannel* pOutput = GetSelectedOutput();
    if (!pOutput)
    {
        CString strText;
        strText.Format(TEXT_NO_OUTPUT, COIL_OUTPUTS[std::max(m_comboOutput.GetCurSel(), 0)]);
        ShowMessageBox(strText, MB_OK | MB_ICONERROR);
        return;
    }
    if (!m_pSettings->PrepareDemagnetization(pOutput, m_pCurveSettings.get()))
        return;
    m_iCurvesDone = 0;
    m_iCurvesTotal = m_pSettings->m_iNumberOfCurves;
    ShowCurvesDone();
    m_pCurveSettings->PrepareAcquisition(GetSafeHwnd());
    UpdateControls();
}

LRESULT CDialogMFMSettings::OnCurveAcquired(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ++m_iCurvesDone;
    ShowCurvesDone();
    return 0;
}

LRESULT CDialogMFMSettings::OnAcquisitionStarted(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateControls();
    return 0;
}

LRESULT CDialogMFMSettings::OnAcquisitionFinished(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The coil rests at 0 V once the ramps end, whatever amplitude the last one left.
    if (CDsp* pDsp = GetDsp())
        if (const CChannel* pOutput = m_pCurveSettings ? m_pCurveSettings->GetOutputChannel() : nullptr)
            pDsp->SetDACValue(pOutput, 0.0, FALSE);
    if (CScanBarInterface* pBar = GetScanBarInterface())
        pBar->EnableBar(true);
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
    UpdateControls();
    return 0;
}

void CDialogMFMSettings::OnOK()
{
    CChannel* pOutput = GetSelectedOutput();
    if (m_pSettings && pOutput && m_pSettings->SetOutputChannelName(pOutput))
        m_pNameEdit->ApplyText();
}

void CDialogMFMSettings::OnCancel()
{
    if (IsRunning())
    {
        ShowMessageBox(TEXT_STOP_BEFORE_CLOSING, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_pSettings)
        m_pSettings->ApplyFieldUnit(GetSelectedOutput());
    EndDialog(IDCANCEL);
}
