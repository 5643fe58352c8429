#include "modes/wizard/WizardPropertyPagePhotodiode.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Rounding.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr int INPUT_NORMAL = 1;
constexpr int INPUT_LATERAL = 2;
constexpr int INPUT_SUM = 3;
constexpr int INPUTS = 18;

const char* StateText(int iState)
{
    switch (iState)
    {
    case WIZARD_PHOTODIODE_GOOD:
        return "Good: you can go on.";
    case WIZARD_PHOTODIODE_ACCEPTABLE:
        return "Acceptable: check the laser before you go on.";
    default:
        return "Bad: adjust the laser and the photodiode.";
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertyPagePhotodiode, CWizardPropertyPage)
ON_MESSAGE(WM_PHOTODIODE_VALUE, &CWizardPropertyPagePhotodiode::OnPhotodiodeValue)
ON_MESSAGE(WM_PHOTODIODE_TUNE, &CWizardPropertyPagePhotodiode::OnPhotodiodeTune)
END_MESSAGE_MAP()

CWizardPropertyPagePhotodiode::CWizardPropertyPagePhotodiode()
    : CWizardPropertyPage(
          IDD_PROPPAGE_WIZARD_PAGE_PHOTODIODE, WIZARD_STEP_PHOTODIODE,
          "Turn the photodiode's screws until the spot is centred: the normal and the lateral "
          "signals near 0 V and the sum as large as it gets.",
          {
              {"Button", "Position", BS_GROUPBOX, 4, 52, 322, 80, IDC_STATIC},
              {"Static", "", SS_LEFT, 12, 66, 300, 12, IDC_STATIC_PHOTODIODE_BALL},
              {"Static", "", SS_LEFT, 12, 86, 300, 36, IDC_STATIC_PHOTODIODE_VALUES},
          })
{
}

CWizardPropertyPagePhotodiode::~CWizardPropertyPagePhotodiode()
{
    if (GetSafeHwnd() && GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
}

BOOL CWizardPropertyPagePhotodiode::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(3, 3);
    if (CWizardDAData* pData = GetWizardDAData())
        pData->m_iPhotodiodeState = WIZARD_PHOTODIODE_BAD;
    if (pSheet)
        pSheet->SetButtons(pSheet->IsMultiPage() ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
    SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, GetSafeHwnd());
    if (CThreadDSP* pThread = GetThreadDSP(); pThread && pThread->GetAction() != THREAD_DO_PHOTODIODE_TUNE)
        pThread->SetAction(THREAD_DO_PHOTODIODE_TUNE);
    MarkDone(false);
    ShowState();
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPagePhotodiode::StopTune()
{
    if (CThreadDSP* pThread = GetThreadDSP(); pThread && pThread->GetAction() == THREAD_DO_PHOTODIODE_TUNE)
        pThread->SetAction(THREAD_DO_SCANXY);
    if (GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
}

LRESULT CWizardPropertyPagePhotodiode::OnPhotodiodeTune(WPARAM wParam, LPARAM)
{
    // 1: a reading of the three signals is in the inputs.
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (wParam != 1 || !pInputs)
        return 0;
    for (const int iInput : {INPUT_NORMAL, INPUT_LATERAL, INPUT_SUM})
        OnPhotodiodeValue(static_cast<WPARAM>(iInput), static_cast<LPARAM>(pInputs->GetLastValue(iInput)));
    return 0;
}

LRESULT CWizardPropertyPagePhotodiode::OnPhotodiodeValue(WPARAM wParam, LPARAM lParam)
{
    int iInput = static_cast<int>(wParam);
    if (iInput < 1 || iInput > INPUTS)
        iInput = 1;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel = pInputs ? pInputs->GetChannelByNumber(iInput) : nullptr;
    const double lfRaw = static_cast<double>(lParam);
    const double lfValue =
        RoundToSignificantDigits(pChannel ? pChannel->DACToPhysical(lfRaw) : lfRaw / 3276.8, 2);
    if (iInput == INPUT_NORMAL)
        m_lfNormal = lfValue;
    else if (iInput == INPUT_LATERAL)
        m_lfLateral = lfValue;
    else if (iInput == INPUT_SUM)
        m_lfSum = lfValue;
    CWizardDAData* pData = GetWizardDAData();
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pData || !pSheet)
        return 0;
    const int iState = CWizardPropertySheet::IsSimulated()
                           ? WIZARD_PHOTODIODE_GOOD
                           : pData->ClassifyPhotodiode(m_lfNormal, m_lfLateral, m_lfSum);
    if (iState != pData->m_iPhotodiodeState)
    {
        pData->m_iPhotodiodeState = iState;
        if (iState != WIZARD_PHOTODIODE_BAD)
            pSheet->SetButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
        else
            pSheet->SetButtons(pSheet->IsMultiPage() ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_DISABLEDFINISH);
    }
    ShowState();
    return 0;
}

void CWizardPropertyPagePhotodiode::ShowState()
{
    const CWizardDAData* pData = GetWizardDAData();
    SetItemText(IDC_STATIC_PHOTODIODE_BALL,
                StateText(pData ? pData->m_iPhotodiodeState : WIZARD_PHOTODIODE_BAD));
    CString strValues;
    strValues.Format("Normal force: %g V\nLateral force: %g V\nOptical power (sum): %g V", m_lfNormal,
                     m_lfLateral, m_lfSum);
    SetItemText(IDC_STATIC_PHOTODIODE_VALUES, strValues);
}

LRESULT CWizardPropertyPagePhotodiode::OnWizardNext()
{
    CWizardDAData* pData = GetWizardDAData();
    if (!pData || !pData->AcceptPhotodiodeState(pData->m_iPhotodiodeState, true))
    {
        MarkDone(false);
        return -1;
    }
    MarkDone(true);
    StopTune();
    return 0;
}

LRESULT CWizardPropertyPagePhotodiode::OnWizardBack()
{
    StopTune();
    return 0;
}

BOOL CWizardPropertyPagePhotodiode::OnWizardFinish()
{
    StopTune();
    return CWizardPropertyPage::OnWizardFinish();
}

BOOL CWizardPropertyPagePhotodiode::OnQueryCancel()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return FALSE;
    if (pSheet->IsMultiPage() &&
        ShowWizardBox("Do you want to exit the Zolt Wizard?", "Acquisition Wizard - Cancel", MB_YESNO,
                      MB_USERICON, 1) != IDYES)
        return FALSE;
    StopTune();
    pSheet->m_bAskOnCancel = false;
    return CWizardPropertyPage::OnQueryCancel();
}

void CWizardPropertyPagePhotodiode::PageDone()
{
    Log(": PageDone");
    CWizardDAData* pData = GetWizardDAData();
    const bool bDone = CWizardPropertySheet::IsSimulated() || (pData && pData->CheckPhotodiode(true));
    MarkDone(bDone);
    ReportDone();
}
