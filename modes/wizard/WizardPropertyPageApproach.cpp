#include "modes/wizard/WizardPropertyPageApproach.h"

#include "acquisition/ApproachMotor.h"
#include "acquisition/ApproachSingleMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "dsp/DspWindowMessages.h"
#include "modes/DialogMotor.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardMessages.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"
#include <new>

namespace
{
constexpr int WIZARD_Z_GAIN = 15;
constexpr double SET_POINT_AFTER_APPROACH = 2.0;
constexpr const char* NOT_IN_RANGE = "The system is not able to get in range!";

void RefreshWizardBar(bool bSetPointOnly)
{
    if (auto* pBar = dynamic_cast<CDialogWizardDA*>(CWizardDAData::GetWizardBar());
        pBar && pBar->GetSafeHwnd())
        pBar->RefreshFromSettings(bSetPointOnly);
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertyPageApproach, CWizardPropertyPage)
ON_COMMAND(IDC_BUTTON_APPROACH, &CWizardPropertyPageApproach::OnApproach)
ON_COMMAND(IDC_BUTTON_WITHDRAW, &CWizardPropertyPageApproach::OnWithdraw)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_IN_RANGE, &CWizardPropertyPageApproach::OnFullAutoInRange)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_STEP, &CWizardPropertyPageApproach::OnFullAutoStep)
ON_MESSAGE(WM_FULL_AUTO_APPROACH_UPDATE, &CWizardPropertyPageApproach::OnFullAutoUpdate)
END_MESSAGE_MAP()

CWizardPropertyPageApproach::CWizardPropertyPageApproach()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_APPROACH, WIZARD_STEP_APPROACH,
          "Press 'Approach': the motor brings the tip towards the sample until it is in range, "
          "and the wizard finds the set point.",
          {
              {"Button", "&Approach", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 4, 56, 70, 16,
               IDC_BUTTON_APPROACH},
              {"Button", "&Withdraw", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 80, 56, 70, 16,
               IDC_BUTTON_WITHDRAW},
              {"Static", "", SS_LEFT, 4, 80, 322, 12, IDC_STATIC_APPROACH_INFO},
              {"Button", "", BS_OWNERDRAW, 4, 96, 290, 98, IDC_BUTTON_TARGET},
              {"Button", "", BS_OWNERDRAW, 300, 96, 12, 98, IDC_BUTTON_APPROACH_BAR},
              {"Static", "", SS_LEFT, 314, 96, 6, 98, IDC_STATIC_SCALE_BAR_WIZARD_APPROACH},
          },
          {WIZARD_SHORT_INFO_HEIGHT,
           {4, 31, 108, 0, 80},
           {{IDC_STATIC_APPROACH_STEP_1, IDB_BITMAP_APPROACH_STEP_1, "1. The motor lowers the tip."},
            {IDC_STATIC_APPROACH_STEP_2, IDB_BITMAP_APPROACH_STEP_2, "2. It stops at the surface."},
            {IDC_STATIC_APPROACH_STEP_3, IDB_BITMAP_APPROACH_STEP_3, "3. The Z piezo rests mid-range."}}}),
      CFullAutoApproachInterface(this, this), m_pShownCurve(std::make_unique<CCurve>("s", "V", 0))
{
    m_zBar.m_bVertical = true;
    m_zBar.m_bScaleStrip = false;
}

CWizardPropertyPageApproach::~CWizardPropertyPageApproach()
{
    TakeNotices(false);
    m_preview.SetGraph(nullptr);
}

void CWizardPropertyPageApproach::DoDataExchange(CDataExchange* pDX)
{
    CWizardPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_APPROACH_BAR, m_zBar);
    DDX_Control(pDX, IDC_BUTTON_TARGET, m_preview);
}

