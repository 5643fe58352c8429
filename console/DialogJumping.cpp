#include "console/DialogJumping.h"

#include <cmath>
#include <iterator>

#include "acquisition/ActiveLever.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "controls/DialogWithEdit.h"
#include "devices/AcquisitionAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
constexpr double MS_PER_SECOND = 1000.0;
// Edits of no digit limit show as many as a double holds.
constexpr int NO_DIGIT_LIMIT = 15;
constexpr int ADDITIVE = 0;
constexpr int MULTIPLICATIVE = 1;
constexpr double EDGE = 999999.99;
// The board's counts per volt of the stiffness signal, and its half range, from which the
// normalisation follows.
constexpr double COUNTS_PER_VOLT = 3276.8;
constexpr double HALF_RANGE = 16383.5;
constexpr double NM_PER_MM = 1e6;
constexpr int FLOAT_DRAGGING_FACTOR = 66;
constexpr const char* STIFFNESS_PRIMARY = "Stiffness";
constexpr const char* SOURCE_LAST = "Last Control Point";
// Without a force calibration the expected stiffness is asked in mV/nm, with it in nN/nm.
constexpr const char* SUGGESTION_UNIT = "mV/nm";
constexpr const char* CALIBRATED_UNIT = "nN/nm";
constexpr const char* SUGGESTION_REFUSED = "The maximum stiffness must be a number above 0.";

// An edit of the bar; scroll 0 for none.
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int iIntegerDigits;
    int iDecimals;
    bool bNegative;
    int iStepMode;
    int y;
};

// In the order of CDialogJumping::eEdit.
constexpr EditRow_t EDIT_ROWS[] = {
    {"Jump off", IDC_STATIC, "Jump off (nm):", IDC_EDIT_JUMPING_Z_JUMP_OFF, IDC_SCROLL_JUMPING_Z_JUMP_OFF, 6,
     2, true, MULTIPLICATIVE, 30},
    {"Jump sample", IDC_STATIC, "Jump sample:", IDC_EDIT_JUMPING_Z_JUMP_SAMPLE,
     IDC_SCROLL_JUMPING_Z_JUMP_SAMPLE, 3, 0, false, MULTIPLICATIVE, 44},
    {"Control cycles", IDC_STATIC, "Control cycles:", IDC_EDIT_JUMPING_Z_CONTROL_CYCLES,
     IDC_SCROLL_JUMPING_Z_CONTROL_CYCLES, 8, 0, false, MULTIPLICATIVE, 58},
    {"Distance", IDC_STATIC, "Distance (nm):", IDC_EDIT_JUMPING_NON_CONTACT_DISTANCE,
     IDC_SCROLL_JUMPING_NON_CONTACT_DISTANCE, 6, 2, false, MULTIPLICATIVE, 140},
    {"Delay", IDC_STATIC, "Delay (ms):", IDC_EDIT_JUMPING_NON_CONTACT_DELAY,
     IDC_SCROLL_JUMPING_NON_CONTACT_DELAY, NO_DIGIT_LIMIT, 2, false, MULTIPLICATIVE, 154},
    {"Stiffness First point", IDC_STATIC_STIFFNESS_FIRST_POINT,
     "First point:", IDC_EDIT_JUMPING_FIRST_POINT_FOR_STIFFNESS, IDC_SCROLL_JUMPING_FIRST_POINT_FOR_STIFFNESS,
     NO_DIGIT_LIMIT, 0, false, ADDITIVE, 182},
    {"Stiffness Number of Points", IDC_STATIC_STIFFNESS_POINTS,
     "Points:", IDC_EDIT_JUMPING_NUM_POINTS_FOR_STIFFNESS, IDC_SCROLL_JUMPING_NUM_POINTS_FOR_STIFFNESS,
     NO_DIGIT_LIMIT, 0, false, ADDITIVE, 196},
    {"Stiffness normalization factor", IDC_STATIC, "Normalization:", IDC_EDIT_JUMPING_NORMALIZATION_STIFFNESS,
     IDC_SCROLL_JUMPING_NORMALIZATION_STIFFNESS, NO_DIGIT_LIMIT, 5, false, MULTIPLICATIVE, 210},
    {"Adhesion region", IDC_STATIC, "Adhesion region (nm):", IDC_EDIT_JUMPING_ADHESION_REGION,
     IDC_SCROLL_JUMPING_ADHESION_REGION, 6, 2, false, MULTIPLICATIVE, 224},
    {"Limit", IDC_STATIC_JUMPING_Z_JUMP_FN_LIMIT, "Limit:", IDC_EDIT_JUMPING_Z_JUMP_FN_LIMIT,
     IDC_SCROLL_JUMPING_Z_JUMP_FN_LIMIT, NO_DIGIT_LIMIT, 4, true, MULTIPLICATIVE, 96},
    {"Dragging factor", IDC_STATIC, "Dragging factor:", IDC_EDIT_JUMPING_DRAG, 0, NO_DIGIT_LIMIT, 4, true, -1,
     110},
};

constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_JUMPING_GROUP_Z_MOTION, "Z Motion", BS_GROUPBOX, 4, 20, 152, 106},
    {IDC_CHECK_JUMPING_RAMP, "Constant speed", BS_AUTOCHECKBOX, 8, 72, 140, 10},
    {IDC_CHECK_JUMPING_SETPOINT_CHECK_GOING_DOWN, "Stop moving if limit is reached", BS_AUTOCHECKBOX, 8, 84,
     140, 10},
    {IDC_BUTTON_JUMPING_DRAG, "Drag", BS_PUSHBUTTON, 130, 110, 22, 12},
    {IDC_JUMPING_PANEL_NC_SAMPLING, "Non contact sampling", BS_GROUPBOX, 4, 130, 152, 40},
    {IDC_JUMPING_PANEL_STIFFNESS_AND_ADHESION, "Stiffness && Adhesion", BS_GROUPBOX, 4, 172, 152, 68},
    {IDC_CHECK_STIFFNESS_POINTS_AUTO, "Auto", BS_AUTOCHECKBOX, 54, 172, 30, 10},
    {IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR, "?", BS_PUSHBUTTON, 70, 210, 12, 12},
    {IDC_JUMPING_GROUP_OFFSET, "Offset correction", BS_GROUPBOX, 4, 242, 152, 24},
    {IDC_RADIO_OFFSET_NONE, "None", BS_AUTORADIOBUTTON, 8, 252, 40, 10},
    {IDC_RADIO_OFFSET_FAST, "Fast", BS_AUTORADIOBUTTON, 56, 252, 40, 10},
    {IDC_RADIO_OFFSET_SLOW, "Slow", BS_AUTORADIOBUTTON, 104, 252, 40, 10},
    {IDC_CHECK_JUMPING_BIAS_ALWAYS_ON, "Bias always On", BS_AUTOCHECKBOX, 8, 270, 140, 10},
};

constexpr UINT OFFSET_RADIOS[] = {IDC_RADIO_OFFSET_NONE, IDC_RADIO_OFFSET_FAST, IDC_RADIO_OFFSET_SLOW};

// The board's second interrupt and sampling rates; 0 without a board.
double SecondInterruptHz()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSecondInterruptFrequency() : 0.0;
}

double SamplingHz()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->GetSamplingFrequency() : 0.0;
}

// Samples at the second interrupt rate in ms; 0 without a board.
double SamplesToMs(double lfSamples)
{
    const double lfHz = SecondInterruptHz();
    return lfHz > 0.0 ? lfSamples * MS_PER_SECOND / lfHz : 0.0;
}

bool IsJumpingMode()
{
    const CScanOptions* pOptions = GetScanOptions();
    return pOptions && pOptions->m_bJumpingMode;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogJumping, CDialogBarResizing)
