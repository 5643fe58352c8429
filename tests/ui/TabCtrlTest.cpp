#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT IDC_TABS = 0x7B61;

class TabCtrlTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "Tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_tabs.Create(WS_VISIBLE, CRect(10, 10, 310, 210), &m_parent, IDC_TABS));
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    CWnd m_parent;
    CTabCtrl m_tabs;
};
} // namespace

TEST_F(TabCtrlTest, TheDisplayAreaLiesBelowTheTabsInsideTheFrame)
{
    m_tabs.InsertItem(0, "Scan");
    m_tabs.InsertItem(1, "Feedback");
    CRect rcTab;
    ASSERT_TRUE(m_tabs.GetItemRect(0, &rcTab));
    CRect rcArea(0, 0, 300, 200);
    m_tabs.AdjustRect(FALSE, &rcArea);
    const int iMargin = CTabCtrl::DISPLAY_AREA_MARGIN;
    EXPECT_EQ(rcArea, CRect(iMargin, rcTab.bottom + iMargin, 300 - iMargin, 200 - iMargin));
    m_tabs.AdjustRect(TRUE, &rcArea);
    EXPECT_EQ(rcArea, CRect(0, 0, 300, 200));
}

TEST_F(TabCtrlTest, TheFocusedTabIsTheSelectedOne)
{
    EXPECT_EQ(m_tabs.GetCurFocus(), -1);
    m_tabs.InsertItem(0, "Scan");
    m_tabs.InsertItem(1, "Feedback");
    m_tabs.SetCurFocus(1);
    EXPECT_EQ(m_tabs.GetCurFocus(), 1);
    EXPECT_EQ(m_tabs.GetCurSel(), 1);
    m_tabs.SetCurFocus(5);
    EXPECT_EQ(m_tabs.GetCurFocus(), 1);
}
