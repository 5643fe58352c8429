#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "shell/ZoltVSListBox.h"

namespace
{
// An owner that lets only the items it is told to go, and notes what it was asked.
class CListOwner : public CWnd
{
public:
    std::vector<WPARAM> m_arrAsked;
    int m_iAllowed = -1;

protected:
    LRESULT OnItemRemoving(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(lParam, 0);
        m_arrAsked.push_back(wParam);
        return static_cast<int>(wParam) == m_iAllowed ? 1 : 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListOwner, CWnd)
ON_MESSAGE(WM_LIST_ITEM_REMOVING, &CListOwner::OnItemRemoving)
END_MESSAGE_MAP()

TEST(ZoltVSListBox, TheOwnerDecidesWhichItemsGoAndWithoutOneEveryItemMay)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CListOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CZoltVSListBox list;
    ASSERT_TRUE(list.Create("", 0, CRect(0, 0, 200, 200), &owner, 100));
    for (const char* pszText : {"a", "b", "c"})
        list.AddItem(pszText);
    EXPECT_TRUE(list.RemoveItem(0));

    list.m_pNotifyWnd = &owner;
    owner.m_iAllowed = 1;
    EXPECT_FALSE(list.RemoveItem(0));
    EXPECT_TRUE(list.RemoveItem(1));
    EXPECT_EQ(owner.m_arrAsked, (std::vector<WPARAM>{0, 1}));
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItemText(0), "b");
    owner.DestroyWindow();
}
} // namespace
