#include "modes/wizard/DialogWizardDA.h"

#include <cmath>

#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardMessages.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"
#include "shell/DialogMessages.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
// One parameter row: its name, label, edit and scroll bar, whether it may be negative, its
// decimals and tooltip, and its line in dialog units.
struct EditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    bool bNegative;
    int iDecimals;
    const char* pszTip;
};

constexpr EditRow_t EDIT_ROWS[CDialogWizardDA::EDITS] = {
    {"Size", IDC_STATIC_SIZE, "Size (nm):", IDC_WIZARD_EDIT_SIZE, IDC_SCROLL_TOPO_SIZE, false, 4,
     "Size: Size of the image in nanometers to acquire."},
    {"Frequency", IDC_STATIC_FREQUENCY, "Speed (lines/sec):", IDC_EDIT_TOPO_FREQUENCY,
     IDC_SCROLL_TOPO_FREQUENCY, false, 3, "Speed: Velocity of the tip motion in nanometers per second."},
    {"Feedback Power", IDC_STATIC_FEEDBACK, "Feedback:", IDC_EDIT_TOPO_FEEDBACK, IDC_SCROLL_TOPO_FEEDBACK,
     false, 4, "Feedback Power: Strength of the tip response to the changes in the sample."},
    {"Set Point", IDC_STATIC_SETPOINT, "Set Point:", IDC_EDIT_TOPO_SETPOINT, IDC_SCROLL_TOPO_SETPOINT, true,
     4, "Set Point: Oscillation amplitude to be in range."},
    {"Bias", IDC_STATIC_BIAS, "Bias (mV):", IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS, true, 1,
     "The voltage between the tip and the sample."},
};

struct QualityRow_t
{
    UINT nID;
    const char* pszText;
    int iPoints;
    double lfSpeed;
    const char* pszTipFormat;
};

constexpr QualityRow_t QUALITY_ROWS[] = {
    {IDC_RADIO_Q_PREVIEW, "Preview", 256, 3.0, "Preview Quality: %d points, %.2lf (lines/sec)"},
    {IDC_RADIO_Q_GOOD, "Good", 512, 2.0, "Good Quality: %d points, %.2lf (lines/sec)"},
    {IDC_RADIO_Q_OPTIMUM, "Optimum", 1024, 1.0, "Optimum Quality: %d points, %.2lf (lines/sec)"},
};

struct PositionRow_t
{
    UINT nID;
    const char* pszText;
    const char* pszTip;
    int x;
    int y;
};

constexpr PositionRow_t POSITION_ROWS[] = {
    {IDC_WIZARD_BUTTON_UP, "^", "It moves up 10%% of the size", 150, 4},
    {IDC_WIZARD_BUTTON_LEFT, "<", "It moves left 10%% of the size", 136, 18},
    {IDC_WIZARD_BUTTON_CENTER, "o", "It sets the position in (0,0), the center", 150, 18},
    {IDC_WIZARD_BUTTON_RIGHT, ">", "It moves right 10%% of the size", 164, 18},
    {IDC_WIZARD_BUTTON_DOWN, "v", "It moves down 10%% of the size", 150, 32},
};

constexpr int ROW_HEIGHT = 14;
constexpr double FREQUENCY_MINIMUM = 0.001;
// The progress of a size change or of the tilt adjustment, in steps.
constexpr int ADJUSTING_STEPS = 5;

// The scan bar is sent the value as a heap double, which it frees.
void SendToTopoBar(UINT message, double lfValue)
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    if (!pBar || !pBar->GetSafeHwnd())
        return;
    auto* pValue = new (std::nothrow) double(lfValue);
    if (pValue)
        pBar->SendMessage(message, reinterpret_cast<WPARAM>(pValue), 1);
}

CWizardDAData* WizardData()
{
    return GetWizardDAData();
}

bool HasWizardSheet()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->m_pWizard;
}

