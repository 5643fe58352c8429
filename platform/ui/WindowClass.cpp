#include "platform/ui/WindowClass.h"

#include <mutex>
#include <new>
#include <set>
#include <string>

namespace
{
std::mutex s_mutexClasses;

std::set<std::string>& RegisteredClasses()
{
    static auto* s_pClasses = new std::set<std::string>;
    return *s_pClasses;
}
} // namespace

BOOL AfxRegisterClass(const WNDCLASS* lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName)
        return FALSE;
    try
    {
        const std::lock_guard<std::mutex> lock(s_mutexClasses);
        return RegisteredClasses().insert(lpWndClass->lpszClassName).second ? TRUE : FALSE;
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
}
