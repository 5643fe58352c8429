#include "console/DialogScanOptions.h"

#include <cmath>
#include <iterator>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ScanOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/MainDAFrame.h"
#include "console/ScanConditions.h"
#include "controls/DialogLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace
{
constexpr int LONG_TIP_MS = 10000;
// Any number of integer digits, as far as the field shows.
constexpr int ANY_DIGITS = 7;
constexpr int STEP_ADDITIVE = 0;
constexpr int STEP_MULTIPLICATIVE = 1;

// An edit of the bar: value name, label, edit and spin, format, steps and where it sits.
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int iDecimals;
    int iIntegerDigits;
    bool bNegative;
    int iStepMode;
    double lfPlain;
    double lfShift;
    double lfCtrl;
    int y;
};

// In the order of CDialogScanOptions::eEdit; the last three are the NFOC group's.
constexpr EditRow_t EDIT_ROWS[] = {
    {"X Wait", IDC_STATIC_SCAN_OPTIONS_XWAIT, "X Delay (ms):", IDC_EDIT_SCAN_OPTIONS_XWAIT,
     IDC_SCROLL_SCAN_OPTIONS_XWAIT, 0, ANY_DIGITS, false, STEP_ADDITIVE, 1, 0.1, 0.01, 36},
    {"Y Wait", IDC_STATIC_SCAN_OPTIONS_YWAIT, "Y Delay (ms):", IDC_EDIT_SCAN_OPTIONS_YWAIT,
     IDC_SCROLL_SCAN_OPTIONS_YWAIT, 0, ANY_DIGITS, false, STEP_ADDITIVE, 1, 0.1, 0.01, 50},
    {"Jump Off", IDC_STATIC_SCAN_OPTIONS_JUMPOFF, "Safety Z Lift (nm):", IDC_EDIT_SCAN_OPTIONS_JUMPOFF,
     IDC_SCROLL_SCAN_OPTIONS_JUMPOFF, 2, ANY_DIGITS, true, STEP_MULTIPLICATIVE, 0.1, 0.01, 0.001, 64},
    {"Round percent", IDC_STATIC_SCAN_OPTIONS_ROUND, "Round percent:", IDC_EDIT_SCAN_OPTIONS_ROUND,
     IDC_SCROLL_SCAN_OPTIONS_ROUND, 2, 2, false, STEP_ADDITIVE, 1, 0.1, 0.01, 78},
    {"Frames", IDC_STATIC_SCAN_OPTIONS_FRAMES, "Correct offset every", IDC_EDIT_SCAN_OPTIONS_FRAMES,
     IDC_SCROLL_SCAN_OPTIONS_FRAMES, 0, 3, false, STEP_ADDITIVE, 1, 1, 1, 144},
    {"Recover Time", IDC_STATIC_SCAN_OPTIONS_RECOVER_TIME,
     "Recover time (ms):", IDC_EDIT_SCAN_OPTIONS_RECOVER_TIME, IDC_SCROLL_SCAN_OPTIONS_RECOVER_TIME, 0, 5,
     false, STEP_ADDITIVE, 1, 1, 1, 158},
    {"ZLift", IDC_STATIC_SCAN_OPTIONS_Z_LIFT, "Z Lift (nm):", IDC_EDIT_SCAN_OPTIONS_Z_LIFT,
     IDC_SCROLL_SCAN_OPTIONS_ZLIFT, 0, 4, false, STEP_ADDITIVE, 1, 1, 1, 172},
};
constexpr int FIRST_NORMAL_FORCE_EDIT = CDialogScanOptions::EDIT_FRAMES;

// The buttons, in dialog units; the NFOC ones only with the group.
struct ButtonRow_t
{
    DialogButtonRow_t button;
    bool bNormalForce;
};

