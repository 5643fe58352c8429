#include <gtest/gtest.h>

#include <QWidget>

#include "common/GuiTest.h"
#include "platform/ui/Wnd.h"

namespace
{
// A top-level window that keeps at least 300 by 200 and at most 700 by 500.
class CBoundedWindow : public CWnd
{
public:
    int m_nAsked = 0;

protected:
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI)
    {
        ++m_nAsked;
        lpMMI->ptMinTrackSize = {300, 200};
        lpMMI->ptMaxTrackSize = {700, 500};
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBoundedWindow, CWnd)
ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

class TrackingSizesTest : public GuiTest
{
protected:
    void TearDown() override
    {
        m_window.DestroyWindow();
        m_child.DestroyWindow();
        GuiTest::TearDown();
    }
    SIZE Size(const CWnd& window) const
    {
        RECT rect;
        window.GetWindowRect(&rect);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

    CBoundedWindow m_window;
    CBoundedWindow m_child;
};
} // namespace

TEST_F(TrackingSizesTest, ATopLevelWindowStaysWithinItsTrackingSizesWhateverSetsTheSize)
{
    ASSERT_TRUE(m_window.Create(nullptr, "Bounded", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    m_window.ShowWindow(SW_SHOW);
    EXPECT_GT(m_window.m_nAsked, 0);
    EXPECT_EQ(QSize(300, 200), m_window.GetWidget()->minimumSize());

    m_window.MoveWindow(10, 10, 100, 50);
    EXPECT_EQ(300, Size(m_window).cx);
    EXPECT_EQ(200, Size(m_window).cy);
    m_window.SetWindowPos(nullptr, 0, 0, 2000, 1000, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(700, Size(m_window).cx);
    EXPECT_EQ(500, Size(m_window).cy);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(m_window.GetWindowPlacement(&placement));
    placement.rcNormalPosition = {20, 20, 120, 70};
    ASSERT_TRUE(m_window.SetWindowPlacement(&placement));
    EXPECT_EQ(300, Size(m_window).cx);
    EXPECT_EQ(200, Size(m_window).cy);
}

TEST_F(TrackingSizesTest, ChildWindowsAreNotAsked)
{
    ASSERT_TRUE(m_window.Create(nullptr, "Parent", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(m_child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &m_window, 1));
    m_child.MoveWindow(0, 0, 20, 10);
    EXPECT_EQ(0, m_child.m_nAsked);
    EXPECT_EQ(20, Size(m_child).cx);
    EXPECT_EQ(10, Size(m_child).cy);
}
