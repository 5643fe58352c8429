#include "console/DialogRetrace.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ScanConditions.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "devices/LockIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/Static.h"

namespace
{
constexpr int FEEDBACK_TIP_MS = 10000;
constexpr int LITHOGRAPHY_TIP_MS = 12000;

// An edit of the bar: its value name, label, edit and spin, format and steps (mode 0 additive,
// 1 multiplicative). The set point's label names the unit and is written apart.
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
};

// In the order of CDialogRetrace::eEdit.
constexpr EditRow_t EDIT_ROWS[] = {
    {"Retrace Set Point", IDC_STATIC_RETRACE_SET_POINT_TEXT, "", IDC_EDIT_RETRACE_SET_POINT,
     IDC_SCROLL_RETRACE_SET_POINT, true, 7, 4, 0, 1, 0.1, 0.01},
    {"Retrace Bias", IDC_STATIC_RETRACE_BIAS_TEXT, "Retrace Bias (mV):", IDC_EDIT_RETRACE_BIAS,
     IDC_SCROLL_RETRACE_BIAS, true, 7, 4, 1, 0.1, 0.01, 0.001},
    {"Retrace Z-lift", IDC_STATIC_RETRACE_ELEVATION_TEXT, "Retrace Z-lift (nm):", IDC_EDIT_RETRACE_ELEVATION,
     IDC_SCROLL_RETRACE_ELEVATION, true, 7, 2, 1, 0.1, 0.01, 0.001},
    {"Retrace Wait Time", IDC_STATIC_RETRACE_WAIT_TIME_TEXT, "Wait Time (ms):", IDC_EDIT_RETRACE_WAIT_TIME,
     IDC_SCROLL_RETRACE_WAIT_TIME, false, 7, 0, 0, 1, 1, 1},
    {"Retrace dynamic amplitude", IDC_STATIC_RETRACE_AMPLITUDE, "Dynamic amplitude (V):",
     IDC_EDIT_RETRACE_AMPLITUDE, IDC_SCROLL_RETRACE_AMPLITUDE, false, 2, 6, 1, 0.1, 0.01, 0.001},
};
constexpr int EDIT_ROW_TOP = 18;
constexpr int EDIT_ROW_STEP = 14;

// The buttons and group boxes, in dialog units.
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_RETRACE_GROUP_FEEDBACK, "Feedback", BS_GROUPBOX, 4, 88, 144, 34},
    {IDC_RADIO_RETRACE_FEEDBACK_ON, "On", BS_AUTORADIOBUTTON, 8, 98, 40, 10},
    {IDC_RADIO_RETRACE_FEEDBACK_OFF, "Off", BS_AUTORADIOBUTTON, 76, 98, 40, 10},
    {IDC_RADIO_RETRACE_FEEDBACK_OFF_LINE, "Off (fit to line)", BS_AUTORADIOBUTTON, 8, 110, 66, 10},
    {IDC_RADIO_RETRACE_FEEDBACK_OFF_OFFSET, "Off (offset)", BS_AUTORADIOBUTTON, 76, 110, 66, 10},
    {IDC_RETRACE_GROUP_AUX_FEEDBACKS, "Aux. feedbacks", BS_GROUPBOX, 4, 124, 144, 46},
    {IDC_RADIO_RETRACE_2ND_FEEDBACK_ON, "On", BS_AUTORADIOBUTTON, 40, 134, 36, 10},
    {IDC_RADIO_RETRACE_2ND_FEEDBACK_OFF, "Off", BS_AUTORADIOBUTTON, 80, 134, 36, 10},
    {IDC_RADIO_RETRACE_3RD_FEEDBACK_ON, "On", BS_AUTORADIOBUTTON, 40, 146, 36, 10},
    {IDC_RADIO_RETRACE_3RD_FEEDBACK_OFF, "Off", BS_AUTORADIOBUTTON, 80, 146, 36, 10},
    {IDC_RADIO_RETRACE_4TH_FEEDBACK_ON, "On", BS_AUTORADIOBUTTON, 40, 158, 36, 10},
    {IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF, "Off", BS_AUTORADIOBUTTON, 80, 158, 36, 10},
    {IDC_RETRACE_SEPARATOR_ADVANCED, "Advanced", BS_GROUPBOX, 4, 172, 144, 66},
    {IDC_CHECK_RETRACE_LITHO, "Run Lithography Drawing Configurations", BS_AUTOCHECKBOX, 8, 182, 138, 10},
    {IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN, "Jumping mode on 1st scan", BS_AUTOCHECKBOX, 8, 194, 138, 10},
    {IDC_BUTTON_RETRACE_UPDATE, "Update", BS_PUSHBUTTON, 100, 242, 48, 12},
};

