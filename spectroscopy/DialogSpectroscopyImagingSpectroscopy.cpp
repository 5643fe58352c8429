#include "spectroscopy/DialogSpectroscopyImagingSpectroscopy.h"

#include <cmath>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingMessages.h"
#include "spectroscopy/SpectroscopyImagingToolBar.h"

BEGIN_MESSAGE_MAP(CDialogSpectroscopyImagingSpectroscopy, CDialogSpectroscopyImagingSettingsPage)
ON_WM_HSCROLL()
ON_COMMAND(IDC_RADIO_RAMP, &CDialogSpectroscopyImagingSpectroscopy::OnRadioRamp)
ON_COMMAND(IDC_RADIO_SINE, &CDialogSpectroscopyImagingSpectroscopy::OnRadioSine)
ON_COMMAND(IDC_RADIO_STAIRS, &CDialogSpectroscopyImagingSpectroscopy::OnRadioStairs)
ON_COMMAND(IDC_RADIO_FORWARD, &CDialogSpectroscopyImagingSpectroscopy::OnForward)
ON_COMMAND(IDC_RADIO_FORWARD_BACKWARD, &CDialogSpectroscopyImagingSpectroscopy::OnForwardAndBackward)
ON_COMMAND(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT,
           &CDialogSpectroscopyImagingSpectroscopy::OnStartFromCurrentPoint)
ON_COMMAND(IDC_CHECK_BIAS_ALWAYS_ON, &CDialogSpectroscopyImagingSpectroscopy::OnBiasAlwaysOn)
ON_COMMAND(IDC_CHECK_ACTIVE_LIMIT, &CDialogSpectroscopyImagingSpectroscopy::OnActiveLimit)
ON_COMMAND(IDC_CHECK_ACTIVATE_2ND_CHANNEL, &CDialogSpectroscopyImagingSpectroscopy::OnActivateSecond)
ON_COMMAND(IDC_CHECK_ACTIVATE_3RD_CHANNEL, &CDialogSpectroscopyImagingSpectroscopy::OnActivateThird)
ON_COMMAND(IDC_BUTTON_GSI_DRAG, &CDialogSpectroscopyImagingSpectroscopy::OnMeasureDragging)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL,
           &CDialogSpectroscopyImagingSpectroscopy::OnInputChannelChange0)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2,
           &CDialogSpectroscopyImagingSpectroscopy::OnInputChannelChange1)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL3,
           &CDialogSpectroscopyImagingSpectroscopy::OnInputChannelChange2)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SPECTROSCOPY_IMAGING_OUTPUT_CHANNEL,
           &CDialogSpectroscopyImagingSpectroscopy::OnOutputChannelChange)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SPECTROSCOPY_IMAGING_LIMIT_CHANNEL,
           &CDialogSpectroscopyImagingSpectroscopy::OnLimitChannelChange)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogSpectroscopyImagingSpectroscopy::OnNumericChangedHere)
ON_MESSAGE(WM_SPECTROSCOPY_PAGE_REFRESH, &CDialogSpectroscopyImagingSpectroscopy::OnPageRefresh)
ON_MESSAGE(WM_SPECTROSCOPY_AMPLITUDE_REVERSED, &CDialogSpectroscopyImagingSpectroscopy::OnAmplitudeReversed)
ON_MESSAGE(WM_Z_GAIN_CHANGED, &CDialogSpectroscopyImagingSpectroscopy::OnZGainChanged)
ON_UPDATE_COMMAND_UI(IDC_RADIO_FORWARD, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateDirection)
ON_UPDATE_COMMAND_UI(IDC_RADIO_FORWARD_BACKWARD, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateDirection)
ON_UPDATE_COMMAND_UI(IDC_CHECK_ACTIVE_LIMIT, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateActiveLimit)
ON_UPDATE_COMMAND_UI(IDC_CHECK_ACTIVATE_3RD_CHANNEL,
                     &CDialogSpectroscopyImagingSpectroscopy::OnUpdateThirdChannel)
ON_UPDATE_COMMAND_UI(IDC_STATIC_RAMP_POINTS_BACKWARD,
                     &CDialogSpectroscopyImagingSpectroscopy::OnUpdateBackwardPoints)
ON_UPDATE_COMMAND_UI(IDC_EDIT_RAMP_POINTS_BACKWARD,
                     &CDialogSpectroscopyImagingSpectroscopy::OnUpdateBackwardPoints)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_RAMP_POINTS_BACKWARD,
                     &CDialogSpectroscopyImagingSpectroscopy::OnUpdateBackwardPoints)
ON_UPDATE_COMMAND_UI(IDC_CHECK_BIAS_ALWAYS_ON, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateBiasAlwaysOn)
ON_UPDATE_COMMAND_UI(IDC_STATIC_WAIT_TIME, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateWaitTime)
ON_UPDATE_COMMAND_UI(IDC_EDIT_WAIT_TIME, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateWaitTime)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_WAIT_TIME, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateWaitTime)
ON_UPDATE_COMMAND_UI(IDC_EDIT_RAMP_START, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateRampStart)
ON_UPDATE_COMMAND_UI(IDC_EDIT_START_RAMP_ADDON, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateRampStart)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_GSI_DRAG, &CDialogSpectroscopyImagingSpectroscopy::OnUpdateDragButton)
ON_UPDATE_COMMAND_UI(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT,
                     &CDialogSpectroscopyImagingSpectroscopy::OnUpdateStartFromCurrentPoint)
END_MESSAGE_MAP()

