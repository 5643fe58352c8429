#include "modes/wizard/WizardPropertyPageDynamic.h"

#include <algorithm>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "data/Curve.h"
#include "data/PreviewsLock.h"
#include "devices/CommonLockIn.h"
#include "foundation/CommonThread.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
// The lock-in's thread action and acknowledgement of a sweep.
constexpr int ACTION_NONE = 0;
constexpr int ACTION_SWEEP = 1;
constexpr DWORD IDLE_MS = 400;
constexpr DWORD SETTLE_MS = 200;
constexpr DWORD POLL_MS = 100;
constexpr int WIZARD_LINEAR_POINTS = 2000;
constexpr double WIZARD_DIVISION = 10.0;
constexpr const char* TUNE_TIP = "Finds the cantilever resonance frecuency.";

void SleepWhile(const CCommonThread& thread, const CCommonLockIn& lockIn, int iAction, DWORD dwMs)
{
    for (DWORD dwSlept = 0; dwSlept < dwMs && !thread.m_bStopThread && lockIn.GetThreadAction() == iAction;
         dwSlept += 10)
        Sleep(10);
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertyPageDynamic, CWizardPropertyPage)
ON_WM_CLOSE()
ON_COMMAND(IDC_DYNAMIC_BUTTON_TUNE, &CWizardPropertyPageDynamic::OnTuneButton)
ON_MESSAGE(WM_WIZARD_TUNE_FINISHED, &CWizardPropertyPageDynamic::OnTuneFinished)
ON_MESSAGE(WM_WIZARD_TUNE_STOPPED, &CWizardPropertyPageDynamic::OnTuneStopped)
ON_MESSAGE(WM_PROGRESS_IN_STATUS, &CWizardPropertyPageDynamic::OnSweepProgress)
END_MESSAGE_MAP()

CWizardPropertyPageDynamic::CWizardPropertyPageDynamic()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_DYNAMIC, WIZARD_STEP_DYNAMIC,
          "Press 'Tune': the wizard sweeps the oscillation's frequency to find the cantilever's "
          "resonance and sets the set point for the dynamic mode.",
          {
              {"Button", "", BS_OWNERDRAW, 4, 56, 322, 60, IDC_DYNAMIC_BUTTON_AMP},
              {"Static", "Processing .... (1/3)", SS_LEFT, 4, 124, 200, 12, IDC_STATIC_DYNAMIC},
              {PROGRESS_CLASS, "", 0, 4, 140, 322, 10, IDC_PROGRESS_DYNAMIC},
              {"Button", "&Tune", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 4, 160, 60, 16,
               IDC_DYNAMIC_BUTTON_TUNE},
          },
          {WIZARD_SHORT_INFO_HEIGHT,
           {4, 31, 108, 0, 80},
           {{IDC_STATIC_DYNAMIC_STEP_1, IDB_BITMAP_DYNAMIC_STEP_1, "1. The lever is shaken."},
            {IDC_STATIC_DYNAMIC_STEP_2, IDB_BITMAP_DYNAMIC_STEP_2, "2. It swings most at its resonance."},
            {IDC_STATIC_DYNAMIC_STEP_3, IDB_BITMAP_DYNAMIC_STEP_3, "3. The set point lies below the peak."}}})
{
}

CWizardPropertyPageDynamic::~CWizardPropertyPageDynamic()
{
    StopTuneThread();
    m_preview.SetGraph(nullptr);
}

void CWizardPropertyPageDynamic::DoDataExchange(CDataExchange* pDX)
{
    CWizardPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DYNAMIC_BUTTON_AMP, m_preview);
}

BOOL CWizardPropertyPageDynamic::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    m_preview.InitPreview();
    return TRUE;
}

