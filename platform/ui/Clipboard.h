#pragma once

#include "platform/ui/WindowTypes.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/Types.h"

// The clipboard, shared with the desktop through Qt. It holds text as CF_TEXT: Windows-1252 bytes
// up to a zero; a recording (MetaFileDC.h) as CF_ENHMETAFILE, or inside a METAFILEPICT block as
// CF_METAFILEPICT, which the desktop gets as a picture, a PNG and an SVG drawing; and a packed
// 24-bit DIB (the 40-byte header, then rows bottom-up padded to 4 bytes) as CF_DIB, which the
// desktop gets as a picture while the program reads its own bytes back. Formats set while it is
// open add up. The window that opened it and emptied it owns it: when another window empties it,
// the owner is sent WM_DESTROYCLIPBOARD at once; when the desktop's clipboard changes hands, the
// owner is posted it. One thread at a time has it open. The desktop's clipboard is reached on the GUI
// thread; another thread waits at most CLIPBOARD_TIMEOUT_MS for it, and the call fails after that.
inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_ENHMETAFILE = 14;
inline constexpr DWORD CLIPBOARD_TIMEOUT_MS = 30000;
// Where the program's own DIB travels beside the desktop's picture.
inline constexpr const char* CLIPBOARD_DIB_MIME_TYPE = "application/x-zolt-dib";

// The block of CF_METAFILEPICT: a mapping mode, the extents in its units and the recording.
struct METAFILEPICT
{
    LONG mm;
    LONG xExt;
    LONG yExt;
    struct HENHMETAFILE__* hMF;
};

// Formats registered by name carry the bytes of their blocks unchanged, so that another instance
// of the program reads them back; a name that is a MIME type ("application/x-...") travels under
// that type. Their numbers start here.
inline constexpr UINT CLIPBOARD_FIRST_REGISTERED_FORMAT = 0xC000;

// The number of the format of that name, the same for every call with the name in this process;
// 0 for an empty name.
UINT RegisterClipboardFormatA(LPCSTR name);

// FALSE while another thread has the clipboard open, or without a GUI application.
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// On success the clipboard owns the memory (for CF_ENHMETAFILE the recording, for CF_METAFILEPICT
// the block and its recording) and returns it; on failure (null) it stays the caller's.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// A block that the clipboard owns until it is emptied or closed; null when it holds no such data.
HANDLE GetClipboardData(UINT format);
BOOL CloseClipboard();
// Whether the clipboard holds data of the format, open or not; FALSE for a format not registered.
BOOL IsClipboardFormatAvailable(UINT format);