namespace
{
constexpr double NO_LIMIT = 1e27;
constexpr int DRAGGING_FLOAT_PARAMETER = 66;
constexpr int DAC_FULL_SCALE = 32767;
constexpr char CHANNEL_3[] = "Channel 3";
constexpr char CHANNEL_4[] = "Channel 4";

// An edit of the page: its label, edit and scroll bar, and how it counts.
struct EditRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int y;
    bool bNegative;
    int iDecimals;
    const char* pszName;
    double lfMinimum;
    double lfMaximum;
};
constexpr double NONE = -NO_LIMIT;
constexpr EditRow_t EDIT_ROWS[CDialogSpectroscopyImagingSpectroscopy::EDITS] = {
    {IDC_STATIC_RAMP_START, "Ramp Start [mV]: ", IDC_EDIT_RAMP_START, IDC_SCROLLBAR_RAMP_START, 18, true, 2,
     "Ramp Start", NONE, NO_LIMIT},
    {IDC_STATIC_RAMP_END, "Ramp End [mV]: ", IDC_EDIT_RAMP_END, IDC_SCROLLBAR_RAMP_END, 32, true, 2,
     "Ramp End", NONE, NO_LIMIT},
    {IDC_STATIC_START_RAMP_ADDON, "Start Overvoltage [%]: ", IDC_EDIT_START_RAMP_ADDON,
     IDC_SCROLLBAR_START_RAMP_ADDON, 46, false, 0, "Start Ramp Add-on", 0, 100},
    {IDC_STATIC_END_RAMP_ADDON, "End Overvoltage [%]: ", IDC_EDIT_END_RAMP_ADDON,
     IDC_SCROLLBAR_END_RAMP_ADDON, 60, false, 0, "End Ramp Add-on", 0, 100},
    {IDC_STATIC_RAMP_POINTS, "Forward Points: ", IDC_EDIT_RAMP_POINTS, IDC_SCROLLBAR_RAMP_POINTS, 74, false,
     0, "Ramp Points", 2, CSpectroscopyImagingSettings::MAX_POINTS},
    {IDC_STATIC_WAIT_TIME, "Wait Time [ms]:", IDC_EDIT_WAIT_TIME, IDC_SCROLLBAR_WAIT_TIME, 88, false, 2,
     "Waiting time between forward and backward ramps", 0, NO_LIMIT},
    {IDC_STATIC_RAMP_POINTS_BACKWARD, "Backward Points: ", IDC_EDIT_RAMP_POINTS_BACKWARD,
     IDC_SCROLLBAR_RAMP_POINTS_BACKWARD, 102, false, 0, "Backward Ramp Points", 2,
     CSpectroscopyImagingSettings::MAX_POINTS},
    {IDC_STATIC_SAMPLES_PER_POINT, "Samples/Ramp Point:", IDC_EDIT_SAMPLES_PER_POINT,
     IDC_SCROLLBAR_SAMPLES_PER_POINT, 116, false, 0, "Samples/Ramp Point", 1, NO_LIMIT},
    {IDC_STATIC_STAB_SAMPLES_FEEDOFF, "Stabilization Samples:", IDC_EDIT_STAB_SAMPLES_FEEDOFF,
     IDC_SCROLLBAR_STAB_SAMPLES_FEEDOFF, 130, false, 0, "Stabilization Samples (Feedback OFF)", 0, NO_LIMIT},
    {IDC_STATIC_LIMIT_VALUE, "Limit [mV]: ", IDC_EDIT_LIMIT_VALUE, IDC_SCROLLBAR_LIMIT_VALUE, 284, true, 3,
     "Limit Value", NONE, NO_LIMIT},
    {IDC_STATIC_GSI_DRAG, "Dragging factor:", IDC_EDIT_GSI_DRAG, 0, 318, true, 4, "Dragging factor", NONE,
     NO_LIMIT},
};

std::vector<CDialog::UnitItem_t> Layout()
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Button", "Start from current bias value", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 4, 134, 10,
         IDC_CHECK_START_RAMP_FROM_CURRENT_POINT},
    };
    for (const EditRow_t& row : EDIT_ROWS)
    {
        arrItems.push_back({"Static", row.pszLabel, SS_LEFT, 8, row.y + 2, 72, 10, row.nLabelID});
        arrItems.push_back({"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 82, row.y, 38, 12, row.nEditID});
        if (row.nScrollID)
            arrItems.push_back({"ScrollBar", "", SBS_HORZ, 122, row.y, 16, 12, row.nScrollID});
    }
    const DWORD dwCheck = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD dwRadio = BS_AUTORADIOBUTTON | WS_TABSTOP;
    const DWORD dwCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const std::vector<CDialog::UnitItem_t> arrOthers = {
        {"Button", "Bias always on", dwCheck, 6, 144, 100, 10, IDC_CHECK_BIAS_ALWAYS_ON},
        {"Button", "Ramp waveform", BS_GROUPBOX, 4, 156, 137, 46, IDC_GROUP_RAMP_WAVEFORM},
        {"Button", "Type", BS_GROUPBOX, 8, 164, 62, 36, IDC_GROUP_RAMP_TYPE},
        {"Button", "Ramp", dwRadio | WS_GROUP, 12, 172, 50, 9, IDC_RADIO_RAMP},
        {"Button", "Sine", dwRadio, 12, 181, 50, 9, IDC_RADIO_SINE},
        {"Button", "Stairs", dwRadio, 12, 190, 50, 9, IDC_RADIO_STAIRS},
        {"Button", "Direction", BS_GROUPBOX, 74, 164, 63, 36, IDC_STATIC},
        {"Button", "Forward", dwRadio | WS_GROUP, 78, 173, 56, 9, IDC_RADIO_FORWARD},
        {"Button", "Forward && Backward", dwRadio, 78, 185, 58, 9, IDC_RADIO_FORWARD_BACKWARD},
        {"Button", "Channels", BS_GROUPBOX, 4, 204, 137, 62, IDC_STATIC},
        {"Static", "Input Channel:", SS_LEFT, 8, 214, 60, 10, IDC_STATIC},
        {"Static", "Output Channel:", SS_LEFT, 8, 228, 60, 10, IDC_STATIC},
        {"Button", "2nd Input Channel:", dwCheck, 8, 240, 70, 10, IDC_CHECK_ACTIVATE_2ND_CHANNEL},
        {"Button", "3rd Input Channel:", dwCheck, 8, 252, 70, 10, IDC_CHECK_ACTIVATE_3RD_CHANNEL},
        {"Button", "Limit", BS_GROUPBOX, 4, 268, 137, 44, IDC_STATIC},
        {"Button", "Active", dwCheck, 8, 274, 50, 10, IDC_CHECK_ACTIVE_LIMIT},
        {"Static", "Input Channel:", SS_LEFT, 8, 298, 60, 10, IDC_STATIC},
        {"ComboBox", "", dwCombo, 70, 296, 68, 60, IDC_COMBO_SPECTROSCOPY_IMAGING_LIMIT_CHANNEL},
        {"Button", "Dragging force", BS_GROUPBOX, 4, 310, 137, 26, IDC_STATIC},
        {"Button", "Measure", BS_PUSHBUTTON | WS_TABSTOP, 122, 318, 16, 12, IDC_BUTTON_GSI_DRAG},
    };
    arrItems.insert(arrItems.end(), arrOthers.begin(), arrOthers.end());
    return arrItems;
}

// The program's combo boxes of the page, with their places.
struct ComboRow_t
{
    UINT nID;
    int x;
    int y;
};
constexpr ComboRow_t COMBO_ROWS[] = {
    {IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL, 70, 212},
    {IDC_COMBO_SPECTROSCOPY_IMAGING_OUTPUT_CHANNEL, 70, 226},
    {IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2, 80, 238},
    {IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL3, 80, 250},
};

bool IsPrimary(const CChannel* pChannel, const char* pszName)
{
    return pChannel && pChannel->GetPrimaryChannelName() == pszName;
}

CMainDAFrame* Frame()
{
    return GetMainDAFrame();
}

CSpectroscopyImagingAcquisitionView* ViewOf(int iDirection)
{
    CMainDAFrame* pFrame = Frame();
    return pFrame ? dynamic_cast<CSpectroscopyImagingAcquisitionView*>(
                        pFrame->GetSpectroscopyImagingAcquisitionView(iDirection))
                  : nullptr;
}

// The nearest whole number, a tie going up.
int RoundHalfUp(double lfValue)
{
    return static_cast<int>(std::floor(lfValue + 0.5));
}
} // namespace

