#include "platform/win/Synchronization.h"

#include <new>

#include "platform/win/EventObject.h"
#include "platform/win/MutexObject.h"

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR name)
{
    if (name)
        return nullptr;
    try
    {
        return OpenKernelHandle(std::make_shared<CEventObject>(bManualReset, bInitialState));
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

BOOL SetEvent(HANDLE event)
{
    const auto object = GetKernelObjectAs<CEventObject>(event);
    if (!object)
        return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    const auto object = GetKernelObjectAs<CEventObject>(event);
    if (!object)
        return FALSE;
    object->Reset();
    return TRUE;
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR name)
{
    return OpenKernelHandle(CMutexObject::Create(name, bInitialOwner));
}

BOOL ReleaseMutex(HANDLE mutex)
{
    const auto object = GetKernelObjectAs<CMutexObject>(mutex);
    return object ? object->Release() : FALSE;
}