ON_WM_HSCROLL()
ON_WM_CLOSE()
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogJumping::OnEditCommitted)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogJumping::OnEditCommitted)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_JUMPING_TOPO_FROM, &CDialogJumping::OnSelChangeTopoFrom)
ON_COMMAND_RANGE(IDC_CHECK_JUMPING_RAMP, IDC_CHECK_JUMPING_SETPOINT_CHECK_GOING_DOWN,
                 &CDialogJumping::OnCheck)
ON_COMMAND_RANGE(IDC_CHECK_STIFFNESS_POINTS_AUTO, IDC_CHECK_STIFFNESS_POINTS_AUTO, &CDialogJumping::OnCheck)
ON_COMMAND_RANGE(IDC_CHECK_JUMPING_BIAS_ALWAYS_ON, IDC_CHECK_JUMPING_BIAS_ALWAYS_ON, &CDialogJumping::OnCheck)
ON_COMMAND_RANGE(IDC_RADIO_OFFSET_NONE, IDC_RADIO_OFFSET_SLOW, &CDialogJumping::OnRadioOffset)
ON_COMMAND(IDC_BUTTON_JUMPING_DRAG, &CDialogJumping::OnButtonDrag)
ON_COMMAND(IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR, &CDialogJumping::OnButtonSuggestNormalization)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_JUMPING_ACTIVE, &CDialogJumping::OnUpdateActive)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_JUMPING_DRAG, &CDialogJumping::OnUpdateDrag)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR, &CDialogJumping::OnUpdateAlwaysEnabled)
ON_UPDATE_COMMAND_UI_RANGE(IDC_STATIC_STIFFNESS_FIRST_POINT, IDC_SCROLL_JUMPING_FIRST_POINT_FOR_STIFFNESS,
                           &CDialogJumping::OnUpdateStiffnessPoints)
ON_UPDATE_COMMAND_UI_RANGE(IDC_STATIC_STIFFNESS_POINTS, IDC_SCROLL_JUMPING_NUM_POINTS_FOR_STIFFNESS,
                           &CDialogJumping::OnUpdateStiffnessPoints)
END_MESSAGE_MAP()

CDialogJumping::CDialogJumping()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                    RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
}

CDialogJumping::~CDialogJumping() = default;

CNumericColorEdit* CDialogJumping::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