void CWizardPropertyPageDynamic::ShowLockInCurve()
{
    std::unique_ptr<CCurve> pCopy;
    {
        const CPreviewsLock previews("CWizardPropertyPageDynamic::ShowLockInCurve");
        const CCurve* pCurve = m_pLockIn ? m_pLockIn->GetCurveAmp() : nullptr;
        if (!previews.IsLocked() || !pCurve || pCurve->GetNumberOfLines() < 1 ||
            pCurve->GetNumberOfPoints(0) < 1)
            return;
        pCopy.reset(pCurve->Clone());
    }
    if (!pCopy)
        return;
    m_preview.SetGraph(pCopy.get());
    m_pShownCurve = std::move(pCopy);
    m_preview.Invalidate();
}

bool CWizardPropertyPageDynamic::IsImplausibleResonance(double lfPeak, double lfFirst, double lfLast,
                                                        double lfResonance)
{
    return lfPeak * 0.5 < lfFirst || lfPeak * 0.5 < lfLast || lfResonance < WIZARD_MIN_RESONANCE ||
           lfResonance > WIZARD_MAX_RESONANCE;
}

double CWizardPropertyPageDynamic::GetTunedSetPoint()
{
    return -0.9 * CWizardDAData::GetDynamicFinalAmplitude();
}

bool CWizardPropertyPageDynamic::IsTuning() const
{
    return m_pLockIn && m_pLockIn->GetThreadAck() != ACTION_NONE;
}

BOOL CWizardPropertyPageDynamic::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    if (m_bFirstActivation)
    {
        m_bFirstActivation = false;
        CWizardDAData* pData = GetWizardDAData();
        if (pSheet && pData && !pData->CheckReadyForPage(pSheet, WIZARD_STEP_DYNAMIC))
        {
            pSheet->EndDialog(-1);
            return FALSE;
        }
        m_pLockIn = GetLockIn(0);
        if (m_pLockIn)
            m_pLockIn->SetThreadAck(ACTION_NONE);
        ShowLockInCurve();
        ShowItem(IDC_STATIC_DYNAMIC, false);
        ShowItem(IDC_PROGRESS_DYNAMIC, false);
        AddToolTip(IDC_DYNAMIC_BUTTON_AMP, "Amplitude vs Frecuency curve.");
        AddToolTip(IDC_DYNAMIC_BUTTON_TUNE, TUNE_TIP);
        m_bReady = true;
    }
    ShowStep(4, 4);
    if (!m_bReady)
        return FALSE;
    UpdateButtons(m_pLockIn && m_pLockIn->IsAllowDynamic());
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageDynamic::UpdateButtons(bool bTuned)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return;
    const bool bNotReady = !CWizardPropertySheet::IsSimulated() && !bTuned;
    if (pSheet->IsMultiPage())
        pSheet->SetButtons(bNotReady ? PSWIZB_BACK | PSWIZB_FINISH
                                     : PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    else
        pSheet->SetButtons(bNotReady ? PSWIZB_DISABLEDFINISH : PSWIZB_FINISH);
}

void CWizardPropertyPageDynamic::PrepareTune()
{
    CCommonLockIn* pLockIn = m_pLockIn;
    if (!pLockIn)
        return;
    if (pLockIn->m_iInputMode == 1 &&
        ShowWizardBox("The Dynamic Board has selected the input External In.\n"
                      "The Zolt Wizard would recomend to change it to 'Normal Force'.\n"
                      "Would you like to change it?",
                      "Acquisition Wizard - Info", MB_YESNO, MB_USERICON, 1) == IDYES)
        pLockIn->SetInputMode(0);
    if (CMicro* pMicro = GetMicro())
        pMicro->ZWithdraw(FALSE);
    pLockIn->SetDefaultSettings();
    // The wizard's sweep: a Lorentzian fit over fine linear sweeps at a divider of 10.
    pLockIn->SetFitType(0);
    pLockIn->SetLinearScanPoints(WIZARD_LINEAR_POINTS);
    pLockIn->ChangeDivision(WIZARD_DIVISION, TRUE, FALSE);
    pLockIn->SetThreadAck(ACTION_NONE);
    pLockIn->SetThreadAction(ACTION_NONE);
    pLockIn->SetGainOutX(CWizardDAData::GetDynamicInitialGainOut(), FALSE);
    pLockIn->SetGainOutY(CWizardDAData::GetDynamicInitialGainOut(), FALSE);
    pLockIn->SetControlManual();
    if (!pLockIn->m_bGeneralConmutationIn)
        pLockIn->SetGeneralConmutationIn(true, TRUE);
    if (CMicro* pMicro = GetMicro())
        pMicro->SetDynamicMode(TRUE);
}

