#include "foundation/DumpRoot.h"

#include <atomic>

namespace
{
std::atomic<CDumpRoot*> s_pRoot{nullptr};
} // namespace

CDumpRoot* GetDumpRoot()
{
    return s_pRoot.load(std::memory_order_acquire);
}

void SetDumpRoot(CDumpRoot* pRoot)
{
    s_pRoot.store(pRoot, std::memory_order_release);
}