BOOL CDialogJumping::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 160, 286);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pIcon = std::make_unique<CStatic>();
    auto pSourceLabel = std::make_unique<CStatic>();
    auto pCombo = std::make_unique<CComboBox>();
    if (!pIcon->Create("", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, 4, 10, 10), this,
                       IDC_BUTTON_JUMPING_ACTIVE) ||
        !pSourceLabel->Create("Data From:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(18, 6, 40, 10),
                              this, IDC_STATIC) ||
        !pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, DialogUnitRect(60, 4, 96, 60),
                        this, IDC_COMBO_JUMPING_TOPO_FROM))
        return FALSE;
    pCombo->AddString(SOURCE_LAST);
    pCombo->AddString(CJumpingSettings::SOURCE_AVERAGE);
    m_arrControls.push_back(std::move(pIcon));
    m_arrControls.push_back(std::move(pSourceLabel));
    m_arrControls.push_back(std::move(pCombo));
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        // The "?" button sits beside the normalisation's label.
        const int iLabelWidth = row.nEditID == IDC_EDIT_JUMPING_NORMALIZATION_STIFFNESS ? 62 : 74;
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(8, row.y + 2, iLabelWidth, 10), this, row.nLabelID) ||
            !GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(84, row.y, 44, 12), this, row.nEditID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (row.nScrollID == 0)
            continue;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(130, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialogJumping::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    CJumpingSettings* pSettings = GetJumpingSettings();
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, row.iIntegerDigits,
                            row.iDecimals, true, 0.0, row.pszName);
        if (row.iStepMode == ADDITIVE)
            pEdit->SetSteps(ADDITIVE, 1, 1, 1);
        else if (row.iStepMode == MULTIPLICATIVE)
            pEdit->SetSteps(MULTIPLICATIVE, 0.1, 0.01, 0.001);
    }
    CNumericColorEdit* pJumpOff = GetEdit(EDIT_JUMP_OFF);
    pJumpOff->SetMinimum(-EDGE, true);
    pJumpOff->SetMaximum(EDGE, true);
    pJumpOff->SetValidRangePositive(true);
    GetEdit(EDIT_JUMP_SAMPLE)->SetMinimum(MINIMUM_JUMP_SAMPLE, true);
    GetEdit(EDIT_JUMP_SAMPLE)->SetMaximum(MAXIMUM_JUMP_SAMPLE, true);
    GetEdit(EDIT_CONTROL_CYCLES)->SetMinimum(1, true);
    GetEdit(EDIT_STIFFNESS_FIRST_POINT)->SetMinimum(1, true);
    GetEdit(EDIT_STIFFNESS_POINTS)->SetMinimum(1, true);
    GetEdit(EDIT_NORMALIZATION)->SetMinimum(0, true);
    if (pSettings)
    {
        if (auto* pCombo =
                dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_COMBO_JUMPING_TOPO_FROM))))
            pCombo->SelectString(-1, pSettings->GetDataSource());
        const double lfJumpOff = pSettings->m_lfJumpOff;
        ShowApplied(EDIT_JUMP_OFF, lfJumpOff);
        ShowApplied(EDIT_JUMP_SAMPLE, pSettings->GetJumpSample());
        ShowApplied(EDIT_CONTROL_CYCLES, pSettings->GetControlCycles());
        if (lfJumpOff < pSettings->m_lfNonContactDistance)
            pSettings->m_lfNonContactDistance = lfJumpOff;
        GetEdit(EDIT_NON_CONTACT_DISTANCE)->SetMaximum(lfJumpOff, true);
        ShowApplied(EDIT_NON_CONTACT_DISTANCE, pSettings->m_lfNonContactDistance);
        ShowApplied(EDIT_NON_CONTACT_DELAY, SamplesToMs(pSettings->GetNonContactDelay()));
        // Stored samples outside what the jump allows start again from the first sample.
        if (pSettings->m_iStiffnessPoints < 1 || pSettings->m_iStiffnessPoints > pSettings->GetJumpSample())
            pSettings->m_iStiffnessPoints = 1;
        if (pSettings->m_iStiffnessFirstPoint < 1)
            pSettings->m_iStiffnessFirstPoint = 1;
        ShowApplied(EDIT_STIFFNESS_POINTS, pSettings->m_iStiffnessPoints);
        ShowApplied(EDIT_STIFFNESS_FIRST_POINT, pSettings->m_iStiffnessFirstPoint);
        RecomputeStiffnessPoints();
        ShowApplied(EDIT_NORMALIZATION, pSettings->m_lfStiffnessNormalization);
        GetEdit(EDIT_ADHESION_REGION)->SetMaximum(lfJumpOff, true);
        ShowApplied(EDIT_ADHESION_REGION, pSettings->m_lfAdhesionRegion);
        SetLimitUnit(pSettings->GetLimit());
        ShowApplied(EDIT_DRAGGING_FACTOR, pSettings->m_lfDraggingFactor);
        // Any other stored correction shows as none.
        const int iOffset = pSettings->m_iOffsetCorrection;
        const int iShown =
            iOffset == CJumpingSettings::OFFSET_FAST || iOffset == CJumpingSettings::OFFSET_SLOW
                ? iOffset
                : CJumpingSettings::OFFSET_NONE;
        for (int i = 0; i < static_cast<int>(std::size(OFFSET_RADIOS)); ++i)
            CheckDlgButton(static_cast<int>(OFFSET_RADIOS[i]), i == iShown ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_JUMPING_BIAS_ALWAYS_ON),
                       pSettings->m_bBiasAlwaysOn ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_JUMPING_SETPOINT_CHECK_GOING_DOWN),
                       pSettings->m_bStopAtLimit ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_JUMPING_RAMP), pSettings->m_bConstantSpeed ? 1 : 0);
        CheckDlgButton(static_cast<int>(IDC_CHECK_STIFFNESS_POINTS_AUTO),
                       pSettings->m_bStiffnessAuto ? 1 : 0);
    }
    m_iconActive.SubclassIcon(static_cast<int>(IDC_BUTTON_JUMPING_ACTIVE), this);
    AddPanel(static_cast<int>(IDC_JUMPING_PANEL_NC_SAMPLING), true, false);
    AddPanel(static_cast<int>(IDC_JUMPING_PANEL_STIFFNESS_AND_ADHESION), true, false);
    SetWindowText(CAPTION);
    AddToolTip(IDC_EDIT_JUMPING_Z_JUMP_SAMPLE, "Jump Sample");
    AddToolTip(IDC_EDIT_JUMPING_Z_CONTROL_CYCLES, "Control Cycles");
    AddToolTip(IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR, "Suggest a suitable value for normalization factor");
    UpdateToolTips();
}

