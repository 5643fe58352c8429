#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// The commands of the desktop's menu of a folder.
inline constexpr UINT SHELL_ITEM_OPEN = 1;
inline constexpr UINT SHELL_ITEM_COPY = 2;

// The desktop's menu of a folder, as a file manager offers it, at the screen point with the
// owner: "&Open" shows the folder in the desktop's file manager and "&Copy" puts it on the
// clipboard, as its path and as a file that the desktop pastes. The chosen command, run; 0 when
// none was chosen. GUI thread.
UINT TrackShellItemMenu(const CString& strFolder, int x, int y, CWnd* pOwner);
// Runs one of the commands on the folder; FALSE when it could not.
BOOL RunShellItemCommand(UINT nCommand, const CString& strFolder);
