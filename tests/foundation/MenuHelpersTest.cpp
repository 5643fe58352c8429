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