void CDialogJumping::ShowApplied(int iEdit, double lfValue)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}

bool CDialogJumping::IsChecked(UINT nID) const
{
    return GetDlgItem(static_cast<int>(nID)) && IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
}

void CDialogJumping::StoreEditValue(int iEdit)
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    if (!pSettings || !pEdit)
        return;
    const double lfValue = pEdit->GetValue();
    switch (iEdit)
    {
    case EDIT_JUMP_OFF:
        pSettings->m_lfJumpOff = lfValue;
        if (lfValue < pSettings->m_lfNonContactDistance)
        {
            pSettings->m_lfNonContactDistance = lfValue;
            ShowApplied(EDIT_NON_CONTACT_DISTANCE, lfValue);
        }
        GetEdit(EDIT_NON_CONTACT_DISTANCE)->SetMaximum(lfValue, true);
        GetEdit(EDIT_ADHESION_REGION)->SetMaximum(lfValue, true);
        // The adhesion is evaluated over the whole new jump.
        GetEdit(EDIT_ADHESION_REGION)->SetValue(lfValue);
        StoreEditValue(EDIT_ADHESION_REGION);
        break;
    case EDIT_JUMP_SAMPLE:
        pSettings->SetJumpSample(static_cast<int>(lfValue));
        RecomputeStiffnessPoints();
        UpdateToolTips();
        break;
    case EDIT_CONTROL_CYCLES:
        pSettings->SetControlCycles(static_cast<int>(lfValue));
        UpdateToolTips();
        break;
    case EDIT_NON_CONTACT_DISTANCE:
        pSettings->m_lfNonContactDistance = lfValue;
        break;
    case EDIT_NON_CONTACT_DELAY:
    {
        const double lfHz = SecondInterruptHz();
        pSettings->SetNonContactDelay(lfHz > 0.0 ? RoundToNearestInt(lfValue / (MS_PER_SECOND / lfHz)) : 0);
        break;
    }
    case EDIT_STIFFNESS_FIRST_POINT:
        pSettings->m_iStiffnessFirstPoint = static_cast<int>(lfValue);
        LimitStiffnessPoints();
        break;
    case EDIT_STIFFNESS_POINTS:
        pSettings->m_iStiffnessPoints = static_cast<int>(lfValue);
        LimitFirstPoint();
        break;
    case EDIT_NORMALIZATION:
        pSettings->m_lfStiffnessNormalization = lfValue;
        UpdateStiffnessChannelFactors();
        break;
    case EDIT_ADHESION_REGION:
        pSettings->m_lfAdhesionRegion = lfValue;
        break;
    case EDIT_LIMIT:
        pSettings->SetLimit(CMeasure(lfValue, pSettings->GetLimit().GetUnit()), false);
        break;
    default:
        pSettings->m_lfDraggingFactor = lfValue;
    }
    pEdit->RefreshColor(false, true);
    if (iEdit == EDIT_JUMP_SAMPLE || iEdit == EDIT_CONTROL_CYCLES || iEdit == EDIT_NON_CONTACT_DELAY)
        UpdateLineFrequency();
}

