#include "console/TopoDlgBar.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"

#include <algorithm>
#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDriftCorrectionSettings.h"
#include "console/DialogRetrace.h"
#include "console/DialogThermoVoltage.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/ScanConditions.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "movies/DialogMovieAcquisition.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace
{
constexpr COLORREF HIGH_VOLTAGE_COLOUR = RGB(0, 255, 255);
constexpr double ALLOWED_GAINS[] = {0.06, 0.29, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The gain edits' snap rules: a value off the list of gains is kept, or moved to the nearest.
constexpr int SNAP_OFF_THE_LIST = 0;
constexpr int SNAP_TO_NEAREST = 1;
constexpr double POINTS_VALUES[] = {8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};

// An edit of the bar: its name, edit and scroll bar, label, format and steps (mode 0 additive,
// 1 multiplicative, 2 through the allowed values).
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    bool bNegative;
    int iDecimals;
    bool bEditable;
    int iStepMode;
    double lfPlain;
    double lfShift;
    double lfCtrl;
};

// In the order of CTopoDlgBar::eEdit.
constexpr EditRow_t EDIT_ROWS[] = {
    {"Size", IDC_LABEL_SIZE, "Size (nm):", IDC_EDIT_TOPO_SIZE, IDC_SCROLL_SIZE, false, 4, true, 1, 0.1, 0.01,
     0.001},
    {"Frequency", IDC_LABEL_FREQ, "Speed (lines/sec):", IDC_FREQ, IDC_SCROLL_FREQ, false, 3, true, 1, 0.1,
     0.01, 0.001},
    {"Points", IDC_LABEL_POINTS, "Points:", IDC_POINTS, IDC_SCROLL_POINTS, false, 0, false, 2, 0, 0, 0},
    {"X Offset", IDC_LABEL_XOFF, "X off (nm):", IDC_XOFF, IDC_SCROLL_XOFF, true, 4, true, 0, 10, 1, 0.1},
    {"Y Offset", IDC_LABEL_YOFF, "Y off (nm):", IDC_YOFF, IDC_SCROLL_YOFF, true, 4, true, 0, 10, 1, 0.1},
    {"Angle", IDC_LABEL_ANGLE, "Angle:", IDC_ANGLE, IDC_SCROLL_ANGLE, true, 4, true, 0, 1, 0.1, 0.01},
    {"Bias", IDC_LABEL_BIAS, "Bias (mV):", IDC_BIAS, IDC_SCROLL_BIAS, true, 1, true, 1, 0.1, 0.01, 0.001},
    {"Set Point", IDC_LABEL_SETPOINT, "Set Point (V):", IDC_SETPOINT, IDC_SCROLL_SETPOINT, true, 4, true, 1,
     0.1, 0.01, 0.001},
    {"Signal Gain", IDC_LABEL_SIGNALGAIN, "Signal Gain:", IDC_SIGNALGAIN, IDC_SCROLL_SIGNALGAIN, false, 2,
     false, 1, 0.1, 0.01, 0.001},
    {"Z Gain", IDC_LABEL_ZGAIN, "Z Gain:", IDC_ZGAIN, IDC_SCROLL_ZGAIN, false, 2, false, 2, 0, 0, 0},
    {"XY Gain", IDC_LABEL_XYGAIN, "XY Gain:", IDC_XYGAIN, IDC_SCROLL_XYGAIN, false, 2, false, 2, 0, 0, 0},
    {"Error Percentage", 0, "", IDC_ERROR_PERCENT, IDC_SCROLL_ERROR_PERCENT, false, 3, true, 0, 1, 0.1, 0.01},
    {"Z Offset", IDC_LABEL_ZOFF, "Z off (nm):", IDC_ZOFF, IDC_SCROLL_ZOFF, true, 4, true, 0, 10, 1, 0.1},
};

// Where each edit row sits, top to bottom, in dialog units; the error scale has a row of its own.
constexpr int ROW_Y[] = {4, 18, 32, 46, 60, 88, 102, 116, 130, 144, 158, 174, 74};

// The buttons, in dialog units.
constexpr DWORD CHECK_PUSH = BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_CHECK_TOPO_DRIFT_CORRECTION, "", CHECK_PUSH, 138, 4, 14, 12},
    {IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, "", CHECK_PUSH, 138, 74, 14, 12},
    {IDC_CHECK_TOPO_TUNE_ANGLE, "?", CHECK_PUSH, 138, 88, 14, 12},
    {IDC_CHECK_HIGH_VOLTAGE_BIAS, "", CHECK_PUSH, 138, 102, 14, 12},
    {IDC_BUTTON_TOPO_SET_POINT_UNIT, "", BS_PUSHBUTTON, 138, 116, 14, 12},
    {IDC_CHECK_XY_GAIN_AUTO, "Auto", BS_AUTOCHECKBOX, 138, 158, 16, 12},
    {IDC_BUTTON_UP, "Up", BS_PUSHBUTTON, 4, 188, 26, 12},
    {IDC_BUTTON_MIDDLE, "Middle", BS_PUSHBUTTON, 32, 188, 30, 12},
    {IDC_BUTTON_DOWN, "Down", BS_PUSHBUTTON, 64, 188, 26, 12},
    {IDC_BUTTON_CENTER_ZSCAN, "Center Z", BS_PUSHBUTTON, 92, 188, 34, 12},
    {IDC_CHECK_YON, "Y Scan", CHECK_PUSH, 4, 202, 30, 12},
    {IDC_CHECK_TOPO_SMOOTH, "Smooth", CHECK_PUSH, 36, 202, 30, 12},
    {IDC_CHECK_SECURED, "Secure", CHECK_PUSH, 68, 202, 30, 12},
    {IDSEND, "Up&date", BS_PUSHBUTTON, 100, 202, 32, 12},
    {IDSAVE, "Save", BS_PUSHBUTTON, 134, 202, 20, 12},
};

// A heap double from a message: its value, freed; false for a null address.
bool TakeHeapDouble(WPARAM wParam, double* plfValue)
{
    auto* pValue = reinterpret_cast<double*>(wParam);
    if (!pValue)
        return false;
    *plfValue = *pValue;
    delete pValue;
    return true;
}

// The messages that carry a heap double, and what the bar does with the value (and lParam's
// apply flag).
struct HeapDoubleMessage_t
{
    UINT message;
    void (*pfnTake)(CTopoDlgBar& bar, double lfValue, bool bApply);
};

