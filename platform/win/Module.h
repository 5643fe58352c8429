#pragma once

#include "platform/win/Types.h"

using HMODULE = HANDLE;
// The program is its only module: its instance and resource handles are null.
using HINSTANCE = HMODULE;
inline HINSTANCE AfxGetInstanceHandle()
{
    return nullptr;
}
inline HINSTANCE AfxGetResourceHandle()
{
    return nullptr;
}

// The full path of the running executable for a null module (the only module there is here);
// other modules fail, and so does a path with a name Windows-1252 cannot hold. A buffer too small
// gets the path cut to size - 1 characters and the result is size, as on the system the program
// was designed for.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);
