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

int CLithoCodeManager::GetDrawingConfigIndex(const CString& strName) const
{
    for (int i = 0; i < m_arrDrawingConfigNames.GetSize(); ++i)
        if (m_arrDrawingConfigNames[i].CompareNoCase(strName) == 0)
            return i;
    return -1;
}

CLithoCodeManager* GetLithoCodeManager()
{
    return s_pLithoCodeManager.load(std::memory_order_acquire);
}

void SetLithoCodeManager(CLithoCodeManager* pManager)
{
    s_pLithoCodeManager.store(pManager, std::memory_order_release);
}
