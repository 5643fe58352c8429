#include "console/PropertyPageChannelsManagerInput.h"

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "console/PropertySheetChannelsManagerInput.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPropertyPageChannelsManagerInput, CPropertyPageChannelsManager)
ON_COMMAND(IDC_CHECK_CHANNELS_MANAGER_ACTIVE, &CPropertyPageChannelsManagerInput::OnActive)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL,
           &CPropertyPageChannelsManagerInput::OnSelChangeAssociated)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_NEW_CHANNEL, &CPropertyPageChannelsManagerInput::OnNewChannel)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_REMOVE_CHANNEL, &CPropertyPageChannelsManagerInput::OnRemoveChannel)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK,
           &CPropertyPageChannelsManagerInput::OnDefaultFeedback)
ON_COMMAND(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC,
           &CPropertyPageChannelsManagerInput::OnDefaultFeedbackDynamic)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK,
                     &CPropertyPageChannelsManagerInput::OnUpdateDefaultFeedback)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC,
                     &CPropertyPageChannelsManagerInput::OnUpdateDefaultFeedback)
END_MESSAGE_MAP()

namespace
{
bool Converts(const CString& strFrom, const char* pszTo)
{
    return ConvertUnitFactor(strFrom.GetString(), pszTo) != -1.0;
}

// The deflection's length and force units are the force calibration's while its zero force level
// is applied to the set points.
bool IsForceCalibrationApplied()
{
    const CForceCaliData* pCalibration = GetForceCaliData();
    return pCalibration && pCalibration->IsCalibrationOn();
}
} // namespace

CPropertyPageChannelsManagerInput::CPropertyPageChannelsManagerInput(
    CPropertySheetChannelsManagerInput* pSheet, CChannel* pChannel, int iUnit)
    : CPropertyPageChannelsManager(pSheet, pChannel, iUnit, std::make_unique<CChannelInput>()),
      m_pInputSheet(pSheet)
{
}

CChannelInput* CPropertyPageChannelsManagerInput::GetInputCopy() const
{
    return static_cast<CChannelInput*>(m_pEditedChannel.get());
}

CChannelsManager* CPropertyPageChannelsManagerInput::GetManager() const
{
    return GetChannelsManagerInput();
}

bool CPropertyPageChannelsManagerInput::IsActive() const
{
    return GetInputCopy()->IsEnabled();
}

void CPropertyPageChannelsManagerInput::SetActive(bool bActive)
{
    GetInputCopy()->SetEnabled(bActive);
    UpdateActiveLed();
}

bool CPropertyPageChannelsManagerInput::IsReverse() const
{
    return GetInputCopy()->IsReverse();
}

void CPropertyPageChannelsManagerInput::UpdateCaption()
{
    SetCaption(GetInputCopy()->GetPrimaryGroup() + "::" + GetChannelName() + " (" + GetUnitName() + ")");
}

void CPropertyPageChannelsManagerInput::UpdateConversionLabels()
{
    SetDlgItemText(IDC_STATIC_CHANNELS_MANAGER_FACTOR, "Conversion factor (" + GetUnitName() + " / Vinput):");
    SetDlgItemText(IDC_STATIC_CHANNELS_MANAGER_OFFSET,
                   "Offset (" + GetUnitName() + " that are 0 input volts):");
}

bool CPropertyPageChannelsManagerInput::IsFactorLocked() const
{
    const CString strUnit = GetUnitName();
    const CString strPrimary = GetPrimaryName();
    return (strPrimary == "Topography" && Converts(strUnit, UNIT_TEXT_ANGSTROM)) ||
           (strPrimary == "Stiffness" && (Converts(strUnit, "nN/nm") || Converts(strUnit, "V/nm"))) ||
           (Converts(strUnit, "nA") && IsSTMHead()) ||
           (Converts(strUnit, "KHz") && strPrimary == "Channel 12") ||
           (Converts(strUnit, "nA") && GetInputCopy()->IsVariableGainConverterChannel()) ||
           (strPrimary == "Channel 1" && (Converts(strUnit, "nm") || Converts(strUnit, "nN")) &&
            IsForceCalibrationApplied());
}

void CPropertyPageChannelsManagerInput::UpdateFactorOffsetLock()
{
    const bool bLocked = IsFactorLocked();
    if (bLocked)
        ShowFactor(GetFactor());
    EnableControl(IDC_EDIT_CHANNELS_MANAGER_FACTOR, !bLocked);
    EnableControl(IDC_EDIT_CHANNELS_MANAGER_OFFSET, !bLocked);
}