CDialogSpectroscopyImagingSpectroscopy::CDialogSpectroscopyImagingSpectroscopy(
    CDialogSpectroscopyImagingSettings* pBar)
    : CDialogSpectroscopyImagingSettingsPage(IDD_DIALOG_SPECTROSCOPY_IMAGING_SPECTROSCOPY, pBar)
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit = MakeColorEdit(this);
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(145, 340, Layout());
}

CDialogSpectroscopyImagingSpectroscopy::~CDialogSpectroscopyImagingSpectroscopy() = default;

CZoltComboBox& CDialogSpectroscopyImagingSpectroscopy::GetInputCombo(int iSlot)
{
    return iSlot == 1 ? m_comboInputChannel2 : iSlot == 2 ? m_comboInputChannel3 : m_comboInputChannel;
}

double CDialogSpectroscopyImagingSpectroscopy::GetSamplingPeriod()
{
    const CDsp* pDsp = GetDsp();
    const double lfFrequency = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    return lfFrequency > 0.0 ? 1000.0 / lfFrequency : 0.0;
}

std::array<CDialogSpectroscopyImagingSpectroscopy::Count_t, 6>
CDialogSpectroscopyImagingSpectroscopy::Counts()
{
    using S = CSpectroscopyImagingSettings;
    return {{{EDIT_RAMP_POINTS, &m_iLastRampPoints, &S::GetRampPoints, &S::SetRampPoints},
             {EDIT_BACKWARD_RAMP_POINTS, &m_iLastBackwardRampPoints, &S::GetBackwardRampPoints,
              &S::SetBackwardRampPoints},
             {EDIT_SAMPLES_PER_POINT, &m_iLastSamplesPerRampPoint, &S::GetSamplesPerRampPoint,
              &S::SetSamplesPerRampPoint},
             {EDIT_STABILIZATION, &m_iLastStabilizationSamples, &S::GetStabilizationSamplesFeedbackOff,
              &S::SetStabilizationSamplesFeedbackOff},
             {EDIT_START_ADD_ON, &m_iLastStartRampAddOn, &S::GetStartRampAddOn, &S::SetStartRampAddOn},
             {EDIT_END_ADD_ON, &m_iLastEndRampAddOn, &S::GetEndRampAddOn, &S::SetEndRampAddOn}}};
}

BOOL CDialogSpectroscopyImagingSpectroscopy::OnInitDialog()
{
    CDialogSpectroscopyImagingSettingsPage::OnInitDialog();
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    for (const ComboRow_t& row : COMBO_ROWS)
    {
        CZoltComboBox& combo =
            row.nID == IDC_COMBO_SPECTROSCOPY_IMAGING_OUTPUT_CHANNEL   ? m_comboOutputChannel
            : row.nID == IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2 ? m_comboInputChannel2
            : row.nID == IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL3 ? m_comboInputChannel3
                                                                       : m_comboInputChannel;
        CRect rect(row.x, row.y,
                   row.x + (row.nID == IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2 ||
                                    row.nID == IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL3
                                ? 58
                                : 68),
                   row.y + 60);
        CDialog::MapDialogRect(&rect);
        combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this, row.nID);
    }
    m_comboLimitChannel.SubclassDlgItem(IDC_COMBO_SPECTROSCOPY_IMAGING_LIMIT_CHANNEL, this);
    const double T = GetSamplingPeriod();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit& edit = *GetEdit(i);
        edit.SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, 9, row.iDecimals, true, 0.0,
                          row.pszName);
        if (i == EDIT_WAIT_TIME)
            edit.SetSteps(0, 5 * T, 3 * T, T);
        else if (i != EDIT_DRAGGING_FACTOR)
            edit.SetSteps(1, 0.1, 0.01, 0.001);
        if (row.lfMinimum != NONE)
            edit.SetMinimum(row.lfMinimum, true);
        if (row.lfMaximum != NO_LIMIT)
            edit.SetMaximum(row.lfMaximum, true);
    }
    if (pSettings)
    {
        GetEdit(EDIT_RAMP_START)->SetValue(pSettings->GetRampStart().GetValue(nullptr));
        GetEdit(EDIT_RAMP_END)->SetValue(pSettings->GetRampEnd().GetValue(nullptr));
        UpdateRampLimits();
        for (const Count_t& count : Counts())
        {
            *count.piLast = (pSettings->*count.pfnGet)();
            GetEdit(count.iEdit)->SetValue(*count.piLast);
        }
        GetEdit(EDIT_LIMIT_VALUE)->SetValue(pSettings->GetLimitValue().GetValue(nullptr));
        GetEdit(EDIT_DRAGGING_FACTOR)->SetValue(pSettings->GetDraggingFactor());
        const bool bForceVolume =
            pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME;
        GetEdit(EDIT_WAIT_TIME)->SetValue(bForceVolume ? 0.0 : pSettings->GetWaitingTime() * T);
    }
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit->RefreshColor(false, true);
    FillChannelCombos();
    if (pSettings)
    {
        WriteSettings([](CSpectroscopyImagingSettings& settings)
                      { settings.SetCurrentChannel(settings.GetInputChannel(0), 0); });
        UpdateCaptions();
        SetWaveTypeControls(pSettings->GetWaveType());
        SetDirectionControls(pSettings->IsForwardAndBackward());
        CheckDlgButton(static_cast<int>(IDC_CHECK_ACTIVATE_2ND_CHANNEL),
                       pSettings->IsInputChannelEnabled(1) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_CHECK_ACTIVATE_3RD_CHANNEL),
                       pSettings->IsInputChannelEnabled(2) ? BST_CHECKED : BST_UNCHECKED);
    }
    const ToolTip_t tips[] = {
        {IDC_STATIC_RAMP_POINTS, IDC_EDIT_RAMP_POINTS,
         "Number of data points collected during the forward ramp."},
        {IDC_STATIC_RAMP_POINTS_BACKWARD, IDC_EDIT_RAMP_POINTS_BACKWARD,
         "Number of data points collected during the backward ramp."},
        {IDC_STATIC_WAIT_TIME, IDC_EDIT_WAIT_TIME, "Time between Forward and backward ramps in ms."},
        {IDC_STATIC_SAMPLES_PER_POINT, IDC_EDIT_SAMPLES_PER_POINT,
         "Number of data points collected at each ramp value. The points are averaged."},
        {IDC_STATIC_STAB_SAMPLES_FEEDOFF, IDC_EDIT_STAB_SAMPLES_FEEDOFF,
         "Number of data point thrown out before data is recorded at each ramp point."},
        {IDC_CHECK_BIAS_ALWAYS_ON, 0, "If not selected, the bias is turned off during the ramps."},
        {IDC_RADIO_RAMP, 0, "<b>Ramp</b> is a constant speed option."},
        {IDC_RADIO_SINE, 0, "<b>Sine</b> is nonconstant speed option."},
        {IDC_RADIO_STAIRS, 0,
         "<b>Stairs</b> output is composed of a set of equally spaced jumps of the same length."},
        {IDC_STATIC_LIMIT_VALUE, IDC_EDIT_LIMIT_VALUE, "Sets maximum values allowed during the ramp."},
    };
    AddLongToolTips(tips);
    return TRUE;
}

