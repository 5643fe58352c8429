#include "platform/win/KernelObject.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>

namespace
{
struct CHandleTable
{
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CKernelObject>> objects;
    std::uintptr_t next = 0x1000;
};

CHandleTable& Table()
{
    static CHandleTable table;
    return table;
}

std::uintptr_t Key(HANDLE handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}
} // namespace

HANDLE OpenKernelHandle(std::shared_ptr<CKernelObject> object)
{
    if (!object)
        return nullptr;
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    try
    {
        const std::uintptr_t key = table.next;
        table.objects.emplace(key, std::move(object));
        table.next += 4;
        return reinterpret_cast<HANDLE>(key);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

std::shared_ptr<CKernelObject> GetKernelObject(HANDLE handle)
{
    CHandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.objects.find(Key(handle));
    return found == table.objects.end() ? nullptr : found->second;
}

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<CKernelObject> object;
    {
        CHandleTable& table = Table();
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto found = table.objects.find(Key(handle));
        if (found == table.objects.end())
            return FALSE;
        object = std::move(found->second);
        table.objects.erase(found);
    }
    // The last reference may release system resources: do that outside the table's lock.
    object.reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const std::shared_ptr<CKernelObject> object = GetKernelObject(handle);
    return object ? object->Wait(milliseconds) : WAIT_FAILED;
}