BOOL CWizardPropertyPageApproach::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    m_preview.InitPreview();
    m_preview.SetGraph(m_pShownCurve.get());
    m_preview.SetCrosshairMode(true, true);
    AddToolTip(IDC_BUTTON_APPROACH_BAR,
               "The elongation of the piezo: It should be near its middle position, to "
               "let the piezo move freely when scanning over the sample.");
    AddToolTip(IDC_BUTTON_TARGET, "Voltage vs Time - Approaching Curve.");
    DrawHostZBar();
    return TRUE;
}

void CWizardPropertyPageApproach::DrawHostZBar()
{
    CDialogMotor::DrawElongationBar(m_zBar, GetDlgItem(IDC_STATIC_SCALE_BAR_WIZARD_APPROACH),
                                    !m_bApproaching);
}

bool CWizardPropertyPageApproach::IsAFM() const
{
    const CWizardPropertySheet* pSheet = GetSheet();
    return pSheet && pSheet->m_bAFM;
}

void CWizardPropertyPageApproach::TakeNotices(bool bTake)
{
    if (bTake == m_bTakingNotices)
        return;
    if (bTake)
    {
        m_hPanelWindow = GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG);
        SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, GetSafeHwnd());
        SetDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE, GetSafeHwnd());
    }
    else
    {
        if (GetSafeHwnd() && GetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG) == GetSafeHwnd())
            SetDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, m_hPanelWindow);
        SetDspWindow(DSP_WINDOW_WIZARD_APPROACH_PAGE, nullptr);
    }
    m_bTakingNotices = bTake;
}

void CWizardPropertyPageApproach::GetStaticAfmParameters(StaticAfmParameters_t& parameters) const
{
    parameters.speed = CMeasure(CWizardDAData::GetMotorSpeed(), "\xB5m/s");
    parameters.iStepTimeMs = CWizardDAData::GetMotorStepTime();
    parameters.bPILinked = CWizardDAData::IsAFMFeedbackRatioOn();
    parameters.lfIPRatio = CWizardDAData::GetFeedbackRatio();
    parameters.lfP = CWizardDAData::GetAFMFeedbackP();
    parameters.lfI = CWizardDAData::GetAFMFeedbackI();
}

void CWizardPropertyPageApproach::GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const
{
    parameters = {CMeasure(CWizardDAData::GetMotorSpeed(), "\xB5m/s"),
                  CWizardDAData::GetMotorStepTime(),
                  CWizardDAData::GetAmplitudeReductionToStop(),
                  CWizardDAData::GetAmplitudeReductionToSlowDown(),
                  CWizardDAData::GetAFMLastZIncrement(),
                  CWizardDAData::IsAFMFeedbackRatioOn(),
                  CWizardDAData::GetFeedbackRatio(),
                  CWizardDAData::GetAFMFeedbackP(),
                  CWizardDAData::GetAFMFeedbackI()};
}

void CWizardPropertyPageApproach::GetStmParameters(StmParameters_t& parameters) const
{
    parameters = {CWizardDAData::GetSTMPreAmpGain(),     CWizardDAData::IsSTMPreAmpInverted(),
                  CWizardDAData::GetSTMBias(),           CWizardDAData::GetSTMRoundPercent(),
                  CWizardDAData::IsAFMFeedbackRatioOn(), CWizardDAData::GetFeedbackRatio(),
                  CWizardDAData::GetSTMFeedbackP(),      CWizardDAData::GetSTMFeedbackI()};
}

bool CWizardPropertyPageApproach::GetThresholds(Thresholds_t& thresholds) const
{
    thresholds = {62259.2, 39321.6, 32768.0, 100.0, 300.0, 50.0, 0.5, 1.0, 1000};
    return true;
}

void CWizardPropertyPageApproach::ReportNotInRange()
{
    ShowWizardBox(NOT_IN_RANGE, "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 1);
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_BUTTON_APPROACH)))
        pButton->SetCheck(0);
    SetStatusText("");
}

void CWizardPropertyPageApproach::SetDone(bool bDone)
{
    MarkDone(bDone);
}