void CWizardPropertyPageDynamic::StartTuneThread()
{
    if (!m_pLockIn)
        return;
    if (!m_pTuneThread)
        m_pTuneThread = std::make_unique<CCommonThread>("Wizard Dynamic");
    if (!m_pTuneThread->IsStopped())
        return;
    m_pLockIn->ChangeDivision(WIZARD_DIVISION, TRUE, FALSE);
    m_pLockIn->SetGainIn(CWizardDAData::GetDynamicInitialGainIn(), TRUE);
    m_pLockIn->m_lfMaxFreq = CWizardDAData::GetDynamicMaxFrequency();
    m_pLockIn->m_lfMinFreq = CWizardDAData::GetDynamicMinFrequency();
    m_pLockIn->SetAmplitude(static_cast<float>(CWizardDAData::GetDynamicInitialAmplitude()), FALSE, FALSE);
    m_pLockIn->SetProgressWindow(GetSafeHwnd());
    m_pTuneThread->SetFunction(&CWizardPropertyPageDynamic::TuneThread, this);
    m_pTuneThread->Start();
}

void CWizardPropertyPageDynamic::StopTuneThread()
{
    if (m_pLockIn)
        m_pLockIn->SetThreadAction(ACTION_NONE);
    if (m_pTuneThread)
        m_pTuneThread->Stop(TRUE);
    // The sweep's progress goes back to the frame.
    if (m_pLockIn)
        m_pLockIn->SetProgressWindow(nullptr);
}

UINT CWizardPropertyPageDynamic::TuneThread(CCommonThread* pThread)
{
    auto* pPage = static_cast<CWizardPropertyPageDynamic*>(pThread->m_pData);
    CCommonLockIn* pLockIn = pPage ? pPage->m_pLockIn : nullptr;
    if (!pLockIn)
        return 0;
    const HWND hPage = pPage->GetSafeHwnd();
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        if (pLockIn->GetThreadAction() != ACTION_SWEEP)
        {
            pLockIn->SetThreadAck(ACTION_NONE);
            SleepWhile(*pThread, *pLockIn, pLockIn->GetThreadAction(), IDLE_MS);
            continue;
        }
        pLockIn->SetThreadAck(ACTION_SWEEP);
        SleepWhile(*pThread, *pLockIn, ACTION_SWEEP, SETTLE_MS);
        const int iResult = pLockIn->AutoTune(FALSE, pLockIn->m_lfMaxFreq, pLockIn->m_lfMinFreq);
        if (iResult == 0 && !pThread->m_bStopThread)
        {
            pLockIn->SetResonanceFrequency(pLockIn->GetFrequency());
            ::PostMessage(hPage, WM_WIZARD_TUNE_FINISHED, 0, 0);
        }
        pLockIn->SetThreadAck(ACTION_NONE);
        while (!pThread->m_bStopThread && pLockIn->GetThreadAction() == ACTION_SWEEP)
            Sleep(POLL_MS);
    }
    pLockIn->SetThreadAck(ACTION_NONE);
    return 0;
}