bool IsWizardFrame()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->m_bIsWizardDAFrame;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogWizardDA, CZoltDialogBar)
ON_WM_HSCROLL()
ON_WM_TIMER()
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogWizardDA::OnNumericEnter)
ON_MESSAGE(WM_WIZARD_PROGRESS, &CDialogWizardDA::OnWizardProgress)
ON_MESSAGE(WM_SHOW_SET_POINT, &CDialogWizardDA::OnShowSetPoint)
ON_MESSAGE(WM_FEEDBACK_P_CHANGED, &CDialogWizardDA::OnFeedbackPChanged)
ON_COMMAND(IDC_RADIO_Q_PREVIEW, &CDialogWizardDA::OnQualityPreview)
ON_COMMAND(IDC_RADIO_Q_GOOD, &CDialogWizardDA::OnQualityGood)
ON_COMMAND(IDC_RADIO_Q_OPTIMUM, &CDialogWizardDA::OnQualityOptimum)
ON_COMMAND(IDC_WIZARD_BUTTON_UP, &CDialogWizardDA::OnMoveUp)
ON_COMMAND(IDC_WIZARD_BUTTON_DOWN, &CDialogWizardDA::OnMoveDown)
ON_COMMAND(IDC_WIZARD_BUTTON_LEFT, &CDialogWizardDA::OnMoveLeft)
ON_COMMAND(IDC_WIZARD_BUTTON_RIGHT, &CDialogWizardDA::OnMoveRight)
ON_COMMAND(IDC_WIZARD_BUTTON_CENTER, &CDialogWizardDA::OnMoveCenter)
ON_COMMAND(IDC_BUTTON_AUTO_FB, &CDialogWizardDA::OnAutoFeedback)
ON_UPDATE_COMMAND_UI(IDC_WIZARD_BUTTON_UP, &CDialogWizardDA::OnUpdatePosition)
ON_UPDATE_COMMAND_UI(IDC_WIZARD_BUTTON_DOWN, &CDialogWizardDA::OnUpdatePosition)
ON_UPDATE_COMMAND_UI(IDC_WIZARD_BUTTON_LEFT, &CDialogWizardDA::OnUpdatePosition)
ON_UPDATE_COMMAND_UI(IDC_WIZARD_BUTTON_RIGHT, &CDialogWizardDA::OnUpdatePosition)
ON_UPDATE_COMMAND_UI(IDC_WIZARD_BUTTON_CENTER, &CDialogWizardDA::OnUpdatePosition)
END_MESSAGE_MAP()

CDialogWizardDA::CDialogWizardDA()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
    const CHeadSettings* pHead = GetHeadSettings();
    m_strSetPointUnit = pHead && pHead->GetType() == "AFM" ? "V" : "nA";
}

CDialogWizardDA::~CDialogWizardDA()
{
    ClearRegistration<CWizardBarInterface>(this, &GetWizardBarInterface, &SetWizardBarInterface);
}