constexpr HeapDoubleMessage_t HEAP_DOUBLE_MESSAGES[] = {
    {WM_SET_SCAN_SIZE,
     [](CTopoDlgBar& bar, double lfValue, bool bApply) { bar.SetSizeAndApply(lfValue, bApply); }},
    {WM_SET_SET_POINT,
     [](CTopoDlgBar& bar, double lfValue, bool bApply) { bar.SetSetPoint(lfValue, bApply, false, false); }},
    {WM_SET_SCAN_FREQUENCY, [](CTopoDlgBar& bar, double lfValue, bool bApply)
     { bar.SetFrequencyAndApply(lfValue, bApply, false, false); }},
    {WM_SET_BIAS, [](CTopoDlgBar& bar, double lfValue, bool) { bar.SetBiasEdit(lfValue, false, true); }},
    {WM_SET_Z_GAIN_EDIT,
     [](CTopoDlgBar& bar, double lfValue, bool bApply) { bar.SetZGainEdit(lfValue, bApply); }},
    {WM_SET_POINT_TO_BOARD,
     [](CTopoDlgBar&, double lfValue, bool)
     {
         if (CMicro* pMicro = GetMicro())
             pMicro->ChangeSetPoint(lfValue);
     }},
};

// The conditions of a control: up to three that must hold for it to be enabled, and the one that
// checks it (-1 for none).
struct ControlConditions_t
{
    UINT nID;
    int tiEnable[3];
    int iCheck;
};

constexpr ControlConditions_t CONTROL_CONDITIONS[] = {
    {IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, {214, -1, -1}, -1},
    {IDC_CHECK_TOPO_SMOOTH, {-1, -1, -1}, 212},
    {IDC_POINTS, {205, -1, -1}, -1},
    {IDC_SCROLL_POINTS, {205, -1, -1}, -1},
    {IDC_BUTTON_UP, {205, -1, -1}, -1},
    {IDC_BUTTON_MIDDLE, {205, -1, -1}, -1},
    {IDC_BUTTON_DOWN, {205, -1, -1}, -1},
    {IDC_CHECK_SECURED, {205, -1, -1}, 163},
    {IDC_CHECK_YON, {205, -1, -1}, 219},
    {IDC_ANGLE, {205, 3, -1}, -1},
    {IDC_SCROLL_ANGLE, {205, 3, -1}, -1},
    {IDC_FREQ, {168, 216, -1}, -1},
    {IDC_SCROLL_FREQ, {168, 216, -1}, -1},
    {IDC_EDIT_TOPO_SIZE, {205, 42, -1}, -1},
    {IDC_SCROLL_SIZE, {205, 42, -1}, -1},
    {IDC_LABEL_XOFF, {42, 187, -1}, -1},
    {IDC_XOFF, {42, 187, -1}, -1},
    {IDC_SCROLL_XOFF, {42, 187, -1}, -1},
    {IDC_LABEL_YOFF, {42, 187, -1}, -1},
    {IDC_YOFF, {42, 187, -1}, -1},
    {IDC_SCROLL_YOFF, {42, 187, -1}, -1},
    {IDC_ZGAIN, {205, 224, -1}, -1},
    {IDC_SCROLL_ZGAIN, {205, 224, -1}, -1},
    {IDC_LABEL_ZOFF, {221, 224, 42}, -1},
    {IDC_ZOFF, {221, 224, 42}, -1},
    {IDC_SCROLL_ZOFF, {221, 224, 42}, -1},
    {IDC_BUTTON_CENTER_ZSCAN, {220, 42, -1}, -1},
};

// The primary channel of the bias output.
constexpr const char* BIAS_OUTPUT_PRIMARY = "Channel 4";

// Whether a switched-on auxiliary loop drives the bias output: the bias is then the loop's.
bool IsBiasDrivenByAuxiliaryLoop()
{
    for (int i = 0; i < DADOC_2ND_FEEDBACKS; ++i)
    {
        const C2ndFeedback* pLoop = Get2ndFeedback(i);
        const CChannel* pOutput = pLoop && pLoop->IsOn() ? pLoop->GetOutputChannel() : nullptr;
        if (pOutput && pOutput->GetPrimaryChannelName() == BIAS_OUTPUT_PRIMARY)
            return true;
    }
    return false;
}

bool IsAcquisitionStopped()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && pMicro->m_bAcquisitionStopped;
}

bool IsTessarelUnit()
{
    CElectronics* pUnit = GetElectronics();
    return pUnit && IsTessarelModel(pUnit->GetModelName());
}

double MaxZGain()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetMaxZGainValue() : 15.0;
}

double MaxXYGain()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetMaxXGainValue() : 15.0;
}
} // namespace

BEGIN_MESSAGE_MAP(CTopoDlgBar, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_DESTROY()
ON_COMMAND(IDSEND, &CTopoDlgBar::OnSendCommand)
ON_COMMAND_RANGE(IDC_BUTTON_UP, IDC_BUTTON_DOWN, &CTopoDlgBar::OnLinePosition)
ON_COMMAND(IDC_CHECK_HIGH_VOLTAGE_BIAS, &CTopoDlgBar::OnHighVoltageBias)
ON_COMMAND(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, &CTopoDlgBar::OnZOffsetMode)
ON_COMMAND(IDC_BUTTON_CENTER_ZSCAN, &CTopoDlgBar::OnCenterZ)
ON_COMMAND(IDC_CHECK_YON, &CTopoDlgBar::OnYScan)
ON_COMMAND(IDSAVE, &CTopoDlgBar::OnSave)
ON_COMMAND(IDC_BUTTON_TOPO_SET_POINT_UNIT, &CTopoDlgBar::OnSetPointUnit)
ON_COMMAND(IDC_CHECK_TOPO_SMOOTH, &CTopoDlgBar::OnSmooth)
ON_COMMAND(IDC_CHECK_SECURED, &CTopoDlgBar::OnSecure)
ON_COMMAND(IDC_CHECK_TOPO_TUNE_ANGLE, &CTopoDlgBar::OnTuneAngle)
ON_COMMAND(IDC_CHECK_XY_GAIN_AUTO, &CTopoDlgBar::OnXYGainAuto)
ON_MESSAGE(WM_SET_SCAN_ANGLE, &CTopoDlgBar::OnSetScanAngle)
ON_MESSAGE(WM_Z_POSITION_UPDATE, &CTopoDlgBar::OnZPositionUpdate)
ON_MESSAGE(WM_ERROR_BAR_UPDATE, &CTopoDlgBar::OnErrorBarUpdate)
ON_MESSAGE(WM_SAVE_STATE_CHANGED, &CTopoDlgBar::OnSaveStateChanged)
ON_MESSAGE(WM_SAVING_NUMBER_CHANGED, &CTopoDlgBar::OnSavingNumberChanged)
ON_MESSAGE(WM_APPLY_SCAN_PARAMETERS, &CTopoDlgBar::OnApplyScanParameters)
ON_MESSAGE(WM_Z_GAIN_CHANGED, &CTopoDlgBar::OnZGainChanged)
ON_MESSAGE(WM_XY_GAIN_CHANGED, &CTopoDlgBar::OnXYGainChanged)
ON_MESSAGE(WM_X_OFFSET_CHANGED, &CTopoDlgBar::OnOffsetsChanged)
ON_MESSAGE(WM_Y_OFFSET_CHANGED, &CTopoDlgBar::OnOffsetsChanged)
ON_MESSAGE(WM_XY_OFFSETS_CHANGED, &CTopoDlgBar::OnOffsetsChanged)
ON_MESSAGE(WM_Z_OFFSET_CHANGED, &CTopoDlgBar::OnOffsetsChanged)
ON_MESSAGE(WM_BIAS_OUTPUT_CHANGED, &CTopoDlgBar::OnBiasOutputChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CTopoDlgBar::OnEditCommitted)
ON_MESSAGE(WM_NUMERIC_ENTER, &CTopoDlgBar::OnEditEnter)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CTopoDlgBar::OnEditChanged)
ON_UPDATE_COMMAND_UI(IDSEND, &CTopoDlgBar::OnUpdateSend)
ON_UPDATE_COMMAND_UI(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, &CTopoDlgBar::OnUpdateZOffsetHardware)
ON_UPDATE_COMMAND_UI(IDC_CHECK_TOPO_DRIFT_CORRECTION, &CTopoDlgBar::OnUpdateDriftCorrection)
ON_UPDATE_COMMAND_UI(IDC_LABEL_BIAS, &CTopoDlgBar::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_BIAS, &CTopoDlgBar::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_BIAS, &CTopoDlgBar::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_CHECK_HIGH_VOLTAGE_BIAS, &CTopoDlgBar::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_SIGNALGAIN, &CTopoDlgBar::OnUpdateSignalGain)
ON_UPDATE_COMMAND_UI(IDC_CHECK_XY_GAIN_AUTO, &CTopoDlgBar::OnUpdateXYGainAuto)
ON_UPDATE_COMMAND_UI(IDC_LABEL_XYGAIN, &CTopoDlgBar::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_XYGAIN, &CTopoDlgBar::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_XYGAIN, &CTopoDlgBar::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SIGNALGAIN, &CTopoDlgBar::OnUpdateSignalGain)
END_MESSAGE_MAP()

