#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "foundation/MenuHelpers.h"

namespace
{
constexpr UINT ID_FIRST = 41001;
constexpr UINT ID_DEEP = 41002;
constexpr UINT ID_SECOND = 41003;
} // namespace

TEST(MenuHelpersTest, OnlyASubmenuHoldingTheCommandItselfIsFoundAndRemoved)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CMenu menu;
    ASSERT_TRUE(menu.CreateMenu());
    CMenu first;
    CMenu deep;
    CMenu second;
    ASSERT_TRUE(first.CreatePopupMenu() && deep.CreatePopupMenu() && second.CreatePopupMenu());
    deep.AppendMenu(MF_STRING, ID_DEEP, "Deep");
    first.AppendMenu(MF_STRING, ID_FIRST, "First");
    first.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(deep.Detach()), "More");
    second.AppendMenu(MF_STRING, ID_SECOND, "Second");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(first.Detach()), "One");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(second.Detach()), "Two");

    EXPECT_EQ(0, FindSubMenuOfCommand(&menu, ID_FIRST));
    EXPECT_EQ(1, FindSubMenuOfCommand(&menu, ID_SECOND));
    EXPECT_EQ(-1, FindSubMenuOfCommand(&menu, ID_DEEP));
    EXPECT_EQ(-1, FindSubMenuOfCommand(nullptr, ID_FIRST));

    EXPECT_FALSE(RemoveSubMenuOfCommand(&menu, ID_DEEP));
    EXPECT_EQ(2, menu.GetMenuItemCount());
    EXPECT_TRUE(RemoveSubMenuOfCommand(&menu, ID_FIRST));
    EXPECT_EQ(1, menu.GetMenuItemCount());
    EXPECT_EQ(0, FindSubMenuOfCommand(&menu, ID_SECOND));
    menu.DestroyMenu();
}

TEST(MenuHelpersTest, AnItemIsRemovedFromTheSubmenuFoundByItsTextOnly)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenuIndirect({
        {"&File", 0, MF_POPUP, {{"Open", ID_FIRST}, {"&Recent", 0, MF_POPUP, {{"Deep", ID_DEEP}}}}},
        {"&View", 0, MF_POPUP, {{"First", ID_FIRST}, {"Second", ID_SECOND}, {"First again", ID_FIRST}}},
    }));
    BCMenu* pView = menu.GetSubBCMenu("&View");
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(menu.GetSubBCMenu("&View"), pView);
    // Deeper submenus are found too; the text must match exactly.
    ASSERT_NE(menu.GetSubBCMenu("&Recent"), nullptr);
    EXPECT_EQ(menu.GetSubBCMenu("&Recent")->GetMenuItemID(0), ID_DEEP);
    EXPECT_EQ(menu.GetSubBCMenu("View"), nullptr);
    EXPECT_EQ(menu.GetSubBCMenu(nullptr), nullptr);

    // Only the first item with the command goes, and only from the submenu named.
    RemoveMenuItemFromSubMenu(&menu, "&View", ID_FIRST);
    ASSERT_EQ(pView->GetMenuItemCount(), 2);
    EXPECT_EQ(pView->GetMenuItemID(0), ID_SECOND);
    EXPECT_EQ(pView->GetMenuItemID(1), ID_FIRST);
    EXPECT_EQ(menu.GetSubBCMenu("&File")->GetMenuItemID(0), ID_FIRST);

    // A missing submenu or item changes nothing.
    RemoveMenuItemFromSubMenu(&menu, "&Edit", ID_SECOND);
    RemoveMenuItemFromSubMenu(&menu, "&View", ID_DEEP);
    RemoveMenuItemFromSubMenu(nullptr, "&View", ID_SECOND);
    EXPECT_EQ(pView->GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetSubBCMenu("&File")->GetMenuItemCount(), 2);
}
