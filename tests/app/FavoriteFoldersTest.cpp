#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/DialogFavorite.h"
#include "app/ZoltApp.h"
#include "common/MessageBoxRecorder.h"
#include "common/ZoltAppTest.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"
#include "shell/RecentFavoriteList.h"

namespace
{
// Twelve favourites added oldest first: the list holds them most recent first.
const char* const TWELVE_FOLDERS[] = {"/srv/old-1", "/srv/old-2", "/srv/zeta", "/srv/Alpha",
                                      "/srv/mica",  "/srv/R&D",   "/srv/beta", "/srv/Omega",
                                      "/srv/data",  "/srv/Data",  "/srv/gold", "/srv/kappa"};

INT_PTR RunModal(CDialog& dialog, const std::function<void(CDialog*)>& action)
{
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            action(pDialog);
            if (pDialog->IsWindowVisible())
            {
                ADD_FAILURE() << "the dialog is still open";
                pDialog->EndDialog(-1);
            }
        });
    const INT_PTR result = dialog.DoModal();
    SetDialogTestHook({});
    return result;
}

std::vector<CString> ListTexts(CDialog* pDialog)
{
    std::vector<CString> arrTexts;
    const auto* pList = dynamic_cast<CListBox*>(pDialog->GetDlgItem(IDC_LIST_ADD_FAVORITES));
    for (int i = 0; pList && i < pList->GetCount(); ++i)
    {
        CString strText;
        pList->GetText(i, strText);
        arrTexts.push_back(strText);
    }
    return arrTexts;
}

bool Shown(CDialog* pDialog, int nID)
{
    const CWnd* pItem = pDialog->GetDlgItem(nID);
    return pItem && pItem->IsWindowVisible();
}

bool Enabled(CDialog* pDialog, int nID)
{
    const CWnd* pItem = pDialog->GetDlgItem(nID);
    return pItem && pItem->IsWindowEnabled();
}

// The user's click on the list, as the list tells its dialog.
void Click(CDialog* pDialog, const std::function<void(CListBox*)>& choose)
{
    auto* pList = dynamic_cast<CListBox*>(pDialog->GetDlgItem(IDC_LIST_ADD_FAVORITES));
    ASSERT_NE(pList, nullptr);
    choose(pList);
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_ADD_FAVORITES, LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pList->m_hWnd));
}

class FavoriteFoldersTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pApp->m_prflFavorites = &m_favorites;
        RecordMessageBoxes(&m_arrAsked, IDYES);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        m_pApp->m_prflFavorites = nullptr;
        ZoltAppTest::TearDown();
    }
    void AddTwelve()
    {
        for (const char* pszFolder : TWELVE_FOLDERS)
            m_favorites.Add(pszFolder);
    }
    std::vector<CString> Stored() const
    {
        std::vector<CString> arrNames;
        for (int i = 0; i < m_favorites.GetSize(); ++i)
            arrNames.push_back(m_favorites.GetAt(i));
        return arrNames;
    }
    // The browser's Favorites popup with the placeholder of the recent favourites.
    void MakeMenu(CMenu& menu)
    {
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, ID_FAVORITES_ADD, "Add to Favorites");
        menu.AppendMenu(MF_STRING, ID_FAVORITES_SELECT, "Select Favorite ...");
        menu.AppendMenu(MF_STRING, ID_FAVORITES_DELETE, "Delete Favorites ...");
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, ID_FAVORITE_MRU_FOLDER1, "Recent Favorite");
    }
    void UpdateMenu(CMenu& menu)
    {
        CCmdUI update;
        update.m_pMenu = &menu;
        update.m_nID = ID_FAVORITE_MRU_FOLDER1;
        update.m_nIndex = 4;
        update.m_nIndexMax = static_cast<UINT>(menu.GetMenuItemCount());
        m_favorites.UpdateMenu(&update);
    }
    static std::vector<CString> MenuTexts(const CMenu& menu, int iFirst)
    {
        std::vector<CString> arrTexts;
        for (int i = iFirst; i < menu.GetMenuItemCount(); ++i)
        {
            CString strText;
            menu.GetMenuString(static_cast<UINT>(i), strText, MF_BYPOSITION);
            arrTexts.push_back(strText);
        }
        return arrTexts;
    }

    CRecentFavoriteList m_favorites{ZOLT_PROFILE_KEY, "Favorites", "%d", FAVORITE_FOLDERS_COUNT};
    std::vector<CString> m_arrAsked;
};
} // namespace

