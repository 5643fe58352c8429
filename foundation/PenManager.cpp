#include "foundation/PenManager.h"

#include <new>

#include "foundation/Logger.h"
#include "platform/ui/Pen.h"

CPenManager::CPenManager() = default;

CPenManager::~CPenManager()
{
    ReleaseProcessInstance();
}

CString CPenManager::GetPenKey(int iStyle, int iWidth, COLORREF crColor)
{
    CString key;
    key.Format("%x_%x_%x", static_cast<unsigned>(iStyle), static_cast<unsigned>(iWidth),
               static_cast<unsigned>(crColor));
    return key;
}

CPen* CPenManager::GetPen(int iStyle, int iWidth, COLORREF crColor)
{
    EnterCriticalSection(&m_lock);
    CPen* pPen = nullptr;
    try
    {
        const CString key = GetPenKey(iStyle, iWidth, crColor);
        std::unique_ptr<CPen>& pSlot = m_mapPens[key];
        if (!pSlot)
        {
            auto pNew = std::make_unique<CPen>();
            if (pNew->CreatePen(iStyle, iWidth, crColor))
                pSlot = std::move(pNew);
        }
        pPen = pSlot.get();
        if (!pPen)
            m_mapPens.erase(key);
    }
    catch (const std::bad_alloc&)
    {
        pPen = nullptr;
    }
    LeaveCriticalSection(&m_lock);
    if (!pPen)
        LogMessage("[CPenManager::GetPen] The pen of style %d, width %d and colour 0x%06X could not be made",
                   iStyle, iWidth, static_cast<unsigned>(crColor));
    return pPen;
}

CPenManager* GetPenManager()
{
    return CPenManager::GetProcessInstance();
}
