#include "acquisition/ChannelsManagerOutput.h"

#include <new>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelOutputPrimary.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/PanelNotices.h"

CStringsArray CChannelsManagerOutput::GetPrimaryChannelNames() const
{
    CStringsArray arrNames;
    for (int n = 1; n <= GetPhysicalChannelCount(); ++n)
    {
        CString strName;
        strName.Format("Channel %d", n);
        arrNames.Add(strName);
    }
    return arrNames;
}

void CChannelsManagerOutput::CreatePrimaryChannels()
{
    for (int n = 1; n <= GetPhysicalChannelCount(); ++n)
    {
        CString strName;
        strName.Format("Channel %d", n);
        AddPrimary(std::make_unique<CChannelOutputPrimary>(strName, n - 1));
    }
}

CString CChannelsManagerOutput::GetDefaultFileName() const
{
    return IsActiveHeadSTM() ? "stm_out.cma" : "afm_out.cma";
}

std::unique_ptr<CChannel> CChannelsManagerOutput::NewChannel() const
{
    return std::unique_ptr<CChannel>(new (std::nothrow) CChannelOutput);
}

int CChannelsManagerOutput::SelectDefaultChannel()
{
    m_iReferenceDataIndex = 0;
    return 0;
}

void CChannelsManagerOutput::UpdateBiasFactors()
{
    CChannel* pBias = GetChannelByName("Channel 4", false);
    if (!pBias)
        return;
    double lfGain = 1.0;
    ReadActiveHead([&lfGain](const CHeadSettings& head) { lfGain = head.GetBiasGain(); });
    if (pBias->GetUnitCount() > 0)
        pBias->SetFactor(lfGain * 1000.0, 0);
    if (pBias->GetUnitCount() > 1)
        pBias->SetFactor(lfGain, 1);
}

bool CChannelsManagerOutput::TakeLoadedChannels(const CString& strPrimaryName,
                                                std::vector<std::unique_ptr<CChannel>>& arrLoaded,
                                                bool bCreateAndAdd)
{
    bool bTaken = false;
    for (std::unique_ptr<CChannel>& pLoaded : arrLoaded)
    {
        if (!pLoaded || pLoaded->GetPrimaryChannelName() != strPrimaryName)
            continue;
        bTaken = true;
        if (CChannel* pDefault = CreateDefaultChannel(strPrimaryName, true, bCreateAndAdd))
        {
            pDefault->SetName(pLoaded->GetName());
            continue;
        }
        // Without a default set the output keeps the plain volts of its placeholder.
        pLoaded->RemoveAllUnits();
        pLoaded->SetUnit("V", 1.0, 0.0, -1);
        AddChannel(std::move(pLoaded));
    }
    return bTaken;
}

void CChannelsManagerOutput::NotifyChannelsChanged(bool bAll)
{
    NotifyPanel(PANEL_NOTICE_OUTPUT_CHANNELS);
    CChannelsManager::NotifyChannelsChanged(bAll);
}