CTopoDlgBar::CTopoDlgBar()
{
    for (int i = 0; i < EDITS; ++i)
    {
        // The error scale never shows itself as changed.
        const COLORREF crModified =
            i == EDIT_ERROR_PERCENTAGE ? CNumericColorEdit::BAR_COLOR : CNumericColorEdit::BAR_MODIFIED_COLOR;
        m_tpEdits[static_cast<std::size_t>(i)] = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR, crModified, crModified,
            RGB(0, 0, 0));
    }
}

CTopoDlgBar::~CTopoDlgBar()
{
    if (GetDspWindow(DSP_WINDOW_SCAN_BAR) == GetSafeHwnd() && GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_SCAN_BAR, nullptr);
    ClearRegistration(this, &GetTopoDlgBar, &SetTopoDlgBar);
}

std::vector<double> CTopoDlgBar::GetAllowedGains(double lfMaximum)
{
    std::vector<double> arrGains;
    for (const double lfGain : ALLOWED_GAINS)
        if (lfGain <= lfMaximum || lfMaximum >= 15.0)
            arrGains.push_back(lfGain);
    // Below 15 the maximum closes the list, so an integer maximum is listed twice; below the
    // smallest listed value it is the only one.
    if (lfMaximum < 15.0)
        arrGains.push_back(lfMaximum);
    return arrGains;
}

BOOL CTopoDlgBar::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 178, 216);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        const int y = ROW_Y[i];
        if (row.nLabelID)
        {
            auto pLabel = std::make_unique<CStatic>();
            if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                                DialogUnitRect(4, y + 2, 58, 10), this, row.nLabelID))
                return FALSE;
            m_arrControls.push_back(std::move(pLabel));
        }
        const int x = i == EDIT_ERROR_PERCENTAGE ? 96 : 64;
        const DWORD dwReadOnly = row.bEditable ? 0 : ES_READONLY;
        if (!m_tpEdits[static_cast<std::size_t>(i)]->Create(
                WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | dwReadOnly,
                DialogUnitRect(x, y, 54 - (x - 64), 12), this, row.nEditID))
            return FALSE;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(120, y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    // The live bars stand upright beside the controls: the error bar, the Z bar and its scale.
    for (const UINT nID : {IDC_STATIC_RED_BAR, IDC_STATIC_GREEN_BAR, UINT{IDC_STATIC_CENTER_SCALE_BAR}})
    {
        const int x = 158 + static_cast<int>(nID - IDC_STATIC_RED_BAR) * 7;
        auto pBar = std::make_unique<CStatic>();
        if (!pBar->Create("", WS_CHILD | WS_VISIBLE,
                          DialogUnitRect(x, 4, nID == IDC_STATIC_CENTER_SCALE_BAR ? 3 : 6, 182), this, nID))
            return FALSE;
        m_arrControls.push_back(std::move(pBar));
    }
    return TRUE;
}

void CTopoDlgBar::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    ConfigureEdits();
    // A scanner without the standard Z range keeps the control unit's Z offset in the one mode it
    // allows.
    CElectronics* pUnit = GetElectronics();
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings(); pUnit && pPiezo && !pPiezo->IsZFullRange())
        pUnit->SetHardwareZOffset(true);
    SetWindowText(CAPTION);
    SetDspWindow(DSP_WINDOW_SCAN_BAR, GetSafeHwnd());
    SetTopoDlgBar(this);
    RegisterScanConditions();
    AddControlConditions();
    AddToolTip(IDC_CHECK_TOPO_TUNE_ANGLE, TUNE_ANGLE_TIP);
    UpdateZOffsetModeButton();
    ShowButtonIcon(IDC_BUTTON_TOPO_SET_POINT_UNIT, IDI_ICON_GREEN);
    AddStaticToolTips();
    UpdateSaveButton();
    UpdateToolTips();
}

void CTopoDlgBar::AddControlConditions()
{
    for (const ControlConditions_t& row : CONTROL_CONDITIONS)
    {
        if (row.tiEnable[0] >= 0)
            AddEnableConditions(row.nID, row.tiEnable[0], row.tiEnable[1], row.tiEnable[2]);
        if (row.iCheck >= 0)
            AddCheckConditions(row.nID, row.iCheck);
    }
}

void CTopoDlgBar::OnUpdateSend(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bEnabled);
}

void CTopoDlgBar::OnUpdateSignalGain(CCmdUI* pCmdUI)
{
    const CFeedback* pFeedback = GetFeedback();
    const int iInput = pFeedback ? pFeedback->GetChannelNumber() : -1;
    pCmdUI->Enable(GetMicro() && !IsAcquisitionStopped() && iInput >= 0 && iInput <= 8 && IsTessarelUnit());
}

