#include "browser/ShellTree.h"

#include <algorithm>
#include <new>
#include <vector>

#include "browser/FileName.h"
#include "controls/DialogWithEdit.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/ShellItemMenu.h"
#include "platform/ui/SystemIcons.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CShellTree, CTreeCtrl)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace
{
constexpr char ROOT_FOLDER[] = "/";

CString JoinFolder(const CString& strFolder, const CString& strName)
{
    return strFolder.GetLength() > 0 && strFolder[strFolder.GetLength() - 1] == '/'
               ? strFolder + strName
               : strFolder + "/" + strName;
}

// The names of the folders in the folder, ignoring case in their order.
std::vector<CString> ListFolders(const CString& strFolder)
{
    std::vector<CString> arrNames;
    WIN32_FIND_DATAA data{};
    HANDLE hSearch = FindFirstFileA(JoinFolder(strFolder, "*"), &data);
    if (hSearch == INVALID_HANDLE_VALUE)
        return arrNames;
    do
    {
        const CString strName = data.cFileName;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strName != "." && strName != "..")
            arrNames.push_back(strName);
    } while (FindNextFileA(hSearch, &data));
    FindClose(hSearch);
    std::sort(arrNames.begin(), arrNames.end(),
              [](const CString& a, const CString& b)
              {
                  const int iOrder = a.CompareNoCase(b);
                  return iOrder != 0 ? iOrder < 0 : a.Compare(b) < 0;
              });
    return arrNames;
}

// The components of an absolute path, empty ones left out; either separator.
std::vector<CString> Components(const CString& strPath)
{
    std::vector<CString> arrComponents;
    CString strNormal = strPath;
    strNormal.Replace('\\', '/');
    int iStart = 0;
    for (CString strComponent = strNormal.Tokenize("/", iStart); iStart >= 0;
         strComponent = strNormal.Tokenize("/", iStart))
        if (!strComponent.IsEmpty())
            arrComponents.push_back(strComponent);
    return arrComponents;
}
} // namespace

CString CShellTree::GetItemPath(HTREEITEM hItem) const
{
    const auto* pData = reinterpret_cast<const ShellItemData_t*>(GetItemData(hItem));
    return pData ? pData->strPath : CString();
}

HTREEITEM CShellTree::InsertFolder(const CString& strName, const CString& strPath, HTREEITEM hParent)
{
    auto* pData = new (std::nothrow) ShellItemData_t{strPath};
    if (!pData)
        return nullptr;
    const HTREEITEM hItem = InsertItem(strName, hParent, TVI_LAST);
    if (!hItem)
    {
        delete pData;
        return nullptr;
    }
    SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pData));
    SetItemHasChildren(hItem, TRUE);
    const int iImage = GetSystemIconIndex(strPath);
    SetItemImage(hItem, iImage, iImage);
    return hItem;
}

void CShellTree::EnableSystemImages()
{
    SetImageList(GetSystemSmallIconList(), TVSIL_NORMAL);
}

void CShellTree::PopulateTree()
{
    DeleteAllItems();
    const CString strHome = GetHomeFolder();
    if (!strHome.IsEmpty() && strHome != ROOT_FOLDER)
        InsertFolder(strHome, strHome, TVI_ROOT);
    InsertFolder(ROOT_FOLDER, ROOT_FOLDER, TVI_ROOT);
}

void CShellTree::FillFolder(HTREEITEM hItem)
{
    if (!hItem)
        return;
    SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
    const CString strFolder = GetItemPath(hItem);
    const std::vector<CString> arrNames = ListFolders(strFolder);
    for (const CString& strName : arrNames)
        if (!InsertFolder(strName, JoinFolder(strFolder, strName), hItem))
        {
            LogMessage("[CShellTree::FillFolder] Out of memory in %s", strFolder.GetString());
            break;
        }
    if (arrNames.empty())
        SetItemHasChildren(hItem, FALSE);
}

void CShellTree::OnItemExpanding(NMTREEVIEW* pNotification)
{
    const HTREEITEM hItem = pNotification ? pNotification->itemNew.hItem : nullptr;
    if (hItem && !GetItemState(hItem, TVIS_EXPANDEDONCE))
        FillFolder(hItem);
}

