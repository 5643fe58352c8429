#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT IDR_PROBE_MENU = 9001;
constexpr UINT ID_FILE_OPEN_PROBE = 41001;
constexpr UINT ID_FILE_SAVE_PROBE = 41002;
constexpr UINT ID_FILE_EXIT_PROBE = 41003;
constexpr UINT ID_VIEW_SIZE_FIRST = 41010;
constexpr UINT ID_VIEW_SIZE_LAST = 41013;
constexpr UINT ID_VIEW_DEEP = 41020;
constexpr UINT ID_UNHANDLED = 41030;

std::vector<MenuItemTemplate_t> ProbeMenu()
{
    return {
        {"&File",
         0,
         MF_POPUP,
         {{"&\xD6"
           "ffnen...\tCtrl+O",
           ID_FILE_OPEN_PROBE},
          {"&Save", ID_FILE_SAVE_PROBE, MF_GRAYED},
          {"", 0, MF_SEPARATOR},
          {"E&xit", ID_FILE_EXIT_PROBE}}},
        {"&View",
         0,
         MF_POPUP,
         {{"&Small", ID_VIEW_SIZE_FIRST},
          {"&Medium", ID_VIEW_SIZE_FIRST + 1},
          {"&Large", ID_VIEW_SIZE_FIRST + 2},
          {"E&xtra large", ID_VIEW_SIZE_LAST},
          {"&More", 0, MF_POPUP, {{"&Deep", ID_VIEW_DEEP, MF_CHECKED}}},
          {"&Unhandled", ID_UNHANDLED}}},
    };
}

class CMenuOwnerWnd : public CWnd
{
public:
    explicit CMenuOwnerWnd(BOOL bAutoMenuEnable = FALSE) { m_bAutoMenuEnable = bAutoMenuEnable; }

    bool m_bOpenEnabled = true;
    UINT m_nCurrentSize = ID_VIEW_SIZE_FIRST + 2;
    std::vector<UINT> m_arrCommands;
    int m_iUpdates = 0;

protected:
    void OnOpen() { m_arrCommands.push_back(ID_FILE_OPEN_PROBE); }
    void OnSize(UINT nID) { m_arrCommands.push_back(nID); }
    void OnExit() { m_arrCommands.push_back(ID_FILE_EXIT_PROBE); }
    void OnUpdateOpen(CCmdUI* pCmdUI)
    {
        ++m_iUpdates;
        pCmdUI->Enable(m_bOpenEnabled);
        pCmdUI->SetText(m_bOpenEnabled ? "&Open now" : "&Open later");
    }
    void OnUpdateSize(CCmdUI* pCmdUI)
    {
        ++m_iUpdates;
        pCmdUI->SetCheck(pCmdUI->m_nID == m_nCurrentSize);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwnerWnd, CWnd)
ON_COMMAND(ID_FILE_OPEN_PROBE, &CMenuOwnerWnd::OnOpen)
ON_COMMAND(ID_FILE_EXIT_PROBE, &CMenuOwnerWnd::OnExit)
ON_COMMAND_RANGE(ID_VIEW_SIZE_FIRST, ID_VIEW_SIZE_LAST, &CMenuOwnerWnd::OnSize)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_PROBE, &CMenuOwnerWnd::OnUpdateOpen)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SIZE_FIRST, ID_VIEW_SIZE_LAST, &CMenuOwnerWnd::OnUpdateSize)
END_MESSAGE_MAP()

class MenuTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_MENU, ProbeMenu()));
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    // Opens the popup as a person would, which asks its owner to update the items first.
    static void OpenAndClose(CMenu* pPopup)
    {
        QMenu* pMenu = pPopup->GetQMenu();
        pMenu->popup(QPoint(10, 10));
        pMenu->hide();
    }
};
} // namespace