LRESULT CDialogJumping::OnEditCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            StoreEditValue(i);
    return 0;
}

void CDialogJumping::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    const bool bDown = nSBCode == SB_LINELEFT || nSBCode == SB_LEFT;
    const bool bUp = nSBCode == SB_LINERIGHT || nSBCode == SB_RIGHT;
    if (!pScrollBar || (!bDown && !bUp))
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
        {
            GetEdit(i)->Step(bUp);
            StoreEditValue(i);
        }
}

void CDialogJumping::RecomputeStiffnessPoints()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const int iJump = pSettings->GetJumpSample();
    const int iFirst = pSettings->m_iStiffnessFirstPoint;
    const int iPoints = pSettings->m_iStiffnessPoints;
    if (iFirst + iPoints - 1 <= iJump)
    {
        GetEdit(EDIT_STIFFNESS_POINTS)->SetMaximum(iJump - iFirst + 1, true);
        LimitFirstPoint();
        return;
    }
    // The window keeps its place along the jump as far as the new jump allows.
    int iNewFirst = iPoints > 0 ? static_cast<int>(static_cast<double>(iFirst) / iPoints * iJump) : 1;
    iNewFirst = iNewFirst > iJump ? iJump : (iNewFirst < 1 ? 1 : iNewFirst);
    const int iNewPoints = iJump - iNewFirst + 1;
    pSettings->m_iStiffnessFirstPoint = iNewFirst;
    pSettings->m_iStiffnessPoints = iNewPoints;
    GetEdit(EDIT_STIFFNESS_FIRST_POINT)->SetMaximum(iNewFirst, true);
    GetEdit(EDIT_STIFFNESS_POINTS)->SetMaximum(iNewPoints, true);
    ShowApplied(EDIT_STIFFNESS_FIRST_POINT, iNewFirst);
    ShowApplied(EDIT_STIFFNESS_POINTS, iNewPoints);
}

void CDialogJumping::LimitFirstPoint()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const int iMaximum = pSettings->GetJumpSample() - pSettings->m_iStiffnessPoints + 1;
    CNumericColorEdit* pEdit = GetEdit(EDIT_STIFFNESS_FIRST_POINT);
    pEdit->SetMaximum(iMaximum, true);
    if (pEdit->GetValue() > iMaximum || pSettings->m_iStiffnessFirstPoint > iMaximum)
    {
        pSettings->m_iStiffnessFirstPoint = iMaximum;
        ShowApplied(EDIT_STIFFNESS_FIRST_POINT, iMaximum);
    }
}

void CDialogJumping::LimitStiffnessPoints()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const int iMaximum = pSettings->GetJumpSample() - pSettings->m_iStiffnessFirstPoint + 1;
    CNumericColorEdit* pEdit = GetEdit(EDIT_STIFFNESS_POINTS);
    pEdit->SetMaximum(iMaximum, true);
    if (pEdit->GetValue() > iMaximum || pSettings->m_iStiffnessPoints > iMaximum)
    {
        pSettings->m_iStiffnessPoints = iMaximum;
        ShowApplied(EDIT_STIFFNESS_POINTS, iMaximum);
    }
}

void CDialogJumping::UpdateLineFrequency()
{
    const CJumpingSettings* pSettings = GetJumpingSettings();
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    if (!pSettings || !pTopoBar || !IsJumpingMode())
        return;
    pTopoBar->SetFrequencyAndApply(pSettings->GetLineRate(), false, false, true);
}

void CDialogJumping::SetLimitValue(const CMeasure& limit)
{
    if (CNumericColorEdit* pEdit = GetEdit(EDIT_LIMIT); pEdit && pEdit->GetSafeHwnd())
        pEdit->PostSetValue(limit.GetValue(""));
}

