#include "acquisition/ClosedLoopWords.h"

#include <cmath>
#include <limits>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManager.h"
#include "foundation/Logger.h"

float ClosedLoopFloat(double lfValue, int iParameter)
{
    if (!std::isfinite(lfValue) || std::fabs(lfValue) > std::numeric_limits<float>::max())
    {
        LogMessage("[CThreadDSP::WriteScanParameters] Closed-loop float parameter %d has no finite value: 0",
                   iParameter);
        return 0.0f;
    }
    return static_cast<float>(lfValue);
}

int ClosedLoopOffset(double lfValue)
{
    if (std::isnan(lfValue))
        return 0;
    constexpr double LIMIT = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::fmax(-LIMIT, std::fmin(lfValue, LIMIT))));
}

CChannel* FindStoredChannel(const CChannelsManager* pManager, const CString& strName)
{
    return pManager && !strName.IsEmpty() ? pManager->FindChannel(strName) : nullptr;
}

CChannel* FirstExistingChannel(const CChannelsManager* pManager, const int* piNumbers, int iCount)
{
    for (int i = 0; pManager && i < iCount; ++i)
        if (CChannel* pChannel = pManager->GetChannelByNumber(piNumbers[i]))
            return pChannel;
    return nullptr;
}

CString ChannelName(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetName() : CString();
}

int ChannelNumber(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetPrimaryNumber() : -1;
}
