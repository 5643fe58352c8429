#include "modes/wizard/WizardPropertyPageHead.h"

#include <algorithm>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "devices/Electronics.h"
#include "foundation/ZoltMessages.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr int TIP_WITHDRAW_MS = 40000;
constexpr int SAMPLE_WITHDRAW_MS = 20000;
constexpr int WITHDRAW_STEPS = 100;
// While the tip withdraws the window's messages are handled at least this often (ms).
constexpr DWORD WITHDRAW_PUMP_MS = 100;
constexpr DWORD CHOICE_STYLE = BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
// The pictures' side on their buttons, in pixels.
constexpr int HEAD_PICTURE_SIZE = 40;
constexpr int CHANGE_PICTURE_SIZE = 32;
constexpr int PIEZO_PICTURE_SIZE = 48;

struct PiezoPicture_t
{
    const char* pszName;
    UINT nPicture;
    const char* pszCaption;
};

constexpr PiezoPicture_t PIEZO_PICTURES[] = {
    {"PDL", IDB_BITMAP_PIEZO_PDL, "PDL scanner"},
    {"PDL-FAST", IDB_BITMAP_PIEZO_PDL_FAST, "PDL-FAST scanner"},
    {"PDC", IDB_BITMAP_PIEZO_PDC, "PDC scanner"},
    {"PDC-FAST", IDB_BITMAP_PIEZO_PDC_FAST, "PDC-FAST scanner"},
    {"CL-SCAN", IDB_BITMAP_PIEZO_CL_SCAN, "CL-SCAN scanner"},
};

const char* PiezoCaption(UINT nPicture)
{
    for (const PiezoPicture_t& row : PIEZO_PICTURES)
        if (row.nPicture == nPicture)
            return row.pszCaption;
    return "";
}

bool ShowsWelcome()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CAcquisitionSettings* pSettings = pFrame ? pFrame->GetAcquisitionSettingsObject() : nullptr;
    return pSettings && pSettings->m_bShowWizardWelcome;
}

void SetCheck(CWnd* pPage, UINT nID, bool bCheck)
{
    if (auto* pButton = static_cast<CButton*>(pPage->GetDlgItem(static_cast<int>(nID))))
        pButton->SetCheck(bCheck ? 1 : 0);
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertyPageHead, CWizardPropertyPage)
ON_COMMAND(IDC_IMAGE_AFM, &CWizardPropertyPageHead::OnImageAFM)
ON_COMMAND(IDC_IMAGE_STM, &CWizardPropertyPageHead::OnImageSTM)
ON_COMMAND(IDC_IMAGE_TIP, &CWizardPropertyPageHead::OnImageTip)
ON_COMMAND(IDC_IMAGE_SAMPLE, &CWizardPropertyPageHead::OnImageSample)
ON_CONTROL(CBN_SELCHANGE, ID_COMBO_MICROSCOPE_PIEZO, &CWizardPropertyPageHead::OnSelectPiezo)
END_MESSAGE_MAP()

CWizardPropertyPageHead::CWizardPropertyPageHead()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_HEAD, WIZARD_STEP_HEAD,
          "Choose the head you are going to use and the scanner it carries, and tell the "
          "wizard what you have changed since the last time: the tip is withdrawn first.",
          {
              {"Button", " Head ", BS_GROUPBOX, 4, 52, 156, 54, IDC_STATIC},
              {"Button", "AFM", CHOICE_STYLE, 12, 64, 66, 34, IDC_IMAGE_AFM},
              {"Button", "STM", CHOICE_STYLE, 86, 64, 66, 34, IDC_IMAGE_STM},
              {"Button", " Piezo Scanner ", BS_GROUPBOX, 166, 52, 160, 54, IDC_STATIC},
              {"Button", "", WIZARD_PICTURE_STYLE, 172, 62, 40, 38, IDC_IMAGE_PIEZO},
              {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 218, 66, 102, 80,
               ID_COMBO_MICROSCOPE_PIEZO},
              {"Static", "", SS_LEFT, 218, 84, 102, 12, IDC_STATIC_PIEZO_NAME},
              {"Button", " What have you changed? ", BS_GROUPBOX, 4, 112, 322, 48, IDC_STATIC},
              {"Button", "Tip", CHOICE_STYLE, 12, 124, 66, 28, IDC_IMAGE_TIP},
              {"Button", "Sample", CHOICE_STYLE, 86, 124, 66, 28, IDC_IMAGE_SAMPLE},
              {PROGRESS_CLASS, "", 0, 4, 184, 322, 10, IDC_PROGRESS_HEAD},
          })
{
}