void CDialogJumping::SetLimitUnit(const CMeasure& limit)
{
    CString strLabel;
    strLabel.Format("Limit (%s):", limit.GetUnit().GetString());
    if (CWnd* pLabel = GetDlgItem(static_cast<int>(IDC_STATIC_JUMPING_Z_JUMP_FN_LIMIT)))
        pLabel->SetWindowText(strLabel);
    ShowApplied(EDIT_LIMIT, limit.GetValue(""));
}

void CDialogJumping::UpdateToolTips()
{
    const CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const double lfSamplingHz = SamplingHz();
    CString strTip;
    strTip.Format("Spends %.2lf ms going and comming back",
                  RoundToSignificantDigits(2.0 * SamplesToMs(pSettings->GetJumpSample()), 2));
    UpdateToolTip(IDC_EDIT_JUMPING_Z_JUMP_SAMPLE, strTip);
    strTip.Format("Feedback time of %.2lf ms during each point",
                  lfSamplingHz > 0.0 ? RoundToSignificantDigits(
                                           pSettings->GetControlCycles() * MS_PER_SECOND / lfSamplingHz, 2)
                                     : 0.0);
    UpdateToolTip(IDC_EDIT_JUMPING_Z_CONTROL_CYCLES, strTip);
}

void CDialogJumping::UpdateStiffnessChannelFactors()
{
    const CJumpingSettings* pSettings = GetJumpingSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pSettings || !pInputs || !(pSettings->m_lfStiffnessNormalization > 0.0))
        return;
    const double lfVoltsPerNm = COUNTS_PER_VOLT / (pSettings->m_lfStiffnessNormalization * NM_PER_MM);
    // Without a force calibration the "nN/nm" unit keeps its factor.
    const double lfNewtonsPerVolt = CalibratedNewtonsPerVolt();
    struct UnitFactor_t
    {
        const char* pszUnit;
        double lfFactor;
    };
    const UnitFactor_t factors[] = {
        {"V/nm", lfVoltsPerNm},
        {"mV/nm", MS_PER_SECOND * lfVoltsPerNm},
        {lfNewtonsPerVolt > 0.0 ? CALIBRATED_UNIT : "", lfNewtonsPerVolt * lfVoltsPerNm}};
    bool bSet = false;
    for (int i = 0; i < pInputs->GetChannelCount(); ++i)
    {
        CChannel* pChannel = pInputs->GetChannel(i);
        if (!pChannel || pChannel->GetPrimaryChannelName() != STIFFNESS_PRIMARY)
            continue;
        for (int iUnit = 0; iUnit < pChannel->GetUnitCount(); ++iUnit)
            for (const UnitFactor_t& factor : factors)
                if (*factor.pszUnit && pChannel->GetUnitName(iUnit) == factor.pszUnit)
                {
                    pChannel->SetFactor(factor.lfFactor, iUnit);
                    pChannel->SetOffset(0.0, iUnit);
                    bSet = true;
                }
    }
    if (bSet)
        if (CChannelsViewerManager* pViewers = GetChannelsViewerManager())
            pViewers->RefreshAllViews();
}

double CDialogJumping::CalibratedNewtonsPerVolt()
{
    const CForceCaliData* pCalibration = GetForceCaliData();
    const CActiveLever* pLever = GetActiveLever(0);
    if (!pCalibration || !pCalibration->IsCalibrationOn() || !pLever)
        return 0.0;
    const double lfNewtonsPerVolt = pLever->GetForceConstant() * pCalibration->m_lfConversionFactor;
    return std::isfinite(lfNewtonsPerVolt) && lfNewtonsPerVolt > 0.0 ? lfNewtonsPerVolt : 0.0;
}

double CDialogJumping::SuggestNormalization(double lfMaximumStiffness, double lfNewtonsPerVolt)
{
    if (!(lfMaximumStiffness > 0.0) || !std::isfinite(lfMaximumStiffness))
        return 0.0;
    const double lfVoltsPerNm =
        lfNewtonsPerVolt > 0.0 ? lfMaximumStiffness / lfNewtonsPerVolt : lfMaximumStiffness / MS_PER_SECOND;
    return RoundToSignificantDigits(HALF_RANGE / (lfVoltsPerNm * NM_PER_MM), 2);
}