void CTopoDlgBar::OnUpdateZOffsetHardware(CCmdUI* pCmdUI)
{
    const CElectronics* pUnit = GetElectronics();
    const bool bHardware = pUnit && pUnit->IsHardwareZOffset();
    pCmdUI->Enable(IsItemEnabledByConditions(pCmdUI->m_nID));
    pCmdUI->SetCheck(bHardware ? 1 : 0);
    // The drift panel's switch asks here too; only the bar's own button is drawn here.
    if (pCmdUI->m_pOther && pCmdUI->m_pOther->GetParent() == this)
        ShowButtonIcon(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE,
                       bHardware ? IDI_ICON_Z_OFFSET_HARDWARE : IDI_ICON_Z_OFFSET_SOFTWARE);
}

void CTopoDlgBar::OnUpdateDriftCorrection(CCmdUI* /*pCmdUI*/)
{
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    const bool bActive = pDrift && (pDrift->m_bDiscrete || pDrift->m_bContinuousXY || pDrift->m_bContinuousZ);
    ShowButtonIcon(IDC_CHECK_TOPO_DRIFT_CORRECTION,
                   bActive ? IDI_ICON_DRIFT_CORRECTION_ON : IDI_ICON_DRIFT_CORRECTION_OFF);
}

void CTopoDlgBar::ShowButtonIcon(UINT nButton, UINT nIcon)
{
    auto* pButton = GetSafeHwnd() ? dynamic_cast<CButton*>(GetDlgItem(static_cast<int>(nButton))) : nullptr;
    if (!pButton)
        return;
    UINT& nShown = m_mapButtonIcons[nButton];
    if (nShown == nIcon)
        return;
    nShown = nIcon;
    SetButtonIcon(nIcon, pButton, STATE_ICON_FRACTION);
    pButton->Invalidate();
}

void CTopoDlgBar::UpdateControlState(CCmdUI* pCmdUI)
{
    if (pCmdUI->m_nID == IDC_CHECK_TOPO_Z_OFFSET_HARDWARE)
        OnUpdateZOffsetHardware(pCmdUI);
    else
        pCmdUI->Enable(IsItemEnabledByConditions(pCmdUI->m_nID));
}

void CTopoDlgBar::OnCenterZ()
{
    CDialogDriftCorrectionSettings::CenterZ(true);
}

void CTopoDlgBar::OnXYGainAuto()
{
    ToggleAutomaticXYGain();
}

void CTopoDlgBar::ToggleAutomaticXYGain()
{
    CGainsManager* pGains = GetGainsManager();
    if (!pGains)
        return;
    pGains->SetAutomatic(!pGains->IsAutomatic());
    // Every XY gain field takes the gain as it now runs, also when switching off changed nothing.
    BroadcastToAcquisitionPanels(WM_XY_GAIN_CHANGED, 0, 0, false);
}

void CTopoDlgBar::OnUpdateXYGainAuto(CCmdUI* pCmdUI)
{
    const CGainsManager* pGains = GetGainsManager();
    pCmdUI->Enable(pGains != nullptr);
    pCmdUI->SetCheck(pGains && pGains->IsAutomatic() ? 1 : 0);
}

void CTopoDlgBar::OnUpdateXYGain(CCmdUI* pCmdUI)
{
    const CGainsManager* pGains = GetGainsManager();
    pCmdUI->Enable(!pGains || !pGains->IsAutomatic());
}

void CTopoDlgBar::OnUpdateBias(CCmdUI* pCmdUI)
{
    bool bExternalBias = false;
    ReadActiveHead([&bExternalBias](const CHeadSettings& head) { bExternalBias = head.HasExternalBias(); });
    pCmdUI->Enable(!IsBiasDrivenByAuxiliaryLoop() && !bExternalBias);
}

LRESULT CTopoDlgBar::OnBiasOutputChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    const CTopo* pTopo = GetTopo();
    if (!pTopo || IsBiasDrivenByAuxiliaryLoop())
        return 0;
    CNumericColorEdit* pBias = GetEdit(EDIT_BIAS);
    pBias->SetValue(pTopo->m_lfBias);
    pBias->RefreshColor(false, true);
    return 0;
}

void CTopoDlgBar::OnZOffsetMode()
{
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetHardwareZOffset(!pUnit->IsHardwareZOffset());
    UpdateZOffsetModeButton();
}

void CTopoDlgBar::UpdateZOffsetModeButton()
{
    const CElectronics* pUnit = GetElectronics();
    const bool bHardware = pUnit && pUnit->IsHardwareZOffset();
    // The push-like button has toggled itself: it shows the mode the unit took, refused or not.
    SetButtonCheck(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE, bHardware);
    ShowButtonIcon(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE,
                   bHardware ? IDI_ICON_Z_OFFSET_HARDWARE : IDI_ICON_Z_OFFSET_SOFTWARE);
    if (GetToolTip())
        UpdateToolTip(IDC_CHECK_TOPO_Z_OFFSET_HARDWARE,
                      bHardware ? Z_OFFSET_HARDWARE_TIP : Z_OFFSET_SOFTWARE_TIP);
}

void CTopoDlgBar::ConfigureEdits()
{
    const CTopo* pTopo = GetTopo();
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit& edit = *GetEdit(i);
        edit.SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, 7, row.iDecimals, row.bEditable,
                          0.0, row.pszName);
        if (row.iStepMode != 2)
            edit.SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
    }
    GetEdit(EDIT_FREQUENCY)->SetMinimum(0.001, true);
    GetEdit(EDIT_POINTS)->SetAllowedValues(POINTS_VALUES, static_cast<int>(std::size(POINTS_VALUES)));
    CNumericColorEdit* pError = GetEdit(EDIT_ERROR_PERCENTAGE);
    pError->SetMinimum(0.05, true);
    pError->SetMaximum(100.0, true);
    pError->SetValue(100.0);
    if (pTopo)
    {
        GetEdit(EDIT_SIZE)->SetValue(pTopo->GetSize());
        GetEdit(EDIT_FREQUENCY)->SetValue(pTopo->m_lfFrequency);
        GetEdit(EDIT_POINTS)->SetValue(pTopo->m_iPoints);
        GetEdit(EDIT_ANGLE)->SetValue(pTopo->m_lfAngle);
        GetEdit(EDIT_BIAS)->SetValue(pTopo->m_lfBias);
    }
    if (pOffsets)
    {
        GetEdit(EDIT_X_OFFSET)->SetValue(pOffsets->GetXOffset());
        GetEdit(EDIT_Y_OFFSET)->SetValue(pOffsets->GetYOffset());
        GetEdit(EDIT_Z_OFFSET)->SetValue(pOffsets->GetZOffset());
    }
    FillSetPointUnits(true);
    ConfigureGainEdits();
    if (IsTessarelUnit())
        GetEdit(EDIT_SIGNAL_GAIN)
            ->SetAllowedValues(TESSAREL_SIGNAL_GAINS, static_cast<int>(std::size(TESSAREL_SIGNAL_GAINS)));
    GetEdit(EDIT_SIGNAL_GAIN)->SetValue(GetInputGain());
    bool bHighVoltageAllowed = false;
    ReadActiveHead([&bHighVoltageAllowed](const CHeadSettings& head)
                   { bHighVoltageAllowed = head.m_bHighVoltageBiasAllowed; });
    ShowHighVoltageButton(bHighVoltageAllowed);
    UpdateHighVoltageButton();
    if (pTopo)
    {
        SetButtonCheck(IDC_CHECK_YON, pTopo->m_bYScan);
        SetButtonCheck(IDC_CHECK_TOPO_SMOOTH, pTopo->m_bSmooth);
    }
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit->RefreshColor(false, true);
}

