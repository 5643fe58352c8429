#include "acquisition/AcquisitionChannelListSource.h"

#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"

CChannelsManager* CAcquisitionChannelListSource::GetChannelsManager(bool bOutput)
{
    const CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return nullptr;
    return bOutput ? static_cast<CChannelsManager*>(pDoc->GetChannelsManagerOutput())
                   : static_cast<CChannelsManager*>(pDoc->GetChannelsManagerInput());
}

ChannelListEntry_t CAcquisitionChannelListSource::EntryOf(CChannel* pChannel)
{
    ChannelListEntry_t entry;
    if (!pChannel)
        return entry;
    entry.pChannel = pChannel;
    entry.strName = pChannel->GetName();
    entry.strPrimaryName = pChannel->GetPrimaryChannelName();
    entry.iPrimaryNumber = pChannel->GetPrimaryNumber();
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    // An output channel is always there to be driven.
    entry.bAcquired = pInput ? pInput->IsAcquired() : true;
    const auto* pPrimary = dynamic_cast<const CChannelInputPrimary*>(pChannel->GetPrimary());
    entry.bPrimaryStandard =
        pPrimary && pPrimary->m_strGroup == PRIMARY_GROUP_STANDARD && !pPrimary->m_bVirtual;
    return entry;
}

std::vector<ChannelListEntry_t> CAcquisitionChannelListSource::GetChannels(CChannelsManager* pManager)
{
    std::vector<ChannelListEntry_t> arrEntries;
    const int iCount = pManager ? pManager->GetChannelCount() : 0;
    arrEntries.reserve(static_cast<std::size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
        if (CChannel* pChannel = pManager->GetChannel(i))
            arrEntries.push_back(EntryOf(pChannel));
    return arrEntries;
}

ChannelListEntry_t CAcquisitionChannelListSource::GetChannelByName(CChannelsManager* pManager,
                                                                   const CString& strName, bool bPrimaryNames)
{
    return EntryOf(pManager ? pManager->FindChannel(strName, !bPrimaryNames) : nullptr);
}

CString CAcquisitionChannelListSource::GetChannelName(int iPhysicalChannel)
{
    return GetForwardChannelName(iPhysicalChannel);
}

int CAcquisitionChannelListSource::GetUnitIndex(CChannel* pChannel)
{
    return pChannel ? pChannel->GetUnitIndex() : -1;
}

int CAcquisitionChannelListSource::FindUnit(CChannel* pChannel, const CString& strUnit)
{
    return pChannel ? pChannel->FindUnit(strUnit) : -1;
}

double CAcquisitionChannelListSource::DACToPhysicalForUnit(CChannel* pChannel, int iCode, int iUnit)
{
    return pChannel ? pChannel->DACToPhysical(iCode, iUnit) : 0.0;
}

int CAcquisitionChannelListSource::PhysicalToDACForUnit(CChannel* pChannel, double lfValue, int iUnit)
{
    if (!pChannel)
        return 0;
    const int iCode = pChannel->PhysicalToDAC(lfValue, iUnit);
    return iCode < -DAC_CODE_LIMIT ? -DAC_CODE_LIMIT : (iCode > DAC_CODE_LIMIT ? DAC_CODE_LIMIT : iCode);
}