// The labels of the auxiliary loops' rows.
constexpr const char* AUXILIARY_LABELS[] = {"2nd:", "3rd:", "4th:"};

constexpr UINT FEEDBACK_RADIOS[] = {IDC_RADIO_RETRACE_FEEDBACK_ON, IDC_RADIO_RETRACE_FEEDBACK_OFF,
                                    IDC_RADIO_RETRACE_FEEDBACK_OFF_LINE,
                                    IDC_RADIO_RETRACE_FEEDBACK_OFF_OFFSET};

// The tooltip of each feedback radio, with its picture.
struct FeedbackTip_t
{
    const char* pszFormat;
    int iBitmap;
};

constexpr FeedbackTip_t FEEDBACK_TIPS[] = {
    {"<center>Feedback On</center><br=2><justify>Feedback is active during the second scan.</justify><br=2>"
     "<center><bmp idres=%d></center>",
     753},
    {"<center>Feedback Off</center><br=2><justify>Feedback is not active during the second scan. It follows "
     "the previous line, shifted as indicated by Z lift.</justify><br=2><center><bmp idres=%d></center>",
     754},
    {"<center>Feedback Off (fit to line)</center><br=2><justify>Feedback is not active during the second "
     "scan. It follows the average of the previous line, shifted as indicated by Z lift. Note that, for low "
     "values of Z lift, the tip may crash.</justify><br=2><center><bmp idres=%d></center>",
     755},
    {"<center>Feedback Off (offset)</center><br=2><justify>Feedback is not active during the second scan. "
     "The "
     "slope is determined by Tilt XY parameters.</justify><br=2><center><bmp idres=%d></center>",
     828},
};

constexpr const char* LITHOGRAPHY_TIP =
    "When this option is checked, Lithography code is executed<br>before and after the second scan.<br>The "
    "behaviour is as following:<br><t>\xB7 The first scan is done.<br><t>\xB7 The start drawing "
    "configuration "
    "is executed.<br><t>\xB7 The second scan is done.<br><t>\xB7 The finish drawing configuration is "
    "executed.";

// The lithography box's system conditions: drawing configuration valid, retrace off, lithography,
// nanomanipulation and the activation bit off; checked while lithography runs in retrace mode.
constexpr int LITHOGRAPHY_ENABLE_CONDITIONS[] = {23, 203, 173, 182, 170};
constexpr int LITHOGRAPHY_CHECK_CONDITION = 174;

bool IsRetraceActive()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions &&
           (pOptions->m_bRetraceMode || pOptions->m_iXScanMode == X_SCAN_FORWARD_BACKWARD_RETRACE);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogRetrace, CDialogBarResizing)
ON_WM_HSCROLL()
ON_WM_CLOSE()
ON_COMMAND(IDC_BUTTON_RETRACE_UPDATE, &CDialogRetrace::OnUpdateCommand)
ON_COMMAND_RANGE(IDC_RADIO_RETRACE_FEEDBACK_ON, IDC_RADIO_RETRACE_FEEDBACK_OFF_OFFSET,
                 &CDialogRetrace::OnFeedbackOption)
ON_COMMAND_RANGE(IDC_RADIO_RETRACE_2ND_FEEDBACK_ON, IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF,
                 &CDialogRetrace::OnAuxiliaryFeedback)
