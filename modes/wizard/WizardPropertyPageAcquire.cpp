#include "modes/wizard/WizardPropertyPageAcquire.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressCtrl.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CWizardPropertyPageAcquire, CWizardPropertyPage)
ON_MESSAGE(WM_WIZARD_PAGE_DONE, &CWizardPropertyPageAcquire::OnPageDone)
END_MESSAGE_MAP()

CWizardPropertyPageAcquire::CWizardPropertyPageAcquire()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_ACQUIRE, WIZARD_STEP_ACQUIRE,
          "Press 'Image': the wizard carries out every step not done yet and starts the first "
          "image.",
          {
              {"ListBox", "", WS_BORDER | WS_VSCROLL, 4, 52, 322, 104, IDC_ICONLISTBOX_WIZARD},
              {PROGRESS_CLASS, "", 0, 4, 162, 322, 10, IDC_PROGRESS_ACQUIRE},
              {PROGRESS_CLASS, "", 0, 4, 178, 322, 10, IDC_PROGRESS_ACQUIRE_ELEMENT},
          })
{
}

BOOL CWizardPropertyPageAcquire::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    m_list.SubclassDlgItem(IDC_ICONLISTBOX_WIZARD, this);
    UseWizardProgressBar(IDC_PROGRESS_ACQUIRE);
    UseWizardProgressBar(IDC_PROGRESS_ACQUIRE_ELEMENT);
    ShowItem(IDC_PROGRESS_ACQUIRE_ELEMENT, false);
    return TRUE;
}

CString CWizardPropertyPageAcquire::GetLineText(int iIndex) const
{
    const CWizardPropertySheet* pSheet = GetSheet();
    const CWizardPropertyPage* pPage = pSheet ? pSheet->GetWizardPage(iIndex, false) : nullptr;
    if (!pPage)
        return CString();
    switch (pPage->GetLogicalPage())
    {
    case WIZARD_STEP_INTRO:
        return "Wizard initialization";
    case WIZARD_STEP_HEAD:
        return "Head selection (this will take a few moments)";
    case WIZARD_STEP_LASER:
        return pSheet->m_bAFM ? "Adjust laser" : "Adjust head";
    case WIZARD_STEP_PHOTODIODE:
        return "Tune photodiode";
    case WIZARD_STEP_DYNAMIC:
        return "Tune dynamic (this will take a few moments)";
    case WIZARD_STEP_APPROACH:
        return "Approach tip (this will take a few moments)";
    case WIZARD_STEP_TOPO:
        return "Parameters initialization";
    default:
        return CString();
    }
}

void CWizardPropertyPageAcquire::FillProcessList()
{
    const CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet || !m_list.GetSafeHwnd())
        return;
    const int iLines = pSheet->GetPageCount() - 1;
    if (static_cast<int>(m_arrIcons.size()) != iLines)
    {
        m_arrIcons.assign(static_cast<size_t>(std::max(iLines, 0)), ICON_NOT_DONE);
        for (int i = 0; i < iLines; ++i)
            m_arrIcons[static_cast<size_t>(i)] =
                i == 0 || pSheet->IsPageDone(i, false) ? ICON_DONE : ICON_NOT_DONE;
    }
    m_list.ResetContent();
    for (int i = 0; i < iLines; ++i)
    {
        const int iLine = m_list.AddString(GetLineText(i), m_arrIcons[static_cast<size_t>(i)]);
        m_list.SetItemColor(iLine, i == m_iCurrent ? RUNNING_COLOR : RGB(0, 0, 0));
    }
}

BOOL CWizardPropertyPageAcquire::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return FALSE;
    Log("");
    pSheet->UpdateFinishTooltip(true);
    pSheet->SetFinishText(m_bRunning ? "Stop" : "Image");
    pSheet->SetButtons(m_bRunning ? PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_FINISH);
    ShowStep(7, 5);
    m_arrIcons.clear();
    FillProcessList();
    AddToolTip(IDC_ICONLISTBOX_WIZARD, "Process initialization list.");
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageAcquire::SetRunning(bool bRunning, bool bKeep)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return;
    m_bRunning = bRunning;
    if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(bRunning ? FALSE : TRUE);
    auto* pOverall = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_ACQUIRE));
    if (bRunning)
    {
        pSheet->SetButtons(PSWIZB_FINISH);
        pSheet->SetFinishText("Stop");
        if (pOverall)
        {
            pOverall->SetRange32(0, pSheet->CountPagesNotDone());
            pOverall->SetStep(1);
            pOverall->StepIt();
        }
        ShowItem(IDC_PROGRESS_ACQUIRE_ELEMENT, true);
        return;
    }
    pSheet->SetButtons(PSWIZB_BACK | PSWIZB_FINISH);
    pSheet->SetFinishText("Image");
    if (pOverall)
        pOverall->SetPos(0);
    ShowItem(IDC_PROGRESS_ACQUIRE_ELEMENT, false);
    if (m_iCurrent >= 0 && m_iCurrent < static_cast<int>(m_arrIcons.size()))
        m_arrIcons[static_cast<size_t>(m_iCurrent)] = bKeep ? ICON_DONE : ICON_STOPPED;
    m_iCurrent = -1;
    FillProcessList();
}