// The direction radios are push-like: their pictures are the resource icons' stand-ins.
constexpr DWORD DIRECTION_STYLE = BS_AUTORADIOBUTTON | BS_PUSHLIKE;
constexpr ButtonRow_t BUTTONS[] = {
    {IDC_RADIO_SCANX_SIERRA, "X /\\/", DIRECTION_STYLE, 4, 4, 40, 12, false},
    {IDC_RADIO_SCANX_IDA, "X ///", DIRECTION_STYLE, 46, 4, 40, 12, false},
    {IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE, "X /\\/ R", DIRECTION_STYLE, 88, 4, 40, 12, false},
    {IDC_RADIO_SCANY_SIERRA, "Y /\\/", DIRECTION_STYLE, 4, 18, 40, 12, false},
    {IDC_RADIO_SCANY_IDA, "Y \\\\\\", DIRECTION_STYLE, 46, 18, 40, 12, false},
    {IDC_RADIO_SCANY_VUELTA, "Y ///", DIRECTION_STYLE, 88, 18, 40, 12, false},
    {IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, "Non linear correction", BS_AUTOCHECKBOX, 4, 94, 120, 10, false},
    {IDC_SEPARATOR, "Normal force offset correction", BS_GROUPBOX, 2, 108, 148, 80, true},
    {IDC_CHECK_NFOC_ENABLED, "Enabled", BS_AUTOCHECKBOX, 6, 118, 60, 10, true},
    {IDC_RADIO_CONTACT_NFOC_IMAGE, "image", BS_AUTORADIOBUTTON, 66, 130, 36, 10, true},
    {IDC_RADIO_CONTACT_NFOC_LINE, "line", BS_AUTORADIOBUTTON, 104, 130, 36, 10, true},
};

// The labels beside the edits' rows.
struct LabelRow_t
{
    UINT nID;
    const char* pszText;
    int x;
    int y;
    int cx;
};

constexpr LabelRow_t NORMAL_FORCE_LABELS[] = {
    {IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION_LABEL, "Synchronization:", 6, 131, 58},
    {IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION, "", 126, 146, 24},
};

struct ToolTip_t
{
    UINT nID;
    const char* pszText;
    int iDisplayMs;
};

constexpr const char* X_DELAY_TIP = "Delay time before every line in 'Only Forward' mode";
constexpr const char* Y_DELAY_TIP = "Delay time before every image in 'Only up' and 'Only Down' modes";
// 0 for the standard display time.
constexpr ToolTip_t TOOL_TIPS[] = {
    {IDC_RADIO_SCANX_SIERRA, "X Scan forward and backward", 0},
    {IDC_RADIO_SCANX_IDA, "X Scan only forward", 0},
    {IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE,
     "Backward Retrace mode:\nX Scan forward and backward.\nBackward using retrace parameters", 0},
    {IDC_RADIO_SCANY_SIERRA, "Y Scan up and down", 0},
    {IDC_RADIO_SCANY_IDA, "Y Scan only down", 0},
    {IDC_RADIO_SCANY_VUELTA, "Y Scan only up", 0},
    {IDC_EDIT_SCAN_OPTIONS_XWAIT, X_DELAY_TIP, 0},
    {IDC_SCROLL_SCAN_OPTIONS_XWAIT, X_DELAY_TIP, 0},
    {IDC_STATIC_SCAN_OPTIONS_XWAIT, X_DELAY_TIP, 0},
    {IDC_EDIT_SCAN_OPTIONS_YWAIT, Y_DELAY_TIP, 0},
    {IDC_SCROLL_SCAN_OPTIONS_YWAIT, Y_DELAY_TIP, 0},
    {IDC_STATIC_SCAN_OPTIONS_YWAIT, Y_DELAY_TIP, 0},
    {IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, "Activates / deactivates Non linear correction.", LONG_TIP_MS},
    {IDC_CHECK_NFOC_ENABLED, "Activates / deactivates Normal force offset correction.", LONG_TIP_MS},
};

// The system conditions of the switches, -1 padded: enabled when all of the first hold, checked
// when all of the second do.
struct Conditions_t
{
    UINT nID;
    int tiEnable[3];
    int tiCheck[1];
};

