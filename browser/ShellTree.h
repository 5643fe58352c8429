#pragma once

#include "platform/ui/TreeCtrl.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"

// What a folder item of the tree carries: the folder's path, without a trailing "/" but for "/".
struct ShellItemData_t
{
    CString strPath;
};

// The browser's folder tree: two roots, the user's home folder and "/", and below each item the
// folders in it, inserted when the item first expands or is selected. Files never appear. An item
// shows the child marker until it is found to hold no folder. GUI thread.
class CShellTree : public CTreeCtrl
{
public:
    CShellTree() = default;

    // Every item deleted, then the two roots inserted.
    void PopulateTree();
    // The items show the desktop's small pictures of their folders (each item's is set as it is
    // inserted).
    void EnableSystemImages();
    // The folders in the folder of the item, by name ignoring case; the item loses its marker
    // when it holds none, and is expanded once from then on.
    void FillFolder(HTREEITEM hItem);
    // TVN_ITEMEXPANDING: the item's folders, the first time.
    void OnItemExpanding(NMTREEVIEW* pNotification);
    // TVN_SELCHANGED: true with the folder of the newly selected item, whose folders are
    // inserted then.
    bool OnSelectionChanged(NMTREEVIEW* pNotification, CString* pstrPath);
    // True with the folder of the selected item.
    bool GetCaretFolderPath(CString* pstrPath) const;
    // A right click at the screen point: the item under it is selected (and browsed), and on its
    // icon or label the desktop's menu of its folder opens there; the command chosen, 0 for none.
    // After Paste and New Folder the browser shows the folder anew (a folder made in sight), and
    // says so when they failed; Rename asks for the name and browses the folder under it; Delete
    // asks first and browses the folder that held it; Properties shows what the folder holds.
    UINT OnRightClick(CPoint ptScreen);
    static constexpr const char* MESSAGE_NOT_PASTED =
        "The files on the clipboard could not be pasted into %s.";
    static constexpr const char* MESSAGE_NO_NEW_FOLDER = "No new folder could be made in %s.";
    static constexpr const char* MESSAGE_NOT_RENAMED = "The folder %s could not be renamed to \"%s\".";
    static constexpr const char* MESSAGE_ROOT_KEPT = "The folder %s heads the tree and stays as it is.";
    static constexpr const char* QUESTION_DELETE = "Move the folder %s and everything in it to the trash?";
    static constexpr const char* MESSAGE_NOT_DELETED = "The folder %s could not be moved to the trash.";
    static constexpr const char* MESSAGE_PROPERTIES =
        "%s\n\nLocation: %s\nSize: %llu bytes\nContains: %s%llu files, %llu folders";
    static constexpr const char* PROPERTIES_AT_LEAST = "at least ";
    static constexpr const char* MESSAGE_NOT_READ = "The folder %s could not be read.";
    static constexpr const char* RENAME_TITLE = "Rename Folder";
    static constexpr const char* RENAME_LABEL = "New name of the folder:";
    // TVN_DELETEITEM: the item's record goes.
    void OnDeleteItem(NMTREEVIEW* pNotification);
    // The first of the item and its following siblings whose text is the target, else the first
    // equal to it ignoring case; selected and shown. False when none matches.
    bool SelectMatchingSibling(HTREEITEM hItem, const CString& strTarget);
    // Opens the tree down to the folder from "/", one component after the other; stops at the
    // first component without an item. A path that does not exist shows "Folder not found".
    void TunnelTree(const CString& strPath);

    // The path the item stands for; empty without a record.
    CString GetItemPath(HTREEITEM hItem) const;

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // True, with a word, for a root, which is neither renamed nor deleted.
    bool IsRootKept(HTREEITEM hItem);
    // Asks for the item's new name and renames its folder.
    void RenameItem(HTREEITEM hItem);
    // Asks, then moves the item's folder to the trash.
    void DeleteItemFolder(HTREEITEM hItem);
    // Counts what the folder holds and shows it.
    void ShowFolderProperties(const CString& strFolder);
    HTREEITEM InsertFolder(const CString& strName, const CString& strPath, HTREEITEM hParent);
};