void CTopoDlgBar::ConfigureGainEdit(CNumericColorEdit* pEdit, int iEdit) const
{
    pEdit->SetAllowedValuesFromArray(GetAllowedGains(iEdit == EDIT_Z_GAIN ? MaxZGain() : MaxXYGain()));
    const CElectronics* pUnit = GetElectronics();
    // Three decimals when the first lock-in board drives the high-voltage output.
    pEdit->SetDecimals(pUnit && pUnit->IsLockInPresent(0) ? 3 : 2);
}

void CTopoDlgBar::ConfigureGainEdits()
{
    CNumericColorEdit* pZGain = GetEdit(EDIT_Z_GAIN);
    CNumericColorEdit* pXYGain = GetEdit(EDIT_XY_GAIN);
    ConfigureGainEdit(pZGain, EDIT_Z_GAIN);
    ConfigureGainEdit(pXYGain, EDIT_XY_GAIN);
    const CElectronics* pUnit = GetElectronics();
    CTopo* pTopo = GetTopo();
    const double lfZGain = std::min(MaxZGain(), pTopo ? pTopo->GetZGain(false) : 15.0);
    pZGain->SetValue(lfZGain);
    if (pTopo && std::fabs(pTopo->GetZGain(false) - lfZGain) > 1e-9)
        pTopo->SetZGain(lfZGain, false);
    const CGainsManager* pGains = GetGainsManager();
    if (pUnit && pGains && pGains->IsAutomatic())
    {
        pXYGain->SetValue(pUnit->GetXGainValue());
    }
    else
    {
        // The control unit starts at gain 1; the scan must run at the gain the field shows, or the
        // first Update rescales the scan by the difference.
        const double lfXYGain = std::min(MaxXYGain(), 10.0);
        pXYGain->SetValue(lfXYGain);
        if (pTopo && std::fabs(pTopo->GetXYGain() - lfXYGain) > 1e-9)
            pTopo->SetXYGain(lfXYGain, false);
    }
    RefreshZOffsetRange();
}

void CTopoDlgBar::RefreshZOffsetRange()
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    const double lfRange = pMicro->GetZRange(GetEdit(EDIT_Z_GAIN)->GetValue());
    CNumericColorEdit* pZOffset = GetEdit(EDIT_Z_OFFSET);
    pZOffset->SetValidInterval(CInterval<double>(-lfRange, lfRange, INTERVAL_CLOSED));
    pZOffset->UpdateColor();
}

void CTopoDlgBar::ShowHighVoltageButton(bool bShow)
{
    if (CWnd* pButton = GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_CHECK_HIGH_VOLTAGE_BIAS)) : nullptr)
        pButton->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CTopoDlgBar::UpdateHighVoltageButton()
{
    const CElectronics* pUnit = GetElectronics();
    const bool bHigh = pUnit && pUnit->IsHighVoltageBiasActive();
    SetButtonCheck(IDC_CHECK_HIGH_VOLTAGE_BIAS, bHigh);
    ShowButtonIcon(IDC_CHECK_HIGH_VOLTAGE_BIAS, bHigh ? IDI_ICON_HIGH_VOLTAGE_ON : IDI_ICON_HIGH_VOLTAGE_OFF);
    CNumericColorEdit* pBias = GetEdit(EDIT_BIAS);
    const COLORREF crNormal = bHigh ? HIGH_VOLTAGE_COLOUR : CNumericColorEdit::BAR_COLOR;
    pBias->SetColors(crNormal, crNormal, CNumericColorEdit::BAR_MODIFIED_COLOR,
                     CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
    if (pBias->GetSafeHwnd())
        pBias->Invalidate();
    if (GetToolTip())
        UpdateToolTip(IDC_CHECK_HIGH_VOLTAGE_BIAS, bHigh ? HV_ON_TIP : HV_OFF_TIP);
}

BOOL CTopoDlgBar::PreTranslateMessage(MSG* pMsg)
{
    if (CZoltDialogBar::PreTranslateMessage(pMsg))
        return TRUE;
    // Escape in the points edit restores the applied points.
    CNumericColorEdit* pPoints = GetEdit(EDIT_POINTS);
    if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && pPoints->GetSafeHwnd() &&
        pMsg->hwnd == pPoints->GetSafeHwnd())
    {
        pPoints->SetValue(pPoints->GetAppliedValue());
        pPoints->RefreshColor(false, true);
        return TRUE;
    }
    return FALSE;
}

CNumericColorEdit* CTopoDlgBar::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

CNumericColorEdit* CTopoDlgBar::GetEditByName(const CString& strName) const
{
    for (int i = 0; i < EDITS; ++i)
        if (strName == EDIT_ROWS[i].pszName)
            return GetEdit(i);
    return nullptr;
}

int CTopoDlgBar::EditIndex(const CNumericEdit* pEdit) const
{
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            return i;
    return -1;
}

int CTopoDlgBar::EditOfScrollBar(UINT nID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
            return i;
    return -1;
}

void CTopoDlgBar::EnableBar(bool bEnable)
{
    m_bEnabled = bEnable ? TRUE : FALSE;
    if (GetSafeHwnd())
        EnableWindow(m_bEnabled);
    if (CWnd* pSend = GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDSEND)) : nullptr)
        pSend->EnableWindow(m_bEnabled);
}

void CTopoDlgBar::EnableErrorScale(bool bEnable)
{
    m_bEnabled = TRUE;
    for (const UINT nID : {IDC_ERROR_PERCENT, IDC_SCROLL_ERROR_PERCENT})
        if (CWnd* pControl = GetSafeHwnd() ? GetDlgItem(static_cast<int>(nID)) : nullptr)
            pControl->EnableWindow(bEnable ? TRUE : FALSE);
}

