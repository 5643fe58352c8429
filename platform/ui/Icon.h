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

// The size of the big icons, in pixels.
inline constexpr int BIG_ICON_SIZE = 32;

// The desktop's message icons that LoadIcon knows with a null instance.
inline constexpr WORD SYSTEM_ICON_HAND = 32513;
inline constexpr WORD SYSTEM_ICON_QUESTION = 32514;
inline constexpr WORD SYSTEM_ICON_EXCLAMATION = 32515;
inline constexpr WORD SYSTEM_ICON_ASTERISK = 32516;
inline const LPCSTR IDI_HAND = MAKEINTRESOURCEA(SYSTEM_ICON_HAND);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCEA(SYSTEM_ICON_QUESTION);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCEA(SYSTEM_ICON_EXCLAMATION);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCEA(SYSTEM_ICON_ASTERISK);

// The icon resource of the number (MAKEINTRESOURCEA) in the program (a null instance), made at
// cx x cy pixels from the file's image nearest that size; 0 for either takes the image's own
// size. Only IMAGE_ICON is built; null (and a log line) when the resource is missing or damaged.
HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
// The icon resource of the number in the program (a null instance) at the desktop's big icon
// size, 32 x 32, shared: each resource is made once and kept for the whole run, and DestroyIcon
// refuses it. Any thread; null (and a log line) when the resource is missing or damaged. The
// desktop's message icons (IDI_HAND ... IDI_ASTERISK) are made on the GUI thread only.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
// FALSE for a handle that names no icon (system cursors and shared icons are never destroyed).
BOOL DestroyIcon(HICON hIcon);
// An icon or cursor from the bytes of one image (PNG), or for a cursor from an animated cursor
// (a RIFF "ACON" form). dwVersion must be 0x00030000. Every length is checked: damaged bytes give
// null and a log line.
HICON CreateIconFromResource(const BYTE* pResBits, DWORD dwResSize, BOOL fIcon, DWORD dwVersion);
// The icon's size in pixels (of its first frame); FALSE for a handle that names no icon.
BOOL GetIconSize(HICON hIcon, SIZE* pSize);
