#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/Icon.h"
#include "platform/win/Module.h"
#include "platform/win/Types.h"

inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_SAVEBITS = 0x0800;

// A window class as the program registers it. The layer keeps only the names: the kind of a
// window comes from the class of its object (CWnd::CreateWidget).
struct WNDCLASS
{
    UINT style;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Registers the class for the rest of the process: FALSE when a class of the name is registered
// already (classes are never unregistered) or the name is empty. Any thread.
BOOL AfxRegisterClass(const WNDCLASS* lpWndClass);
