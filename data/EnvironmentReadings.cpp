#include "data/EnvironmentReadings.h"

#include <atomic>

namespace
{
std::atomic<EnvironmentReadingsSource> g_pfnSource{nullptr};
} // namespace

CArray<EnvironmentReading_t> CollectEnvironmentReadings()
{
    CArray<EnvironmentReading_t> readings;
    if (const EnvironmentReadingsSource pfnSource = g_pfnSource.load())
        pfnSource(readings);
    return readings;
}

void SetEnvironmentReadingsSource(EnvironmentReadingsSource pfnSource)
{
    g_pfnSource.store(pfnSource);
}