BOOL CDialogWizardDA::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 184, 100);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        const int y = 4 + i * ROW_HEIGHT;
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, y + 2, 60, 10),
                            this, row.nLabelID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (!GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(66, y, 40, 12), this, row.nEditID))
            return FALSE;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(108, y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    struct
    {
        UINT nID;
        const char* pszText;
        DWORD dwStyle;
        CRect rect;
    } statics[] = {
        {IDC_STATIC_QUALITY, "Quality :", SS_LEFT, DialogUnitRect(4, 76, 36, 10)},
        {IDC_STATIC_POSITION, "Position :", SS_LEFT, DialogUnitRect(130, 46, 40, 10)},
        {IDC_STATIC_DIALOG_DAW, "Adjusting parameters...", SS_LEFT, DialogUnitRect(4, 76, 120, 10)},
    };
    for (const auto& item : statics)
    {
        auto pStatic = std::make_unique<CStatic>();
        if (!pStatic->Create(item.pszText, WS_CHILD | WS_VISIBLE | item.dwStyle, item.rect, this, item.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pStatic));
    }
    int x = 40;
    for (const QualityRow_t& row : QUALITY_ROWS)
    {
        auto pRadio = std::make_unique<CButton>();
        if (!pRadio->Create(row.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_RADIOBUTTON,
                            DialogUnitRect(x, 74, 40, 12), this, row.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pRadio));
        x += 42;
    }
    for (const PositionRow_t& row : POSITION_ROWS)
    {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(row.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                             DialogUnitRect(row.x, row.y, 12, 12), this, row.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    auto pAuto = std::make_unique<CButton>();
    if (!pAuto->Create("Auto", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX | BS_PUSHLIKE,
                       DialogUnitRect(130, 60, 48, 14), this, IDC_BUTTON_AUTO_FB))
        return FALSE;
    m_arrControls.push_back(std::move(pAuto));
    m_pProgress = std::make_unique<CProgressCtrlX>();
    if (!m_pProgress->Create(WS_CHILD, DialogUnitRect(4, 88, 176, 8), this, IDC_PROGRESS_DIALOG_DAW))
        return FALSE;
    // Typed values in the scan bar and the wizard sheet are applied through this bar.
    SetWizardBarInterface(this);
    return TRUE;
}

void CDialogWizardDA::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CTopo* pTopo = GetTopo();
    const CFeedback* pFeedback = GetFeedback();
    const double tlfValues[EDITS] = {
        0.0, pTopo ? pTopo->m_lfFrequency.load() : 0.0, pFeedback ? pFeedback->m_lfP.load() : 0.0,
        pTopo ? pTopo->GetSetPoint(m_strSetPointUnit) : 0.0, pTopo ? pTopo->m_lfBias.load() : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, row.bNegative, 9, row.iDecimals, true,
                            tlfValues[i], row.pszName);
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        AddToolTip(row.nLabelID, row.pszTip);
        AddToolTip(row.nEditID, row.pszTip);
        AddToolTip(row.nScrollID, row.pszTip);
    }
    GetEdit(EDIT_FREQUENCY)->SetMinimum(FREQUENCY_MINIMUM, true);
    if (m_pProgress)
    {
        CWizardDAData::StyleProgressBar(*m_pProgress);
        m_pProgress->ShowWindow(SW_HIDE);
    }
    ShowItem(IDC_STATIC_DIALOG_DAW, false, false);
    if (auto* pAuto = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_AUTO_FB))))
        pAuto->SetCheck(0);
    if (const CWizardDAData* pData = WizardData();
        pData && IsWizardFrame() && pData->m_iQuality >= 0 &&
        pData->m_iQuality < static_cast<int>(std::size(QUALITY_ROWS)))
    {
        const int iQuality = pData->m_iQuality;
        CheckQualityRadio(iQuality);
        ChangeQuality(QUALITY_ROWS[iQuality].iPoints, pTopo ? pTopo->m_lfFrequency.load() : 1.0, iQuality);
    }
    SetSetPointUnit(m_strSetPointUnit);
    const CHeadSettings* pHead = GetHeadSettings();
    if (pHead && pHead->GetType() == "AFM")
        for (const UINT nID : {IDC_STATIC_BIAS, IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS})
            ShowItem(nID, false, false);
    for (const QualityRow_t& row : QUALITY_ROWS)
    {
        CString strTip;
        strTip.Format(row.pszTipFormat, row.iPoints, row.lfSpeed);
        AddToolTip(row.nID, strTip);
    }
    for (const PositionRow_t& row : POSITION_ROWS)
    {
        CString strTip;
        strTip.Format(row.pszTip);
        AddToolTip(row.nID, strTip);
    }
    AddToolTip(IDC_BUTTON_AUTO_FB, AUTO_FEEDBACK_TIP);
    AddToolTip(IDC_STATIC_POSITION, " ");
    AddToolTip(IDC_STATIC_QUALITY, " ");
    AddToolTipNoText(IDC_PROGRESS_DIALOG_DAW);
    UpdateTooltips();
    RefreshValues();
}

CString CDialogWizardDA::GetToolTipHeader(UINT nID)
{
    if (nID != IDC_PROGRESS_DIALOG_DAW)
        return CZoltDialogBar::GetToolTipHeader(nID);
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->GetTimeToGoText() : CString();
}

void CDialogWizardDA::SetSetPointUnit(const CString& strUnit)
{
    m_strSetPointUnit = strUnit;
    CString strLabel;
    strLabel.Format("Set Point (%s):", m_strSetPointUnit.GetString());
    if (CWnd* pLabel = GetDlgItem(static_cast<int>(IDC_STATIC_SETPOINT)))
        pLabel->SetWindowText(strLabel);
}

void CDialogWizardDA::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // A search that ended by itself gives the bar its idle look back.
    const CFeedback* pFeedback = GetFeedback();
    if (m_bSearching && !(pFeedback && pFeedback->m_bPISearching))
    {
        m_bSearching = false;
        SetAdjusting(false, true, false, false);
    }
    UpdateDialogControls(this, FALSE);
}

