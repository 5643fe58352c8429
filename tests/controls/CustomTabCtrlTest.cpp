#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

#include "common/GuiTest.h"
#include "common/ZoltAppTest.h"
#include "controls/CustomTabCtrl.h"
#include "platform/ui/MessagePump.h"
#include "shell/ZoltDialog.h"

namespace
{
constexpr UINT IDC_TABS = 0x7C81;
constexpr UINT IDD_PAGE = 0x7C82;

// Hears which pages its tab controls show.
class CTabHolder : public CWnd
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_arrChanges;

protected:
    LRESULT OnPageChanged(WPARAM wParam, LPARAM lParam)
    {
        m_arrChanges.emplace_back(wParam, lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTabHolder, CWnd)
ON_MESSAGE(WM_TAB_PAGE_CHANGED, &CTabHolder::OnPageChanged)
END_MESSAGE_MAP()

class CPage : public CZoltDialog
{
public:
    CPage() : CZoltDialog(IDD_PAGE) { SetTemplateSize(100, 60); }
};

// Keeps its page while told to.
class CStubbornTabCtrl : public CCustomTabCtrl
{
public:
    bool CanChangePage() override
    {
        ++m_iAsked;
        return m_bMayChange;
    }

    bool m_bMayChange = true;
    int m_iAsked = 0;
};

class CustomTabCtrlTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(
            m_holder.CreateEx(0, nullptr, "Tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400), nullptr, 0));
        ASSERT_TRUE(m_tabs.Create(WS_VISIBLE, CRect(10, 10, 310, 210), &m_holder, IDC_TABS));
        for (const char* pszTitle : {"Scan", "Feedback", "Channels"})
        {
            m_arrPages.push_back(new CPage);
            m_tabs.AddPage(m_arrPages.back(), IDD_PAGE, pszTitle);
        }
        m_holder.ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_tabs.DestroyWindow();
        m_holder.DestroyWindow();
        PumpPendingMessages();
        ZoltAppTest::TearDown();
    }
    // The user clicks the tab.
    void Click(int iTab)
    {
        CRect rcTab;
        ASSERT_TRUE(m_tabs.GetItemRect(iTab, &rcTab));
        const QPointF point(rcTab.left + rcTab.Width() / 2.0, rcTab.top + rcTab.Height() / 2.0);
        QWidget* pWidget = m_tabs.GetWidget();
        QMouseEvent press(QEvent::MouseButtonPress, point, pWidget->mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pWidget, &press);
        PumpPendingMessages();
    }
    std::vector<bool> Visible() const
    {
        std::vector<bool> arrVisible;
        for (const CPage* pPage : m_arrPages)
            arrVisible.push_back(pPage->IsWindowVisible() != FALSE);
        return arrVisible;
    }
    CRect DisplayArea() const
    {
        CRect rcArea;
        m_tabs.GetClientRect(&rcArea);
        m_tabs.AdjustRect(FALSE, &rcArea);
        return rcArea;
    }
    static CRect PlaceOf(const CWnd* pPage)
    {
        CRect rcPage;
        pPage->GetWindowRect(&rcPage);
        pPage->GetParent()->ScreenToClient(&rcPage);
        return rcPage;
    }

    CTabHolder m_holder;
    CStubbornTabCtrl m_tabs;
    std::vector<CPage*> m_arrPages;
};
} // namespace

TEST_F(CustomTabCtrlTest, OnlyTheSelectedPageShowsAndTheParentHearsOfAChange)
{
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m_tabs.GetPageCount(), 3);
    for (const CPage* pPage : m_arrPages)
    {
        EXPECT_TRUE(pPage->IsTabPage());
        EXPECT_NE(pPage->GetPageBackground(), static_cast<COLORREF>(-1));
        EXPECT_EQ(pPage->GetParent(), &m_tabs);
        EXPECT_EQ(PlaceOf(pPage), DisplayArea());
    }

    Click(2);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(m_tabs.GetCurrentPage(), m_arrPages[2]);
    ASSERT_EQ(m_holder.m_arrChanges.size(), 1u);
    EXPECT_EQ(m_holder.m_arrChanges[0].first, 2u);
    EXPECT_EQ(m_holder.m_arrChanges[0].second, reinterpret_cast<LPARAM>(m_tabs.m_hWnd));
}

TEST_F(CustomTabCtrlTest, ARefusedChangeGoesBackToTheCurrentTabUntold)
{
    m_tabs.m_bMayChange = false;
    Click(1);
    EXPECT_EQ(m_tabs.m_iAsked, 1);
    EXPECT_EQ(m_tabs.GetCurSel(), 0);
    EXPECT_EQ(m_tabs.GetCurrentPageIndex(), 0);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(m_holder.m_arrChanges.empty());

    m_tabs.m_bMayChange = true;
    Click(1);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_holder.m_arrChanges.size(), 1u);
}

TEST_F(CustomTabCtrlTest, EveryPageFollowsTheDisplayAreaWhenTheControlIsResized)
{
    m_tabs.MoveWindow(10, 10, 420, 330);
    PumpPendingMessages();
    const CRect rcArea = DisplayArea();
    EXPECT_EQ(rcArea.Width(), 420 - 2 * CTabCtrl::DISPLAY_AREA_MARGIN);
    for (const CPage* pPage : m_arrPages)
        EXPECT_EQ(PlaceOf(pPage), rcArea);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, false, false}));
}

TEST_F(CustomTabCtrlTest, APageThatIsNoDialogKeepsItsTabUnmarked)
{
    auto* pPlain = new CWnd;
    m_tabs.AddPage(pPlain, IDD_PAGE, "Plain");
    EXPECT_EQ(m_tabs.GetItemCount(), 4);
    EXPECT_EQ(m_tabs.GetPage(3), pPlain);
    EXPECT_EQ(pPlain->GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_tabs.GetPage(4), nullptr);
    EXPECT_EQ(m_tabs.GetPage(-1), nullptr);
    // Its tab can be chosen; there is nothing to show.
    Click(3);
    EXPECT_EQ(m_tabs.GetCurrentPageIndex(), 3);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
}
