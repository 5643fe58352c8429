#include "console/LiveLayerSources.h"

namespace
{
const LiveLayerSources_t* s_pSources = nullptr;
} // namespace

void SetLiveLayerSources(const LiveLayerSources_t* pSources)
{
    s_pSources = pSources;
}

const LiveLayerSources_t* GetLiveLayerSources()
{
    return s_pSources;
}