constexpr Conditions_t CONDITIONS[] = {
    // "Jumping mode plus cannot be active." / "Non linear correction must be active."
    {IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, {168, -1, -1}, {184}},
    // Also "General Spectroscopy Imaging mode cannot be active." and "Feedback channel must be
    // Normal force." / "Normal Force Offset Correction must be active."
    {IDC_CHECK_NFOC_ENABLED, {168, 213, 144}, {186}},
};

constexpr UINT X_RADIOS[] = {IDC_RADIO_SCANX_IDA, IDC_RADIO_SCANX_SIERRA,
                             IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE};
constexpr int X_RADIO_MODES[] = {X_SCAN_ONLY_FORWARD, X_SCAN_FORWARD_BACKWARD,
                                 X_SCAN_FORWARD_BACKWARD_RETRACE};
// In Y mode order: only down, only up, up and down.
constexpr UINT Y_RADIOS[] = {IDC_RADIO_SCANY_IDA, IDC_RADIO_SCANY_VUELTA, IDC_RADIO_SCANY_SIERRA};
constexpr int Y_UP_AND_DOWN = 2;

void ShowApplied(CNumericColorEdit* pEdit, double lfValue)
{
    if (!pEdit)
        return;
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogScanOptions, CDialogBarResizing)
ON_WM_HSCROLL()
ON_WM_CLOSE()
ON_COMMAND_RANGE(IDC_RADIO_SCANX_SIERRA, IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE,
                 &CDialogScanOptions::OnXDirection)
ON_COMMAND_RANGE(IDC_RADIO_SCANY_SIERRA, IDC_RADIO_SCANY_VUELTA, &CDialogScanOptions::OnYDirection)
ON_COMMAND(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, &CDialogScanOptions::OnNonLinearCorrection)
ON_COMMAND(IDC_CHECK_NFOC_ENABLED, &CDialogScanOptions::OnNormalForceEnabled)
ON_COMMAND_RANGE(IDC_RADIO_CONTACT_NFOC_IMAGE, IDC_RADIO_CONTACT_NFOC_LINE,
                 &CDialogScanOptions::OnNormalForceSynchronization)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogScanOptions::OnEditCommitted)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogScanOptions::OnEditCommitted)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SCAN_OPTIONS_XWAIT, &CDialogScanOptions::OnUpdateOnlyForward)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SCAN_OPTIONS_JUMPOFF, &CDialogScanOptions::OnUpdateOnlyForward)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_SCAN_OPTIONS_YWAIT, &CDialogScanOptions::OnUpdateYDelay)
ON_UPDATE_COMMAND_UI(IDC_RADIO_SCANX_IDA_OK_VUELTA_RETRACE, &CDialogScanOptions::OnUpdateBackwardRetrace)
ON_UPDATE_COMMAND_UI_RANGE(IDC_STATIC_SCAN_OPTIONS_FRAMES, IDC_SCROLL_SCAN_OPTIONS_ZLIFT,
                           &CDialogScanOptions::OnUpdateAlwaysEnabled)
ON_COMMAND(IDC_CHECK_SCAN_OPTIONS_DYNAMIC, &CDialogScanOptions::OnCheckDynamic)
ON_COMMAND(IDC_CHECK_SCAN_OPTIONS_JUMPING, &CDialogScanOptions::OnCheckJumping)
ON_COMMAND(IDC_CHECK_SCAN_OPTIONS_RETRACE, &CDialogScanOptions::OnCheckRetrace)
ON_COMMAND(IDC_CHECK_SCAN_OPTIONS_CITS, &CDialogScanOptions::OnCheckCITS)
ON_UPDATE_COMMAND_UI_RANGE(IDC_CHECK_SCAN_OPTIONS_DYNAMIC, IDC_CHECK_SCAN_OPTIONS_CITS,
                           &CDialogScanOptions::OnUpdateModeButton)
END_MESSAGE_MAP()