void CWizardPropertyPageApproach::ShowResult(bool bInRange)
{
    ReportInRange(bInRange);
}

void CWizardPropertyPageApproach::OnSuccess()
{
    RefreshWizardBar(true);
}

void CWizardPropertyPageApproach::BeforeStmEvaluation()
{
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->SetSetPoint(SET_POINT_AFTER_APPROACH);
}

void CWizardPropertyPageApproach::EnableNavigation(bool bEnable)
{
    if (CWizardPropertySheet* pSheet = GetSheet())
        if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->EnableWindow(bEnable ? TRUE : FALSE);
}

void CWizardPropertyPageApproach::SetStatusText(const CString& strText)
{
    SetItemText(IDC_STATIC_APPROACH_INFO, strText);
}

bool CWizardPropertyPageApproach::CheckZGain(int& iNeeded) const
{
    iNeeded = WIZARD_Z_GAIN;
    const CTopo* pTopo = GetTopo();
    return pTopo && pTopo->GetZGain(false) == WIZARD_Z_GAIN;
}

BOOL CWizardPropertyPageApproach::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(5, 3);
    if (pSheet && pSheet->m_bLive)
    {
        if (m_bFirstActivation)
        {
            m_bFirstActivation = false;
            CWizardDAData* pData = GetWizardDAData();
            if (pData && !pData->CheckReadyForPage(pSheet, WIZARD_STEP_APPROACH))
            {
                pSheet->EndDialog(-1);
                return FALSE;
            }
            m_bPrepared = true;
        }
    }
    if (!m_bPrepared)
        return FALSE;
    UpdateButtons(pSheet && pSheet->IsPageDone(WIZARD_STEP_APPROACH, true), false);
    ShowItem(IDC_BUTTON_WITHDRAW, !(pSheet && pSheet->IsMultiPage()));
    SetStatusText("");
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageApproach::UpdateButtons(bool bInRange, bool bBusy)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return;
    if (bBusy)
    {
        pSheet->SetButtons(PSWIZB_DISABLEDFINISH);
        return;
    }
    const bool bNotReady = !CWizardPropertySheet::IsSimulated() && !bInRange;
    if (pSheet->IsMultiPage())
    {
        if (pSheet->GetActivePage() == pSheet->GetAcquirePage())
            return;
        pSheet->SetButtons(bNotReady ? PSWIZB_BACK | PSWIZB_FINISH
                                     : PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    }
    else
        pSheet->SetButtons(bNotReady ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH);
}

void CWizardPropertyPageApproach::ReportInRange(bool bInRange)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (pSheet && pSheet->IsMultiPage() && pSheet->GetActivePage() == pSheet->GetAcquirePage())
    {
        ReportDone();
        return;
    }
    if (!bInRange)
        ShowWizardBox(NOT_IN_RANGE, "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 1);
    else if (pSheet && pSheet->IsMultiPage())
        ShowWizardBox("System in range, press 'Next' to continue.", "Acquisition Wizard - Info", MB_OK,
                      MB_USERICON, 1);
    else
        ShowWizardBox("The system is in range!", "Acquisition Wizard - Info", MB_OK, MB_ICONINFORMATION, 1);
}

void CWizardPropertyPageApproach::OnResult(int iCode)
{
    auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_BUTTON_APPROACH));
    switch (iCode)
    {
    case RESULT_IN_RANGE:
        SetStatusText("");
        MarkDone(true);
        RefreshWizardBar(true);
        if (pButton)
            pButton->SetCheck(0);
        SetItemText(IDC_BUTTON_APPROACH, GetApproachCaption());
        UpdateButtons(true, false);
        ReportInRange(true);
        m_bApproaching = false;
        break;
    case RESULT_AGAIN:
        MarkDone(false);
        return;
    case RESULT_ERROR:
    case RESULT_STOP:
        SetStatusText("");
        MarkDone(false);
        UpdateButtons(false, false);
        if (pButton)
            pButton->SetCheck(0);
        m_bApproaching = false;
        if (iCode == RESULT_ERROR)
            ReportInRange(false);
        break;
    default:
        return;
    }
    if (CApproachMotor* pMotor = GetMotor())
        pMotor->Stop();
    TakeNotices(false);
    ResetButtons();
}

