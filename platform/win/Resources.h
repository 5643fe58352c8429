#pragma once

#include "platform/win/Module.h"
#include "platform/win/Types.h"

// Resources built into the program: files that the build turns into bytes of the executable
// (cmake/EmbedResources.cmake), found by number and type as on the system the program was designed
// for. Their bytes are read only.

using HRSRC = HANDLE;
using HGLOBAL = HANDLE;

// One resource of the build's table.
struct EmbeddedResource_t
{
    int iId;
    const char* pszType;
    const unsigned char* pBytes;
    DWORD dwSize;
};

// The table the build generates.
extern const EmbeddedResource_t g_aEmbeddedResources[];
extern const int g_iEmbeddedResourceCount;

inline LPCSTR MAKEINTRESOURCEA(int id)
{
    return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCSTR name)
{
    return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0;
}

// The resource of the number (MAKEINTRESOURCEA) and type in the program (a null module); null
// when there is none. Resources named by text are not built, so a text name finds nothing.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// 0 for a null resource.
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
// The resource's first byte; null for a null handle.
LPVOID LockResource(HGLOBAL data);
