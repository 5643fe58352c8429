#include <gtest/gtest.h>

#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/PropertyPage.h"
#include "platform/ui/PropertySheet.h"

namespace
{
// A sheet that notes the pages it was told became active.
class CListeningSheet : public CPropertySheet
{
public:
    CListeningSheet() : CPropertySheet("Pages") {}

    std::vector<HWND> m_arrActivated;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
        if (pHeader && pHeader->code == PSN_SETACTIVE)
            m_arrActivated.push_back(pHeader->hwndFrom);
        return CPropertySheet::OnNotify(wParam, lParam, pResult);
    }
};

class PropertySheetPagesTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_first.SetTemplateSize(200, 120);
        m_second.SetTemplateSize(260, 100);
        m_sheet.AddPage(&m_first);
        m_sheet.AddPage(&m_second);
        ASSERT_TRUE(m_sheet.Create());
    }
    void TearDown() override
    {
        m_sheet.DestroyWindow();
        GuiTest::TearDown();
    }
    CRect InSheet(const CWnd& window) const
    {
        CRect rect;
        window.GetWindowRect(&rect);
        m_sheet.ScreenToClient(&rect);
        return rect;
    }

    CPropertyPage m_first{0x7B61};
    CPropertyPage m_second{0x7B62};
    CListeningSheet m_sheet;
};
} // namespace

TEST_F(PropertySheetPagesTest, TheActivePageFillsTheDisplayAreaOfTheTabControl)
{
    CRect rectTabs = InSheet(*m_sheet.GetTabControl());
    // The tab control reaches down to the buttons and holds the page below its row of tabs.
    EXPECT_EQ(InSheet(*m_sheet.GetDlgItem(IDOK)).top - 7, rectTabs.bottom);
    CRect rectArea = rectTabs;
    m_sheet.GetTabControl()->AdjustRect(FALSE, &rectArea);
    EXPECT_GE(rectArea.top, rectTabs.top + TAB_ROW_HEIGHT);
    EXPECT_EQ(rectArea, InSheet(m_first));
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    EXPECT_EQ(rectArea, InSheet(m_second));
    m_sheet.GetTabControl()->AdjustRect(TRUE, &rectArea);
    EXPECT_EQ(rectTabs, rectArea);
}

TEST_F(PropertySheetPagesTest, TheSheetHearsOfEveryPageThatBecomesActive)
{
    ASSERT_EQ(1u, m_sheet.m_arrActivated.size());
    EXPECT_EQ(m_first.m_hWnd, m_sheet.m_arrActivated[0]);
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    ASSERT_TRUE(m_sheet.SetActivePage(0));
    ASSERT_EQ(3u, m_sheet.m_arrActivated.size());
    EXPECT_EQ(m_second.m_hWnd, m_sheet.m_arrActivated[1]);
    EXPECT_EQ(m_first.m_hWnd, m_sheet.m_arrActivated[2]);
}

TEST_F(PropertySheetPagesTest, ARemovedPageKeepsItsWindowHiddenAndComesBackWhereItIsAdded)
{
    CPropertyPage third{0x7B63};
    third.SetTemplateSize(200, 120);
    m_sheet.AddPage(&third);
    m_sheet.ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    ASSERT_TRUE(m_second.IsWindowVisible());
    const HWND hSecond = m_second.GetSafeHwnd();
    ASSERT_NE(hSecond, nullptr);

    // The active page goes: the one after it takes its place, and the tabs follow.
    m_sheet.RemovePage(&m_second);
    EXPECT_EQ(m_sheet.GetPageCount(), 2);
    EXPECT_EQ(m_sheet.GetPageIndex(&m_second), -1);
    EXPECT_EQ(m_sheet.GetActivePage(), &third);
    EXPECT_EQ(m_sheet.GetTabControl()->GetItemCount(), 2);
    EXPECT_EQ(m_sheet.GetTabControl()->GetCurSel(), 1);
    EXPECT_EQ(m_second.GetSafeHwnd(), hSecond);
    EXPECT_FALSE(m_second.IsWindowVisible());
    // A page not in the sheet, and the last one, change nothing else.
    m_sheet.RemovePage(&m_second);
    m_sheet.RemovePage(nullptr);
    EXPECT_EQ(m_sheet.GetPageCount(), 2);

    // A page before the active one goes: the active page stays active at its new index.
    m_sheet.RemovePage(&m_first);
    EXPECT_EQ(m_sheet.GetActivePage(), &third);
    EXPECT_EQ(m_sheet.GetActiveIndex(), 0);

    m_sheet.AddPage(&m_second);
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    EXPECT_EQ(m_second.GetSafeHwnd(), hSecond);
    EXPECT_TRUE(m_second.IsWindowVisible());
    m_sheet.RemovePage(&third);
    m_sheet.RemovePage(&m_second);
    EXPECT_EQ(m_sheet.GetPageCount(), 0);
    EXPECT_EQ(m_sheet.GetActivePage(), nullptr);
}