int CDialogSpectroscopyImagingSpectroscopy::GetRampPointsEdit() const
{
    return static_cast<int>(GetEdit(EDIT_RAMP_POINTS)->GetValue());
}

int CDialogSpectroscopyImagingSpectroscopy::GetBackwardRampPointsEdit() const
{
    return static_cast<int>(GetEdit(EDIT_BACKWARD_RAMP_POINTS)->GetValue());
}

int CDialogSpectroscopyImagingSpectroscopy::GetSamplesPerRampPointEdit() const
{
    return static_cast<int>(GetEdit(EDIT_SAMPLES_PER_POINT)->GetValue());
}

int CDialogSpectroscopyImagingSpectroscopy::GetStabilizationSamplesEdit() const
{
    return static_cast<int>(GetEdit(EDIT_STABILIZATION)->GetValue());
}

int CDialogSpectroscopyImagingSpectroscopy::GetStartRampAddOnEdit() const
{
    return static_cast<int>(GetEdit(EDIT_START_ADD_ON)->GetValue());
}

int CDialogSpectroscopyImagingSpectroscopy::GetEndRampAddOnEdit() const
{
    return static_cast<int>(GetEdit(EDIT_END_ADD_ON)->GetValue());
}

void CDialogSpectroscopyImagingSpectroscopy::SetLimitValueEdit(double lfValue, bool bPost)
{
    CNumericColorEdit* pEdit = GetEdit(EDIT_LIMIT_VALUE);
    if (bPost)
    {
        pEdit->PostSetValue(lfValue);
        return;
    }
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CDialogSpectroscopyImagingSpectroscopy::UpdateRampLimits()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannel* pOutput = pSettings ? pSettings->GetOutputChannel() : nullptr;
    if (!pOutput)
        return;
    const double lo = pOutput->DACToPhysical(-DAC_FULL_SCALE);
    const double hi = pOutput->DACToPhysical(DAC_FULL_SCALE);
    CNumericColorEdit* pStart = GetEdit(EDIT_RAMP_START);
    CNumericColorEdit* pEnd = GetEdit(EDIT_RAMP_END);
    pStart->SetMinimum(std::fmin(lo, hi), true);
    pStart->SetMaximum(std::fmax(lo, hi), true);
    if (pSettings->IsStartFromFeedbackPoint())
    {
        const double lfSpan = std::fabs(hi - lo);
        pEnd->SetMinimum(-lfSpan, true);
        pEnd->SetMaximum(lfSpan, true);
    }
    else
    {
        pEnd->SetMinimum(std::fmin(lo, hi), true);
        pEnd->SetMaximum(std::fmax(lo, hi), true);
    }
    for (CNumericColorEdit* pEdit : {pStart, pEnd})
    {
        const double lfValue = pEdit->GetValue();
        if (lfValue < pEdit->GetMinimum() || lfValue > pEdit->GetMaximum())
        {
            pEdit->SetValue(lfValue < pEdit->GetMinimum() ? pEdit->GetMinimum() : pEdit->GetMaximum());
            pEdit->RefreshColor(false, true);
        }
    }
}

void CDialogSpectroscopyImagingSpectroscopy::UpdateRampValidRanges()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    CNumericColorEdit* pStart = GetEdit(EDIT_RAMP_START);
    CNumericColorEdit* pEnd = GetEdit(EDIT_RAMP_END);
    if (!pSettings || !IsPrimary(pSettings->GetOutputChannel(), CHANNEL_3))
    {
        pStart->SetValidRangeAll();
        pEnd->SetValidRangeAll();
    }
    else if (pSettings->m_bFeedbackOnBetweenRamps)
    {
        pStart->SetValidRangeAll();
        pEnd->SetValidRangePositive(true);
    }
    else
    {
        if (pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_CUSTOM &&
            !pSettings->IsStartFromFeedbackPoint())
            pStart->SetValidRangeNegative(true);
        else
            pStart->SetValidRangeAll();
        pEnd->SetValidRangeNegative(true);
    }
    pStart->UpdateColor();
    pEnd->UpdateColor();
}

void CDialogSpectroscopyImagingSpectroscopy::UpdateCaptions()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    CString strStart;
    CString strEnd;
    CNumericColorEdit* pEnd = GetEdit(EDIT_RAMP_END);
    if (pSettings->IsStartFromFeedbackPoint())
    {
        strStart.Format("Start Offset [%s]:", pSettings->GetRampStart().GetUnit().GetString());
        strEnd.Format("Ramp Amp. [%s]:", pSettings->GetRampAmplitude().GetUnit().GetString());
        pEnd->SetValue(pSettings->GetRampAmplitude().GetValue(nullptr));
        pEnd->SetName("Ramp End");
    }
    else
    {
        strStart.Format("Ramp Start [%s]:", pSettings->GetRampStart().GetUnit().GetString());
        strEnd.Format("Ramp End [%s]:", pSettings->GetRampEnd().GetUnit().GetString());
        pEnd->SetValue(pSettings->GetRampEnd().GetValue(nullptr));
        pEnd->SetName("Ramp Amplitude");
    }
    SetDlgItemText(static_cast<int>(IDC_STATIC_RAMP_START), strStart);
    SetDlgItemText(static_cast<int>(IDC_STATIC_RAMP_END), strEnd);
    CString strLimit;
    strLimit.Format("Limit [%s]:", pSettings->GetLimitValue().GetUnit().GetString());
    SetDlgItemText(static_cast<int>(IDC_STATIC_LIMIT_VALUE), strLimit);
    const CChannel* pOutput = pSettings->GetOutputChannel();
    CString strCheck;
    strCheck.Format("Start from current %s value", pOutput ? pOutput->GetName().GetString() : "");
    SetDlgItemText(static_cast<int>(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT), strCheck);
}

void CDialogSpectroscopyImagingSpectroscopy::SetWaveTypeControls(int iType)
{
    CheckDlgButton(static_cast<int>(IDC_RADIO_RAMP), iType != 1 && iType != 2 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_SINE), iType == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_STAIRS), iType == 2 ? BST_CHECKED : BST_UNCHECKED);
    CNumericColorEdit* pSamples = GetEdit(EDIT_SAMPLES_PER_POINT);
    if (iType == CSpectroscopyImagingSettings::WAVE_SINE)
    {
        if (pSamples->GetValue() > MAX_SINE_SAMPLES)
        {
            pSamples->SetValue(MAX_SINE_SAMPLES);
            pSamples->RefreshColor(false, true);
            WriteSettings([](CSpectroscopyImagingSettings& settings)
                          { settings.SetSamplesPerRampPoint(MAX_SINE_SAMPLES); });
        }
        pSamples->SetMaximum(MAX_SINE_SAMPLES, true);
    }
    else
        pSamples->SetMaximum(NO_LIMIT, true);
}

