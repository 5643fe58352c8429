#include "platform/ui/RuntimeClass.h"

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/win/LogSink.h"

namespace
{
// Filled during static initialisation, read later from any thread.
struct RuntimeClassTable_t
{
    std::mutex mutex;
    std::vector<const CRuntimeClass*> arrClasses;
};

RuntimeClassTable_t& Table()
{
    static RuntimeClassTable_t table;
    return table;
}
} // namespace

CCmdTarget* CRuntimeClass::CreateObject() const
{
    if (!m_pfnCreateObject)
        return nullptr;
    CCmdTarget* pObject = m_pfnCreateObject();
    if (!pObject)
        LogMessage("[CRuntimeClass::CreateObject] Out of memory for a %s", m_lpszClassName);
    return pObject;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    RuntimeClassTable_t& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    for (const CRuntimeClass* pClass : table.arrClasses)
        if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    return nullptr;
}

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* pClass)
{
    RuntimeClassTable_t& table = Table();
    const std::lock_guard<std::mutex> lock(table.mutex);
    try
    {
        table.arrClasses.push_back(pClass);
    }
    catch (const std::bad_alloc&)
    {
        // Too early for the log: the class is only not found by its name.
    }
}