ON_COMMAND(IDC_CHECK_RETRACE_LITHO, &CDialogRetrace::OnLithography)
ON_COMMAND(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN, &CDialogRetrace::OnJumpingOn1stScan)
ON_MESSAGE(WM_BIAS_OUTPUT_CHANGED, &CDialogRetrace::OnBiasOutputChanged)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CDialogRetrace::OnHighVoltageBiasChanged)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogRetrace::OnEditEnter)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RETRACE_ACTIVE, &CDialogRetrace::OnUpdateActivityIcon)
ON_UPDATE_COMMAND_UI(IDC_STATIC_RETRACE_BIAS_TEXT, &CDialogRetrace::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_EDIT_RETRACE_BIAS, &CDialogRetrace::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_RETRACE_BIAS, &CDialogRetrace::OnUpdateBias)
ON_UPDATE_COMMAND_UI(IDC_STATIC_RETRACE_AMPLITUDE, &CDialogRetrace::OnUpdateDynamicAmplitude)
ON_UPDATE_COMMAND_UI(IDC_EDIT_RETRACE_AMPLITUDE, &CDialogRetrace::OnUpdateDynamicAmplitude)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_RETRACE_AMPLITUDE, &CDialogRetrace::OnUpdateDynamicAmplitude)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_RETRACE_3RD_FEEDBACK_ON, IDC_RADIO_RETRACE_4TH_FEEDBACK_OFF,
                           &CDialogRetrace::OnUpdateAuxiliaryLockIn)
ON_UPDATE_COMMAND_UI(IDC_CHECK_RETRACE_LITHO, &CDialogRetrace::OnUpdateLithography)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_RETRACE_UPDATE, &CDialogRetrace::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

CDialogRetrace::CDialogRetrace()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogRetrace::~CDialogRetrace()
{
    ClearRegistration(this, &GetDialogRetrace, &SetDialogRetrace);
}

CNumericColorEdit* CDialogRetrace::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

CString CDialogRetrace::GetSetPointUnit()
{
    const CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    return pTopoBar ? pTopoBar->m_strSetPointUnit : CString("V");
}

BOOL CDialogRetrace::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 152, 258);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pIcon = std::make_unique<CStatic>();
    if (!pIcon->Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, 4, 10, 10), this,
                       IDC_BUTTON_RETRACE_ACTIVE))
        return FALSE;
    m_arrControls.push_back(std::move(pIcon));
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        const int y = EDIT_ROW_TOP + i * EDIT_ROW_STEP;
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, y + 2, 74, 10),
                            this, row.nLabelID) ||
            !GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(80, y, 48, 12), this, row.nEditID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(130, y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    for (int i = 0; i < static_cast<int>(std::size(AUXILIARY_LABELS)); ++i)
    {
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(AUXILIARY_LABELS[i], WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(10, 135 + i * 12, 26, 10), this, IDC_STATIC))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
    }
    auto pSlider = std::make_unique<CSliderCtrl>();
    auto pRange = std::make_unique<CStatic>();
    if (!pSlider->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogUnitRect(8, 206, 136, 14), this,
                         IDC_SLIDER_FREQ_SHIFT_GAIN) ||
        !pRange->Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(8, 222, 138, 10), this,
                        IDC_STATIC_FSG_RANGE_AND_RES))
        return FALSE;
    m_pSlider = pSlider.get();
    m_arrControls.push_back(std::move(pSlider));
    m_arrControls.push_back(std::move(pRange));
    return TRUE;
}