void CDialogSpectroscopyImagingSpectroscopy::SetDirectionControls(bool bForwardAndBackward)
{
    CheckDlgButton(static_cast<int>(IDC_RADIO_FORWARD), bForwardAndBackward ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(static_cast<int>(IDC_RADIO_FORWARD_BACKWARD),
                   bForwardAndBackward ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogSpectroscopyImagingSpectroscopy::OnWaveType(int iType)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const int iOld = pSettings->GetWaveType();
    WriteSettings([iType](CSpectroscopyImagingSettings& settings) { settings.SetWaveType(iType); });
    SetWaveTypeControls(iType);
    if (m_pBar && !m_pBar->ConfirmSlowConfiguration(false, false))
    {
        WriteSettings([iOld](CSpectroscopyImagingSettings& settings) { settings.SetWaveType(iOld); });
        SetWaveTypeControls(iOld);
    }
    if (m_pBar)
        m_pBar->UpdateTotalTime(true);
}

void CDialogSpectroscopyImagingSpectroscopy::OnForward()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    WriteSettings([](CSpectroscopyImagingSettings& settings) { settings.SetForwardAndBackward(false); });
    if (pSettings->m_bActive)
    {
        // No view stays on a backward ramp.
        if (pSettings->m_iShownDataKind == 1)
        {
            if (CSpectroscopyImagingAcquisitionView* pView = ViewOf(1))
                pView->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD, 0);
        }
        else if (pSettings->m_iShownDataKind == 3)
            if (CSpectroscopyImagingAcquisitionView* pView = ViewOf(2))
                pView->SendMessage(WM_COMMAND, ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD, 0);
    }
    if (m_pBar)
    {
        m_pBar->UpdateTotalTime(true);
        m_pBar->ApplyPages(true);
    }
}

void CDialogSpectroscopyImagingSpectroscopy::OnForwardAndBackward()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings) { settings.SetForwardAndBackward(true); });
    if (m_pBar && !m_pBar->ConfirmSlowConfiguration(false, false))
    {
        SetDirectionControls(false);
        WriteSettings([](CSpectroscopyImagingSettings& settings) { settings.SetForwardAndBackward(false); });
    }
    if (m_pBar)
    {
        m_pBar->UpdateTotalTime(true);
        m_pBar->ApplyPages(true);
    }
}

void CDialogSpectroscopyImagingSpectroscopy::OnStartFromCurrentPoint()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.SetStartFromFeedbackPoint(!settings.IsStartFromFeedbackPoint()); });
    UpdateRampLimits();
    UpdateRampValidRanges();
}

void CDialogSpectroscopyImagingSpectroscopy::OnBiasAlwaysOn()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.SetBiasAlwaysOn(!settings.IsBiasAlwaysOn()); });
}

void CDialogSpectroscopyImagingSpectroscopy::OnActiveLimit()
{
    WriteSettings([](CSpectroscopyImagingSettings& settings)
                  { settings.SetLimitActive(!settings.IsLimitActive()); });
}

void CDialogSpectroscopyImagingSpectroscopy::OnMeasureDragging()
{
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pDPRam)
        return;
    // The thread gets its action back on every way out, measured or not.
    const BOOL bStopped = pMicro->StopThread(FALSE, TRUE, TRUE);
    if (pMicro->DoDSPAction(DO_CALCULATE_GSI_DRAGGING))
    {
        CNumericColorEdit* pEdit = GetEdit(EDIT_DRAGGING_FACTOR);
        pEdit->SetValue(pDPRam->GetDPRamFloat(DRAGGING_FLOAT_PARAMETER));
        pEdit->RefreshColor(false, true);
        const double lfFactor = pEdit->GetValue();
        WriteSettings([lfFactor](CSpectroscopyImagingSettings& settings)
                      { settings.SetDraggingFactor(lfFactor); });
    }
    else
        LogMessage(
            "[CDialogSpectroscopyImagingSpectroscopy::OnMeasureDragging] The board measured no dragging "
            "factor");
    if (bStopped)
        pMicro->RestartThread();
}

void CDialogSpectroscopyImagingSpectroscopy::OnInputChannelChange(int iSlot)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pInputs)
        return;
    const CString strName = GetInputCombo(iSlot).GetSelectedText();
    CChannel* pChannel = pInputs->FindChannel(strName);
    if (!pChannel || pChannel == pSettings->GetInputChannel(iSlot))
        return;
    WriteSettings([pChannel, iSlot](CSpectroscopyImagingSettings& settings)
                  { settings.SetInputChannel(pChannel, iSlot); });
    if (m_pBar)
        m_pBar->ApplyPages(true);
    if (pSettings->m_bActive)
        for (const int iDirection : {1, 2})
            if (CSpectroscopyImagingAcquisitionView* pView = ViewOf(iDirection))
                pView->GetToolBar().FillChannelCombo(strName);
    if (CSpectroscopyImagingAcquisitionView* pView = ViewOf(0))
    {
        pView->GetToolBar().SelectChannelInViews(iSlot, strName);
        pView->RefreshAllLines(-1);
    }
}

void CDialogSpectroscopyImagingSpectroscopy::OnActivateChannel(int iSlot)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    CDADoc* pDoc = GetDADoc();
    if (!pSettings || !pDoc || iSlot < 1 || iSlot > 2)
        return;
    const bool bOn = !pSettings->IsInputChannelEnabled(iSlot);
    WriteSettings([iSlot, bOn](CSpectroscopyImagingSettings& settings)
                  { settings.EnableInputChannel(iSlot, bOn); });
    CheckRampPointLimit(bOn);
    if (!pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CDialogSpectroscopyImagingSpectroscopy::OnActivateChannel"))
        return;
    if (!bOn)
    {
        // The third channel cannot stay without the second.
        if (iSlot == 1 && pSettings->IsInputChannelEnabled(2))
        {
            CheckDlgButton(static_cast<int>(IDC_CHECK_ACTIVATE_3RD_CHANNEL), BST_UNCHECKED);
            WriteSettings([](CSpectroscopyImagingSettings& settings)
                          { settings.EnableInputChannel(2, false); });
            pDoc->RemoveSpectroscopyImagingSet(2);
        }
        pDoc->RemoveSpectroscopyImagingSet(iSlot);
    }
    else
    {
        while (pDoc->GetSpectroscopyImagingSetCount() <= iSlot)
            pDoc->AddSpectroscopyImagingSet();
        const bool bFromFeedback = pSettings->IsStartFromFeedbackPoint();
        const int iPoints = pSettings->GetTopographyPoints();
        pDoc->SizeSpectroscopyImagingSet(iSlot, iPoints, iPoints, pSettings->GetRampPoints(),
                                         pSettings->GetBackwardRampPoints());
        pDoc->SetSpectroscopyImagingRamps(
            iSlot,
            (bFromFeedback ? pSettings->GetRampStartOffset() : pSettings->GetRampStart()).GetValue(nullptr),
            (bFromFeedback ? pSettings->GetRampAmplitude() : pSettings->GetRampEnd()).GetValue(nullptr));
    }
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
}

