#include <gtest/gtest.h>

#include "common/GuiTest.h"
#include "controls/CollapsiblePanel.h"
#include "controls/DialogCollapsible.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr UINT IDD_PANELS = 0x7C21;
constexpr UINT IDC_GROUP = 0x7C22;
constexpr UINT IDC_INSIDE = 0x7C23;
constexpr UINT IDC_HIDDEN_INSIDE = 0x7C24;
constexpr UINT IDC_BELOW = 0x7C25;
// The group box is 100 high with an 18-pixel plain header, so its body is 82.
constexpr int BODY_HEIGHT = 82;

class PanelTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_dialog.SetTemplateSize(300, 260);
        ASSERT_TRUE(m_dialog.AddItem("Button", "Settings", BS_GROUPBOX, {10, 10, 290, 110}, IDC_GROUP));
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {20, 40, 200, 60}, IDC_INSIDE));
        ASSERT_TRUE(m_dialog.AddItem("Edit", "", 0, {20, 70, 200, 90}, IDC_HIDDEN_INSIDE));
        ASSERT_TRUE(m_dialog.AddItem("Button", "Apply", 0, {20, 150, 100, 170}, IDC_BELOW));
        ASSERT_TRUE(m_dialog.Create(IDD_PANELS));
        m_dialog.GetDlgItem(IDC_HIDDEN_INSIDE)->ShowWindow(SW_HIDE);
    }
    void TearDown() override
    {
        m_dialog.DestroyWindow();
        GuiTest::TearDown();
    }
    void ShowAndPaint()
    {
        m_dialog.ShowWindow(SW_SHOW);
        for (int i = 0; i < 50 && !m_dialog.IsLayoutDone(); ++i)
        {
            m_dialog.Invalidate(TRUE);
            PumpNextMessages(100);
        }
        ASSERT_TRUE(m_dialog.IsLayoutDone());
    }
    int Top(UINT nID) const { return GetRectInParent(m_dialog.GetDlgItem(static_cast<int>(nID))).top; }
    int ClientHeight() const
    {
        CRect rect;
        m_dialog.GetClientRect(&rect);
        return rect.Height();
    }
    bool Visible(UINT nID) const
    {
        return m_dialog.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }

    CDialogCollapsible m_dialog{IDD_PANELS, nullptr};
};
} // namespace

TEST_F(PanelTest, APanelCreatedCollapsedFoldsAtTheFirstPaint)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, false, false));
    EXPECT_FALSE(m_dialog.AddPanel(0x7FFF, false, false));
    EXPECT_EQ(150, Top(IDC_BELOW));
    ShowAndPaint();
    EXPECT_FALSE(Visible(IDC_INSIDE));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
    EXPECT_EQ(260 - BODY_HEIGHT, ClientHeight());

    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(m_dialog.IsPanelExpanded(IDC_GROUP));
    EXPECT_TRUE(Visible(IDC_INSIDE));
    EXPECT_EQ(150, Top(IDC_BELOW));
    EXPECT_EQ(260, ClientHeight());
}

TEST_F(PanelTest, CollapsingAndExpandingRestoresEveryControlAndKeepsHiddenOnesHidden)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, true, false));
    ShowAndPaint();
    EXPECT_EQ(260, ClientHeight());
    m_dialog.ExpandPanel(IDC_GROUP, false);
    EXPECT_FALSE(Visible(IDC_INSIDE));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
    EXPECT_EQ(260 - BODY_HEIGHT, ClientHeight());
    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(Visible(IDC_INSIDE));
    EXPECT_FALSE(Visible(IDC_HIDDEN_INSIDE));
    EXPECT_EQ(40, Top(IDC_INSIDE));
    EXPECT_EQ(150, Top(IDC_BELOW));
    EXPECT_EQ(260, ClientHeight());
}

TEST_F(PanelTest, AControlMarkedToShowAppearsWhenThePanelExpands)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, false, false));
    ShowAndPaint();
    CCollapsiblePanel* pPanel = m_dialog.FindPanel(IDC_GROUP);
    ASSERT_NE(nullptr, pPanel);
    _ControlState_t* pState = pPanel->FindControlState(m_dialog.GetDlgItem(IDC_INSIDE)->m_hWnd);
    ASSERT_NE(nullptr, pState);
    // Collapsed from the start, the field was hidden by the panel and shows again on expanding.
    m_dialog.ExpandPanel(IDC_GROUP, true);
    EXPECT_TRUE(Visible(IDC_INSIDE));
}

TEST_F(PanelTest, AClickOnTheHeaderTogglesThePanel)
{
    ASSERT_TRUE(m_dialog.AddPanel(IDC_GROUP, true, false));
    ShowAndPaint();
    const RECT rect = m_dialog.FindPanel(IDC_GROUP)->GetHeaderRect();
    ASSERT_LT(rect.left, rect.right);
    static_cast<CCollapsibleInterface&>(m_dialog).OnLButtonUp(
        {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    EXPECT_FALSE(m_dialog.IsPanelExpanded(IDC_GROUP));
    EXPECT_EQ(150 - BODY_HEIGHT, Top(IDC_BELOW));
}