void CDialogWizardDA::OnUpdatePosition(CCmdUI* pCmdUI)
{
    const CWizardDAData* pData = WizardData();
    pCmdUI->Enable(!pData || !pData->m_bBusy);
}

int CDialogWizardDA::ApplyParameters(const CString& strName, double lfValue)
{
    CTopo* pTopo = GetTopo();
    CString strLog;
    if (strName == "Size")
    {
        if (!pTopo || !CTopo::IsChangeAllowed("Size", lfValue, pTopo->GetSize(), pTopo->GetXYGain(),
                                              GetXOffset(), GetYOffset(), pTopo->m_lfAngle))
            return 0;
        strLog.Format("[CDialogWizardDA] Size %lf", GetEdit(EDIT_SIZE)->GetValue());
        LogMessage(strLog);
        GetEdit(EDIT_SIZE)->SetValue(lfValue);
        if (HasWizardSheet())
        {
            GetEdit(EDIT_SIZE)->RefreshColor(false, true);
            pTopo->SetSize(lfValue);
            SendToTopoBar(WM_SET_SCAN_SIZE, lfValue);
        }
        else
            SetTimer(WIZARD_SIZE_TIMER, WIZARD_SIZE_DELAY_MS, nullptr);
        return 1;
    }
    if (strName == "Frequency")
    {
        strLog.Format("[CDialogWizardDA] Speed %lf", GetEdit(EDIT_FREQUENCY)->GetValue());
        LogMessage(strLog);
        const CTopoDlgBar* pBar = GetTopoDlgBar();
        const CNumericColorEdit* pTopoEdit = pBar ? pBar->GetEditByName("Frequency") : nullptr;
        GetEdit(EDIT_FREQUENCY)->SetValue(pTopoEdit ? pTopoEdit->GetNearestAllowedValue(lfValue) : lfValue);
        GetEdit(EDIT_FREQUENCY)->RefreshColor(false, true);
        if (pTopo)
            pTopo->SetFrequency(lfValue);
        SendToTopoBar(WM_SET_SCAN_FREQUENCY, lfValue);
        return 1;
    }
    if (strName == "Set Point")
    {
        CTopoDlgBar* pBar = GetTopoDlgBar();
        const bool bAccepted = !pBar || pBar->CheckSetPointValue("Set Point", lfValue);
        strLog.Format("[CDialogWizardDA] SetPoint %lf", GetEdit(EDIT_SET_POINT)->GetValue());
        LogMessage(strLog);
        if (!bAccepted)
            return 0;
        if (pTopo)
            pTopo->SetSetPoint(lfValue, m_strSetPointUnit);
        SendToTopoBar(WM_SET_SET_POINT, lfValue);
        GetEdit(EDIT_SET_POINT)->SetValue(lfValue);
        GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
        return 1;
    }
    if (strName == "Feedback Power")
    {
        strLog.Format("[CDialogWizardDA] Feedbak Power %lf", GetEdit(EDIT_FEEDBACK)->GetValue());
        LogMessage(strLog);
        GetEdit(EDIT_FEEDBACK)->RefreshColor(false, true);
        if (CFeedback* pFeedback = GetFeedback())
        {
            pFeedback->SetP(lfValue, true, 0, false, false);
            pFeedback->SetI(CWizardDAData::GetFeedbackRatio() * lfValue, true, 0, false, false);
        }
        return 1;
    }
    if (strName == "Bias")
    {
        strLog.Format("[CDialogWizardDA] Bias %lf", GetEdit(EDIT_BIAS)->GetValue());
        LogMessage(strLog);
        CTopoDlgBar* pBar = GetTopoDlgBar();
        if (pBar && !pBar->CheckBiasValue("Bias", lfValue))
            return 0;
        if (pTopo)
            pTopo->SetBias(lfValue);
        // The scan bar's own bias goes with it, or its next apply would bring the old one back.
        SendToTopoBar(WM_SET_BIAS, lfValue);
        GetEdit(EDIT_BIAS)->SetValue(lfValue);
        GetEdit(EDIT_BIAS)->RefreshColor(false, true);
        return 1;
    }
    return 1;
}