void CTopoDlgBar::EnableErrorScaleSafe(bool bEnable, bool bFromWorker)
{
    if (!bFromWorker)
    {
        EnableErrorScale(bEnable);
        return;
    }
    m_bEnabled = TRUE;
    for (const UINT nID : {IDC_ERROR_PERCENT, IDC_SCROLL_ERROR_PERCENT})
        PostMessage(WM_ENABLE_DLG_ITEM, nID, bEnable ? TRUE : FALSE);
    PostMessage(WM_REDRAW_BAR, 0, 0);
}

void CTopoDlgBar::SetSignalGainEdit(double lfValue)
{
    GetEdit(EDIT_SIGNAL_GAIN)->SetValue(lfValue);
}

void CTopoDlgBar::EnableParameter(const CString& strName, bool bEnable)
{
    for (int i = 0; i < EDITS; ++i)
    {
        if (strName != EDIT_ROWS[i].pszName)
            continue;
        CNumericColorEdit* pEdit = GetEdit(i);
        if (bEnable)
            pEdit->SetEditableMode();
        else
            pEdit->SetReadOnlyMode();
        if (CWnd* pScroll = GetSafeHwnd() ? GetDlgItem(static_cast<int>(EDIT_ROWS[i].nScrollID)) : nullptr)
            pScroll->EnableWindow(bEnable ? TRUE : FALSE);
    }
}

void CTopoDlgBar::SetButtonCheck(UINT nID, bool bChecked)
{
    if (GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)))
        CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
}

bool CTopoDlgBar::IsButtonChecked(UINT nID) const
{
    return GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)) &&
           IsDlgButtonChecked(static_cast<int>(nID)) != 0;
}

void CTopoDlgBar::Broadcast(UINT message, WPARAM wParam)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->BroadcastMessage(message, wParam, 0, false);
}

void CTopoDlgBar::ShowLastError()
{
    if (!m_strLastError.IsEmpty())
        ShowMessageBox(m_strLastError, MB_ICONEXCLAMATION);
}

void CTopoDlgBar::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const int iEdit = EditOfScrollBar(static_cast<UINT>(pScrollBar->GetDlgCtrlID()));
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pEdit)
        return;
    const bool bUp = nSBCode == SB_LINERIGHT;
    CTopo* pTopo = GetTopo();
    if (iEdit == EDIT_ERROR_PERCENTAGE)
    {
        // Finer steps below 2, whole numbers from 2 on.
        if (pEdit->GetValue() < 2.0)
            pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        else
            pEdit->SetSteps(0, 1, 0.1, 0.01);
        double lfValue = pEdit->GetSteppedValue(bUp);
        if (lfValue >= 2.0)
            lfValue = std::trunc(lfValue);
        pEdit->SetValue(lfValue);
        return;
    }
    if (iEdit == EDIT_FREQUENCY)
    {
        if (pTopo)
            CTopo::StepFrequency(pEdit, bUp, static_cast<int>(GetEdit(EDIT_POINTS)->GetValue()));
        return;
    }
    const double lfValue = pEdit->GetSteppedValue(bUp);
    if (!ApplyParameter(EDIT_ROWS[iEdit].pszName, lfValue, true))
        return;
    CMicro* pMicro = GetMicro();
    const bool bStopped = IsAcquisitionStopped();
    if (iEdit == EDIT_SET_POINT && pTopo)
    {
        pTopo->SetSetPoint(lfValue, m_strSetPointUnit);
        if (bStopped && pMicro)
        {
            pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
            pMicro->DoDSPAction(DO_NOTHING);
        }
    }
    else if (iEdit == EDIT_BIAS && pTopo)
    {
        pTopo->SetBias(lfValue);
        if (bStopped && pMicro)
        {
            pMicro->ChangeBias(lfValue, FALSE, 10, FALSE);
            pMicro->DoDSPAction(DO_NOTHING);
        }
    }
    else if (iEdit == EDIT_Z_OFFSET)
    {
        if (CScanningOffsets* pOffsets = GetScanningOffsets())
            pOffsets->ChangeZOffset(lfValue, false);
    }
    else
        return;
    pEdit->RefreshColor(false, true);
}

LRESULT CTopoDlgBar::OnEditCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    const int iEdit = EditIndex(pEdit);
    if (iEdit < 0 || iEdit == EDIT_ERROR_PERCENTAGE || m_bCommitting || !pEdit->IsModified())
        return 0;
    m_bCommitting = true;
    m_strLastError.Empty();
    if (!CTopo::ValidateEdit(pEdit, true))
    {
        // Refused: back to the applied value, with the reason.
        pEdit->RefreshColor(false, true);
        ShowLastError();
    }
    m_bCommitting = false;
    return 0;
}

LRESULT CTopoDlgBar::OnEditEnter(WPARAM wParam, LPARAM lParam)
{
    OnEditCommitted(wParam, lParam);
    OnSend();
    return 0;
}

LRESULT CTopoDlgBar::OnEditChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    // Only what the user types: the bar's own refreshes reach the retrace bar through the scan
    // parameters.
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    const int iEdit = EditIndex(pEdit);
    // The position window previews the scan area typed.
    if (iEdit == EDIT_SIZE || iEdit == EDIT_ANGLE || iEdit == EDIT_X_OFFSET || iEdit == EDIT_Y_OFFSET)
        if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pPositionView)
            pFrame->m_pPositionView->RefreshXYButton();
    CDialogRetrace* pRetrace = GetDialogRetrace();
    if (!pRetrace || (iEdit != EDIT_SET_POINT && iEdit != EDIT_BIAS) || CWnd::GetFocus() != pEdit)
        return 0;
    const int iRetraceEdit =
        iEdit == EDIT_SET_POINT ? CDialogRetrace::EDIT_SET_POINT : CDialogRetrace::EDIT_BIAS;
    pRetrace->GetEdit(iRetraceEdit)->SetValue(pEdit->GetValue());
    return 0;
}

LRESULT CTopoDlgBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window that goes with its frame must not stay the DSP thread's scan bar.
    if (message == WM_DESTROY && GetSafeHwnd() && GetDspWindow(DSP_WINDOW_SCAN_BAR) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_SCAN_BAR, nullptr);
    for (const HeapDoubleMessage_t& entry : HEAP_DOUBLE_MESSAGES)
    {
        if (entry.message != message)
            continue;
        double lfValue = 0.0;
        if (TakeHeapDouble(wParam, &lfValue))
            entry.pfnTake(*this, lfValue, lParam != 0);
        return 0;
    }
    return CZoltDialogBar::WindowProc(message, wParam, lParam);
}

LRESULT CTopoDlgBar::OnSetScanAngle(WPARAM wParam, LPARAM lParam)
{
    SetAngleAndApply(static_cast<double>(static_cast<int>(wParam)), lParam != 0);
    return 0;
}

LRESULT CTopoDlgBar::OnApplyScanParameters(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    OnSend();
    return 0;
}

