#include "data/GraphDocumentOpener.h"

#include <atomic>

namespace
{
std::atomic<CGraphDocumentOpener*> s_pOpener{nullptr};
} // namespace

CGraphDocumentOpener* GetGraphDocumentOpener()
{
    return s_pOpener.load(std::memory_order_acquire);
}

void SetGraphDocumentOpener(CGraphDocumentOpener* pOpener)
{
    s_pOpener.store(pOpener, std::memory_order_release);
}

CView* FindViewOfGraph(const CGraph* pGraph)
{
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    return pOpener && pGraph ? pOpener->FindViewOfGraph(pGraph) : nullptr;
}