bool CShellTree::OnSelectionChanged(NMTREEVIEW* pNotification, CString* pstrPath)
{
    const HTREEITEM hItem = pNotification ? pNotification->itemNew.hItem : nullptr;
    if (!hItem)
        return false;
    if (!GetItemState(hItem, TVIS_EXPANDEDONCE))
        FillFolder(hItem);
    const CString strPath = GetItemPath(hItem);
    if (strPath.IsEmpty())
        return false;
    if (pstrPath)
        *pstrPath = strPath;
    return true;
}

bool CShellTree::GetCaretFolderPath(CString* pstrPath) const
{
    const CString strPath = GetItemPath(GetSelectedItem());
    if (strPath.IsEmpty())
        return false;
    if (pstrPath)
        *pstrPath = strPath;
    return true;
}

void CShellTree::OnContextMenu(CWnd*, CPoint point)
{
    OnRightClick(point);
}

UINT CShellTree::OnRightClick(CPoint ptScreen)
{
    CPoint ptClient = ptScreen;
    ScreenToClient(&ptClient);
    UINT nFlags = 0;
    const HTREEITEM hItem = HitTest(ptClient, &nFlags);
    if (!hItem)
        return 0;
    SelectItem(hItem);
    if (!(nFlags & TVHT_ONITEM))
        return 0;
    const CString strFolder = GetItemPath(hItem);
    if (strFolder.IsEmpty())
        return 0;
    BOOL bDone = FALSE;
    CString strMade;
    const UINT nCommand = TrackShellItemMenu(strFolder, ptScreen.x, ptScreen.y, this, &bDone, &strMade);
    if (nCommand == SHELL_ITEM_RENAME)
        RenameItem(hItem);
    if (nCommand == SHELL_ITEM_DELETE)
        DeleteItemFolder(hItem);
    if (nCommand == SHELL_ITEM_PROPERTIES)
        ShowFolderProperties(strFolder);
    if (nCommand != SHELL_ITEM_PASTE && nCommand != SHELL_ITEM_NEW_FOLDER)
        return nCommand;
    if (!bDone)
    {
        CString strMessage;
        strMessage.Format(nCommand == SHELL_ITEM_PASTE ? MESSAGE_NOT_PASTED : MESSAGE_NO_NEW_FOLDER,
                          strFolder.GetString());
        LogMessage("[CShellTree::OnRightClick] %s", strMessage.GetString());
        ShowMessageBox(strMessage, MB_OK | MB_ICONERROR);
    }
    // Whatever was written is shown: the folder's folders in the tree, its files in the list.
    if (CFrameWnd* pFrame = CFrameWnd::GetParentFrameOf(this))
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_REFRESH, 0);
    if (!strMade.IsEmpty())
        for (HTREEITEM hChild = GetChildItem(GetSelectedItem()); hChild; hChild = GetNextSiblingItem(hChild))
            if (GetItemPath(hChild) == strMade)
                EnsureVisible(hChild);
    return nCommand;
}

bool CShellTree::IsRootKept(HTREEITEM hItem)
{
    // The roots stand for the home folder and "/", which stay as they are.
    if (GetParentItem(hItem))
        return false;
    CString strMessage;
    strMessage.Format(MESSAGE_ROOT_KEPT, GetItemPath(hItem).GetString());
    ShowMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
    return true;
}

void CShellTree::ShowFolderProperties(const CString& strFolder)
{
    FolderContents_t contents;
    BOOL bCounted = FALSE;
    {
        // A deep folder takes a while to count.
        const CWaitCursor wait;
        bCounted = CountFolderContents(strFolder, &contents);
    }
    CString strMessage;
    if (!bCounted)
    {
        strMessage.Format(MESSAGE_NOT_READ, strFolder.GetString());
        LogMessage("[CShellTree::ShowFolderProperties] %s", strMessage.GetString());
        ShowMessageBox(strMessage, MB_OK | MB_ICONERROR);
        return;
    }
    const CString strFileName = GetFileNameWithExtension(strFolder);
    const CString strName = strFileName.IsEmpty() ? strFolder : strFileName;
    strMessage.Format(MESSAGE_PROPERTIES, strName.GetString(), GetFolderOfPath(strFolder).GetString(),
                      static_cast<unsigned long long>(contents.ullBytes),
                      contents.bWhole ? "" : PROPERTIES_AT_LEAST,
                      static_cast<unsigned long long>(contents.ullFiles),
                      static_cast<unsigned long long>(contents.ullFolders));
    ShowMessageBox(strMessage, MB_OK | MB_ICONINFORMATION);
}

