#include "data/AcquiredCurvesCounter.h"

#include <atomic>

namespace
{
std::atomic<CAcquiredCurvesCounter*> s_pCounter{nullptr};
} // namespace

CAcquiredCurvesCounter* GetAcquiredCurvesCounter()
{
    return s_pCounter.load(std::memory_order_acquire);
}

void SetAcquiredCurvesCounter(CAcquiredCurvesCounter* pCounter)
{
    s_pCounter.store(pCounter, std::memory_order_release);
}
