#include <gtest/gtest.h>

#include <QDockWidget>
#include <QWidget>

#include <vector>

#include "platform/ui/DialogBar.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE838;

struct Request_t
{
    int nLength;
    DWORD dwMode;
};

// A bar that asks for 200 by 80 docked at the top or bottom, 60 by 300 at a side and 150 by 90
// floating, and notes what it was asked.
class CAskingBar : public CDialogBar
{
public:
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override
    {
        m_arrRequests.push_back({nLength, dwMode});
        if (dwMode & LM_HORZDOCK)
            return CSize(200, 80);
        if (dwMode & LM_VERTDOCK)
            return CSize(60, 300);
        return CSize(150, 90);
    }
    bool WasAsked(int nLength, DWORD dwMode) const
    {
        for (const Request_t& request : m_arrRequests)
            if (request.nLength == nLength && request.dwMode == dwMode)
                return true;
        return false;
    }

    std::vector<Request_t> m_arrRequests;
};

class DynamicBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        FrameTest::TearDown();
    }
    void MakeBar(DWORD dwStyle)
    {
        ASSERT_TRUE(m_bar.Create(m_pFrame, 0, WS_VISIBLE | CBRS_TOP | dwStyle, BAR_ID));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
    }
    QSize BarSize() const { return m_bar.GetWidget()->size(); }

    CFrameWnd* m_pFrame = nullptr;
    CAskingBar m_bar;
};
} // namespace

TEST_F(DynamicBarTest, ADynamicBarTakesTheSizeItAsksForWhereverItSits)
{
    MakeBar(CBRS_SIZE_DYNAMIC);
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_TRUE(m_bar.WasAsked(-1, LM_HORZ | LM_HORZDOCK));
    EXPECT_EQ(QSize(200, 80), BarSize());

    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(m_bar.WasAsked(-1, LM_VERTDOCK));
    EXPECT_EQ(QSize(60, 300), BarSize());

    m_pFrame->FloatControlBar(&m_bar, CPoint(100, 100));
    EXPECT_TRUE(m_bar.WasAsked(-1, LM_MRUWIDTH));
    EXPECT_EQ(QSize(150, 90), BarSize());
    // Moving between places is not the user's resizing.
    EXPECT_FALSE(m_bar.WasAsked(150, 0));
    EXPECT_FALSE(m_bar.WasAsked(90, LM_LENGTHY));

    m_bar.m_arrRequests.clear();
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(m_bar.WasAsked(-1, LM_MRUWIDTH));
}

TEST_F(DynamicBarTest, ResizingAFloatingBarAsksItForTheDraggedLength)
{
    MakeBar(CBRS_SIZE_DYNAMIC);
    m_pFrame->FloatControlBar(&m_bar, CPoint(100, 100));
    m_bar.m_arrRequests.clear();
    QDockWidget* pDock = m_bar.m_pDockBar;
    ASSERT_NE(nullptr, pDock);
    const QSize sizeFrame = pDock->size() - BarSize();
    pDock->resize(QSize(150, 140) + sizeFrame);
    PumpPendingMessages();
    EXPECT_TRUE(m_bar.WasAsked(140, LM_LENGTHY));
    EXPECT_FALSE(m_bar.WasAsked(150, 0));
    pDock->resize(QSize(260, 140) + sizeFrame);
    PumpPendingMessages();
    EXPECT_TRUE(m_bar.WasAsked(260, 0));
}

TEST_F(DynamicBarTest, APlainBarIsNeverAsked)
{
    MakeBar(0);
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->FloatControlBar(&m_bar, CPoint(100, 100));
    m_pFrame->RecalcLayout();
    EXPECT_TRUE(m_bar.m_arrRequests.empty());
}
