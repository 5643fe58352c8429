#include "acquisition/ScanBarInterface.h"

#include <atomic>

namespace
{
std::atomic<CScanBarInterface*> s_pScanBar{nullptr};
} // namespace

CScanBarInterface* GetScanBarInterface()
{
    return s_pScanBar.load(std::memory_order_acquire);
}

void SetScanBarInterface(CScanBarInterface* pBar)
{
    s_pScanBar.store(pBar, std::memory_order_release);
}