void CWizardPropertyPageDynamic::OnTuneButton()
{
    Log(": Tune");
    auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE));
    if (!pButton || !m_pLockIn)
    {
        if (pButton)
            pButton->SetCheck(0);
        return;
    }
    if (!pButton->GetCheck())
    {
        m_pLockIn->SetThreadAction(ACTION_NONE);
        PostMessage(WM_WIZARD_TUNE_STOPPED, 0, 0);
        return;
    }
    PrepareTune();
    StartTuneThread();
    pButton->SetWindowText("Stop");
    UpdateToolTip(IDC_DYNAMIC_BUTTON_TUNE, "Press to stop the dynamic scan.");
    ShowItem(IDC_STATIC_DYNAMIC, true);
    ShowItem(IDC_PROGRESS_DYNAMIC, true);
    // The curve is rewritten by every pass: no measuring on it until the tune ends, and the
    // interval marked on the last one does not fit the next.
    m_preview.EnableWindow(FALSE);
    m_preview.ResetMarkers();
    m_preview.Invalidate();
    if (CWizardPropertySheet* pSheet = GetSheet())
    {
        pSheet->SetButtons(PSWIZB_DISABLEDFINISH);
        if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->EnableWindow(FALSE);
    }
    m_pLockIn->SetAllowDynamic(FALSE);
    m_pLockIn->SetThreadAction(ACTION_SWEEP);
}

void CWizardPropertyPageDynamic::ResetTuneControls(bool bTuned)
{
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE)))
    {
        pButton->SetCheck(0);
        pButton->SetWindowText("Tune");
    }
    UpdateToolTip(IDC_DYNAMIC_BUTTON_TUNE, TUNE_TIP);
    m_preview.EnableWindow(TRUE);
    ShowItem(IDC_STATIC_DYNAMIC, false);
    ShowItem(IDC_PROGRESS_DYNAMIC, false);
    m_iPasses = 0;
    UpdateButtons(bTuned);
    if (CWizardPropertySheet* pSheet = GetSheet())
        if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->EnableWindow(TRUE);
}

void CWizardPropertyPageDynamic::AcceptTune()
{
    if (m_pLockIn)
        m_pLockIn->SetAllowDynamic(TRUE);
    MarkDone(true);
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->SetSetPoint(GetTunedSetPoint());
}

LRESULT CWizardPropertyPageDynamic::OnTuneFinished(WPARAM, LPARAM)
{
    if (m_pLockIn)
        m_pLockIn->SetThreadAction(ACTION_NONE);
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->EndWithdrawing();
        pMicro->RestoreZGainAfterSecureWithdraw();
    }
    CWizardPropertySheet* pSheet = GetSheet();
    ShowLockInCurve();
    const CCurve* pCurve = m_pShownCurve.get();
    if (!CWizardPropertySheet::IsSimulated() && pCurve && pCurve->GetNumberOfLines() > 0 &&
        pCurve->GetNumberOfPoints(0) > 0)
    {
        const int iPoints = pCurve->GetNumberOfPoints(0);
        double lfPeak = pCurve->GetY(0, 0);
        for (int i = 1; i < iPoints; ++i)
            lfPeak = std::max(lfPeak, pCurve->GetY(0, i));
        if (IsImplausibleResonance(lfPeak, pCurve->GetY(0, 0), pCurve->GetY(0, iPoints - 1),
                                   m_pLockIn->GetResonanceFrequency()) &&
            ShowWizardBox(
                "The tip resonance frecuency is out of the Zolt Wizard range.<br>Possible reasons may be "
                "that, the current tip is damaged or<br>it is not Nanosensor PPP-NCH.<br><br><center> "
                "Would you like to cancel the Wizard to change the tip?</center>",
                "Acquisition Wizard - Warning", MB_YESNO, MB_ICONWARNING, 2) == IDYES)
        {
            StopTuneThread();
            if (pSheet)
            {
                pSheet->m_bAskOnCancel = false;
                pSheet->PressButton(PSBTN_CANCEL);
            }
            return 0;
        }
    }
    AcceptTune();
    if (pSheet && pSheet->IsMultiPage() && pSheet->GetActivePage() == pSheet->GetAcquirePage())
        ReportDone();
    else
        ResetTuneControls(true);
    StopTuneThread();
    return 0;
}