int CWizardPropertyPageHead::GetChangeWithdrawTime(bool bTipChanged, bool bSampleChanged)
{
    return (bTipChanged ? TIP_WITHDRAW_MS : 0) + (bSampleChanged ? SAMPLE_WITHDRAW_MS : 0);
}

CString CWizardPropertyPageHead::GetWizardApproach(const CString& strApproach, const CString& strType)
{
    const bool bDriven =
        strApproach == "DC Motor" || strApproach == "Multiple Motor" || strApproach == "Multiple Piezomotor";
    return bDriven && strType != HEAD_TYPE_STM ? strApproach : CString("DC Motor");
}

UINT CWizardPropertyPageHead::GetPiezoPicture(const CString& strName, double lfXCalibration)
{
    for (const PiezoPicture_t& row : PIEZO_PICTURES)
        if (strName == row.pszName)
            return row.nPicture;
    if (lfXCalibration <= 150.0)
        return IDB_BITMAP_PIEZO_PDC;
    return lfXCalibration <= 275.0 ? IDB_BITMAP_PIEZO_PDL : IDB_BITMAP_PIEZO_PDL_FAST;
}

BOOL CWizardPropertyPageHead::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    UseWizardProgressBar(IDC_PROGRESS_HEAD);
    ShowItem(IDC_PROGRESS_HEAD, false);
    ShowPictures();
    return TRUE;
}

UINT CWizardPropertyPageHead::GetHeadPicture(bool bSTM) const
{
    if (bSTM)
        return m_bSTMChosen ? IDB_BITMAP_STM2 : IDB_BITMAP_STM;
    return m_bAFMChosen ? IDB_BITMAP_AFM2 : IDB_BITMAP_AFM;
}

UINT CWizardPropertyPageHead::GetChangePicture(bool bSample) const
{
    if (bSample)
        return m_bSampleChanged ? IDB_BITMAP_SAMPLE_ON : IDB_BITMAP_SAMPLE_OFF;
    return m_bTipChanged ? IDB_BITMAP_TIP_ON : IDB_BITMAP_TIP_OFF;
}

void CWizardPropertyPageHead::ShowPictures()
{
    const struct
    {
        UINT nButton;
        UINT nPicture;
        int iSize;
    } rows[] = {
        {IDC_IMAGE_AFM, GetHeadPicture(false), HEAD_PICTURE_SIZE},
        {IDC_IMAGE_STM, GetHeadPicture(true), HEAD_PICTURE_SIZE},
        {IDC_IMAGE_TIP, GetChangePicture(false), CHANGE_PICTURE_SIZE},
        {IDC_IMAGE_SAMPLE, GetChangePicture(true), CHANGE_PICTURE_SIZE},
        {IDC_IMAGE_PIEZO, m_nPiezoPicture, PIEZO_PICTURE_SIZE},
    };
    for (const auto& row : rows)
        ShowPicture(row.nButton, row.nPicture, row.iSize);
}

