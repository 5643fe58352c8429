#include "acquisition/AcquisitionChannelListSource.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"

CAcquisitionChannelListSource::CAcquisitionChannelListSource(CChannelsManagerInput* pInputs,
                                                             CChannelsManagerOutput* pOutputs)
    : m_pInputs(pInputs), m_pOutputs(pOutputs)
{
}

CChannelsManager* CAcquisitionChannelListSource::GetChannelsManager(bool bOutput)
{
    if (bOutput)
        return m_pOutputs;
    return m_pInputs;
}

ChannelListEntry_t CAcquisitionChannelListSource::MakeEntry(CChannel* pChannel)
{
    ChannelListEntry_t entry;
    if (!pChannel)
        return entry;
    entry.pChannel = pChannel;
    entry.strName = pChannel->GetName();
    entry.strPrimaryName = pChannel->GetPrimaryChannelName();
    entry.iPrimaryNumber = pChannel->GetPrimaryNumber();
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    entry.bAcquired = !pInput || pInput->IsAcquired();
    const CChannelInputPrimary* pPrimary = pInput ? pInput->GetInputPrimary() : nullptr;
    entry.bPrimaryStandard =
        pPrimary && pPrimary->m_strGroup == PRIMARY_GROUP_STANDARD && !pPrimary->m_bVirtual;
    return entry;
}

std::vector<ChannelListEntry_t> CAcquisitionChannelListSource::GetChannels(CChannelsManager* pManager)
{
    std::vector<ChannelListEntry_t> arrChannels;
    if (pManager != m_pInputs && pManager != m_pOutputs)
        return arrChannels;
    for (int i = 0; pManager && i < pManager->GetChannelCount(); ++i)
        if (CChannel* pChannel = pManager->GetChannel(i))
            arrChannels.push_back(MakeEntry(pChannel));
    return arrChannels;
}

ChannelListEntry_t CAcquisitionChannelListSource::GetChannelByName(CChannelsManager* pManager,
                                                                   const CString& strName, bool bPrimaryNames)
{
    if (!pManager || (pManager != m_pInputs && pManager != m_pOutputs))
        return {};
    return MakeEntry(pManager->FindChannel(strName, !bPrimaryNames));
}

CString CAcquisitionChannelListSource::GetChannelName(int iPhysicalChannel)
{
    for (int i = 0; m_pOutputs && i < m_pOutputs->GetPrimaryChannelCount(); ++i)
        if (const CChannelPrimary* pPrimary = m_pOutputs->GetPrimaryChannelByIndex(i);
            pPrimary && pPrimary->m_iPhysicalNumber == iPhysicalChannel)
            return pPrimary->m_strName;
    return CString();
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
    return pChannel ? pChannel->PhysicalToDAC(lfValue, iUnit) : 0;
}
