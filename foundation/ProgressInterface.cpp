#include "foundation/ProgressInterface.h"

#include <atomic>

namespace
{
std::atomic<ProgressMaker_t> s_pMaker{nullptr};
} // namespace

void SetProgressMaker(ProgressMaker_t pMaker)
{
    s_pMaker.store(pMaker, std::memory_order_release);
}

std::unique_ptr<CProgressInterface> MakeProgress(const CString& title, int iUpperLimit)
{
    const ProgressMaker_t pMaker = s_pMaker.load(std::memory_order_acquire);
    return std::unique_ptr<CProgressInterface>(pMaker ? pMaker(title, iUpperLimit) : nullptr);
}