BOOL CWizardPropertyPageHead::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(1, 1);
    CString strType;
    const bool bDocument = CWizardPropertySheet::HasDocument();
    if (bDocument)
    {
        if (const CHeadSettings* pHead = GetHeadSettings())
            strType = pHead->GetType();
        m_bTipChanged = false;
        m_bSampleChanged = false;
    }
    SetCheck(this, IDC_IMAGE_AFM, false);
    SetCheck(this, IDC_IMAGE_STM, false);
    SetCheck(this, IDC_IMAGE_TIP, m_bTipChanged);
    SetCheck(this, IDC_IMAGE_SAMPLE, m_bSampleChanged);
    ShowPictures();
    if (m_bSTMChosen || strType == HEAD_TYPE_STM)
        OnImageSTM();
    else if (m_bAFMChosen || strType == HEAD_TYPE_AFM)
        OnImageAFM();
    else
        UpdateButtons(false);
    if (pSheet && pSheet->m_bLive)
        MarkDone(true);
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(ID_COMBO_MICROSCOPE_PIEZO)))
    {
        pCombo->ResetContent();
        const CMainDAFrame* pFrame = GetMainDAFrame();
        const CPiezoSettingsManager* pManager = pFrame ? pFrame->GetPiezoSettingsManager() : nullptr;
        for (int i = 0; pManager && i < pManager->GetCount(); ++i)
            pCombo->AddString(pManager->GetPiezo(i)->GetName());
        if (pManager && pManager->GetActivePiezo())
            pCombo->SetCurSel(pManager->m_iActivePiezo);
        OnSelectPiezo();
    }
    AddToolTip(IDC_IMAGE_AFM, "The system will use AFM Head Settings.");
    AddToolTip(IDC_IMAGE_STM, "The system will use STM Head Settings.");
    EnableChoices(!bDocument);
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageHead::EnableChoices(bool bEnable)
{
    for (const UINT nID : {UINT{IDC_IMAGE_AFM}, UINT{IDC_IMAGE_STM}, UINT{IDC_IMAGE_TIP},
                           UINT{IDC_IMAGE_SAMPLE}, ID_COMBO_MICROSCOPE_PIEZO})
        EnableItem(nID, bEnable);
}

void CWizardPropertyPageHead::ShowChoice()
{
    SetCheck(this, IDC_IMAGE_AFM, m_bAFMChosen);
    SetCheck(this, IDC_IMAGE_STM, m_bSTMChosen);
    if (CWizardPropertySheet* pSheet = GetSheet())
        pSheet->m_bAFM = m_bAFMChosen;
    ShowStep(1, 1);
    ShowPictures();
    UpdateButtons(true);
}

void CWizardPropertyPageHead::OnImageAFM()
{
    m_bAFMChosen = true;
    m_bSTMChosen = false;
    ShowChoice();
}

void CWizardPropertyPageHead::OnImageSTM()
{
    m_bSTMChosen = true;
    m_bAFMChosen = false;
    ShowChoice();
}

void CWizardPropertyPageHead::OnImageTip()
{
    m_bTipChanged = !m_bTipChanged;
    SetCheck(this, IDC_IMAGE_TIP, m_bTipChanged);
    ShowPictures();
}

void CWizardPropertyPageHead::OnImageSample()
{
    m_bSampleChanged = !m_bSampleChanged;
    SetCheck(this, IDC_IMAGE_SAMPLE, m_bSampleChanged);
    ShowPictures();
}

void CWizardPropertyPageHead::OnSelectPiezo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(ID_COMBO_MICROSCOPE_PIEZO));
    CMainDAFrame* pFrame = GetMainDAFrame();
    CPiezoSettingsManager* pManager = pFrame ? pFrame->GetPiezoSettingsManager() : nullptr;
    if (!pCombo || !pManager)
        return;
    CString strName;
    if (pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), strName);
    int iIndex = 0;
    while (iIndex < pManager->GetCount() && pManager->GetPiezo(iIndex)->GetName() != strName)
        ++iIndex;
    pManager->m_iActivePiezo = iIndex;
    const CPiezoSettings* pActive = pManager->GetActivePiezo();
    m_nPiezoPicture = GetPiezoPicture(strName, pActive ? pActive->GetXCalibration() : 0.0);
    SetItemText(IDC_STATIC_PIEZO_NAME, PiezoCaption(m_nPiezoPicture));
    ShowPictures();
}