LRESULT CTopoDlgBar::OnZGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CTopo* pTopo = GetTopo())
    {
        GetEdit(EDIT_Z_GAIN)->SetValue(pTopo->GetZGain(false));
        RefreshZOffsetRange();
        GetEdit(EDIT_Z_GAIN)->RefreshColor(false, true);
    }
    return 0;
}

LRESULT CTopoDlgBar::OnXYGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowRunningXYGain(GetEdit(EDIT_XY_GAIN));
    return 0;
}

void CTopoDlgBar::ShowRunningXYGain(CNumericColorEdit* pEdit)
{
    const CTopo* pTopo = GetTopo();
    if (!pEdit || !pTopo)
        return;
    // The edit can be typed in only while the gain is the user's: then it keeps to the list.
    const CGainsManager* pGains = GetGainsManager();
    pEdit->SetStepMode(pGains && pGains->IsAutomatic() ? SNAP_OFF_THE_LIST : SNAP_TO_NEAREST);
    pEdit->SetValue(pTopo->GetXYGain());
    pEdit->RefreshColor(false, true);
}

LRESULT CTopoDlgBar::OnOffsetsChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowScanningOffsets(false);
    return 0;
}

void CTopoDlgBar::ShowScanningOffsets(bool bOnlyUntyped)
{
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    if (!pOffsets)
        return;
    const std::pair<int, double> offsets[] = {{EDIT_X_OFFSET, pOffsets->GetXOffset()},
                                              {EDIT_Y_OFFSET, pOffsets->GetYOffset()},
                                              {EDIT_Z_OFFSET, pOffsets->GetZOffset()}};
    for (const auto& [iEdit, lfValue] : offsets)
    {
        if (bOnlyUntyped && GetEdit(iEdit)->IsModified())
            continue;
        GetEdit(iEdit)->SetValue(lfValue);
        GetEdit(iEdit)->RefreshColor(false, true);
    }
}

bool CTopoDlgBar::SetSizeAndApply(double lfSize, bool bApply)
{
    GetEdit(EDIT_SIZE)->SetValue(lfSize);
    return !bApply || OnSend();
}

bool CTopoDlgBar::SetAngleAndApply(double lfAngle, bool bApply)
{
    GetEdit(EDIT_ANGLE)->SetValue(lfAngle);
    return !bApply || OnSend();
}

bool CTopoDlgBar::GetEditedPosition(CPosition* pPosition) const
{
    const CTopo* pTopo = GetTopo();
    if (!pPosition || !pTopo || !GetSafeHwnd())
        return false;
    const std::pair<int, double CPosition::*> AREA_EDITS[] = {{EDIT_SIZE, &CPosition::m_lfSize},
                                                              {EDIT_ANGLE, &CPosition::m_lfAngle},
                                                              {EDIT_X_OFFSET, &CPosition::m_lfXOffset},
                                                              {EDIT_Y_OFFSET, &CPosition::m_lfYOffset}};
    pTopo->GetPosition(pPosition);
    bool bEdited = false;
    for (const auto& [iEdit, pValue] : AREA_EDITS)
        if (const CNumericColorEdit* pEdit = GetEdit(iEdit); pEdit && pEdit->IsModified())
        {
            pPosition->*pValue = pEdit->GetValue();
            bEdited = true;
        }
    return bEdited;
}

bool CTopoDlgBar::SetXYOffsetsAndApply(double lfX, double lfY, bool bApply)
{
    GetEdit(EDIT_X_OFFSET)->SetValue(lfX);
    GetEdit(EDIT_Y_OFFSET)->SetValue(lfY);
    return !bApply || OnSend();
}

bool CTopoDlgBar::SetFrequencyAndApply(double lfFrequency, bool bApply, bool bAskIfSlow, bool bResetReference)
{
    if (bApply && bAskIfSlow && lfFrequency > 0.0 && 1.0 / lfFrequency > 30.0 &&
        ShowMessageBox(SLOW_LINE_QUESTION, MB_OKCANCEL) != IDOK)
        return false;
    if (!ApplyParameter("Frequency", lfFrequency, true))
        return false;
    if (bResetReference)
        GetEdit(EDIT_FREQUENCY)->RefreshColor(false, true);
    if (bApply)
        OnSend();
    return true;
}

bool CTopoDlgBar::SetPoints(int iPoints, bool bApply)
{
    if (!ApplyParameter("Points", iPoints, true))
        return false;
    if (bApply)
        OnSend();
    return true;
}

void CTopoDlgBar::SetPointsEdit(int iPoints)
{
    GetEdit(EDIT_POINTS)->SetValue(iPoints);
}

void CTopoDlgBar::SetSetPoint(double lfValue, bool bApply, bool bResetReference, bool bFromWorker)
{
    CNumericColorEdit* pEdit = GetEdit(EDIT_SET_POINT);
    if (bFromWorker)
        pEdit->PostSetValue(lfValue);
    else
        pEdit->SetValue(lfValue);
    if (CTopo* pTopo = GetTopo())
        pTopo->SetSetPointAndSend(lfValue, m_strSetPointUnit, bApply, bFromWorker);
    if (bApply || bResetReference)
        pEdit->RefreshColor(bFromWorker, true);
}

bool CTopoDlgBar::IsSetPointInRange(double lfValue) const
{
    return CTopo::IsSetPointInRange(lfValue, GetEdit(EDIT_SIGNAL_GAIN)->GetValue(), m_strSetPointUnit);
}

void CTopoDlgBar::SetBiasEdit(double lfValue, bool bSendIfStopped, bool bResetReference)
{
    GetEdit(EDIT_BIAS)->SetValue(lfValue);
    CTopo* pTopo = GetTopo();
    if (bSendIfStopped && pTopo && IsAcquisitionStopped() && lfValue != pTopo->m_lfBias)
        if (CMicro* pMicro = GetMicro())
            pMicro->ChangeBias(lfValue, FALSE, 10, FALSE);
    if (!bSendIfStopped && !bResetReference)
        return;
    GetEdit(EDIT_BIAS)->RefreshColor(false, true);
    if (pTopo)
        pTopo->SetBias(static_cast<float>(lfValue));
}

void CTopoDlgBar::SetZGainEdit(double lfGain, bool bApply)
{
    GetEdit(EDIT_Z_GAIN)->SetValue(lfGain);
    RefreshZOffsetRange();
    if (bApply)
        OnSend();
}

void CTopoDlgBar::RefreshSetPoint()
{
    if (const CTopo* pTopo = GetTopo())
        GetEdit(EDIT_SET_POINT)->SetValue(pTopo->GetSetPoint(m_strSetPointUnit));
    GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
}