void CDialogSpectroscopyImagingSpectroscopy::ApplyOutputChannel(CChannel* pChannel)
{
    WriteSettings([pChannel](CSpectroscopyImagingSettings& settings)
                  { settings.SetOutputChannel(pChannel); });
    if (m_pBar)
        m_pBar->ApplyPages(true);
    UpdateCaptions();
    UpdateRampValidRanges();
}

void CDialogSpectroscopyImagingSpectroscopy::OnOutputChannelChange()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pSettings || !pOutputs)
        return;
    CChannel* pChannel = pOutputs->FindChannel(m_comboOutputChannel.GetSelectedText());
    if (pChannel && pChannel != pSettings->GetOutputChannel())
        ApplyOutputChannel(pChannel);
    UpdateRampLimits();
    if (pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_CUSTOM)
        EnableItems({IDC_EDIT_GSI_DRAG}, IsPrimary(pSettings->GetOutputChannel(), CHANNEL_3));
}

void CDialogSpectroscopyImagingSpectroscopy::OnLimitChannelChange()
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pInputs || m_comboLimitChannel.GetCurSel() < 0)
        return;
    CString strName;
    m_comboLimitChannel.GetLBText(m_comboLimitChannel.GetCurSel(), strName);
    CChannel* pChannel = pInputs->FindChannel(strName);
    if (!pChannel || pChannel == pSettings->GetLimitChannel())
        return;
    WriteSettings([pChannel](CSpectroscopyImagingSettings& settings) { settings.SetLimitChannel(pChannel); });
    if (m_pBar)
        m_pBar->ApplyPages(true);
    UpdateCaptions();
}

void CDialogSpectroscopyImagingSpectroscopy::FillChannelCombos()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pInputs || !m_comboInputChannel.GetSafeHwnd())
        return;
    const CStringArray arrInputs = pSettings->GetAcquiredInputChannelNames();
    const CStringArray arrOutputs = pSettings->GetRampOutputChannelNames();
    for (CComboBox* pCombo :
         {static_cast<CComboBox*>(&m_comboInputChannel), static_cast<CComboBox*>(&m_comboInputChannel2),
          static_cast<CComboBox*>(&m_comboInputChannel3), &m_comboLimitChannel})
        FillComboBox(pCombo, arrInputs);
    FillComboBox(&m_comboOutputChannel, arrOutputs);
    for (int iSlot = 0; iSlot < CSpectroscopyImagingSettings::INPUT_SLOTS; ++iSlot)
    {
        CZoltComboBox& combo = GetInputCombo(iSlot);
        const CChannel* pChannel = pSettings->GetInputChannel(iSlot);
        if (SelectComboStringExact(&combo, -1, pChannel ? pChannel->GetName() : CString()) < 0 &&
            combo.GetCount() > 0)
        {
            combo.SetCurSel(0);
            OnInputChannelChange(iSlot);
        }
        if (CChannel* pSelected = pInputs->FindChannel(combo.GetSelectedText()))
            WriteSettings([pSelected, iSlot](CSpectroscopyImagingSettings& settings)
                          { settings.SetInputChannel(pSelected, iSlot); });
    }
    const CChannel* pLimit = pSettings->GetLimitChannel();
    if (SelectComboStringExact(&m_comboLimitChannel, -1, pLimit ? pLimit->GetName() : CString()) < 0 &&
        m_comboLimitChannel.GetCount() > 0)
        m_comboLimitChannel.SetCurSel(0);
    if (m_comboLimitChannel.GetCurSel() >= 0)
    {
        CString strName;
        m_comboLimitChannel.GetLBText(m_comboLimitChannel.GetCurSel(), strName);
        if (CChannel* pSelected = pInputs->FindChannel(strName))
            WriteSettings([pSelected](CSpectroscopyImagingSettings& settings)
                          { settings.SetLimitChannel(pSelected); });
    }
    const CChannel* pOutput = pSettings->GetOutputChannel();
    SelectComboStringExact(&m_comboOutputChannel, -1, pOutput ? pOutput->GetName() : CString());
}

void CDialogSpectroscopyImagingSpectroscopy::CheckRampPointLimit(bool bEnforce)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const int iLimit = pSettings->GetPointLimit(CSpectroscopyImagingSettings::LIMIT_RAMP_POINTS);
    if (iLimit != static_cast<int>(GetEdit(EDIT_RAMP_POINTS)->GetMaximum()))
        for (const int iEdit : {EDIT_RAMP_POINTS, EDIT_BACKWARD_RAMP_POINTS})
            GetEdit(iEdit)->SetMaximum(iLimit, true);
    if (!bEnforce || pSettings->FitsInDataBuffer())
        return;
    for (const int iEdit : {EDIT_RAMP_POINTS, EDIT_BACKWARD_RAMP_POINTS})
    {
        GetEdit(iEdit)->SetValue(iLimit);
        GetEdit(iEdit)->RefreshColor(false, true);
    }
    m_iLastRampPoints = iLimit;
    m_iLastBackwardRampPoints = iLimit;
    WriteSettings(
        [iLimit](CSpectroscopyImagingSettings& settings)
        {
            settings.SetRampPoints(iLimit);
            settings.SetBackwardRampPoints(iLimit);
        });
    CString strText;
    strText.Format(NO_MEMORY_TEXT, iLimit);
    ShowMessageBox(strText, MB_ICONINFORMATION);
}

void CDialogSpectroscopyImagingSpectroscopy::EnableGroup(UINT nGroupID, bool bEnable)
{
    EnableGroupBoxControls(GetDlgItem(static_cast<int>(nGroupID)), bEnable ? TRUE : FALSE, false);
}

void CDialogSpectroscopyImagingSpectroscopy::EnableItems(std::initializer_list<UINT> arrIDs, bool bEnable)
{
    for (const UINT nID : arrIDs)
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::ForceOutputChannel(int iNumber)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    CChannel* pChannel = pOutputs ? pOutputs->GetChannelByNumber(iNumber) : nullptr;
    if (!pChannel)
        return;
    m_comboOutputChannel.EnableWindow(FALSE);
    SelectComboStringExact(&m_comboOutputChannel, -1, pChannel->GetName());
    if (const CSpectroscopyImagingSettings* pSettings = GetSettings();
        pSettings && pChannel != pSettings->GetOutputChannel())
        ApplyOutputChannel(pChannel);
    UpdateRampLimits();
}

