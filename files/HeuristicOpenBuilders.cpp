#include "files/HeuristicOpenBuilders.h"

#include <atomic>

namespace
{
std::atomic<CHeuristicOpenBuilders*> g_pHeuristicOpenBuilders{nullptr};
} // namespace

CHeuristicOpenBuilders* GetHeuristicOpenBuilders()
{
    return g_pHeuristicOpenBuilders.load();
}

void SetHeuristicOpenBuilders(CHeuristicOpenBuilders* pBuilders)
{
    g_pHeuristicOpenBuilders.store(pBuilders);
}