void CWizardPropertyPageAcquire::RunLine(int iIndex)
{
    CWizardPropertySheet* pSheet = GetSheet();
    m_iCurrent = iIndex;
    FillProcessList();
    if (pSheet && pSheet->IsPageDone(iIndex, false))
    {
        OnPageDone(static_cast<WPARAM>(pSheet->GetWizardPage(iIndex, false)->GetLogicalPage()), 0);
        return;
    }
    if (CWizardPropertyPage* pPage = pSheet ? pSheet->GetWizardPage(iIndex, false) : nullptr)
        pPage->PageDone();
}

BOOL CWizardPropertyPageAcquire::OnWizardFinish()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return TRUE;
    if (m_bRunning)
    {
        const CString strLine = GetLineText(m_iCurrent);
        if (CWizardPropertyPage* pPage = pSheet->GetWizardPage(m_iCurrent, false))
            pPage->StopProcess();
        pSheet->m_iBackPage = m_iCurrent;
        SetRunning(false, false);
        CString strText;
        strText.Format("The process '%s' is not finished,<br>the complete initialization is required for the "
                       "correct image acquisition.",
                       strLine.GetString());
        ShowWizardBox(strText, "Acquisition Wizard - Warning", MB_OK, MB_ICONWARNING, 1);
        return FALSE;
    }
    if (pSheet->AreAllPagesDone())
        return TRUE;
    for (int i = 0; i < pSheet->GetPageCount(); ++i)
        if (!pSheet->IsPageDone(i, false))
        {
            LogMessage("[WIZARD] CWizardPropertyPageAcquire: ListPocesses %i", i);
            SetRunning(true, false);
            RunLine(i);
            break;
        }
    return FALSE;
}

LRESULT CWizardPropertyPageAcquire::OnPageDone(WPARAM wParam, LPARAM)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet || !m_bRunning)
        return 0;
    const int iPage = static_cast<int>(wParam);
    const int iIndex = pSheet->MapPage(iPage);
    const bool bDone = pSheet->IsPageDone(iIndex, false);
    if (iIndex >= 0 && iIndex < static_cast<int>(m_arrIcons.size()))
        m_arrIcons[static_cast<size_t>(iIndex)] = bDone ? ICON_DONE : ICON_NOT_DONE;
    LogMessage("[WIZARD] CWizardPropertyPageAcquire: MessagePageDone %i - %i", iIndex, iPage);
    if (!bDone)
    {
        const CString strLine = GetLineText(m_iCurrent);
        if (CWizardPropertyPage* pPage = pSheet->GetWizardPage(m_iCurrent, false))
            pPage->StopProcess();
        pSheet->m_iBackPage = m_iCurrent;
        SetRunning(false, false);
        CString strText;
        strText.Format("There has been a problem in the '%s' process,\nplease go back and try to solve it.",
                       strLine.GetString());
        ShowWizardBox(strText, "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 1);
        return 0;
    }
    if (auto* pOverall = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_ACQUIRE)))
        pOverall->StepIt();
    if (iIndex + 1 < pSheet->GetPageCount())
    {
        RunLine(iIndex + 1);
        return 0;
    }
    SetRunning(false, true);
    FinishAcquire();
    pSheet->PressButton(PSBTN_FINISH);
    return 0;
}

LRESULT CWizardPropertyPageAcquire::OnWizardBack()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return 0;
    pSheet->SetFinishText("Acquire");
    pSheet->UpdateFinishTooltip(false);
    if (pSheet->m_iBackPage >= 0)
    {
        const int iBack = pSheet->m_iBackPage;
        pSheet->m_iBackPage = -1;
        pSheet->SetActivePage(iBack);
        return -1;
    }
    return 0;
}

void CWizardPropertyPageAcquire::PageDone()
{
    Log(": PageDone");
    if (!CWizardPropertySheet::IsSimulated())
        if (CWizardDAData* pData = GetWizardDAData())
            pData->AdjustTilt(false);
    MarkDone(true);
    ReportDone();
}

void CWizardPropertyPageAcquire::FinishAcquire()
{
    const CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet || !pSheet->AreAllPagesDone())
        return;
    if (CMicro* pMicro = GetMicro())
    {
        pMicro->DoDSPAction(DO_NOTHING);
        pMicro->MoveXYToLineLeft();
    }
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->LoadWizard(TRUE, FALSE);
    if (CTopo* pTopo = GetTopo())
        pTopo->DoThreadAction(THREAD_DO_UP);
}

void CWizardPropertyPageAcquire::OnWizardProgress(int iKind, int iValue)
{
    auto* pElement = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_ACQUIRE_ELEMENT));
    if (!pElement)
        return;
    if (iKind == 0)
    {
        pElement->SetRange32(0, iValue);
        pElement->SetStep(1);
        pElement->ShowWindow(SW_SHOW);
    }
    else if (iKind == 1)
    {
        pElement->ShowWindow(SW_HIDE);
        pElement->SetPos(0);
    }
    else if (iKind == 2)
        pElement->StepIt();
}
