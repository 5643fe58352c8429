#pragma once

#include "platform/win/Module.h"
#include "platform/win/Resources.h"
#include "platform/win/Types.h"

// Icons and cursors. An icon is one image, or for an animated cursor a series of frames; the
// caller that made it owns it and ends it with DestroyIcon. Any thread may make and destroy them.
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;

// The resource type under which the build keeps icon files (.ico) for LoadImage.
inline constexpr LPCSTR RT_ICON_FILE = "ICON";

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;

// The icon resource of the number (MAKEINTRESOURCEA) in the program (a null instance), made at
// cx x cy pixels from the file's image nearest that size; 0 for either takes the image's own
// size. IMAGE_BITMAP gives the bitmap resource as a DIB section at its own size
// (LoadBitmapResource); nothing else is built. Null (and a log line) when the resource is
// missing or damaged.
HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// The icon resource of the number in the program (a null instance) at the desktop's big icon
// size, 32 x 32, shared: each resource is made once and kept for the whole run, and DestroyIcon
// refuses it. Any thread; null (and a log line) when the resource is missing or damaged.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
// FALSE for a handle that names no icon (system cursors and shared icons are never destroyed).
BOOL DestroyIcon(HICON hIcon);
// An icon or cursor from the bytes of one image (PNG), or for a cursor from an animated cursor
// (a RIFF "ACON" form). dwVersion must be 0x00030000. Every length is checked: damaged bytes give
// null and a log line.
HICON CreateIconFromResource(const BYTE* pResBits, DWORD dwResSize, BOOL fIcon, DWORD dwVersion);
// The icon's size in pixels (of its first frame); FALSE for a handle that names no icon.
BOOL GetIconSize(HICON hIcon, SIZE* pSize);
