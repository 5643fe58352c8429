#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The files of one drop, as WM_DROPFILES hands them over in wParam. The receiver reads them with
// DragQueryFileA and frees the drop with DragFinish; a window without a handler frees it itself.
struct HDROP__;
using HDROP = HDROP__*;

// Makes a drop of the paths (Windows-1252) at the point (client coordinates of the window);
// null for an empty list.
HDROP CreateDrop(const std::vector<CString>& arrPaths, POINT ptDrop);
// With iFile 0xFFFFFFFF the number of files; with a null buffer the length of file iFile without
// the terminator; else copies at most cch - 1 bytes of it and a terminator and returns the bytes
// copied. 0 for an unknown or finished drop or a file number out of range.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
// The point of the drop in the client coordinates of the window; FALSE for an unknown drop.
BOOL DragQueryPoint(HDROP hDrop, POINT* lppt);
// Frees the drop; a finished or unknown drop is left alone.
void DragFinish(HDROP hDrop);
inline UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    return DragQueryFileA(hDrop, iFile, lpszFile, cch);
}
