#include "acquisition/CurveAcqSettings.h"

#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"

namespace
{
constexpr int DEFAULT_OUTPUT_INDEX = 3;
} // namespace

void CCurveAcqSettings::SetOutputChannel(CChannel* pChannel)
{
    if (!pChannel)
    {
        const CChannelsManagerOutput* pManager = GetChannelsManagerOutput();
        pChannel = pManager ? pManager->GetChannel(DEFAULT_OUTPUT_INDEX) : nullptr;
    }
    m_pOutputChannel = pChannel;
}
