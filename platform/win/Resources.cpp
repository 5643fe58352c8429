#include "platform/win/Resources.h"

#include <cerrno>
#include <cstring>

namespace
{
const EmbeddedResource_t* Resource(HANDLE handle)
{
    return static_cast<const EmbeddedResource_t*>(handle);
}
} // namespace

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (module || !IS_INTRESOURCE(name) || !type || IS_INTRESOURCE(type))
    {
        errno = ENOENT;
        return nullptr;
    }
    const int id = static_cast<int>(reinterpret_cast<UINT_PTR>(name));
    for (int index = 0; index < g_iEmbeddedResourceCount; ++index)
    {
        const EmbeddedResource_t& resource = g_aEmbeddedResources[index];
        if (resource.iId == id && std::strcmp(resource.pszType, type) == 0)
            return const_cast<EmbeddedResource_t*>(&resource);
    }
    errno = ENOENT;
    return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    return resource ? Resource(resource)->dwSize : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    return resource;
}

LPVOID LockResource(HGLOBAL data)
{
    return data ? const_cast<unsigned char*>(Resource(data)->pBytes) : nullptr;
}
