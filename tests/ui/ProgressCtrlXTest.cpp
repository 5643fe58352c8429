#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDC_BAR = 0x7B71;
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF DARK_GREEN = RGB(0, 128, 0);
constexpr COLORREF GREY = RGB(192, 192, 192);

class ProgressCtrlXTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 100), nullptr, 0));
        ASSERT_TRUE(m_bar.Create(WS_VISIBLE, CRect(0, 0, 201, 20), &m_parent, IDC_BAR));
        m_bar.SetBkColor(GREY);
        m_bar.SetGradientColors(GREEN, DARK_GREEN);
        m_bar.SetRange32(0, 100);
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        m_parent.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }
    COLORREF Shown(int x)
    {
        PumpPendingMessages();
        CClientDC dc(&m_bar);
        return dc.GetPixel(x, 10);
    }

    CWnd m_parent;
    CProgressCtrlX m_bar;
};
} // namespace

TEST_F(ProgressCtrlXTest, TheDonePartShowsItsShareOfAGradientAcrossTheWholeBar)
{
    EXPECT_EQ(m_bar.GetGradientColorAt(0, 201), GREEN);
    EXPECT_EQ(m_bar.GetGradientColorAt(200, 201), DARK_GREEN);
    EXPECT_EQ(m_bar.GetGradientColorAt(100, 201), RGB(0, 192, 0));
    // Outside the bar the ends hold.
    EXPECT_EQ(m_bar.GetGradientColorAt(-5, 201), GREEN);
    EXPECT_EQ(m_bar.GetGradientColorAt(900, 201), DARK_GREEN);

    m_bar.SetPos(50);
    EXPECT_EQ(m_bar.GetFilledLength(201), 100);
    EXPECT_EQ(Shown(0), GREEN);
    EXPECT_EQ(Shown(99), m_bar.GetGradientColorAt(99, 201));
    EXPECT_EQ(Shown(100), GREY);
    EXPECT_EQ(Shown(200), GREY);

    m_bar.SetPos(100);
    EXPECT_EQ(Shown(200), DARK_GREEN);
    m_bar.SetPos(0);
    EXPECT_EQ(Shown(0), GREY);
}

TEST_F(ProgressCtrlXTest, AnEmptyRangeFillsNothing)
{
    m_bar.SetRange32(10, 10);
    m_bar.SetPos(10);
    EXPECT_EQ(m_bar.GetFilledLength(201), 0);
    EXPECT_EQ(Shown(0), GREY);
    m_bar.SetCreatePalette(TRUE);
    EXPECT_TRUE(m_bar.GetCreatePalette());
}