void CDialogRetrace::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    const CRetraceSettings* pSettings = GetRetraceSettings();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, row.iIntegerDigits,
                            row.iDecimals, true, 0.0, row.pszName);
        pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
    }
    // The Z lift is red below 0; the amplitude stays within what the drive gives.
    GetEdit(EDIT_Z_LIFT)->SetValidRangePositive(false);
    CNumericColorEdit* pAmplitude = GetEdit(EDIT_DYNAMIC_AMPLITUDE);
    pAmplitude->SetMinimum(0.0, true);
    pAmplitude->SetMaximum(MAXIMUM_DYNAMIC_AMPLITUDE, true);
    if (pSettings)
    {
        ShowApplied(GetEdit(EDIT_SET_POINT), pSettings->GetSetPoint(GetSetPointUnit()));
        ShowApplied(GetEdit(EDIT_BIAS), pSettings->m_lfBias);
        ShowApplied(GetEdit(EDIT_Z_LIFT), pSettings->m_fZLift);
        ShowApplied(GetEdit(EDIT_WAIT_TIME), pSettings->m_iWaitTime);
        ShowApplied(pAmplitude, pSettings->m_lfDynamicAmplitude);
    }
    ApplyBiasLimits();
    ApplyFeedbackOptionModes();
    SetFeedbackRadios();
    SetAuxiliaryRadios();
    m_iconActive.SubclassIcon(static_cast<int>(IDC_BUTTON_RETRACE_ACTIVE), this);
    SetButtonCheck(IDC_CHECK_RETRACE_LITHO, pSettings && pSettings->m_bRunLithoDrawingConfigurations);
    SetButtonCheck(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN, pSettings && pSettings->m_bJumpingOn1stScan);
    m_pSlider->SetRange(0, FREQUENCY_SHIFT_GAINS - 1);
    m_pSlider->SetTicFreq(1);
    RefreshFrequencyShiftGain();
    const int iShow = IsDspC6678() ? SW_SHOW : SW_HIDE;
    for (const UINT nID : {IDC_SLIDER_FREQ_SHIFT_GAIN, IDC_STATIC_FSG_RANGE_AND_RES})
        if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
            pItem->ShowWindow(iShow);
    UpdateSetPointLabel();
    SetWindowText(CAPTION);
    for (int i = 0; i < static_cast<int>(std::size(FEEDBACK_RADIOS)); ++i)
    {
        CString strTip;
        strTip.Format(FEEDBACK_TIPS[i].pszFormat, FEEDBACK_TIPS[i].iBitmap);
        AddToolTipWithDuration(FEEDBACK_RADIOS[i], strTip, FEEDBACK_TIP_MS);
    }
    RegisterScanConditions();
    const int* c = LITHOGRAPHY_ENABLE_CONDITIONS;
    AddEnableConditions(IDC_CHECK_RETRACE_LITHO, c[0], c[1], c[2], c[3], c[4]);
    AddCheckConditions(IDC_CHECK_RETRACE_LITHO, LITHOGRAPHY_CHECK_CONDITION);
    AddToolTipWithDuration(IDC_CHECK_RETRACE_LITHO, LITHOGRAPHY_TIP, LITHOGRAPHY_TIP_MS);
    AddPanel(static_cast<int>(IDC_RETRACE_SEPARATOR_ADVANCED), true, false);
    SetDialogRetrace(this);
}

int CDialogRetrace::EditIndex(const CNumericEdit* pEdit) const
{
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            return i;
    return -1;
}

int CDialogRetrace::EditOfScrollBar(UINT nID) const
{
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
            return i;
    return -1;
}

void CDialogRetrace::SetButtonCheck(UINT nID, bool bChecked)
{
    if (GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)))
        CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
}

bool CDialogRetrace::IsButtonChecked(UINT nID) const
{
    return GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)) &&
           IsDlgButtonChecked(static_cast<int>(nID)) != 0;
}

void CDialogRetrace::ShowApplied(CNumericColorEdit* pEdit, double lfValue)
{
    if (!IsGuiThread())
    {
        pEdit->PostSetValue(lfValue);
        return;
    }
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

void CDialogRetrace::StoreEdit(int iEdit, bool bWithAmplitude)
{
    CRetraceSettings* pSettings = GetRetraceSettings();
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pSettings || !pEdit)
        return;
    const double lfValue = pEdit->GetValue();
    switch (iEdit)
    {
    case EDIT_SET_POINT:
        pSettings->SetSetPoint(lfValue, GetSetPointUnit());
        break;
    case EDIT_BIAS:
        pSettings->m_lfBias = lfValue;
        break;
    case EDIT_Z_LIFT:
        pSettings->m_fZLift = static_cast<float>(lfValue);
        break;
    case EDIT_WAIT_TIME:
        pSettings->m_iWaitTime = static_cast<int>(lfValue);
        break;
    default:
        if (!bWithAmplitude)
            return;
        pSettings->m_lfDynamicAmplitude = lfValue;
    }
    pEdit->RefreshColor(false, true);
}

void CDialogRetrace::OnUpdate()
{
    for (int i = 0; i < EDITS; ++i)
        StoreEdit(i, true);
}

LRESULT CDialogRetrace::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    // Enter stores its own edit; the amplitude waits for "Update" or its spin.
    StoreEdit(EditIndex(reinterpret_cast<CNumericEdit*>(lParam)), false);
    return 0;
}