void CDialogSpectroscopyImagingSpectroscopy::CheckModeRules()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const CString mode = pSettings->GetScanningMode();
    const std::initializer_list<UINT> END_ADD_ON = {IDC_STATIC_END_RAMP_ADDON, IDC_EDIT_END_RAMP_ADDON,
                                                    IDC_SCROLLBAR_END_RAMP_ADDON};
    if (mode == CSpectroscopyImagingSettings::MODE_CITS)
    {
        ForceOutputChannel(4);
        EnableItems(END_ADD_ON, false);
        GetEdit(EDIT_END_ADD_ON)->SetValue(0);
        SetWaveTypeControls(0);
        SetDirectionControls(false);
        EnableGroup(IDC_GROUP_RAMP_WAVEFORM, false);
        WriteSettings([](CSpectroscopyImagingSettings& settings)
                      { settings.SetStartFromFeedbackPoint(false); });
        CheckDlgButton(static_cast<int>(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT), BST_UNCHECKED);
        EnableItems({IDC_CHECK_START_RAMP_FROM_CURRENT_POINT, IDC_EDIT_GSI_DRAG}, false);
    }
    else if (mode == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME ||
             mode == CSpectroscopyImagingSettings::MODE_CITM)
    {
        WriteSettings([](CSpectroscopyImagingSettings& settings)
                      { settings.SetStartFromFeedbackPoint(true); });
        CheckDlgButton(static_cast<int>(IDC_CHECK_START_RAMP_FROM_CURRENT_POINT), BST_CHECKED);
        EnableItems({IDC_CHECK_START_RAMP_FROM_CURRENT_POINT}, false);
        ForceOutputChannel(3);
        EnableGroup(IDC_GROUP_RAMP_TYPE, true);
        EnableItems(END_ADD_ON, false);
        GetEdit(EDIT_END_ADD_ON)->SetValue(0);
        EnableItems({IDC_EDIT_GSI_DRAG}, mode == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME);
    }
    else
    {
        m_comboOutputChannel.EnableWindow(TRUE);
        EnableItems(END_ADD_ON, true);
        EnableGroup(IDC_GROUP_RAMP_WAVEFORM, true);
        EnableItems({IDC_CHECK_START_RAMP_FROM_CURRENT_POINT}, true);
        EnableItems({IDC_EDIT_GSI_DRAG}, IsPrimary(pSettings->GetOutputChannel(), CHANNEL_3));
    }
    UpdateRampValidRanges();
    UpdateRampLimits();
}

void CDialogSpectroscopyImagingSpectroscopy::RefreshModeControls()
{
    CheckModeRules();
    UpdateCaptions();
}

void CDialogSpectroscopyImagingSpectroscopy::Apply(bool bSwitchingOn)
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const double lfFirst = GetEdit(EDIT_RAMP_START)->GetValue();
    const double lfSecond = GetEdit(EDIT_RAMP_END)->GetValue();
    WriteSettings(
        [lfFirst, lfSecond](CSpectroscopyImagingSettings& settings)
        {
            if (settings.IsStartFromFeedbackPoint())
            {
                settings.SetRampStartOffset(CMeasure(lfFirst, settings.GetRampStartOffset().GetUnit()));
                settings.SetRampAmplitude(CMeasure(lfSecond, settings.GetRampAmplitude().GetUnit()));
            }
            else
            {
                settings.SetRampStart(CMeasure(lfFirst, settings.GetRampStart().GetUnit()));
                settings.SetRampEnd(CMeasure(lfSecond, settings.GetRampEnd().GetUnit()));
            }
        });
    GetEdit(EDIT_RAMP_START)->RefreshColor(false, true);
    GetEdit(EDIT_RAMP_END)->RefreshColor(false, true);
    const bool bTake = bSwitchingOn || !pSettings->m_bActive;
    for (const Count_t& count : Counts())
    {
        const int iValue = static_cast<int>(GetEdit(count.iEdit)->GetValue());
        if (iValue == (pSettings->*count.pfnGet)())
            continue;
        // The overvoltages keep no applied value of their own.
        if (count.iEdit != EDIT_START_ADD_ON && count.iEdit != EDIT_END_ADD_ON)
            *count.piLast = (pSettings->*count.pfnGet)();
        if (!bTake)
            continue;
        WriteSettings([&count, iValue](CSpectroscopyImagingSettings& settings)
                      { (settings.*count.pfnSet)(iValue); });
        GetEdit(count.iEdit)->RefreshColor(false, true);
    }
    const double lfDragging = GetEdit(EDIT_DRAGGING_FACTOR)->GetValue();
    if (bTake && lfDragging != pSettings->GetDraggingFactor())
    {
        WriteSettings([lfDragging](CSpectroscopyImagingSettings& settings)
                      { settings.SetDraggingFactor(lfDragging); });
        GetEdit(EDIT_DRAGGING_FACTOR)->RefreshColor(false, true);
    }
    const double lfLimit = GetEdit(EDIT_LIMIT_VALUE)->GetValue();
    WriteSettings([lfLimit](CSpectroscopyImagingSettings& settings)
                  { settings.SetLimitValue(CMeasure(lfLimit, settings.GetLimitValue().GetUnit())); });
    GetEdit(EDIT_LIMIT_VALUE)->RefreshColor(false, true);
    // No sampling period divides nothing: the wait stays as it is.
    const double T = GetSamplingPeriod();
    if (T > 0.0)
    {
        const int iPeriods = RoundHalfUp(GetEdit(EDIT_WAIT_TIME)->GetValue() / T);
        WriteSettings([iPeriods](CSpectroscopyImagingSettings& settings)
                      { settings.SetWaitingTime(iPeriods); });
    }
    GetEdit(EDIT_WAIT_TIME)->SetValue(pSettings->GetWaitingTime() * T);
    GetEdit(EDIT_WAIT_TIME)->RefreshColor(false, true);
}

void CDialogSpectroscopyImagingSpectroscopy::Commit()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    for (const Count_t& count : Counts())
    {
        const int iValue = static_cast<int>(GetEdit(count.iEdit)->GetValue());
        WriteSettings([&count, iValue](CSpectroscopyImagingSettings& settings)
                      { (settings.*count.pfnSet)(iValue); });
        GetEdit(count.iEdit)->RefreshColor(false, true);
        *count.piLast = (pSettings->*count.pfnGet)();
    }
    const double lfDragging = GetEdit(EDIT_DRAGGING_FACTOR)->GetValue();
    WriteSettings([lfDragging](CSpectroscopyImagingSettings& settings)
                  { settings.SetDraggingFactor(lfDragging); });
    GetEdit(EDIT_DRAGGING_FACTOR)->RefreshColor(false, true);
}

void CDialogSpectroscopyImagingSpectroscopy::Revert()
{
    if (!GetSettings() || !GetSafeHwnd())
        return;
    for (const Count_t& count : Counts())
    {
        if (static_cast<int>(GetEdit(count.iEdit)->GetValue()) == *count.piLast)
            continue;
        const int iValue = *count.piLast;
        WriteSettings([&count, iValue](CSpectroscopyImagingSettings& settings)
                      { (settings.*count.pfnSet)(iValue); });
        GetEdit(count.iEdit)->SetValue(iValue);
        GetEdit(count.iEdit)->RefreshColor(false, true);
    }
}

void CDialogSpectroscopyImagingSpectroscopy::ShowRampEdits(bool bForceVolumeStartsAtZero)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const bool bFromFeedback = pSettings->IsStartFromFeedbackPoint();
    GetEdit(EDIT_RAMP_START)
        ->SetValue(bForceVolumeStartsAtZero
                       ? 0.0
                       : (bFromFeedback ? pSettings->GetRampStartOffset() : pSettings->GetRampStart())
                             .GetValue(nullptr));
    GetEdit(EDIT_RAMP_END)
        ->SetValue(
            (bFromFeedback ? pSettings->GetRampAmplitude() : pSettings->GetRampEnd()).GetValue(nullptr));
}