void CShellTree::DeleteItemFolder(HTREEITEM hItem)
{
    if (IsRootKept(hItem))
        return;
    const CString strFolder = GetItemPath(hItem);
    const CString strAbove = GetItemPath(GetParentItem(hItem));
    CString strMessage;
    strMessage.Format(QUESTION_DELETE, strFolder.GetString());
    if (ShowMessageBox(strMessage, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!MoveFolderToTrash(strFolder))
    {
        strMessage.Format(MESSAGE_NOT_DELETED, strFolder.GetString());
        LogMessage("[CShellTree::DeleteItemFolder] %s", strMessage.GetString());
        ShowMessageBox(strMessage, MB_OK | MB_ICONERROR);
        return;
    }
    // The folder that held it is browsed.
    PopulateTree();
    TunnelTree(strAbove);
}

void CShellTree::RenameItem(HTREEITEM hItem)
{
    if (IsRootKept(hItem))
        return;
    const CString strFolder = GetItemPath(hItem);
    const CString strOldName = GetItemText(hItem);
    CString strMessage;
    CDialogWithEdit dialog(RENAME_TITLE, RENAME_LABEL, this, strOldName);
    if (dialog.DoModal() != IDOK || dialog.GetText() == strOldName)
        return;
    CString strRenamed;
    if (!RenameFolder(strFolder, dialog.GetText(), &strRenamed))
    {
        strMessage.Format(MESSAGE_NOT_RENAMED, strFolder.GetString(), dialog.GetText().GetString());
        LogMessage("[CShellTree::RenameItem] %s", strMessage.GetString());
        ShowMessageBox(strMessage, MB_OK | MB_ICONERROR);
        return;
    }
    // The renamed folder is browsed under its new name.
    PopulateTree();
    TunnelTree(strRenamed);
}

void CShellTree::OnDeleteItem(NMTREEVIEW* pNotification)
{
    if (pNotification)
        delete reinterpret_cast<ShellItemData_t*>(pNotification->itemOld.lParam);
}

bool CShellTree::SelectMatchingSibling(HTREEITEM hItem, const CString& strTarget)
{
    HTREEITEM hFound = nullptr;
    for (HTREEITEM hSibling = hItem; hSibling && !hFound; hSibling = GetNextSiblingItem(hSibling))
        if (GetItemText(hSibling) == strTarget)
            hFound = hSibling;
    for (HTREEITEM hSibling = hItem; hSibling && !hFound; hSibling = GetNextSiblingItem(hSibling))
        if (GetItemText(hSibling).CompareNoCase(strTarget) == 0)
            hFound = hSibling;
    if (!hFound)
        return false;
    EnsureVisible(hFound);
    SelectItem(hFound);
    return true;
}

void CShellTree::TunnelTree(const CString& strPath)
{
    if (!CFileName(strPath).Exists())
    {
        ShowMessageBoxCaption(strPath, MB_OK | MB_ICONERROR, "Folder not found");
        return;
    }
    HTREEITEM hRoot = GetRootItem();
    while (hRoot && GetItemText(hRoot) != ROOT_FOLDER)
        hRoot = GetNextSiblingItem(hRoot);
    if (!hRoot)
        return;
    SelectItem(hRoot);
    for (const CString& strComponent : Components(strPath))
    {
        Expand(GetSelectedItem(), TVE_EXPAND);
        const HTREEITEM hFirst = GetChildItem(GetSelectedItem());
        if (!hFirst || !SelectMatchingSibling(hFirst, strComponent))
            break;
    }
}