bool CDialogWizardDA::ChangeSizeNow()
{
    CTopo* pTopo = GetTopo();
    const double lfSize = GetEdit(EDIT_SIZE)->GetValue();
    if (!pTopo || lfSize == pTopo->GetSize())
        return false;
    SendMessage(WM_WIZARD_PROGRESS, 0, 2);
    KillTimer(WIZARD_SIZE_TIMER);
    const double lfOld = pTopo->GetSize();
    if (CDADoc* pDoc = GetDADoc())
        pDoc->SetPaddedImageAfterChange(GetXOffset(), GetYOffset(), GetXOffset(), GetYOffset(), lfOld, lfSize,
                                        pTopo->m_lfAngle, pTopo->m_lfAngle, 0);
    pTopo->SetSize(lfSize);
    SendToTopoBar(WM_SET_SCAN_SIZE, lfSize);
    if (CWizardDAData* pData = WizardData())
        pData->AdjustTiltAfterScanChange(true);
    pTopo->DoThreadAction(THREAD_DO_UP);
    SendMessage(WM_WIZARD_PROGRESS, 2, 0);
    GetEdit(EDIT_SIZE)->RefreshColor(false, true);
    SendMessage(WM_WIZARD_PROGRESS, 1, 2);
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        if (CParentChannelsView* pViewer = pFrame->GetChannelViewer(0))
            pViewer->RedrawLiveView(0);
    return true;
}

void CDialogWizardDA::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != WIZARD_SIZE_TIMER)
    {
        CZoltDialogBar::OnTimer(nIDEvent);
        return;
    }
    ChangeSizeNow();
}

LRESULT CDialogWizardDA::OnNumericEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    int iEdit = -1;
    for (int i = 0; i < EDITS; ++i)
        if (GetEdit(i) == pEdit)
            iEdit = i;
    if (iEdit < 0)
        return 0;
    if (CTopo::ValidateEdit(pEdit, false) && iEdit == EDIT_SIZE)
        SendMessage(WM_TIMER, WIZARD_SIZE_TIMER, 0);
    return 0;
}

void CDialogWizardDA::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    int iEdit = EDIT_SIZE;
    for (int i = 0; i < EDITS; ++i)
        if (EDIT_ROWS[i].nScrollID == nID)
            iEdit = i;
    // A step goes the way of a typed value, so that the scan bar follows it too.
    const double lfValue = GetEdit(iEdit)->GetSteppedValue(nSBCode == SB_LINERIGHT);
    LogMessage("[CDialogWizardDA] OnHScroll");
    ApplyParameters(EDIT_ROWS[iEdit].pszName, lfValue);
    // A speed of its own is no longer one of the quality choices.
    if (iEdit == EDIT_FREQUENCY)
        ClearQuality();
}

void CDialogWizardDA::ChangeQuality(int iPoints, double lfSpeed, int iQuality)
{
    CString strLog;
    strLog.Format("[CDialogWizardDA] Change Quality: Points=%i, Speed=%lf, Quality=%i", iPoints, lfSpeed,
                  iQuality);
    LogMessage(strLog);
    if (CTopo* pTopo = GetTopo())
        pTopo->m_iPoints = iPoints;
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
        if (CNumericColorEdit* pPoints = pBar->GetEditByName("Points"))
            pPoints->SetValue(iPoints);
    ApplyParameters("Frequency", lfSpeed);
    if (CWizardDAData* pData = WizardData())
        pData->m_iQuality = iQuality;
}

void CDialogWizardDA::CheckQualityRadio(int iQuality)
{
    for (int i = 0; i < static_cast<int>(std::size(QUALITY_ROWS)); ++i)
        if (auto* pRadio = static_cast<CButton*>(GetDlgItem(static_cast<int>(QUALITY_ROWS[i].nID))))
            pRadio->SetCheck(i == iQuality ? 1 : 0);
}

void CDialogWizardDA::ClearQuality()
{
    if (CWizardDAData* pData = WizardData())
        pData->m_iQuality = WIZARD_QUALITY_NONE;
    CheckQualityRadio(WIZARD_QUALITY_NONE);
}

void CDialogWizardDA::OnQualityPreview()
{
    CheckQualityRadio(WIZARD_QUALITY_PREVIEW);
    ChangeQuality(QUALITY_ROWS[0].iPoints, QUALITY_ROWS[0].lfSpeed, WIZARD_QUALITY_PREVIEW);
}

void CDialogWizardDA::OnQualityGood()
{
    CheckQualityRadio(WIZARD_QUALITY_GOOD);
    ChangeQuality(QUALITY_ROWS[1].iPoints, QUALITY_ROWS[1].lfSpeed, WIZARD_QUALITY_GOOD);
}

