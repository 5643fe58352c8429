#include "data/CurveProcessDialogs.h"

#include <atomic>

namespace
{
std::atomic<CCurveProcessDialogs*> s_pDialogs{nullptr};
} // namespace

CCurveProcessDialogs* GetCurveProcessDialogs()
{
    return s_pDialogs.load(std::memory_order_acquire);
}

void SetCurveProcessDialogs(CCurveProcessDialogs* pDialogs)
{
    s_pDialogs.store(pDialogs, std::memory_order_release);
}
