#include <gtest/gtest.h>

#include <QWidget>

#include "controls/DialogBarResizing.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT BAR_ID = 0xE840;
constexpr UINT IDD_BAR = 0x7CC1;
constexpr UINT IDC_GROUP = 0x7CC2;
constexpr UINT IDC_INSIDE = 0x7CC3;
constexpr UINT IDC_BELOW = 0x7CC4;
constexpr int WIDTH = 300;
constexpr int HEIGHT = 220;
// The group box is 138 high with an 18-pixel plain header.
constexpr int BODY_HEIGHT = 120;

class CCountingFrame : public CFrameWnd
{
public:
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        CFrameWnd::RecalcLayout(bNotify);
    }

    int m_nLayouts = 0;
};

// A bar with a panel over a button and a button below it, or with the buttons only.
class CPanelBar : public CDialogBarResizing
{
public:
    explicit CPanelBar(bool bPanel) : m_bPanel(bPanel) {}

protected:
    BOOL OnInitDialog() override
    {
        m_sizeDefault = CSize(WIDTH, HEIGHT);
        return m_group.Create("Scan", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 10, 290, 148), this,
                              IDC_GROUP) &&
               m_inside.Create("Inside", WS_CHILD | WS_VISIBLE, CRect(20, 40, 200, 60), this, IDC_INSIDE) &&
               m_below.Create("Below", WS_CHILD | WS_VISIBLE, CRect(20, 180, 100, 200), this, IDC_BELOW) &&
               (!m_bPanel || AddPanel(IDC_GROUP, true, false));
    }

private:
    bool m_bPanel;
    CButton m_group;
    CButton m_inside;
    CButton m_below;
};

class DialogBarResizingTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CCountingFrame);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        m_plain.DestroyWindow();
        FrameTest::TearDown();
    }

    CCountingFrame* m_pFrame = nullptr;
    CPanelBar m_bar{true};
    CPanelBar m_plain{false};
};
} // namespace

TEST_F(DialogBarResizingTest, TheDockedSizeFollowsFloatingResizesUnlessTheBarWasMadeOtherwise)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP, BAR_ID));
    EXPECT_EQ(CSize(WIDTH, HEIGHT), m_bar.m_sizeDocked);
    EXPECT_EQ(CSize(WIDTH, HEIGHT), m_bar.m_sizeFloating);
    EXPECT_TRUE(m_bar.m_bChangeDockedSize);
    EXPECT_EQ(CSize(WIDTH, 150), m_bar.CalcDynamicLayout(150, LM_LENGTHY));
    EXPECT_EQ(CSize(250, 150), m_bar.CalcDynamicLayout(250, 0));
    EXPECT_EQ(CSize(250, 150), m_bar.m_sizeDocked);
    EXPECT_EQ(CSize(250, 150), m_bar.CalcDynamicLayout(-1, LM_MRUWIDTH));

    ASSERT_TRUE(m_plain.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP, BAR_ID + 1, FALSE));
    EXPECT_EQ(CSize(WIDTH, 150), m_plain.CalcDynamicLayout(150, LM_LENGTHY));
    EXPECT_EQ(CSize(250, 150), m_plain.CalcDynamicLayout(250, 0));
    EXPECT_EQ(CSize(WIDTH, HEIGHT), m_plain.m_sizeDocked);
    EXPECT_EQ(CSize(250, 150), m_plain.m_sizeFloating);
}

TEST_F(DialogBarResizingTest, DockedSizesAndStretchedLengths)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP, BAR_ID));
    m_bar.m_sizeDocked = CSize(320, 90);
    struct Case_t
    {
        DWORD dwMode;
        CSize size;
    };
    for (const Case_t& entry :
         {Case_t{LM_HORZDOCK | LM_HORZ, CSize(320, 90)}, Case_t{LM_VERTDOCK, CSize(320, 90)},
          Case_t{LM_STRETCH | LM_HORZDOCK | LM_HORZ, CSize(32767, 90)},
          Case_t{LM_STRETCH | LM_VERTDOCK, CSize(320, 32767)},
          Case_t{LM_STRETCH | LM_VERTDOCK | LM_HORZ, CSize(32767, 90)}})
    {
        SCOPED_TRACE(entry.dwMode);
        EXPECT_EQ(entry.size, m_bar.CalcDynamicLayout(-1, entry.dwMode));
    }
    // Asking for a docked size changes nothing.
    EXPECT_EQ(CSize(WIDTH, HEIGHT), m_bar.m_sizeFloating);
}

TEST_F(DialogBarResizingTest, APanelChangeSetsBothSizesAndLaysTheFrameOut)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP, BAR_ID));
    ASSERT_TRUE(m_plain.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP, BAR_ID + 1));
    m_bar.m_sizeDocked = CSize(500, HEIGHT);
    m_plain.m_sizeDocked = CSize(500, HEIGHT);
    const int nLayouts = m_pFrame->m_nLayouts;

    m_plain.SendMessage(WM_RESIZE_FOR_PANELS, static_cast<WPARAM>(-BODY_HEIGHT), 0);
    EXPECT_EQ(CSize(500, HEIGHT), m_plain.m_sizeDocked);
    EXPECT_EQ(CSize(WIDTH, HEIGHT), m_plain.m_sizeFloating);
    m_bar.SendMessage(WM_RESIZE_FOR_PANELS, 0, 0);
    EXPECT_EQ(CSize(500, HEIGHT), m_bar.m_sizeDocked);
    EXPECT_EQ(nLayouts, m_pFrame->m_nLayouts);

    m_bar.SendMessage(WM_RESIZE_FOR_PANELS, static_cast<WPARAM>(-BODY_HEIGHT), 0);
    EXPECT_EQ(CSize(WIDTH, HEIGHT - BODY_HEIGHT), m_bar.m_sizeFloating);
    EXPECT_EQ(CSize(WIDTH, HEIGHT - BODY_HEIGHT), m_bar.m_sizeDocked);
    EXPECT_EQ(nLayouts + 1, m_pFrame->m_nLayouts);
}

TEST_F(DialogBarResizingTest, ADockedDynamicBarFollowsItsFoldingPanel)
{
    ASSERT_TRUE(m_bar.Create(m_pFrame, IDD_BAR, WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, BAR_ID));
    m_bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(QSize(WIDTH, HEIGHT), m_bar.GetWidget()->size());
    for (int i = 0; i < 50 && !m_bar.IsLayoutDone(); ++i)
    {
        m_bar.Invalidate(TRUE);
        PumpNextMessages(100);
    }
    ASSERT_TRUE(m_bar.IsLayoutDone());
    m_bar.ExpandPanel(IDC_GROUP, false);
    EXPECT_EQ(QSize(WIDTH, HEIGHT - BODY_HEIGHT), m_bar.GetWidget()->size());
    m_bar.ExpandPanel(IDC_GROUP, true);
    EXPECT_EQ(QSize(WIDTH, HEIGHT), m_bar.GetWidget()->size());
}
