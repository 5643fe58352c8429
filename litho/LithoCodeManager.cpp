#include "litho/LithoCodeManager.h"

#include <atomic>

namespace
{
std::atomic<CLithoCodeManager*> s_pLithoCodeManager{nullptr};
}

CLithoCodeManager::CLithoCodeManager()
{
    SymbolTableInit(&m_symbols);
}

CLithoCodeManager::~CLithoCodeManager()
{
    SymbolTableDestroy(&m_symbols);
}

CLithoCodeManager* GetLithoCodeManager()
{
    return s_pLithoCodeManager.load(std::memory_order_acquire);
}

void SetLithoCodeManager(CLithoCodeManager* pManager)
{
    s_pLithoCodeManager.store(pManager, std::memory_order_release);
}