void CDialogWizardDA::OnQualityOptimum()
{
    CheckQualityRadio(WIZARD_QUALITY_OPTIMUM);
    ChangeQuality(QUALITY_ROWS[2].iPoints, QUALITY_ROWS[2].lfSpeed, WIZARD_QUALITY_OPTIMUM);
}

void CDialogWizardDA::OnMoveUp()
{
    if (CWizardDAData* pData = WizardData())
        pData->MoveOffsets(false, true);
}

void CDialogWizardDA::OnMoveDown()
{
    if (CWizardDAData* pData = WizardData())
        pData->MoveOffsets(false, false);
}

void CDialogWizardDA::OnMoveLeft()
{
    if (CWizardDAData* pData = WizardData())
        pData->MoveOffsets(true, false);
}

void CDialogWizardDA::OnMoveRight()
{
    if (CWizardDAData* pData = WizardData())
        pData->MoveOffsets(true, true);
}

void CDialogWizardDA::OnMoveCenter()
{
    if (CWizardDAData* pData = WizardData())
        pData->CenterOffsets();
    LogMessage("[CDialogWizardDA] Offsets Center");
}

void CDialogWizardDA::OnAutoFeedback()
{
    SetFocus();
    CFeedback* pFeedback = GetFeedback();
    if (pFeedback && pFeedback->m_bPISearching)
    {
        LogMessage("[CDialogWizardDA] Stop Feedback Power");
        pFeedback->StopPISearch();
        m_bSearching = false;
        SetAdjusting(false, true, false, false);
        UpdateToolTip(IDC_BUTTON_AUTO_FB, AUTO_FEEDBACK_TIP);
    }
    else
    {
        LogMessage("[CDialogWizardDA] Adjust Feedback Power");
        ResetAutoFeedback(false, false);
        SetAdjusting(true, true, false, false);
        m_bSearching = pFeedback && pFeedback->StartPISearch();
        if (!m_bSearching)
            SetAdjusting(false, true, false, false);
        UpdateToolTip(IDC_BUTTON_AUTO_FB, STOP_FEEDBACK_TIP);
    }
    if (auto* pAuto = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_AUTO_FB))))
        pAuto->SetCheck(0);
}

void CDialogWizardDA::ShowItem(UINT nID, bool bShow, bool bPost)
{
    if (bPost)
        PostMessage(WM_SHOW_DLG_ITEM, nID, bShow ? SW_SHOW : SW_HIDE);
    else if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDialogWizardDA::EnableItem(UINT nID, bool bEnable, bool bPost)
{
    if (bPost)
        PostMessage(WM_ENABLE_DLG_ITEM, nID, bEnable ? TRUE : FALSE);
    else if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogWizardDA::SetAdjusting(bool bAdjusting, bool bAutoFeedbackEnabled, bool bTouchProgress,
                                   bool bPost)
{
    if (CWizardDAData* pData = WizardData())
        pData->m_bBusy = bAdjusting;
    for (const EditRow_t& row : EDIT_ROWS)
        for (const UINT nID : {row.nLabelID, row.nEditID, row.nScrollID})
            EnableItem(nID, !bAdjusting, bPost);
    EnableItem(IDC_STATIC_POSITION, !bAdjusting, bPost);
    for (const PositionRow_t& row : POSITION_ROWS)
        EnableItem(row.nID, !bAdjusting, bPost);
    if (bTouchProgress)
        ShowItem(IDC_PROGRESS_DIALOG_DAW, bAdjusting, bPost);
    ShowItem(IDC_STATIC_QUALITY, !bAdjusting, bPost);
    for (const QualityRow_t& row : QUALITY_ROWS)
        ShowItem(row.nID, !bAdjusting, bPost);
    EnableItem(IDC_BUTTON_AUTO_FB, bAutoFeedbackEnabled, bPost);
    ShowItem(IDC_STATIC_DIALOG_DAW, bAdjusting, bPost);
    if (bPost)
        PostMessage(WM_REDRAW_BAR, 0, 0);
    else
        RedrawWindow();
}

void CDialogWizardDA::ResetAutoFeedback(bool bUncheck, bool bFromWorker)
{
    if (bFromWorker)
        return;
    GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
    if (bUncheck)
        if (auto* pAuto = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_AUTO_FB))))
            pAuto->SetCheck(0);
    RedrawWindow();
}

