#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// The commands of the desktop's menu of a folder.
inline constexpr UINT SHELL_ITEM_OPEN = 1;
inline constexpr UINT SHELL_ITEM_COPY = 2;
inline constexpr UINT SHELL_ITEM_PASTE = 3;
inline constexpr UINT SHELL_ITEM_NEW_FOLDER = 4;
inline constexpr UINT SHELL_ITEM_RENAME = 5;
inline constexpr UINT SHELL_ITEM_DELETE = 6;
inline constexpr UINT SHELL_ITEM_PROPERTIES = 7;
inline constexpr UINT SHELL_ITEM_CUT = 8;

// The desktop's menu of a folder, as a file manager offers it, at the screen point with the
// owner: "&Open" shows the folder in the desktop's file manager, "&Copy" puts it on the
// clipboard, as its path and as a file that the desktop pastes, "Cu&t" the same marked as cut,
// "&Paste" (greyed without files on the clipboard) copies the clipboard's files and folders into
// it, or moves them there when they were cut (on the same file system only), "&Delete" and "Rena&me" are
// left to the owner, who asks first (MoveFolderToTrash, RenameFolder), "New &Folder" makes a
// folder in it and "P&roperties" is left to the owner (CountFolderContents). The chosen
// command, run; 0 when none was chosen. *pbDone tells whether it
// succeeded and *pstrMade receives the folder New Folder made. GUI thread.
UINT TrackShellItemMenu(const CString& strFolder, int x, int y, CWnd* pOwner, BOOL* pbDone = nullptr,
                        CString* pstrMade = nullptr);
// Runs one of the commands on the folder; FALSE when it could not. *pstrMade receives the path of
// the folder New Folder made.
BOOL RunShellItemCommand(UINT nCommand, const CString& strFolder, CString* pstrMade = nullptr);
// The folder given the name in the folder that holds it; FALSE for an empty name, "." or "..", a
// name with "/", a name already there or a rename the system refuses. *pstrRenamed receives the
// new path.
BOOL RenameFolder(const CString& strFolder, const CString& strName, CString* pstrRenamed = nullptr);
// The folder and all it holds moved to the desktop's trash ("Trash" of XDG_DATA_HOME, else of
// ~/.local/share), from where the file manager can put it back; FALSE when there is no folder, no
// trash or the trash lies on another file system.
BOOL MoveFolderToTrash(const CString& strFolder);
// What a folder holds, counted down through the folders in it; a link counts as a file and is not
// followed. bWhole is false when the count stopped at the most entries it looks at, so that a
// folder as wide as the whole disk answers in bounded time.
struct FolderContents_t
{
    ULONGLONG ullBytes = 0;
    ULONGLONG ullFiles = 0;
    ULONGLONG ullFolders = 0;
    bool bWhole = true;
};
inline constexpr ULONGLONG FOLDER_COUNT_MOST_ENTRIES = 200000;
// FALSE when the path is no folder or cannot be read; folders inside it that cannot be read are
// passed over.
BOOL CountFolderContents(const CString& strFolder, FolderContents_t* pContents,
                         ULONGLONG ullMostEntries = FOLDER_COUNT_MOST_ENTRIES);
// True when the clipboard holds files or folders of this computer.
bool ClipboardHoldsFiles();