void CPropertyPageChannelsManagerInput::FillAssociatedChannels()
{
    // Every input primary, but the jumping-plus ones of an STM head.
    FillPrimaryList(
        [](const CChannelPrimary& primary, bool bSTM)
        {
            const auto* pInput = dynamic_cast<const CChannelInputPrimary*>(&primary);
            return pInput && !(bSTM && pInput->m_strGroup == PRIMARY_GROUP_JUMPING_PLUS);
        });
}

void CPropertyPageChannelsManagerInput::ShowControls()
{
    CPropertyPageChannelsManager::ShowControls();
    UpdateActiveLed();
    const bool bFeedbackChannel = GetInputCopy()->HasChannelNumber() && GetInputCopy()->IsAcquired();
    SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK,
             bFeedbackChannel && GetInputSheet()->IsDefaultFeedbackPage(this));
    SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC,
             bFeedbackChannel && GetInputSheet()->IsDefaultFeedbackPageDynamic(this));
}

void CPropertyPageChannelsManagerInput::UpdateActiveLed()
{
    const CChannelInput* pCopy = GetInputCopy();
    m_ledActive.SetLit(pCopy->IsEnabled());
    if (pCopy->IsEnabled())
        m_ledActive.SetColourState(pCopy->IsAcquired() ? CLedButton::STATE_ON : CLedButton::STATE_WAITING);
}

BOOL CPropertyPageChannelsManagerInput::OnInitDialog()
{
    CPropertyPageChannelsManager::OnInitDialog();
    m_ledActive.AttachToItem(IDC_CHECK_CHANNELS_MANAGER_ACTIVE, this);
    UpdateActiveLed();
    if (IsSTMHead())
    {
        ShowControl(IDC_STATIC_DEFAULT_FEEDBACK_CHANNEL, false);
        ShowControl(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC, false);
        SetDlgItemText(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK, "Default feedback channel");
    }
    SetModified(false);
    return TRUE;
}

void CPropertyPageChannelsManagerInput::ToggleActive()
{
    const bool bActive = !IsActive();
    if (!bActive && !GetInputSheet()->IsOtherChannelActive(GetChannelName()))
    {
        SetActive(true);
        ShowMessageBox(CPropertySheetChannelsManagerInput::NO_ACTIVE_CHANNEL_TEXT,
                       MB_OK | MB_ICONINFORMATION);
        return;
    }
    SetActive(bActive);
}

void CPropertyPageChannelsManagerInput::OnActive()
{
    const CChannel* pChannel = GetManagerChannel();
    const CFeedback* pFeedback = GetFeedback();
    bool bRefused = false;
    if (pChannel && pFeedback && pFeedback->IsOn() && pFeedback->GetChannel() == pChannel)
    {
        ShowMessageBox(FEEDBACK_CHANNEL_TEXT, MB_OK | MB_ICONEXCLAMATION);
        bRefused = true;
    }
    for (int i = 0; i < 3 && pChannel && !bRefused; ++i)
        if (const C2ndFeedback* pLoop = Get2ndFeedback(i);
            pLoop && pLoop->IsOn() && pLoop->GetInputChannel() == pChannel)
        {
            ShowMessageBox(AUX_FEEDBACK_CHANNEL_TEXT, MB_OK | MB_ICONEXCLAMATION);
            bRefused = true;
        }
    if (bRefused)
    {
        UpdateActiveLed();
        return;
    }
    const bool bBefore = IsActive();
    ToggleActive();
    if (IsActive() == bBefore)
        return;
    GetInputSheet()->ShareActive(this);
    SetModified(true);
}

void CPropertyPageChannelsManagerInput::OnSelChangeAssociated()
{
    if (m_bFilling)
        return;
    SetModified(true);
    TakeControls();
    UpdateCaption();
    UpdateFactorOffsetLock();
}

void CPropertyPageChannelsManagerInput::OnNewChannel()
{
    GetInputSheet()->NewChannel();
}

void CPropertyPageChannelsManagerInput::OnRemoveChannel()
{
    if (GetInputSheet()->RemoveActivePage())
        ClearPrimaryDefaultFlag();
}

void CPropertyPageChannelsManagerInput::OnDefaultFeedback()
{
    if (!GetInputSheet()->IsDefaultFeedbackPage(this))
    {
        GetInputSheet()->SetDefaultFeedbackPage(this);
        SetModified(true);
    }
    SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK, true);
}

void CPropertyPageChannelsManagerInput::OnDefaultFeedbackDynamic()
{
    if (!GetInputSheet()->IsDefaultFeedbackPageDynamic(this))
    {
        GetInputSheet()->SetDefaultFeedbackPageDynamic(this);
        SetModified(true);
    }
    SetCheck(IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC, true);
}

void CPropertyPageChannelsManagerInput::OnUpdateDefaultFeedback(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetInputCopy()->HasChannelNumber() && GetInputCopy()->IsAcquired());
}