TEST_F(MenuTest, LoadsADescriptionAndFindsItemsByPositionAndCommand)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    EXPECT_FALSE(menu.LoadMenu(IDR_PROBE_MENU));
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
    EXPECT_EQ(menu.GetMenuItemID(2), 0xFFFFFFFFu);

    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(CMenu::FromHandle(pFile->GetSafeHmenu()), pFile);
    ASSERT_EQ(pFile->GetMenuItemCount(), 4);
    EXPECT_EQ(pFile->GetMenuItemID(0), ID_FILE_OPEN_PROBE);
    EXPECT_EQ(pFile->GetMenuItemID(2), 0u);
    EXPECT_EQ(pFile->GetMenuState(2, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(menu.GetSubMenu(5), nullptr);

    CString strText;
    EXPECT_EQ(menu.GetMenuString(ID_FILE_OPEN_PROBE, strText, MF_BYCOMMAND), 17);
    EXPECT_EQ(strText, CString("&\xD6"
                               "ffnen...\tCtrl+O"));
    menu.GetMenuString(1, strText, MF_BYPOSITION);
    EXPECT_EQ(strText, CString("&View"));
    char szShort[4];
    EXPECT_EQ(menu.GetMenuString(ID_FILE_EXIT_PROBE, szShort, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(szShort, "E&x");

    // By command the popups are searched too, at any depth.
    EXPECT_EQ(menu.GetMenuState(ID_FILE_SAVE_PROBE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(ID_VIEW_DEEP, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(4242, MF_BYCOMMAND), MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION), MF_POPUP);

    CMenu unknown;
    EXPECT_FALSE(unknown.LoadMenu(IDR_PROBE_MENU + 1));
    EXPECT_EQ(unknown.GetMenuItemCount(), -1);
}

TEST_F(MenuTest, ChecksEnablesAndChangesItems)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    EXPECT_EQ(menu.CheckMenuItem(ID_FILE_OPEN_PROBE, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.CheckMenuItem(ID_FILE_OPEN_PROBE, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(ID_FILE_SAVE_PROBE, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu.EnableMenuItem(ID_FILE_SAVE_PROBE, MF_DISABLED | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(menu.CheckMenuItem(4242, MF_CHECKED), MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(menu.EnableMenuItem(4242, MF_GRAYED), MENU_ITEM_NOT_FOUND);

    CMenu* pView = menu.GetSubMenu(1);
    ASSERT_TRUE(pView->CheckMenuRadioItem(ID_VIEW_SIZE_FIRST, ID_VIEW_SIZE_LAST, ID_VIEW_SIZE_FIRST + 1,
                                          MF_BYCOMMAND));
    for (UINT nID = ID_VIEW_SIZE_FIRST; nID <= ID_VIEW_SIZE_LAST; ++nID)
        EXPECT_EQ(pView->GetMenuState(nID, MF_BYCOMMAND), nID == ID_VIEW_SIZE_FIRST + 1 ? MF_CHECKED : 0u)
            << nID;

    CMenu* pFile = menu.GetSubMenu(0);
    ASSERT_TRUE(pFile->InsertMenu(ID_FILE_EXIT_PROBE, MF_BYCOMMAND | MF_STRING, 41004, "&Close"));
    EXPECT_EQ(pFile->GetMenuItemID(3), 41004u);
    EXPECT_EQ(pFile->GetMenuItemID(4), ID_FILE_EXIT_PROBE);
    ASSERT_TRUE(pFile->ModifyMenu(3, MF_BYPOSITION | MF_STRING | MF_CHECKED, 41005, "Clo&se all"));
    EXPECT_EQ(pFile->GetMenuItemID(3), 41005u);
    EXPECT_EQ(pFile->GetMenuState(41005, MF_BYCOMMAND), MF_CHECKED);
    ASSERT_TRUE(pFile->DeleteMenu(41005, MF_BYCOMMAND));
    EXPECT_EQ(pFile->GetMenuItemCount(), 4);
    ASSERT_TRUE(pFile->AppendMenu(MF_SEPARATOR));
    EXPECT_EQ(pFile->GetMenuItemID(4), 0u);
    EXPECT_FALSE(pFile->DeleteMenu(4242, MF_BYCOMMAND));
}

TEST_F(MenuTest, PopupsGoWithTheirMenuAndARemovedPopupIsTheCallers)
{
    HMENU hView = nullptr;
    HMENU hMore = nullptr;
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
        hView = menu.GetSubMenu(1)->GetSafeHmenu();
        hMore = menu.GetSubMenu(1)->GetSubMenu(4)->GetSafeHmenu();
        CMenu* pFile = menu.GetSubMenu(0);
        const HMENU hFile = pFile->GetSafeHmenu();
        ASSERT_TRUE(menu.RemoveMenu(0, MF_BYPOSITION));
        EXPECT_EQ(menu.GetMenuItemCount(), 1);
        CMenu removed;
        ASSERT_TRUE(removed.Attach(hFile));
        EXPECT_EQ(removed.GetMenuItemCount(), 4);
        // A popup of another menu cannot be added twice.
        EXPECT_FALSE(removed.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(hView), "View"));
    }
    EXPECT_EQ(CMenu::FromHandle(hView), nullptr);
    EXPECT_EQ(CMenu::FromHandle(hMore), nullptr);
    EXPECT_EQ(CMenu::GetQMenu(hMore), nullptr);

    CMenu built;
    ASSERT_TRUE(built.CreateMenu());
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(popup.AppendMenu(MF_STRING, ID_FILE_OPEN_PROBE, "&Open"));
    ASSERT_TRUE(built.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "&File"));
    EXPECT_EQ(built.GetMenuState(ID_FILE_OPEN_PROBE, MF_BYCOMMAND), 0u);
    EXPECT_TRUE(built.DestroyMenu());
    EXPECT_FALSE(built.DestroyMenu());
}

TEST_F(MenuTest, UpdateHandlersSetTheItemsBeforeAPopupOpens)
{
    CMenuOwnerWnd owner;
    ASSERT_TRUE(
        owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    ASSERT_TRUE(owner.SetMenu(&menu));
    EXPECT_EQ(owner.GetMenu(), &menu);
    EXPECT_EQ(CMenu::GetOwner(menu.GetSafeHmenu()), owner.GetSafeHwnd());

    owner.m_bOpenEnabled = false;
    OpenAndClose(menu.GetSubMenu(0));
    EXPECT_EQ(menu.GetMenuState(ID_FILE_OPEN_PROBE, MF_BYCOMMAND), MF_GRAYED);
    CString strText;
    menu.GetMenuString(ID_FILE_OPEN_PROBE, strText, MF_BYCOMMAND);
    EXPECT_EQ(strText, CString("&Open later"));
    // Items without an update handler keep their state.
    EXPECT_EQ(menu.GetMenuState(ID_FILE_SAVE_PROBE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(ID_FILE_EXIT_PROBE, MF_BYCOMMAND), 0u);

    owner.m_bOpenEnabled = true;
    owner.m_nCurrentSize = ID_VIEW_SIZE_LAST;
    OpenAndClose(menu.GetSubMenu(0));
    OpenAndClose(menu.GetSubMenu(1));
    EXPECT_EQ(menu.GetMenuState(ID_FILE_OPEN_PROBE, MF_BYCOMMAND), 0u);
    for (UINT nID = ID_VIEW_SIZE_FIRST; nID <= ID_VIEW_SIZE_LAST; ++nID)
        EXPECT_EQ(menu.GetMenuState(nID, MF_BYCOMMAND), nID == ID_VIEW_SIZE_LAST ? MF_CHECKED : 0u) << nID;
    EXPECT_EQ(menu.GetMenuState(ID_UNHANDLED, MF_BYCOMMAND), 0u);

    // The menu bar shows the menu's popups.
    const auto bars = owner.GetWidget()->findChildren<QMenuBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->actions().size(), 2);

    ASSERT_TRUE(owner.SetMenu(nullptr));
    EXPECT_EQ(owner.GetMenu(), nullptr);
    EXPECT_EQ(CMenu::GetOwner(menu.GetSafeHmenu()), nullptr);
    owner.DestroyWindow();
}

TEST_F(MenuTest, AFrameDisablesItemsThatNoHandlerServes)
{
    CMenuOwnerWnd owner(TRUE);
    ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    ASSERT_TRUE(owner.SetMenu(&menu));
    OpenAndClose(menu.GetSubMenu(0));
    OpenAndClose(menu.GetSubMenu(1));
    EXPECT_EQ(menu.GetMenuState(ID_FILE_OPEN_PROBE, MF_BYCOMMAND), 0u);
    // A command handler without update handler enables; no handler at all disables.
    EXPECT_EQ(menu.GetMenuState(ID_FILE_EXIT_PROBE, MF_BYCOMMAND), 0u);
    EXPECT_EQ(menu.GetMenuState(ID_FILE_SAVE_PROBE, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(ID_UNHANDLED, MF_BYCOMMAND), MF_GRAYED);
    owner.DestroyWindow();
}

TEST_F(MenuTest, ChoosingAnItemSendsItsCommandToTheOwner)
{
    CMenuOwnerWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "Owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    ASSERT_TRUE(owner.SetMenu(&menu));

    // From the menu bar: the item's action, as a click triggers it.
    QMenu* pView = menu.GetSubMenu(1)->GetQMenu();
    pView->actions()[1]->trigger();
    ASSERT_TRUE(PumpMessagesUntil([&] { return owner.m_arrCommands.size() == 1; }, 10000));
    EXPECT_EQ(owner.m_arrCommands[0], ID_VIEW_SIZE_FIRST + 1);

    // A context menu of another window, with the choice made by the test hook.
    CMenu context;
    ASSERT_TRUE(context.LoadMenu(IDR_PROBE_MENU));
    CMenu* pPopup = context.GetSubMenu(0);
    UINT nChoice = ID_FILE_OPEN_PROBE;
    int iShown = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            ++iShown;
            EXPECT_EQ(pMenu, pPopup);
            return nChoice;
        });
    owner.m_bOpenEnabled = true;
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<BOOL>(ID_FILE_OPEN_PROBE));
    // The update handlers ran as the menu opened.
    EXPECT_EQ(owner.m_iUpdates, 1);
    owner.m_bOpenEnabled = false;
    EXPECT_EQ(pPopup->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 0);
    nChoice = ID_FILE_EXIT_PROBE;
    EXPECT_TRUE(pPopup->TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner));
    ASSERT_TRUE(PumpMessagesUntil([&] { return owner.m_arrCommands.size() == 2; }, 10000));
    EXPECT_EQ(owner.m_arrCommands[1], ID_FILE_EXIT_PROBE);
    EXPECT_EQ(iShown, 3);
    // The popup's owner was only lent for the tracking.
    EXPECT_EQ(CMenu::GetOwner(pPopup->GetSafeHmenu()), nullptr);
    owner.DestroyWindow();
}

TEST_F(MenuTest, AMenuKeptOnlyByItsHandleCanBeDestroyedThroughIt)
{
    // Document templates keep shared menus by handle alone and destroy them through FromHandle;
    // the object that call returns belongs to the menu and must survive its own DestroyMenu.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    const HMENU hMenu = menu.Detach();
    CMenu* pKept = CMenu::FromHandle(hMenu);
    ASSERT_NE(pKept, nullptr);
    EXPECT_TRUE(pKept->DestroyMenu());
    EXPECT_EQ(CMenu::FromHandle(hMenu), nullptr);
}

TEST_F(MenuTest, AHiddenItemOrPopupKeepsItsPlaceAndComesBack)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_PROBE_MENU));
    CMenu* pView = menu.GetSubMenu(1);
    ASSERT_NE(pView, nullptr);
    // The popup "More" by position, an item by its command.
    EXPECT_EQ(pView->ShowMenuItem(4, MF_BYPOSITION, FALSE), static_cast<UINT>(TRUE));
    EXPECT_FALSE(pView->IsMenuItemShown(4, MF_BYPOSITION));
    EXPECT_EQ(pView->ShowMenuItem(ID_VIEW_SIZE_FIRST, MF_BYCOMMAND, FALSE), static_cast<UINT>(TRUE));
    EXPECT_FALSE(menu.IsMenuItemShown(ID_VIEW_SIZE_FIRST, MF_BYCOMMAND));
    EXPECT_EQ(pView->GetMenuItemCount(), 6);
    EXPECT_EQ(pView->GetMenuItemID(0), ID_VIEW_SIZE_FIRST);
    EXPECT_EQ(pView->ShowMenuItem(4, MF_BYPOSITION, TRUE), static_cast<UINT>(FALSE));
    EXPECT_TRUE(pView->IsMenuItemShown(4, MF_BYPOSITION));
    EXPECT_NE(pView->GetSubMenu(4), nullptr);
    EXPECT_EQ(pView->ShowMenuItem(99, MF_BYPOSITION, TRUE), MENU_ITEM_NOT_FOUND);
    EXPECT_FALSE(pView->IsMenuItemShown(99, MF_BYPOSITION));
}
