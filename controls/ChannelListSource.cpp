#include "controls/ChannelListSource.h"

namespace
{
CChannelListSource* g_pChannelListSource = nullptr;
} // namespace

CChannelListSource* GetChannelListSource()
{
    return g_pChannelListSource;
}

void SetChannelListSource(CChannelListSource* pSource)
{
    g_pChannelListSource = pSource;
}