void CDialogWizardDA::RefreshValues()
{
    const CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    const double tlfValues[] = {pTopo->GetSize(), pTopo->m_lfFrequency, pTopo->GetSetPoint(m_strSetPointUnit),
                                pTopo->m_lfBias};
    const int tiEdits[] = {EDIT_SIZE, EDIT_FREQUENCY, EDIT_SET_POINT, EDIT_BIAS};
    for (std::size_t i = 0; i < std::size(tiEdits); ++i)
    {
        GetEdit(tiEdits[i])->SetValue(tlfValues[i]);
        GetEdit(tiEdits[i])->RefreshColor(false, true);
    }
}

void CDialogWizardDA::RefreshFromSettings(bool bSetPointOnly)
{
    const CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    if (!bSetPointOnly)
    {
        RefreshValues();
        if (const CFeedback* pFeedback = GetFeedback())
        {
            GetEdit(EDIT_FEEDBACK)->SetValue(pFeedback->m_lfP);
            GetEdit(EDIT_FEEDBACK)->RefreshColor(false, true);
        }
    }
    GetEdit(EDIT_SET_POINT)->SetValue(pTopo->GetSetPoint(m_strSetPointUnit));
    GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, 5);
}

void CDialogWizardDA::UpdateTooltips()
{
    CString strTip;
    strTip.Format("X: %.2lf (nm); Y: %.2lf (nm)", GetXOffset(), GetYOffset());
    UpdateToolTip(IDC_STATIC_POSITION, strTip);
    const CTopo* pTopo = GetTopo();
    strTip.Format("Number of Points: %i\nSpeed: %lf (nm/s)", pTopo ? pTopo->m_iPoints.load() : 0,
                  pTopo ? pTopo->m_lfFrequency.load() : 0.0);
    UpdateToolTip(IDC_STATIC_QUALITY, strTip);
}

LRESULT CDialogWizardDA::OnWizardProgress(WPARAM wParam, LPARAM lParam)
{
    CZoltWaitCursor wait;
    const CTopo* pTopo = GetTopo();
    const int iPoints = pTopo ? pTopo->m_iPoints.load() : 0;
    switch (wParam)
    {
    case 0:
        if (lParam == 1)
        {
            CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING);
            m_pProgress->SetRange32(0, iPoints);
            if (CWnd* pText = GetDlgItem(static_cast<int>(IDC_STATIC_DIALOG_DAW)))
                pText->SetWindowText("Saving Image...");
        }
        else
            m_pProgress->SetRange32(0, ADJUSTING_STEPS);
        m_pProgress->SetStep(1);
        SetAdjusting(true, false, true, false);
        break;
    case 1:
        m_pProgress->SetPos(0);
        if (lParam == 1)
        {
            CWizardDAData::SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVE);
            if (CWnd* pText = GetDlgItem(static_cast<int>(IDC_STATIC_DIALOG_DAW)))
                pText->SetWindowText("Adjusting parameters...");
        }
        SetAdjusting(false, true, true, false);
        break;
    case 2:
        m_pProgress->StepIt();
        RedrawWindow();
        break;
    case WIZARD_PROGRESS_POSITION:
        m_pProgress->SetPos(iPoints - static_cast<int>(lParam));
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CDialogWizardDA::OnShowSetPoint(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<double> pValue(reinterpret_cast<double*>(wParam));
    if (!pValue)
        return 0;
    GetEdit(EDIT_SET_POINT)->SetValue(*pValue);
    if (lParam)
    {
        if (CTopo* pTopo = GetTopo())
            pTopo->SetSetPoint(*pValue, m_strSetPointUnit);
        GetEdit(EDIT_SET_POINT)->RefreshColor(false, true);
    }
    return 0;
}

LRESULT CDialogWizardDA::OnFeedbackPChanged(WPARAM wParam, LPARAM lParam)
{
    const double lfP = std::bit_cast<float>(static_cast<std::uint32_t>(wParam));
    if (lfP == GetEdit(EDIT_FEEDBACK)->GetValue())
        return 0;
    GetEdit(EDIT_FEEDBACK)->SetValue(lfP);
    if (lParam)
        GetEdit(EDIT_FEEDBACK)->RefreshColor(false, true);
    return 0;
}