void CDialogRetrace::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    if (nID == IDC_SLIDER_FREQ_SHIFT_GAIN)
    {
        if (CRetraceSettings* pSettings = GetRetraceSettings())
            pSettings->SetFrequencyShiftGain(m_pSlider->GetPos());
        RefreshFrequencyShiftGain();
        return;
    }
    const bool bDown = nSBCode == SB_LINELEFT || nSBCode == SB_LEFT;
    const bool bUp = nSBCode == SB_LINERIGHT || nSBCode == SB_RIGHT;
    const int iEdit = EditOfScrollBar(nID);
    if ((!bDown && !bUp) || iEdit < 0)
        return;
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    pEdit->SetValue(pEdit->GetSteppedValue(bUp));
    StoreEdit(iEdit, true);
}

void CDialogRetrace::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, ID_SCANNING_RETRACE, 0);
}

void CDialogRetrace::OnFeedbackOption(UINT nID)
{
    if (CRetraceSettings* pSettings = GetRetraceSettings())
        pSettings->m_iFeedbackOption = static_cast<int>(nID - IDC_RADIO_RETRACE_FEEDBACK_ON);
    ApplyFeedbackOptionModes();
    SetFeedbackRadios();
}

void CDialogRetrace::OnAuxiliaryFeedback(UINT nID)
{
    const UINT nOffset = nID - IDC_RADIO_RETRACE_2ND_FEEDBACK_ON;
    if (CRetraceSettings* pSettings = GetRetraceSettings())
        pSettings->m_tbAuxiliaryFeedback[nOffset / 2] = nOffset % 2 == 0;
    SetAuxiliaryRadios();
}

void CDialogRetrace::OnLithography()
{
    if (CRetraceSettings* pSettings = GetRetraceSettings())
        pSettings->m_bRunLithoDrawingConfigurations = IsButtonChecked(IDC_CHECK_RETRACE_LITHO);
}

void CDialogRetrace::OnJumpingOn1stScan()
{
    CRetraceSettings* pSettings = GetRetraceSettings();
    if (pSettings)
        pSettings->m_bJumpingOn1stScan = !pSettings->m_bJumpingOn1stScan;
    SetButtonCheck(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN, pSettings && pSettings->m_bJumpingOn1stScan);
}

LRESULT CDialogRetrace::OnBiasOutputChanged(WPARAM wParam, LPARAM lParam)
{
    CRetraceSettings* pSettings = GetRetraceSettings();
    if (pSettings && wParam < std::size(pSettings->m_tbAuxiliaryFeedback))
        pSettings->m_tbAuxiliaryFeedback[wParam] = lParam != 0;
    SetAuxiliaryRadios();
    return 0;
}

LRESULT CDialogRetrace::OnHighVoltageBiasChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ApplyBiasLimits();
    return 0;
}

void CDialogRetrace::ApplyBiasLimits()
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    CNumericColorEdit* pBias = GetEdit(EDIT_BIAS);
    const double lfMinimum = pMicro->GetMinBias();
    const double lfMaximum = pMicro->GetMaxBias();
    pBias->SetMinimum(lfMinimum, true);
    pBias->SetMaximum(lfMaximum, true);
    pBias->SetValue(std::clamp(pBias->GetValue(), lfMinimum, lfMaximum));
}

void CDialogRetrace::EnableEdit(int iEdit, bool bEditable)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (bEditable)
        pEdit->SetEditableMode();
    else
        pEdit->SetReadOnlyMode();
    if (CWnd* pScroll = GetDlgItem(static_cast<int>(EDIT_ROWS[iEdit].nScrollID)))
        pScroll->EnableWindow(bEditable ? TRUE : FALSE);
}

void CDialogRetrace::ApplyFeedbackOptionModes()
{
    const CRetraceSettings* pSettings = GetRetraceSettings();
    const bool bFeedbackOn = pSettings && pSettings->m_iFeedbackOption == RETRACE_FEEDBACK_ON;
    EnableEdit(EDIT_SET_POINT, bFeedbackOn);
    EnableEdit(EDIT_Z_LIFT, !bFeedbackOn);
}