LRESULT CWizardPropertyPageDynamic::OnTuneStopped(WPARAM, LPARAM)
{
    if (IsTuning())
    {
        m_pLockIn->SetThreadAction(ACTION_NONE);
        PostMessage(WM_WIZARD_TUNE_STOPPED, 0, 0);
        return 0;
    }
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->EndWithdrawing();
        pMicro->RestoreZGainAfterSecureWithdraw();
    }
    ResetTuneControls(false);
    StopTuneThread();
    return 0;
}

LRESULT CWizardPropertyPageDynamic::OnSweepProgress(WPARAM wParam, LPARAM lParam)
{
    OnWizardProgress(LOWORD(wParam), static_cast<int>(lParam));
    return 0;
}

void CWizardPropertyPageDynamic::OnWizardProgress(int iKind, int iValue)
{
    auto* pProgress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_DYNAMIC));
    if (!pProgress)
        return;
    if (iKind == 0)
    {
        CString strText;
        strText.Format("Processing .... (%i/3)", ++m_iPasses);
        SetItemText(IDC_STATIC_DYNAMIC, strText);
        pProgress->SetRange32(0, iValue);
        pProgress->SetStep(1);
        // The pass before this one has left its curve.
        if (m_iPasses > 1)
            ShowLockInCurve();
    }
    else if (iKind == 1)
        pProgress->SetPos(0);
    else if (iKind == 2)
        pProgress->StepIt();
}

LRESULT CWizardPropertyPageDynamic::OnWizardNext()
{
    AcceptTune();
    StopTuneThread();
    return 0;
}

LRESULT CWizardPropertyPageDynamic::OnWizardBack()
{
    StopTuneThread();
    return 0;
}

BOOL CWizardPropertyPageDynamic::OnWizardFinish()
{
    StopTuneThread();
    return CWizardPropertyPage::OnWizardFinish();
}

BOOL CWizardPropertyPageDynamic::OnQueryCancel()
{
    if (IsTuning())
    {
        ShowWizardBox("Cannot close while tuning, press 'Stop' first.", "Acquisition Wizard - Info", MB_OK,
                      MB_USERICON, 1);
        return FALSE;
    }
    CScanOptions* pOptions = GetScanOptions();
    if (m_pLockIn && m_pLockIn->IsAllowDynamic() && pOptions && !pOptions->m_bDynamicMode)
        if (CMicro* pMicro = GetMicro())
            pMicro->SetDynamicMode(TRUE);
    if (!CWizardPropertyPage::OnQueryCancel())
        return FALSE;
    StopTuneThread();
    return TRUE;
}

void CWizardPropertyPageDynamic::OnClose()
{
    if (IsTuning())
    {
        ShowWizardBox("Cannot close while tuning, press 'Stop' first.", "Acquisition Wizard - Info", MB_OK,
                      MB_USERICON, 1);
        return;
    }
    StopTuneThread();
}

void CWizardPropertyPageDynamic::PageDone()
{
    Log(": PageDone");
    if (!m_pLockIn)
        m_pLockIn = GetLockIn(0);
    if (!m_pLockIn)
    {
        // Nothing to tune: the simulated board goes on, a real one cannot.
        const bool bDone = CWizardPropertySheet::IsSimulated();
        if (bDone)
            if (CWizardPropertySheet* pSheet = GetSheet())
                pSheet->SetSetPoint(GetTunedSetPoint());
        MarkDone(bDone);
        ReportDone();
        return;
    }
    PrepareTune();
    StartTuneThread();
    m_pLockIn->SetThreadAction(ACTION_SWEEP);
}

void CWizardPropertyPageDynamic::StopProcess()
{
    m_iPasses = 0;
    StopTuneThread();
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->EndWithdrawing();
        pMicro->RestoreZGainAfterSecureWithdraw();
    }
}