void CWizardPropertyPageHead::UpdateButtons(bool bChosen)
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return;
    const bool bDocument = CWizardPropertySheet::HasDocument();
    if (pSheet->IsMultiPage())
    {
        const bool bWelcome = ShowsWelcome();
        if (bDocument || bChosen)
            pSheet->SetButtons(bWelcome ? PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH
                                        : PSWIZB_NEXT | PSWIZB_FINISH);
        else
            pSheet->SetButtons(bWelcome ? PSWIZB_BACK | PSWIZB_DISABLEDFINISH : PSWIZB_DISABLEDFINISH);
        return;
    }
    if (CWnd* pFinish = pSheet->GetDlgItem(ID_WIZFINISH))
    {
        pFinish->ShowWindow(SW_SHOW);
        pFinish->SetWindowText("Start");
    }
    pSheet->UpdateToolTip(ID_WIZFINISH, "Start");
    const bool bStart = bChosen && !bDocument;
    if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
        pCancel->SetWindowText(bStart ? "Cancel" : "OK");
    if (!bStart)
        pSheet->UpdateToolTip(IDCANCEL, "OK");
    pSheet->SetButtons(bStart ? PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
}

LRESULT CWizardPropertyPageHead::OnWizardNext()
{
    const CWizardPropertySheet* pSheet = GetSheet();
    if (CWizardPropertySheet::HasDocument() || (pSheet && pSheet->m_bLive) || Start() == 0)
        return 0;
    return -1;
}

BOOL CWizardPropertyPageHead::OnWizardFinish()
{
    if (m_bWithdrawing)
    {
        StopProcess();
        return FALSE;
    }
    CWizardPropertySheet* pSheet = GetSheet();
    if (pSheet && pSheet->IsMultiPage())
        return CWizardPropertyPage::OnWizardFinish();
    Log(": StartAcquisition");
    if (Start() == START_CANCELLED)
        return FALSE;
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->LoadWizard(FALSE, TRUE);
    if (CTopo* pTopo = GetTopo())
        pTopo->DoThreadAction(THREAD_DO_UP);
    return TRUE;
}

void CWizardPropertyPageHead::PageDone()
{
    Log(": PageDone");
    // A start that failed leaves the step to do: the process list stops there.
    const bool bDone = CWizardPropertySheet::HasDocument() || Start() == 0;
    MarkDone(bDone);
    ReportDone();
}

void CWizardPropertyPageHead::StopProcess()
{
    if (!m_bWithdrawing)
        return;
    Log(": Stop withdrawal");
    m_bStopWithdrawal = true;
}

BOOL CWizardPropertyPageHead::OnQueryCancel()
{
    if (!CWizardPropertyPage::OnQueryCancel())
        return FALSE;
    if (m_bWithdrawing)
    {
        m_bCancelled = true;
        StopProcess();
    }
    return TRUE;
}

void CWizardPropertyPageHead::Withdraw(CMainDAFrame* pFrame, int iMs)
{
    m_bWithdrawing = true;
    m_bStopWithdrawal = false;
    // The choices the rest of the start reads stay as they were made.
    EnableChoices(false);
    pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 0, WITHDRAW_STEPS);
    OnWizardProgress(0, WITHDRAW_STEPS);
    // From the process list its own Stop reaches StopProcess; on this page Finish stops.
    CWizardPropertySheet* pSheet = GetSheet();
    CWnd* pFinish = pSheet && pSheet->GetActivePage() == this ? pSheet->GetDlgItem(ID_WIZFINISH) : nullptr;
    const DWORD dwButtons = pSheet ? pSheet->GetWizardButtons() : 0;
    CString strFinish;
    if (pFinish)
    {
        pFinish->GetWindowText(strFinish);
        pFinish->SetWindowText("Stop");
        pSheet->SetButtons(PSWIZB_FINISH);
    }
    CApproachMotor* pMotor = GetMotor();
    if (pMotor)
    {
        // The wizard's values for the head, and on several motors all three Z motors away.
        pMotor->UpdateFromHead(true);
        pMotor->UpdateFromHead(false);
        pMotor->RunMotor(true, false);
    }
    const auto dwStep = static_cast<DWORD>(iMs / WITHDRAW_STEPS);
    for (int i = 0; i < WITHDRAW_STEPS && !m_bStopWithdrawal; ++i)
    {
        for (DWORD dwWaited = 0; dwWaited < dwStep && !m_bStopWithdrawal;)
        {
            const DWORD dwSlice = std::min(WITHDRAW_PUMP_MS, dwStep - dwWaited);
            Sleep(dwSlice);
            dwWaited += dwSlice;
            PumpPendingMessages();
        }
        pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 2, 0);
        OnWizardProgress(2, 0);
    }
    if (pMotor)
        pMotor->RunMotor(false, false);
    pFrame->SendMessage(WM_PROGRESS_IN_STATUS, 1, 0);
    OnWizardProgress(1, 0);
    if (pFinish && pSheet->GetActivePage() == this)
    {
        pFinish->SetWindowText(strFinish);
        pSheet->SetButtons(dwButtons);
    }
    m_bWithdrawing = false;
}