void CDialogRetrace::SetFeedbackRadios()
{
    const CRetraceSettings* pSettings = GetRetraceSettings();
    const int iOption = pSettings ? pSettings->m_iFeedbackOption.load() : RETRACE_FEEDBACK_OFF;
    for (int i = 0; i < static_cast<int>(std::size(FEEDBACK_RADIOS)); ++i)
        SetButtonCheck(FEEDBACK_RADIOS[i], i == iOption);
}

void CDialogRetrace::SetAuxiliaryRadios()
{
    const CRetraceSettings* pSettings = GetRetraceSettings();
    for (UINT i = 0; i < 3; ++i)
    {
        const bool bOn = pSettings && pSettings->m_tbAuxiliaryFeedback[i];
        SetButtonCheck(IDC_RADIO_RETRACE_2ND_FEEDBACK_ON + 2 * i, bOn);
        SetButtonCheck(IDC_RADIO_RETRACE_2ND_FEEDBACK_OFF + 2 * i, !bOn);
    }
}

void CDialogRetrace::RefreshSetPoint()
{
    if (const CRetraceSettings* pSettings = GetRetraceSettings())
        ShowApplied(GetEdit(EDIT_SET_POINT), pSettings->GetSetPoint(GetSetPointUnit()));
}

void CDialogRetrace::RefreshBias()
{
    if (const CRetraceSettings* pSettings = GetRetraceSettings())
        ShowApplied(GetEdit(EDIT_BIAS), pSettings->m_lfBias);
}

void CDialogRetrace::RefreshDynamicAmplitude()
{
    if (const CRetraceSettings* pSettings = GetRetraceSettings())
        ShowApplied(GetEdit(EDIT_DYNAMIC_AMPLITUDE), pSettings->m_lfDynamicAmplitude);
}

void CDialogRetrace::UpdateSetPointLabel()
{
    if (CWnd* pLabel =
            GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_STATIC_RETRACE_SET_POINT_TEXT)) : nullptr)
    {
        CString strLabel;
        strLabel.Format("Retrace Set Point (%s):", GetSetPointUnit().GetString());
        pLabel->SetWindowText(strLabel);
    }
}

void CDialogRetrace::RefreshFrequencyShiftGain()
{
    const CRetraceSettings* pSettings = GetRetraceSettings();
    const int iGain =
        std::clamp(pSettings ? pSettings->GetFrequencyShiftGain() : 0, 0, FREQUENCY_SHIFT_GAINS - 1);
    if (m_pSlider && m_pSlider->GetSafeHwnd())
        m_pSlider->SetPos(iGain);
    if (CWnd* pLabel = GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_STATIC_FSG_RANGE_AND_RES)) : nullptr)
        pLabel->SetWindowText(CLockIn::FrequencyShiftRangeText(iGain));
}

void CDialogRetrace::OnUpdateActivityIcon(CCmdUI* pCmdUI)
{
    m_iconActive.SetActive(pCmdUI, IsRetraceActive());
}

void CDialogRetrace::OnUpdateBias(CCmdUI* pCmdUI)
{
    const CRetraceSettings* pSettings = GetRetraceSettings();
    pCmdUI->Enable(!pSettings || pSettings->AllAuxiliaryLoopsAllowBias());
}

void CDialogRetrace::OnUpdateDynamicAmplitude(CCmdUI* pCmdUI)
{
    const CScanOptions* pOptions = GetScanOptions();
    pCmdUI->Enable(pOptions && pOptions->m_bDynamicMode);
}

void CDialogRetrace::OnUpdateAuxiliaryLockIn(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetLockIn(0) != nullptr);
}

void CDialogRetrace::OnUpdateLithography(CCmdUI* pCmdUI)
{
    if (OnUpdateItem(pCmdUI))
        return;
    // Conditions that do not let the box be changed, with retrace off, leave nothing to run: the
    // switch goes off.
    CRetraceSettings* pSettings = GetRetraceSettings();
    const CScanOptions* pOptions = GetScanOptions();
    if ((!pOptions || !pOptions->m_bRetraceMode) && IsButtonChecked(IDC_CHECK_RETRACE_LITHO))
    {
        pCmdUI->SetCheck(0);
        if (pSettings)
            pSettings->m_bRunLithoDrawingConfigurations = false;
    }
}

void CDialogRetrace::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