void CDialogJumping::OnButtonSuggestNormalization()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const double lfNewtonsPerVolt = CalibratedNewtonsPerVolt();
    CString strQuestion;
    strQuestion.Format("Which is the maximum value that you expect to have for Stiffness (%s)?",
                       lfNewtonsPerVolt > 0.0 ? CALIBRATED_UNIT : SUGGESTION_UNIT);
    CDialogWithEdit dialog(SUGGESTION_TITLE, strQuestion, this);
    if (dialog.DoModal() != IDOK)
        return;
    const double lfNormalization = SuggestNormalization(StringToDouble(dialog.GetText()), lfNewtonsPerVolt);
    if (!(lfNormalization > 0.0))
    {
        ShowMessageBox(SUGGESTION_REFUSED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pSettings->m_lfStiffnessNormalization = lfNormalization;
    ShowApplied(EDIT_NORMALIZATION, lfNormalization);
    UpdateStiffnessChannelFactors();
}

void CDialogJumping::OnButtonDrag()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    const CDPRam* pDPRam = GetDPRam();
    if (!pSettings || !pDPRam)
        return;
    const bool bPaused = PauseAcquisitionThread();
    // A board that does not echo leaves the factor as it was.
    if (DoMicroscopeAction(DO_CALCULATE_JUMPING_DRAGGING))
    {
        ShowApplied(EDIT_DRAGGING_FACTOR, pDPRam->GetDPRamFloat(FLOAT_DRAGGING_FACTOR));
        pSettings->m_lfDraggingFactor = GetEdit(EDIT_DRAGGING_FACTOR)->GetValue();
    }
    if (bPaused)
        ResumeAcquisitionThread();
}

void CDialogJumping::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, ID_SCANNING_JUMPING, 0);
}

void CDialogJumping::OnSelChangeTopoFrom()
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    const auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(static_cast<int>(IDC_COMBO_JUMPING_TOPO_FROM)));
    if (!pSettings || !pCombo || pCombo->GetCurSel() < 0)
        return;
    CString strSource;
    pCombo->GetLBText(pCombo->GetCurSel(), strSource);
    pSettings->SetDataSource(strSource);
}

void CDialogJumping::OnCheck(UINT nID)
{
    CJumpingSettings* pSettings = GetJumpingSettings();
    if (!pSettings)
        return;
    const bool bChecked = IsChecked(nID);
    switch (nID)
    {
    case IDC_CHECK_JUMPING_RAMP:
        pSettings->m_bConstantSpeed = bChecked;
        break;
    case IDC_CHECK_JUMPING_SETPOINT_CHECK_GOING_DOWN:
        pSettings->m_bStopAtLimit = bChecked;
        break;
    case IDC_CHECK_STIFFNESS_POINTS_AUTO:
        pSettings->m_bStiffnessAuto = bChecked;
        UpdateDialogControls(this, FALSE);
        break;
    default:
        pSettings->m_bBiasAlwaysOn = bChecked;
    }
}

void CDialogJumping::OnRadioOffset(UINT nID)
{
    if (CJumpingSettings* pSettings = GetJumpingSettings())
        pSettings->m_iOffsetCorrection = static_cast<int>(nID - IDC_RADIO_OFFSET_NONE);
}

void CDialogJumping::OnUpdateActive(CCmdUI* pCmdUI)
{
    m_iconActive.SetActive(pCmdUI, IsJumpingMode());
}

void CDialogJumping::OnUpdateDrag(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsJumpingMode());
}

void CDialogJumping::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CDialogJumping::OnUpdateStiffnessPoints(CCmdUI* pCmdUI)
{
    const CJumpingSettings* pSettings = GetJumpingSettings();
    pCmdUI->Enable(pSettings && !pSettings->m_bStiffnessAuto);
}
