#include <gtest/gtest.h>

#include <QSizeGrip>
#include <QWidget>

#include "common/GuiTest.h"
#include "platform/kits/ResizableGrip.h"
#include "platform/kits/ResizableLayout.h"
#include "platform/kits/ResizableMinMax.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr UINT IDC_STRETCHED = 0x7B51;
constexpr UINT IDC_CORNER = 0x7B52;
constexpr UINT IDC_FOLLOWER = 0x7B53;
constexpr UINT FOLLOWER_CALLBACK = 7;

// A window laid out by the kit: one child stretched with it, one kept in its bottom-right corner
// and one placed by the window itself below the stretched one.
class CLaidOutWindow : public CWnd, public CResizableLayout, public CResizableGrip, public CResizableMinMax
{
public:
    using CResizableGrip::CreateSizeGrip;
    using CResizableGrip::UpdateSizeGrip;
    using CResizableLayout::AddAnchor;
    using CResizableLayout::AddAnchorCallback;
    using CResizableLayout::ArrangeLayout;
    using CResizableLayout::RemoveAllAnchors;
    using CResizableMinMax::MinMaxInfo;
    using CResizableMinMax::SetMinTrackSize;

    mutable int m_nCallbacks = 0;

protected:
    CWnd* GetResizableWnd() const override { return const_cast<CLaidOutWindow*>(this); }
    BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const override
    {
        ++m_nCallbacks;
        const CWnd* pStretched = GetDlgItem(IDC_STRETCHED);
        if (layout.nCallbackID != FOLLOWER_CALLBACK || !pStretched)
            return FALSE;
        RECT rect;
        pStretched->GetWindowRect(&rect);
        ScreenToClient(&rect);
        layout.hWnd = GetDlgItem(IDC_FOLLOWER)->m_hWnd;
        layout.sizeTypeTL = TOP_LEFT;
        layout.sizeMarginTL = {rect.left, rect.bottom + 5};
        layout.sizeTypeBR = NOANCHOR;
        layout.sizeMarginBR = {rect.right - rect.left, 20};
        return TRUE;
    }
};

class ResizableLayoutTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_window.Create(nullptr, "Laid out", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        ASSERT_TRUE(m_stretched.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40),
                                       &m_window, IDC_STRETCHED));
        ASSERT_TRUE(m_corner.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(300, 250, 380, 280),
                                    &m_window, IDC_CORNER));
        ASSERT_TRUE(m_follower.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &m_window,
                                      IDC_FOLLOWER));
    }
    void TearDown() override
    {
        m_window.DestroyWindow();
        GuiTest::TearDown();
    }
    CRect Place(const CWnd& child) const
    {
        CRect rect;
        child.GetWindowRect(&rect);
        m_window.ScreenToClient(&rect);
        return rect;
    }

    CLaidOutWindow m_window;
    CWnd m_stretched;
    CWnd m_corner;
    CWnd m_follower;
};
} // namespace

TEST_F(ResizableLayoutTest, AnchoredChildrenKeepTheirDistancesAndCallbacksComeAfterThem)
{
    m_window.AddAnchor(IDC_STRETCHED, TOP_LEFT, BOTTOM_RIGHT);
    m_window.AddAnchor(IDC_CORNER, BOTTOM_RIGHT);
    // A child that does not exist is left out.
    m_window.AddAnchor(0x7FFF, TOP_LEFT, BOTTOM_RIGHT);
    m_window.AddAnchorCallback(FOLLOWER_CALLBACK);
    m_window.MoveWindow(0, 0, 600, 500);
    m_window.ArrangeLayout();
    EXPECT_EQ(CRect(10, 10, 310, 240), Place(m_stretched));
    EXPECT_EQ(CRect(500, 450, 580, 480), Place(m_corner));
    EXPECT_EQ(CRect(10, 245, 310, 265), Place(m_follower));

    m_window.MoveWindow(0, 0, 400, 300);
    m_window.ArrangeLayout();
    EXPECT_EQ(CRect(10, 10, 110, 40), Place(m_stretched));
    EXPECT_EQ(CRect(300, 250, 380, 280), Place(m_corner));

    m_window.RemoveAllAnchors();
    const int nCallbacks = m_window.m_nCallbacks;
    m_window.MoveWindow(0, 0, 500, 400);
    m_window.ArrangeLayout();
    EXPECT_EQ(CRect(10, 10, 110, 40), Place(m_stretched));
    EXPECT_EQ(nCallbacks, m_window.m_nCallbacks);
}

TEST_F(ResizableLayoutTest, TheGripSitsInTheCornerAndGoesWhileTheWindowIsMaximised)
{
    ASSERT_TRUE(m_window.CreateSizeGrip());
    m_window.ShowWindow(SW_SHOW);
    m_window.MoveWindow(0, 0, 500, 350);
    m_window.UpdateSizeGrip();
    EXPECT_TRUE(m_window.IsSizeGripVisible());
    const QSizeGrip* pGrip = m_window.GetWidget()->findChild<QSizeGrip*>();
    ASSERT_NE(nullptr, pGrip);
    EXPECT_EQ(QPoint(500, 350), pGrip->geometry().bottomRight() + QPoint(1, 1));
    // The grip is no window of the window layer.
    EXPECT_EQ(&m_follower, m_window.GetWindow(GW_CHILD)->GetWindow(GW_HWNDLAST));

    m_window.ShowWindow(SW_SHOWMAXIMIZED);
    m_window.UpdateSizeGrip();
    EXPECT_FALSE(m_window.IsSizeGripVisible());
    CLaidOutWindow none;
    EXPECT_FALSE(none.CreateSizeGrip());
}

TEST_F(ResizableLayoutTest, OnlyTheLimitsSetAreFilledIn)
{
    MINMAXINFO info = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}};
    m_window.MinMaxInfo(&info);
    EXPECT_EQ(5, info.ptMinTrackSize.x);
    EXPECT_EQ(6, info.ptMinTrackSize.y);
    m_window.SetMinTrackSize(CSize(320, 240));
    m_window.MinMaxInfo(&info);
    EXPECT_EQ(320, info.ptMinTrackSize.x);
    EXPECT_EQ(240, info.ptMinTrackSize.y);
    EXPECT_EQ(7, info.ptMaxTrackSize.x);
    EXPECT_EQ(1, info.ptMaxSize.x);
    m_window.MinMaxInfo(nullptr);
}