void CWizardPropertyPageHead::OnWizardProgress(int iKind, int iValue)
{
    auto* pProgress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_HEAD));
    if (!pProgress)
        return;
    switch (iKind)
    {
    case 0:
        pProgress->SetRange32(0, iValue);
        pProgress->SetStep(1);
        pProgress->ShowWindow(SW_SHOW);
        break;
    case 1:
        pProgress->ShowWindow(SW_HIDE);
        pProgress->SetPos(0);
        break;
    case 2:
        pProgress->StepIt();
        break;
    default:
        return;
    }
    pProgress->UpdateWindow();
}

int CWizardPropertyPageHead::Start()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet || pSheet->m_bLive)
        return 0;
    CZoltWaitCursor wait;
    const CString strType = m_bAFMChosen ? HEAD_TYPE_AFM : HEAD_TYPE_STM;
    const CString strUnit = m_bAFMChosen ? "V" : "nA";
    CHeadSettings heads[HEAD_COUNT];
    int iActive = 0;
    if (ReadHeadList(heads, &iActive) && iActive >= 0 && iActive < HEAD_COUNT)
    {
        heads[iActive].m_strType = strType;
        heads[iActive].m_strApproach = GetWizardApproach(heads[iActive].m_strApproach, strType);
        RefreshActiveHead(heads, iActive);
    }
    LogMessage("[WIZARD] CWizardPropertyPageHead: Start: %s", strType.GetString());
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame || !pFrame->StartAcquisition(FALSE, strType))
    {
        ShowWizardBox("The Wizard cannot be loaded", "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 1);
        return -1;
    }
    m_bCancelled = false;
    if (const int iWithdraw = GetChangeWithdrawTime(m_bTipChanged, m_bSampleChanged); iWithdraw > 0)
        Withdraw(pFrame, iWithdraw);
    if (m_bCancelled)
    {
        Log(": Start: cancelled during the withdrawal");
        return START_CANCELLED;
    }
    pSheet->m_bLive = true;
    MarkDone(true);
    if (auto* pBar = dynamic_cast<CDialogWizardDA*>(CWizardDAData::GetWizardBar()))
        pBar->SetSetPointUnit(strUnit);
    if (CElectronics* pUnit = GetElectronics())
        pUnit->SetLaser(true, false, false);
    if (pSheet->IsMultiPage())
    {
        pSheet->m_strSetPointUnit = strUnit;
        pSheet->m_bAFM = m_bAFMChosen;
        pSheet->RemovePagesForHead();
    }
    if (CPiezoSettingsManager* pManager = pFrame->GetPiezoSettingsManager())
    {
        pManager->Write();
        if (CPiezoSettings* pActive = pManager->GetActivePiezo())
            pActive->SendToDsp();
    }
    if (CTopo* pTopo = GetTopo())
        pTopo->m_bResumeScan = false;
    pFrame->SetToolBarsForResource(m_bAFMChosen ? IDR_DAFRAME_WIZARD : IDR_DAFRAME_WIZARD_STM, TRUE, FALSE,
                                   0);
    return 0;
}
