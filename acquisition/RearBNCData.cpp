#include "acquisition/RearBNCData.h"

#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "dsp/DPRam.h"

namespace
{
constexpr int FIRST_CHANNEL = 12;
constexpr int FIRST_VALUE_PARAMETER = 213;
} // namespace

CChannel* CRearBNCData::FindOutputChannel(unsigned k)
{
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    if (!pOutputs || k >= OUTPUTS)
        return nullptr;
    // By the board's channel: the user names the output itself ("CH 12" by default).
    return pOutputs->FindChannel(GetChannelName(FIRST_CHANNEL + static_cast<int>(k)), false);
}

void CRearBNCData::WriteToBoard(CDPRam& dpram) const
{
    for (unsigned k = 0; k < OUTPUTS; ++k)
    {
        const CChannel* pChannel = FindOutputChannel(k);
        const auto* pOutput = dynamic_cast<const CChannelOutput*>(pChannel);
        const int iDAC = pChannel ? pChannel->PhysicalToDAC(GetOutputValue(k)) : 0;
        const int iParameter = FIRST_VALUE_PARAMETER + 2 * static_cast<int>(k);
        dpram.SetDPRamParameter(iDAC, iParameter, TRUE);
        dpram.SetDPRamParameter(pOutput && pOutput->GetUsage() == OUTPUT_USAGE_NONE ? 1 : 0, iParameter + 1,
                                TRUE);
    }
}
