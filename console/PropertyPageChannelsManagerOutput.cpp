#include "console/PropertyPageChannelsManagerOutput.h"

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "resources/Resource.h"

CPropertyPageChannelsManagerOutput::CPropertyPageChannelsManagerOutput(CPropertySheetChannelsManager* pSheet,
                                                                       CChannel* pChannel, int iUnit)
    : CPropertyPageChannelsManager(pSheet, pChannel, iUnit, std::make_unique<CChannelOutput>())
{
}

CChannelsManager* CPropertyPageChannelsManagerOutput::GetManager() const
{
    return GetChannelsManagerOutput();
}

void CPropertyPageChannelsManagerOutput::UpdateConversionLabels()
{
    SetDlgItemText(IDC_STATIC_CHANNELS_MANAGER_FACTOR,
                   "Conversion factor (" + GetUnitName() + " / Voutput):");
    SetDlgItemText(IDC_STATIC_CHANNELS_MANAGER_OFFSET,
                   "Offset (" + GetUnitName() + " that are 0 output volts):");
}

void CPropertyPageChannelsManagerOutput::FillAssociatedChannels()
{
    FillPrimaryList([](const CChannelPrimary& /*primary*/, bool /*bSTM*/) { return true; });
}

BOOL CPropertyPageChannelsManagerOutput::OnInitDialog()
{
    CPropertyPageChannelsManager::OnInitDialog();
    for (const UINT nID :
         {IDC_BUTTON_CHANNELS_MANAGER_NEW_CHANNEL, IDC_BUTTON_CHANNELS_MANAGER_REMOVE_CHANNEL,
          IDC_STATIC_DEFAULT_FEEDBACK_CHANNEL, IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK,
          IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_FEEDBACK_DYNAMIC, IDC_CHECK_CHANNELS_MANAGER_ACTIVE})
        ShowControl(nID, false);
    for (const UINT nID : {IDC_BUTTON_CHANNELS_MANAGER_DEFAULT_UNIT, IDC_COMBO_CHANNELS_MANAGER_UNIT,
                           IDC_EDIT_CHANNELS_MANAGER_FACTOR, IDC_EDIT_CHANNELS_MANAGER_OFFSET,
                           IDC_COMBO_CHANNELS_MANAGER_ASSOCIATED_CHANNEL, IDC_EDIT_CHANNELS_MANAGER_NAME})
        EnableControl(nID, false);
    return TRUE;
}