UINT CDialogScanOptions::GetTemplateForHead()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead && pHead->IsSTM() ? IDD_DIALOG_SCAN_OPTIONS_STM : IDD_DIALOG_SCAN_OPTIONS;
}

CDialogScanOptions::CDialogScanOptions()
    : m_bNormalForceGroup(GetTemplateForHead() == IDD_DIALOG_SCAN_OPTIONS)
{
    const int iEdits = m_bNormalForceGroup ? EDITS : FIRST_NORMAL_FORCE_EDIT;
    for (int i = 0; i < iEdits; ++i)
        m_tpEdits[static_cast<std::size_t>(i)] = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogScanOptions::~CDialogScanOptions()
{
    ClearRegistration(this, &GetDialogScanOptions, &SetDialogScanOptions);
}

CNumericColorEdit* CDialogScanOptions::GetEdit(int iEdit) const
{
    return iEdit >= 0 && iEdit < EDITS ? m_tpEdits[static_cast<std::size_t>(iEdit)].get() : nullptr;
}

BOOL CDialogScanOptions::OnInitDialog()
{
    const int iModesTop = m_bNormalForceGroup ? 192 : 108;
    const CRect extent = DialogUnitRect(0, 0, 152, iModesTop + GetModesHeight());
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!pEdit)
            continue;
        const EditRow_t& row = EDIT_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(6, row.y + 2, 72, 10), this, row.nLabelID) ||
            !pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                           DialogUnitRect(80, row.y, 28, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(108, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    for (const ButtonRow_t& row : BUTTONS)
        if ((!row.bNormalForce || m_bNormalForceGroup) &&
            !CreateDialogButton(row.button, this, m_arrControls))
            return FALSE;
    if (m_bNormalForceGroup)
        for (const LabelRow_t& label : NORMAL_FORCE_LABELS)
        {
            auto pLabel = std::make_unique<CStatic>();
            if (!pLabel->Create(label.pszText, WS_CHILD | WS_VISIBLE | SS_LEFT,
                                DialogUnitRect(label.x, label.y, label.cx, 10), this, label.nID))
                return FALSE;
            m_arrControls.push_back(std::move(pLabel));
        }
    return CreateModeButtons(iModesTop);
}

void CDialogScanOptions::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    const CScanOptions* pOptions = GetScanOptions();
    for (int i = 0; i < EDITS; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!pEdit)
            continue;
        const EditRow_t& row = EDIT_ROWS[i];
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, row.iIntegerDigits,
                            row.iDecimals, true, 0.0, row.pszName);
        pEdit->SetSteps(row.iStepMode, row.lfPlain, row.lfShift, row.lfCtrl);
    }
    GetEdit(EDIT_SAFETY_Z_LIFT)->SetValidRangePositive(false);
    GetEdit(EDIT_ROUND_PERCENT)->SetMinimum(0.0, true);
    GetEdit(EDIT_ROUND_PERCENT)->SetMaximum(99.0, true);
    if (CNumericColorEdit* pFrames = GetEdit(EDIT_FRAMES))
        pFrames->SetMinimum(1.0, true);
    if (pOptions)
    {
        ShowApplied(GetEdit(EDIT_X_DELAY), pOptions->m_iXDelay);
        ShowApplied(GetEdit(EDIT_Y_DELAY), pOptions->m_iYDelay);
        ShowApplied(GetEdit(EDIT_SAFETY_Z_LIFT), pOptions->m_lfSafetyZLift);
        ShowApplied(GetEdit(EDIT_FRAMES), pOptions->m_iNumberOfFrames);
        ShowApplied(GetEdit(EDIT_RECOVER_TIME), pOptions->m_iRecoverTime);
        ShowApplied(GetEdit(EDIT_Z_LIFT), pOptions->m_iZLift);
        SetButtonCheck(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, pOptions->m_bNonLinearCorrection);
        SetButtonCheck(IDC_CHECK_NFOC_ENABLED, pOptions->m_bNormalForceOffsetCorrection);
    }
    RefreshSynchronization();
    RefreshDirections();
    SetWindowText(CAPTION);
    if (m_bNormalForceGroup)
        AddPanel(static_cast<int>(IDC_SEPARATOR), true, false);
    for (const ToolTip_t& tip : TOOL_TIPS)
    {
        if (!GetDlgItem(static_cast<int>(tip.nID)))
            continue;
        if (tip.iDisplayMs)
            AddToolTipWithDuration(tip.nID, tip.pszText, tip.iDisplayMs);
        else
            AddToolTip(tip.nID, tip.pszText);
    }
    InitModeButtons();
    RegisterScanConditions();
    for (const Conditions_t& condition : CONDITIONS)
    {
        const int* e = condition.tiEnable;
        AddEnableConditions(condition.nID, e[0], e[1], e[2]);
        AddCheckConditions(condition.nID, condition.tiCheck[0]);
    }
    SetDialogScanOptions(this);
}

