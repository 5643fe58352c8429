#include "app/ZoltApp.h"

#include <array>
#include <new>

#include "app/DialogFavorite.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserTreeView.h"
#include "browser/ShellTree.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"
#include "shell/RecentFavoriteList.h"

namespace
{
constexpr char FAVORITES_SECTION[] = "Favorites";
constexpr char FAVORITES_ENTRY[] = "%d";

const char NETWORK_PATH_REFUSED[] = "You cannot add a network path to your favorites.\n";
const char FOLDER_NOT_FOUND[] = "Folder not found";

// A share of another machine, written in either platform's way.
bool IsNetworkPath(const CString& strPath)
{
    return strPath.Left(2) == "\\\\" || strPath.Left(2) == "//";
}
} // namespace

void CZoltApp::CreateFavoriteList()
{
    if (m_prflFavorites)
        return;
    try
    {
        m_prflFavorites = new CRecentFavoriteList(ZOLT_PROFILE_KEY, FAVORITES_SECTION, FAVORITES_ENTRY,
                                                  FAVORITE_FOLDERS_COUNT);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltApp::InitApplicationObjects] Out of memory for the favourite folders");
        return;
    }
    m_prflFavorites->ReadList();
}

void CZoltApp::DeleteFavoriteList()
{
    if (m_prflFavorites && m_prflFavorites->IsModified())
        m_prflFavorites->WriteList();
    delete m_prflFavorites;
    m_prflFavorites = nullptr;
}

void CZoltApp::OnFavoritesAdd()
{
    const CString strPath = GetBrowserTreeFolder();
    if (!strPath.IsEmpty())
        AddFavoriteFolder(strPath);
}

void CZoltApp::AddFavoriteFolder(const CString& strPath)
{
    if (IsNetworkPath(strPath))
    {
        ShowMessageBox(NETWORK_PATH_REFUSED, MB_ICONINFORMATION);
        return;
    }
    if (!m_prflFavorites)
        return;
    for (int i = 0; i < m_prflFavorites->GetSize(); ++i)
        if (m_prflFavorites->GetAt(i) == strPath)
            return;
    m_prflFavorites->Add(strPath);
}

void CZoltApp::OnFavoritesSelect()
{
    if (!m_prflFavorites)
        return;
    m_strFavoritePathSelected.Empty();
    RunFavoriteDialog(FAVORITE_DIALOG_SELECT);
    if (!m_strFavoritePathSelected.IsEmpty())
        ShowFavoriteFolder(m_strFavoritePathSelected);
}

void CZoltApp::OnDeleteFavorites()
{
    if (m_prflFavorites)
        RunFavoriteDialog(FAVORITE_DIALOG_DELETE);
}

void CZoltApp::OnFavoriteFolder(UINT nID)
{
    const int iPosition = static_cast<int>(nID) - static_cast<int>(ID_FAVORITE_MRU_FOLDER1);
    if (!m_prflFavorites || iPosition < 0 || iPosition >= FAVORITE_MENU_COUNT)
        return;
    // The menu shows the first favourites in this order.
    std::array<CString, FAVORITE_MENU_COUNT> arrNames;
    CopyFavoriteNames(arrNames.data(), *m_prflFavorites, FAVORITE_MENU_COUNT);
    SortFavoriteNames(arrNames.data(), FAVORITE_MENU_COUNT);
    const CString strPath = arrNames[static_cast<size_t>(iPosition)];
    if (!strPath.IsEmpty())
        ShowFavoriteFolder(strPath);
}

void CZoltApp::ShowFavoriteFolder(const CString& strPath)
{
    if (IsFolder(strPath))
    {
        ShowFolderInBrowserTree(strPath);
        return;
    }
    ShowMessageBoxCaption(strPath, MB_ICONERROR, FOLDER_NOT_FOUND);
    if (m_prflFavorites)
        m_prflFavorites->RemoveFavorite(strPath);
}

void CZoltApp::OnUpdateFavorites(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    if (m_prflFavorites && pCmdUI->m_nID == ID_FAVORITE_MRU_FOLDER1)
        m_prflFavorites->UpdateMenu(pCmdUI);
    else
        pCmdUI->Enable(m_prflFavorites ? TRUE : FALSE);
}

CString CZoltApp::GetBrowserTreeFolder() const
{
    const CBrowserFrame* pFrame = GetBrowserFrame();
    const CBrowserTreeView* pView = pFrame ? pFrame->GetTreeView() : nullptr;
    CString strPath;
    if (!pView || !pView->GetShellTree() || !pView->GetShellTree()->GetCaretFolderPath(&strPath))
        LogMessage("[CZoltApp::OnFavoritesAdd] No folder is selected in the browser");
    return strPath;
}

void CZoltApp::ShowFolderInBrowserTree(const CString& strPath)
{
    OpenBrowser();
    const CBrowserFrame* pFrame = GetBrowserFrame();
    CBrowserTreeView* pView = pFrame ? pFrame->GetTreeView() : nullptr;
    if (pView && pView->GetShellTree())
        pView->GetShellTree()->TunnelTree(strPath);
    else
        LogMessage("[CZoltApp::ShowFavoriteFolder] No browser shows %s", strPath.GetString());
}

void CZoltApp::RunFavoriteDialog(int iMode)
{
    CDialogFavorite dialog(iMode, AfxGetMainWnd());
    dialog.DoModal();
}