void CDialogSpectroscopyImagingSpectroscopy::ReshapeDataSets()
{
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    CDADoc* pDoc = GetDADoc();
    if (!pSettings || !pDoc ||
        !pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CDialogSpectroscopyImagingSpectroscopy::UpdateFromSettings"))
        return;
    const bool bFromFeedback = pSettings->IsStartFromFeedbackPoint();
    const double lfStart =
        (bFromFeedback ? pSettings->GetRampStartOffset() : pSettings->GetRampStart()).GetValue(nullptr);
    const double lfEnd =
        (bFromFeedback ? pSettings->GetRampAmplitude() : pSettings->GetRampEnd()).GetValue(nullptr);
    const int iPoints = pSettings->GetTopographyPoints();
    for (int i = 0; i < pDoc->GetSpectroscopyImagingSetCount(); ++i)
    {
        pDoc->SizeSpectroscopyImagingSet(i, iPoints, iPoints, pSettings->GetRampPoints(),
                                         pSettings->GetBackwardRampPoints());
        pDoc->SetSpectroscopyImagingRamps(i, lfStart, lfEnd);
    }
    pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
}

void CDialogSpectroscopyImagingSpectroscopy::UpdateFromSettings()
{
    CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings || !GetSafeHwnd())
        return;
    const bool bForceVolume = pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME;
    ShowRampEdits(bForceVolume);
    for (const Count_t& count : Counts())
    {
        const bool bZero =
            bForceVolume && (count.iEdit == EDIT_START_ADD_ON || count.iEdit == EDIT_END_ADD_ON);
        *count.piLast = (pSettings->*count.pfnGet)();
        GetEdit(count.iEdit)->SetValue(bZero ? 0 : *count.piLast);
    }
    if (bForceVolume)
        GetEdit(EDIT_WAIT_TIME)->SetValue(0);
    GetEdit(EDIT_DRAGGING_FACTOR)->SetValue(pSettings->GetDraggingFactor());
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrEdits)
        pEdit->RefreshColor(false, true);
    FillChannelCombos();
    SetWaveTypeControls(pSettings->GetWaveType());
    SetDirectionControls(pSettings->IsForwardAndBackward());
    ReshapeDataSets();
}

void CDialogSpectroscopyImagingSpectroscopy::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID && static_cast<int>(EDIT_ROWS[i].nScrollID) == pScrollBar->GetDlgCtrlID())
        {
            GetEdit(i)->Step(nSBCode == SB_LINERIGHT);
            OnNumericChangedHere(0, reinterpret_cast<LPARAM>(GetEdit(i)));
            return;
        }
}

LRESULT CDialogSpectroscopyImagingSpectroscopy::OnNumericChangedHere(WPARAM /*wParam*/, LPARAM lParam)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    CNumericColorEdit* pPoints = GetEdit(EDIT_RAMP_POINTS);
    if (pSettings && reinterpret_cast<CNumericColorEdit*>(lParam) == pPoints &&
        static_cast<int>(pPoints->GetValue()) != pSettings->GetRampPoints())
        GetEdit(EDIT_BACKWARD_RAMP_POINTS)->SetValue(pPoints->GetValue());
    if (m_pBar && !m_bInitializing)
        m_pBar->UpdateTotalTime(true);
    return 0;
}

LRESULT CDialogSpectroscopyImagingSpectroscopy::OnPageRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    CheckRampPointLimit(true);
    return 0;
}

LRESULT CDialogSpectroscopyImagingSpectroscopy::OnAmplitudeReversed(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CSpectroscopyImagingSettings* pSettings = GetSettings())
    {
        GetEdit(EDIT_RAMP_END)->SetValue(pSettings->GetRampAmplitude().GetValue(nullptr));
        GetEdit(EDIT_RAMP_END)->RefreshColor(false, true);
    }
    return 0;
}

LRESULT CDialogSpectroscopyImagingSpectroscopy::OnZGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    UpdateRampLimits();
    return 0;
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateDirection(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (pSettings && pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME)
        pCmdUI->Enable(FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateActiveLimit(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->SetCheck(pSettings && pSettings->IsLimitActive() ? 1 : 0);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateThirdChannel(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings && pSettings->IsInputChannelEnabled(1) ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateBackwardPoints(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings && pSettings->IsForwardAndBackward() ? TRUE : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateBiasAlwaysOn(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const bool bForced =
        pSettings && (IsPrimary(pSettings->GetOutputChannel(), CHANNEL_4) ||
                      pSettings->GetScanningMode() == CSpectroscopyImagingSettings::MODE_CITM);
    pCmdUI->Enable(bForced ? FALSE : TRUE);
    pCmdUI->SetCheck(pSettings && pSettings->IsBiasAlwaysOn() ? 1 : 0);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateWaitTime(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings &&
                           IsDlgButtonChecked(static_cast<int>(IDC_RADIO_FORWARD_BACKWARD)) == BST_CHECKED &&
                           pSettings->GetScanningMode() != CSpectroscopyImagingSettings::MODE_FORCE_VOLUME
                       ? TRUE
                       : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateRampStart(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    pCmdUI->Enable(pSettings && !pSettings->IsStartFromFeedbackPoint() &&
                           pSettings->GetScanningMode() != CSpectroscopyImagingSettings::MODE_FORCE_VOLUME
                       ? TRUE
                       : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateDragButton(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    const CString mode = pSettings ? pSettings->GetScanningMode() : CString();
    pCmdUI->Enable(pSettings && pSettings->m_bActive &&
                           (mode == CSpectroscopyImagingSettings::MODE_FORCE_VOLUME ||
                            (mode == CSpectroscopyImagingSettings::MODE_CUSTOM &&
                             IsPrimary(pSettings->GetOutputChannel(), CHANNEL_3)))
                       ? TRUE
                       : FALSE);
}

void CDialogSpectroscopyImagingSpectroscopy::OnUpdateStartFromCurrentPoint(CCmdUI* pCmdUI)
{
    const CSpectroscopyImagingSettings* pSettings = GetSettings();
    if (!pSettings)
        return;
    const int iFlag = pSettings->IsStartFromFeedbackPoint() ? 1 : 0;
    if (iFlag == m_iLastStartFromCurrent)
        return;
    m_iLastStartFromCurrent = iFlag;
    pCmdUI->Enable(pSettings->GetScanningMode() != CSpectroscopyImagingSettings::MODE_FORCE_VOLUME ? TRUE
                                                                                                   : FALSE);
    pCmdUI->SetCheck(iFlag);
    EnableItems({IDC_STATIC_RAMP_START, IDC_SCROLLBAR_RAMP_START, IDC_STATIC_START_RAMP_ADDON,
                 IDC_SCROLLBAR_START_RAMP_ADDON},
                iFlag == 0);
    UpdateCaptions();
}