void CDialogScanOptions::SetButtonCheck(UINT nID, bool bChecked)
{
    if (GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)))
        CheckDlgButton(static_cast<int>(nID), bChecked ? BST_CHECKED : BST_UNCHECKED);
}

bool CDialogScanOptions::IsButtonChecked(UINT nID) const
{
    return GetSafeHwnd() && GetDlgItem(static_cast<int>(nID)) &&
           IsDlgButtonChecked(static_cast<int>(nID)) != 0;
}

void CDialogScanOptions::RefreshDirections()
{
    const CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    for (std::size_t i = 0; i < std::size(X_RADIOS); ++i)
        SetButtonCheck(X_RADIOS[i], X_RADIO_MODES[i] == pOptions->m_iXScanMode);
    for (std::size_t i = 0; i < std::size(Y_RADIOS); ++i)
        SetButtonCheck(Y_RADIOS[i], static_cast<int>(i) == pOptions->m_iYScanMode);
    ShowApplied(GetEdit(EDIT_ROUND_PERCENT), pOptions->m_lfRoundPercent);
}

bool CDialogScanOptions::GetPendingRoundPercent(double& lfValue) const
{
    const CNumericColorEdit* pEdit = GetEdit(EDIT_ROUND_PERCENT);
    lfValue = pEdit->GetValue();
    return pEdit->IsModified();
}

void CDialogScanOptions::SetNonLinearCorrectionCheck(bool bOn)
{
    SetButtonCheck(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION, bOn);
}

void CDialogScanOptions::RefreshSynchronization()
{
    if (!m_bNormalForceGroup)
        return;
    const CScanOptions* pOptions = GetScanOptions();
    const bool bImages = pOptions && pOptions->m_bFrameSynchronization;
    SetButtonCheck(IDC_RADIO_CONTACT_NFOC_IMAGE, bImages);
    SetButtonCheck(IDC_RADIO_CONTACT_NFOC_LINE, !bImages);
    if (CWnd* pLabel =
            GetSafeHwnd() ? GetDlgItem(static_cast<int>(IDC_STATIC_CONTACT_NFOC_SYNCHRONIZATION)) : nullptr)
        pLabel->SetWindowText(bImages ? "images" : "lines");
}

int CDialogScanOptions::EditIndex(LPARAM lParam) const
{
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) && reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(GetEdit(i))) == lParam)
            return i;
    return -1;
}

