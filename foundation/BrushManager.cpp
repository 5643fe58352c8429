#include "foundation/BrushManager.h"

#include <new>

#include "foundation/Logger.h"
#include "platform/ui/Brush.h"

CBrushManager::CBrushManager() = default;

CBrushManager::~CBrushManager()
{
    ReleaseProcessInstance();
}

CBrush* CBrushManager::GetBrush(COLORREF crColor)
{
    EnterCriticalSection(&m_lock);
    CBrush* pBrush = nullptr;
    try
    {
        std::unique_ptr<CBrush>& pSlot = m_mapBrushes[crColor];
        if (!pSlot)
        {
            auto pNew = std::make_unique<CBrush>();
            if (pNew->CreateSolidBrush(crColor))
                pSlot = std::move(pNew);
        }
        pBrush = pSlot.get();
        if (!pBrush)
            m_mapBrushes.erase(crColor);
    }
    catch (const std::bad_alloc&)
    {
        pBrush = nullptr;
    }
    LeaveCriticalSection(&m_lock);
    if (!pBrush)
        LogMessage("[CBrushManager::GetBrush] The brush of colour 0x%06X could not be made",
                   static_cast<unsigned>(crColor));
    return pBrush;
}

CBrushManager* GetBrushManager()
{
    return CBrushManager::GetProcessInstance();
}