void CTopoDlgBar::FillSetPointUnits(bool bReset)
{
    m_arrSetPointUnits.clear();
    const CFeedback* pFeedback = GetFeedback();
    const CChannelInput* pChannel = pFeedback ? pFeedback->m_pChannel.load() : nullptr;
    if (pChannel)
        for (int i = 0; i < pChannel->GetUnitCount(); ++i)
            m_arrSetPointUnits.push_back(pChannel->GetUnitName(i));
    const bool bKnown = std::find(m_arrSetPointUnits.begin(), m_arrSetPointUnits.end(), m_strSetPointUnit) !=
                        m_arrSetPointUnits.end();
    if (pChannel && (bReset || !bKnown))
        m_strSetPointUnit = pChannel->GetUnitName();
    RefreshSetPoint();
    UpdateSetPointLabel();
}

void CTopoDlgBar::UpdateSetPointLabel()
{
    if (CWnd* pLabel = GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_LABEL_SETPOINT)) : nullptr)
    {
        CString strLabel;
        strLabel.Format("Set Point (%s):", m_strSetPointUnit.GetString());
        pLabel->SetWindowText(strLabel);
    }
    // With one unit there is nothing to switch to.
    if (CWnd* pUnitButton =
            GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_BUTTON_TOPO_SET_POINT_UNIT)) : nullptr)
        pUnitButton->ShowWindow(m_arrSetPointUnits.size() < 2 ? SW_HIDE : SW_SHOW);
    if (CDialogThermoVoltage* pThermo = GetDialogThermoVoltage())
        pThermo->OnSetPointUnitChanged();
    // The jumping limit is a set point too: it becomes the present one, in the bar's unit.
    const CTopo* pTopo = GetTopo();
    if (CJumpingSettings* pJumping = GetJumpingSettings(); pJumping && pTopo)
        pJumping->SetLimit(CMeasure(pTopo->GetSetPoint(m_strSetPointUnit), m_strSetPointUnit), true);
}

void CTopoDlgBar::OnHighVoltageBias()
{
    CElectronics* pUnit = GetElectronics();
    CMicro* pMicro = GetMicro();
    CTopo* pTopo = GetTopo();
    if (!pUnit || !pMicro || !pTopo)
    {
        UpdateHighVoltageButton();
        return;
    }
    const bool bToHigh = !pUnit->IsHighVoltageBiasActive();
    if (!bToHigh && std::fabs(pTopo->m_lfBias / 1000.0) > LOW_VOLTAGE_BIAS_LIMIT_V)
    {
        SetButtonCheck(IDC_CHECK_HIGH_VOLTAGE_BIAS, true);
        ShowMessageBox(HV_TOO_HIGH_TEXT, MB_ICONEXCLAMATION);
        return;
    }
    CWnd* pButton = GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_CHECK_HIGH_VOLTAGE_BIAS)) : nullptr;
    if (pButton)
        pButton->EnableWindow(FALSE);
    // The range switches only under a confirmed withdrawal: otherwise bias and mode stay.
    if (!pMicro->ZWithdrawAndRefresh())
    {
        pMicro->EndZWithdrawAndRefresh(FALSE);
        if (pButton)
            pButton->EnableWindow(TRUE);
        UpdateHighVoltageButton();
        PlayBeep(MB_ICONEXCLAMATION);
        return;
    }
    pMicro->ChangeBias(0.0, FALSE, 10, FALSE);
    pUnit->SetBiasSwitch(bToHigh);
    pTopo->ResendBias();
    pMicro->EndZWithdrawAndRefresh(FALSE);
    UpdateHighVoltageButton();
    if (pButton)
        pButton->EnableWindow(TRUE);
    Broadcast(WM_HIGH_VOLTAGE_BIAS_CHANGED, bToHigh ? 1 : 0);
}

void CTopoDlgBar::OnYScan()
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    const bool bOn = IsButtonChecked(IDC_CHECK_YON);
    if (pTopo->m_bYScan != bOn)
        pTopo->m_bYScan = bOn;
    // The user's choice stands when the oscilloscope mode ends.
    m_bYScanSuspended = false;
    UpdateToolTips();
}

void CTopoDlgBar::SuspendYScan(bool bSuspend)
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    if (bSuspend)
    {
        const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
        if (!pSettings || !pSettings->m_bDisableYScanInOsci || !pTopo->m_bYScan)
            return;
        pTopo->m_bYScan = false;
        m_bYScanSuspended = true;
    }
    else
    {
        if (!m_bYScanSuspended)
            return;
        m_bYScanSuspended = false;
        pTopo->m_bYScan = true;
    }
    SetButtonCheck(IDC_CHECK_YON, pTopo->m_bYScan);
    UpdateToolTips();
}

void CTopoDlgBar::FollowOscilloscopeMode(bool bOsci)
{
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        pBar->SuspendYScan(bOsci);
}

void CTopoDlgBar::OnSave()
{
    if (CTopo* pTopo = GetTopo())
        pTopo->ToggleSaving();
}

void CTopoDlgBar::OnSetPointUnit()
{
    if (m_arrSetPointUnits.size() < 2)
        return;
    // A unit not in the list counts as the first.
    const auto it = std::find(m_arrSetPointUnits.begin(), m_arrSetPointUnits.end(), m_strSetPointUnit);
    const std::size_t iNext =
        it == m_arrSetPointUnits.end()
            ? 1
            : (static_cast<std::size_t>(it - m_arrSetPointUnits.begin()) + 1) % m_arrSetPointUnits.size();
    m_strSetPointUnit = m_arrSetPointUnits[iNext];
    RefreshSetPoint();
    UpdateSetPointLabel();
    // The movie setup shows its final set point in the bar's unit.
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->m_pDialogMovieAcquisition)
        pFrame->m_pDialogMovieAcquisition->OnSetPointUnitChanged();
}

void CTopoDlgBar::OnSmooth()
{
    if (CTopo* pTopo = GetTopo())
        pTopo->m_bSmooth = IsButtonChecked(IDC_CHECK_TOPO_SMOOTH);
    UpdateToolTips();
}

void CTopoDlgBar::OnSecure()
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    const BOOL bDone =
        pMicro->IsWithdrawing() ? pMicro->EndZWithdrawAndRefresh(FALSE) : pMicro->ZWithdrawAndRefresh();
    if (!bDone)
        PlayBeep(MB_ICONEXCLAMATION);
    SetButtonCheck(IDC_CHECK_SECURED, pMicro->IsWithdrawing());
    UpdateToolTips();
}

void CTopoDlgBar::OnLinePosition(UINT nID)
{
    static constexpr int ACTIONS[] = {THREAD_DO_UP, THREAD_DO_MIDDLE, THREAD_DO_DOWN};
    if (CTopo* pTopo = GetTopo(); pTopo && nID >= IDC_BUTTON_UP && nID <= IDC_BUTTON_DOWN)
        pTopo->DoThreadAction(ACTIONS[nID - IDC_BUTTON_UP]);
}