void CDialogScanOptions::StoreEdit(int iEdit)
{
    CNumericColorEdit* pEdit = GetEdit(iEdit);
    CScanOptions* pOptions = GetScanOptions();
    if (!pEdit || !pOptions)
        return;
    const double lfValue = pEdit->GetValue();
    const int iValue = static_cast<int>(std::trunc(lfValue));
    switch (iEdit)
    {
    case EDIT_X_DELAY:
        pOptions->m_iXDelay = iValue;
        break;
    case EDIT_Y_DELAY:
        pOptions->m_iYDelay = iValue;
        break;
    case EDIT_SAFETY_Z_LIFT:
        pOptions->m_lfSafetyZLift = lfValue;
        break;
    case EDIT_ROUND_PERCENT:
        pOptions->SetRoundPercent(lfValue, false);
        CDialogOpticalFiberEtching::FollowScanPanels();
        break;
    case EDIT_FRAMES:
        pOptions->m_iNumberOfFrames = iValue;
        break;
    case EDIT_RECOVER_TIME:
        pOptions->m_iRecoverTime = iValue;
        break;
    default:
        pOptions->m_iZLift = iValue;
    }
    pEdit->RefreshColor(false, true);
}

LRESULT CDialogScanOptions::OnEditCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    StoreEdit(EditIndex(lParam));
    return 0;
}

void CDialogScanOptions::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (!pScrollBar)
        return;
    const bool bDown = nSBCode == SB_LINELEFT || nSBCode == SB_LEFT;
    const bool bUp = nSBCode == SB_LINERIGHT || nSBCode == SB_RIGHT;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS && (bDown || bUp); ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (!pEdit || EDIT_ROWS[i].nScrollID != nID)
            continue;
        pEdit->SetValue(pEdit->GetSteppedValue(bUp));
        StoreEdit(i);
    }
}

void CDialogScanOptions::OnClose()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->SendMessage(WM_COMMAND, ID_SCANNING_GENERAL_SETTINGS, 0);
}

void CDialogScanOptions::OnXDirection(UINT nID)
{
    CScanOptions* pOptions = GetScanOptions();
    for (std::size_t i = 0; pOptions && i < std::size(X_RADIOS); ++i)
        if (X_RADIOS[i] == nID)
            pOptions->SetXScanMode(X_RADIO_MODES[i]);
    RefreshDirections();
}

void CDialogScanOptions::OnYDirection(UINT nID)
{
    CScanOptions* pOptions = GetScanOptions();
    if (!pOptions)
        return;
    if (nID == IDC_RADIO_SCANY_SIERRA)
        pOptions->SetYScanMode(Y_UP_AND_DOWN);
    else if (nID == IDC_RADIO_SCANY_IDA)
        pOptions->ChangeYScanModeWhileScanning(0, +1);
    else
        pOptions->ChangeYScanModeWhileScanning(1, -1);
    // A refused change leaves the radios on the mode that holds.
    RefreshDirections();
}

void CDialogScanOptions::OnNonLinearCorrection()
{
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->SetNonLinearCorrection(IsButtonChecked(IDC_CHECK_SCAN_NON_LINEAR_CORRECTION));
}

void CDialogScanOptions::OnNormalForceEnabled()
{
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->m_bNormalForceOffsetCorrection = IsButtonChecked(IDC_CHECK_NFOC_ENABLED);
}

void CDialogScanOptions::OnNormalForceSynchronization(UINT nID)
{
    if (CScanOptions* pOptions = GetScanOptions())
        pOptions->m_bFrameSynchronization = nID == IDC_RADIO_CONTACT_NFOC_IMAGE;
    RefreshSynchronization();
}

void CDialogScanOptions::OnUpdateOnlyForward(CCmdUI* pCmdUI)
{
    const CScanOptions* pOptions = GetScanOptions();
    pCmdUI->Enable(pOptions && pOptions->m_iXScanMode == X_SCAN_ONLY_FORWARD);
}

void CDialogScanOptions::OnUpdateYDelay(CCmdUI* pCmdUI)
{
    const CScanOptions* pOptions = GetScanOptions();
    pCmdUI->Enable(pOptions && pOptions->m_iYScanMode != Y_UP_AND_DOWN);
}

void CDialogScanOptions::OnUpdateBackwardRetrace(CCmdUI* pCmdUI)
{
    const CScanOptions* pOptions = GetScanOptions();
    pCmdUI->Enable(pOptions && !pOptions->m_bRetraceMode);
}

void CDialogScanOptions::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