TEST_F(FavoriteFoldersTest,
       TwelveFavouritesGiveTheTenMostRecentInTheMenuAlphabeticallyWithTheirAmpersandsDoubled)
{
    AddTwelve();
    const std::vector<CString> arrStored = Stored();
    CMenu menu;
    MakeMenu(menu);
    UpdateMenu(menu);
    // The two oldest stay out; "data" and "Data" keep their order; "&" is no mnemonic.
    EXPECT_EQ(MenuTexts(menu, 4),
              (std::vector<CString>{"&1 /srv/Alpha", "&2 /srv/beta", "&3 /srv/Data", "&4 /srv/data",
                                    "&5 /srv/gold", "&6 /srv/kappa", "&7 /srv/mica", "&8 /srv/Omega",
                                    "&9 /srv/R&&D", "1&0 /srv/zeta"}));
    for (UINT i = 0; i < FAVORITE_MENU_COUNT; ++i)
        EXPECT_EQ(menu.GetMenuItemID(static_cast<int>(4 + i)), ID_FAVORITE_MRU_FOLDER1 + i);
    EXPECT_EQ(menu.GetMenuState(ID_FAVORITE_MRU_FOLDER1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Updating again replaces the items; the stored order never changes.
    UpdateMenu(menu);
    EXPECT_EQ(menu.GetMenuItemCount(), 14);
    EXPECT_EQ(Stored(), arrStored);
    EXPECT_EQ(m_favorites.GetAt(0), "/srv/kappa");

    // The menu's tenth item is what the tenth command opens: its folder is gone, so it is named.
    m_pApp->OnFavoriteFolder(ID_FAVORITE_MRU_FOLDER10);
    ASSERT_EQ(m_arrAsked.size(), 1u);
    EXPECT_EQ(m_arrAsked[0], "/srv/zeta");
}

TEST_F(FavoriteFoldersTest, WithoutFavouritesTheMenuKeepsOneDisabledPlaceholder)
{
    AddTwelve();
    CMenu menu;
    MakeMenu(menu);
    UpdateMenu(menu);
    for (int i = 0; i < FAVORITE_FOLDERS_COUNT; ++i)
        m_favorites.Remove(0);
    UpdateMenu(menu);
    EXPECT_EQ(MenuTexts(menu, 4), (std::vector<CString>{"Recent Favorite"}));
    EXPECT_EQ(menu.GetMenuItemID(4), ID_FAVORITE_MRU_FOLDER1);
    EXPECT_NE(menu.GetMenuState(ID_FAVORITE_MRU_FOLDER1, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST(FavoriteDisplayName, AFolderInsideTheCurrentOneIsShownRelativeAndALongOneShortenedInItsMiddle)
{
    EXPECT_EQ(GetFavoriteDisplayName("/home/u/scans/today", "/home/u/", 100), "scans/today");
    EXPECT_EQ(GetFavoriteDisplayName("/home/user/scans", "/home/u/", 100), "/home/user/scans");
    EXPECT_EQ(GetFavoriteDisplayName("/home/u/", "/home/u/", 100), "/home/u/");
    const CString strLong = "/a" + CString('x', 200) + "/end";
    const CString strShown = GetFavoriteDisplayName(strLong, "", 100);
    EXPECT_EQ(strShown.GetLength(), 100);
    EXPECT_EQ(strShown.Left(2), "/a");
    EXPECT_EQ(strShown.Right(4), "/end");
    EXPECT_NE(strShown.Find("..."), -1);
}

TEST_F(FavoriteFoldersTest, TheSelectModeListsEveryFavouriteAndHandsOverTheOneClicked)
{
    AddTwelve();
    CDialogFavorite dialog(FAVORITE_DIALOG_SELECT);
    std::vector<CString> arrShown;
    EXPECT_EQ(RunModal(dialog,
                       [&](CDialog* pDialog)
                       {
                           CString strCaption;
                           pDialog->GetWindowText(strCaption);
                           EXPECT_EQ(strCaption, "Zolt Favorites");
                           arrShown = ListTexts(pDialog);
                           EXPECT_FALSE(Shown(pDialog, IDOK));
                           EXPECT_FALSE(Shown(pDialog, IDC_DELETE));
                           EXPECT_FALSE(Shown(pDialog, IDC_SELECT_ALL));
                           EXPECT_TRUE(Shown(pDialog, IDC_SELECT));
                           EXPECT_TRUE(Shown(pDialog, IDCANCEL));
                           EXPECT_FALSE(Enabled(pDialog, IDC_SELECT));
                           Click(pDialog, [](CListBox* pList) { pList->SetCurSel(2); });
                           EXPECT_TRUE(Enabled(pDialog, IDC_SELECT));
                           pDialog->SendMessage(WM_COMMAND, IDC_SELECT);
                       }),
              IDOK);
    // All twelve, alphabetically.
    ASSERT_EQ(arrShown.size(), 12u);
    EXPECT_EQ(arrShown.front(), "/srv/Alpha");
    EXPECT_EQ(arrShown.back(), "/srv/zeta");
    EXPECT_EQ(m_pApp->m_strFavoritePathSelected, arrShown[2]);

    // "Select" before any click chooses nothing; a double click chooses at once.
    CDialogFavorite early(FAVORITE_DIALOG_SELECT);
    EXPECT_EQ(RunModal(early, [](CDialog* pDialog) { pDialog->SendMessage(WM_COMMAND, IDC_SELECT); }), IDOK);
    EXPECT_TRUE(m_pApp->m_strFavoritePathSelected.IsEmpty());
    CDialogFavorite doubled(FAVORITE_DIALOG_SELECT);
    EXPECT_EQ(RunModal(doubled,
                       [](CDialog* pDialog)
                       {
                           auto* pList = dynamic_cast<CListBox*>(pDialog->GetDlgItem(IDC_LIST_ADD_FAVORITES));
                           pList->SetCurSel(0);
                           pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LIST_ADD_FAVORITES, LBN_DBLCLK),
                                                reinterpret_cast<LPARAM>(pList->m_hWnd));
                       }),
              IDOK);
    EXPECT_EQ(m_pApp->m_strFavoritePathSelected, "/srv/Alpha");
    EXPECT_TRUE(m_arrAsked.empty());
}

TEST_F(FavoriteFoldersTest, TheDeleteModeAsksOnceAndRemovesEverySelectedFavourite)
{
    AddTwelve();
    CDialogFavorite dialog(FAVORITE_DIALOG_DELETE);
    std::vector<CString> arrAfter;
    RunModal(dialog,
             [&](CDialog* pDialog)
             {
                 EXPECT_FALSE(Shown(pDialog, IDC_SELECT));
                 EXPECT_FALSE(Shown(pDialog, IDOK));
                 EXPECT_TRUE(Shown(pDialog, IDC_DELETE));
                 EXPECT_TRUE(Shown(pDialog, IDC_SELECT_ALL));
                 EXPECT_FALSE(Enabled(pDialog, IDC_DELETE));
                 // Nothing selected: the command does nothing.
                 pDialog->SendMessage(WM_COMMAND, IDC_DELETE);
                 Click(pDialog,
                       [](CListBox* pList)
                       {
                           for (int i : {0, 1, 11})
                               pList->SetSel(i, TRUE);
                       });
                 EXPECT_TRUE(Enabled(pDialog, IDC_DELETE));
                 pDialog->SendMessage(WM_COMMAND, IDC_DELETE);
                 arrAfter = ListTexts(pDialog);
                 pDialog->SendMessage(WM_COMMAND, IDCANCEL);
             });
    ASSERT_EQ(m_arrAsked.size(), 1u);
    EXPECT_EQ(m_arrAsked[0], "Are you sure that you would like to delete all these favorites?");
    EXPECT_EQ(m_favorites.GetCount(), 9);
    for (const char* pszGone : {"/srv/Alpha", "/srv/beta", "/srv/zeta"})
        for (int i = 0; i < m_favorites.GetSize(); ++i)
            EXPECT_NE(m_favorites.GetAt(i), pszGone);
    ASSERT_EQ(arrAfter.size(), 9u);
    EXPECT_EQ(arrAfter.front(), "/srv/Data");

    // One selected favourite is asked about in the singular; "Select All" takes every one.
    CDialogFavorite single(FAVORITE_DIALOG_DELETE);
    RunModal(single,
             [](CDialog* pDialog)
             {
                 Click(pDialog, [](CListBox* pList) { pList->SetSel(0, TRUE); });
                 pDialog->SendMessage(WM_COMMAND, IDC_DELETE);
                 pDialog->SendMessage(WM_COMMAND, IDC_SELECT_ALL);
                 EXPECT_TRUE(Enabled(pDialog, IDC_DELETE));
                 pDialog->SendMessage(WM_COMMAND, IDC_DELETE);
                 pDialog->SendMessage(WM_COMMAND, IDCANCEL);
             });
    ASSERT_EQ(m_arrAsked.size(), 3u);
    EXPECT_EQ(m_arrAsked[1], "Are you sure that you would like to delete this favorite?");
    EXPECT_EQ(m_favorites.GetCount(), 0);
}