bool CWizardPropertyPageApproach::RunApproach(bool bStart)
{
    // A single motor runs the procedure as its own process; every engine's notices come here.
    auto* pMotor = dynamic_cast<CApproachSingleMotor*>(GetMotor());
    if (bStart)
    {
        TakeNotices(true);
        if (pMotor)
            pMotor->FullAutoApproach();
    }
    const bool bRunning = OnApproachButton(IsAFM(), bStart);
    if (!bRunning)
    {
        if (pMotor)
            pMotor->Stop();
        TakeNotices(false);
    }
    return bRunning;
}

void CWizardPropertyPageApproach::OnApproach()
{
    const auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_BUTTON_APPROACH));
    const bool bChecked = pButton && pButton->GetCheck() != 0;
    Log(bChecked ? ": Approach Start" : ": Approach Stop");
    m_bApproaching = RunApproach(bChecked);
    UpdateButtons(false, m_bApproaching);
}

void CWizardPropertyPageApproach::OnWithdraw()
{
    const auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_BUTTON_WITHDRAW));
    const bool bChecked = pButton && pButton->GetCheck() != 0;
    Log(bChecked ? ": Withdraw Start" : ": Withdraw Stop");
    OnWithdrawButton(IsAFM(), bChecked);
}

LRESULT CWizardPropertyPageApproach::OnFullAutoInRange(WPARAM wParam, LPARAM)
{
    LogMessage("[WIZARD] CWizardPropertyPageApproach: %d", static_cast<int>(wParam));
    OnInRange(static_cast<int>(wParam));
    return 0;
}

LRESULT CWizardPropertyPageApproach::OnFullAutoStep(WPARAM, LPARAM)
{
    Log(": Approach Step");
    OnStepDone(IsAFM());
    return 0;
}

LRESULT CWizardPropertyPageApproach::OnFullAutoUpdate(WPARAM, LPARAM)
{
    const CWizardPropertySheet* pSheet = GetSheet();
    if (pSheet && pSheet->m_iBackPage < 0)
        OnCurveUpdate();
    return 0;
}

LRESULT CWizardPropertyPageApproach::OnWizardNext()
{
    MarkDone(true);
    return 0;
}

void CWizardPropertyPageApproach::StopProcess()
{
    if (CApproachMotor* pMotor = GetMotor())
        pMotor->Stop();
    TakeNotices(false);
    m_bApproaching = false;
}

void CWizardPropertyPageApproach::PageDone()
{
    if (CWizardPropertySheet::IsSimulated())
    {
        Log(": PageDone: In Range");
        MarkDone(true);
        ReportDone();
        return;
    }
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->ChangeZGain(WIZARD_Z_GAIN, 1, TRUE);
        auto* pGain = new (std::nothrow) double(WIZARD_Z_GAIN);
        if (pGain &&
            !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SHOW_Z_GAIN, reinterpret_cast<WPARAM>(pGain), 1))
            delete pGain;
    }
    const CHeadSettings* pHead = GetHeadSettings();
    const bool bForward =
        pHead && (pHead->GetApproach() == "Multiple Motor" || pHead->GetApproach() == "Multiple Piezomotor");
    SetActiveHeadApproachSign(bForward ? 1 : -1);
    if (IsAFM())
    {
        if (CScanOptions* pOptions = GetScanOptions(); pOptions && !pOptions->m_bDynamicMode)
            if (CMicro* pMicro = GetMicro())
                pMicro->SetDynamicMode(TRUE);
    }
    m_bApproaching = RunApproach(true);
    if (!m_bApproaching)
    {
        MarkDone(false);
        ReportDone();
    }
}
