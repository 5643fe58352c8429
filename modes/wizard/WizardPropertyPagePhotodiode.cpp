#include "modes/wizard/WizardPropertyPagePhotodiode.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PhotodiodeData.h"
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
constexpr COLORREF POWER_BAR_COLOR = RGB(0, 0, 240);
constexpr int TIP_DISPLAY_MS = 100000;
constexpr WPARAM TUNE_READING = 1;
constexpr WPARAM TUNE_ENDED = 2;

CPhotodiodeData* PhotodiodeData()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_pPhotodiodeData : nullptr;
}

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
              {"Button", "Position", BS_GROUPBOX, 4, 52, 124, 146, IDC_STATIC},
              {"Button", "", BS_OWNERDRAW, 10, 64, 112, 128, IDC_BUTTON_TARGET},
              {"Button", "", BS_OWNERDRAW, 136, 56, 186, 16, IDC_STATIC_PHOTODIODE_BALL},
              {"Static", "", SS_LEFT, 136, 80, 150, 36, IDC_STATIC_PHOTODIODE_VALUES},
              {"Static", "Optical\npower", SS_CENTER, 286, 80, 40, 18, IDC_STATIC},
              {"Button", "", BS_OWNERDRAW, 300, 100, 12, 96, IDC_BUTTON_PHOTODIODE_BAR},
          })
{
}

CWizardPropertyPagePhotodiode::~CWizardPropertyPagePhotodiode()
{
    if (GetSafeHwnd() && GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
}

BOOL CWizardPropertyPagePhotodiode::OnInitDialog()
{
    CWizardPropertyPage::OnInitDialog();
    m_target.SubclassDlgItem(IDC_BUTTON_TARGET, this);
    m_lamp.AttachToItem(IDC_STATIC_PHOTODIODE_BALL, this);
    m_powerBar.SubclassDlgItem(IDC_BUTTON_PHOTODIODE_BAR, this);
    m_powerBar.m_bVertical = true;
    m_powerBar.m_bScaleStrip = false;
    m_powerBar.SetBarColor(POWER_BAR_COLOR);
    m_powerBar.SetLevels(-1, -1);
    m_lamp.SetLit(true);
    // The new user reads these while aligning: they stay up as long as the pointer does.
    const struct
    {
        UINT nID;
        const char* pszTip;
    } tips[] = {{IDC_STATIC_PHOTODIODE_BALL, "If it's green you will be \nin a good position to continue."},
                {IDC_BUTTON_TARGET, "Photodiode position's window."},
                {IDC_BUTTON_PHOTODIODE_BAR, "Optical Power."}};
    for (const auto& tip : tips)
        AddToolTipWithDuration(tip.nID, tip.pszTip, TIP_DISPLAY_MS);
    return TRUE;
}

int CWizardPropertyPagePhotodiode::LampState(int iPhotodiodeState)
{
    switch (iPhotodiodeState)
    {
    case WIZARD_PHOTODIODE_GOOD:
        return CLedButton::STATE_ON;
    case WIZARD_PHOTODIODE_ACCEPTABLE:
        return CLedButton::STATE_WAITING;
    default:
        return CLedButton::STATE_ALARM;
    }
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
    m_target.m_bDrawSpot = true;
    m_powerBar.SetLevels(-1, -1);
    if (CPhotodiodeData* pPhotodiode = PhotodiodeData())
    {
        pPhotodiode->UpdateChannels();
        pPhotodiode->m_iSpotX = pPhotodiode->m_iSpotY = 0;
        m_target.SetSpot(0, 0, 0, 0, true);
        // The photodiode's own hand-over: the scan stopped, the tip to the line's centre, and the
        // thread's action before the tune kept for its end.
        if (!pPhotodiode->IsTuneRunning() && GetThreadDSP() && !pPhotodiode->StartTune(true))
            Log(": the photodiode tune did not start");
    }
    MarkDone(false);
    ShowState();
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPagePhotodiode::StopTune()
{
    if (CPhotodiodeData* pPhotodiode = PhotodiodeData())
        pPhotodiode->StopTuneIfRunning();
    if (GetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_PHOTODIODE_DIALOG, nullptr);
    m_target.m_bDrawSpot = false;
    if (m_target.GetSafeHwnd())
        m_target.Invalidate(TRUE);
}

LRESULT CWizardPropertyPagePhotodiode::OnPhotodiodeTune(WPARAM wParam, LPARAM)
{
    // 1: a reading of the three signals is in the inputs; 2: the tune ended.
    if (wParam == TUNE_ENDED)
    {
        m_target.m_bDrawSpot = false;
        m_target.Invalidate(TRUE);
        m_powerBar.SetLevels(-1, -1);
        return 0;
    }
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (wParam != TUNE_READING || !pInputs)
        return 0;
    if (CPhotodiodeData* pPhotodiode = PhotodiodeData())
    {
        m_target.FollowReadings(*pPhotodiode);
        m_powerBar.SetLevels(
            CPhotodiodeData::GetSumLevel(CPhotodiodeData::GetLastReading(pPhotodiode->GetChannelSum())), -1);
    }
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
    const int iState = pData ? pData->m_iPhotodiodeState : WIZARD_PHOTODIODE_BAD;
    SetItemText(IDC_STATIC_PHOTODIODE_BALL, StateText(iState));
    m_lamp.SetColourState(LampState(iState));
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
