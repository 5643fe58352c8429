#include "acquisition/GlobalAccessors.h"

#include <atomic>

namespace
{
std::atomic<CDsp*> s_pDsp{nullptr};
} // namespace

CDsp* GetDsp()
{
    return s_pDsp.load(std::memory_order_acquire);
}

void SetDsp(CDsp* pDsp)
{
    s_pDsp.store(pDsp, std::memory_order_release);
}

CAcquisitionSettings* GetAcquisitionSettings()
{
    return nullptr;
}
