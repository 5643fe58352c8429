#include <gtest/gtest.h>

#include <QWidget>

#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StatusBar.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT ID_INDICATOR_CAPS = 0x7C01;
constexpr UINT ID_INDICATOR_NUM = 0x7C02;
constexpr UINT ID_INDICATOR_FREE = 0x7C03;

// A frame whose update handlers set the indicators, as the program's frames do at idle time.
class CIndicatorFrame : public CFrameWnd
{
public:
    CString m_strCaps = "CAP";
    BOOL m_bNum = FALSE;
    int m_iUpdates = 0;

protected:
    void OnUpdateCaps(CCmdUI* pCmdUI)
    {
        ++m_iUpdates;
        pCmdUI->SetText(m_strCaps);
        pCmdUI->SetCheck(1);
    }
    void OnUpdateNum(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bNum); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIndicatorFrame, CFrameWnd)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CIndicatorFrame::OnUpdateCaps)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CIndicatorFrame::OnUpdateNum)
END_MESSAGE_MAP()

class StatusBarTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        m_pFrame = Keep(new CIndicatorFrame);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
        ASSERT_TRUE(m_bar.Create(m_pFrame));
        const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_FREE};
        ASSERT_TRUE(m_bar.SetIndicators(ids, 4));
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_bar.DestroyWindow();
        FrameTest::TearDown();
    }

    CRect PaneRect(int iPane) const
    {
        CRect rect;
        m_bar.GetItemRect(iPane, &rect);
        return rect;
    }

    CIndicatorFrame* m_pFrame = nullptr;
    CStatusBar m_bar;
};
} // namespace

TEST_F(StatusBarTest, PanesAreFoundByIdAndHoldTheirTexts)
{
    EXPECT_EQ(m_bar.GetCount(), 4);
    EXPECT_EQ(m_bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(m_bar.CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_EQ(m_bar.CommandToIndex(0x1234), -1);
    EXPECT_EQ(m_bar.GetItemID(1), ID_INDICATOR_CAPS);
    EXPECT_EQ(m_bar.GetItemID(9), ID_SEPARATOR);

    EXPECT_TRUE(m_bar.SetPaneText(0, "Ready"));
    EXPECT_TRUE(m_bar.SetPaneText(3, "5 \xB5m"));
    EXPECT_FALSE(m_bar.SetPaneText(4, "none"));
    EXPECT_FALSE(m_bar.SetPaneText(-1, "none"));
    EXPECT_EQ(m_bar.GetPaneText(0), CString("Ready"));
    CString text;
    m_bar.GetPaneText(3, text);
    EXPECT_EQ(text, CString("5 \xB5m"));
    EXPECT_EQ(m_bar.GetPaneText(7), CString());

    // New indicators start empty.
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
    ASSERT_TRUE(m_bar.SetIndicators(ids, 2));
    EXPECT_EQ(m_bar.GetCount(), 2);
    EXPECT_EQ(m_bar.GetPaneText(0), CString());
}

TEST_F(StatusBarTest, PaneWidthsAndStylesShapeTheRow)
{
    CRect rcBar;
    m_bar.GetClientRect(&rcBar);
    EXPECT_EQ(rcBar.Width(), 600);
    UINT nID = 0;
    UINT nStyle = 0;
    int cxWidth = 0;
    m_bar.GetPaneInfo(0, nID, nStyle, cxWidth);
    EXPECT_EQ(nStyle, SBPS_NOBORDERS | SBPS_STRETCH);
    m_bar.GetPaneInfo(1, nID, nStyle, cxWidth);
    EXPECT_EQ(nID, ID_INDICATOR_CAPS);
    EXPECT_EQ(cxWidth, STATUS_PANE_DEFAULT_WIDTH);

    // The stretching first pane takes what the fixed panes leave; the last reaches the end.
    const CRect rcFirst = PaneRect(0);
    const CRect rcLast = PaneRect(3);
    EXPECT_EQ(rcFirst.left, 0);
    EXPECT_GT(rcFirst.Width(), PaneRect(1).Width());
    EXPECT_LE(rcLast.right, 600);
    EXPECT_GE(rcLast.right, 590);
    EXPECT_LT(PaneRect(1).right, PaneRect(2).left);

    m_bar.SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_POPOUT, 40);
    m_bar.GetPaneInfo(2, nID, nStyle, cxWidth);
    EXPECT_EQ(nStyle, SBPS_POPOUT);
    EXPECT_EQ(cxWidth, 40);
    EXPECT_LT(PaneRect(2).Width(), PaneRect(1).Width());
    m_bar.SetPaneStyle(0, SBPS_NORMAL);
    EXPECT_EQ(m_bar.GetPaneStyle(0), SBPS_NORMAL);
    EXPECT_LT(PaneRect(3).right, 400) << "nothing stretches any more";
    EXPECT_EQ(PaneRect(8), CRect());
}

TEST_F(StatusBarTest, PartsGivenByTheirEdgesAsTheProgramSetsThem)
{
    // Four equal panes of a 600 pixel frame, as the main frames divide their bar.
    const int edges[] = {150, 300, 450, 600};
    EXPECT_TRUE(m_bar.SendMessage(SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges)));
    CRect rect;
    EXPECT_TRUE(m_bar.SendMessage(SB_GETRECT, 1, reinterpret_cast<LPARAM>(&rect)));
    EXPECT_EQ(rect.right, 300);
    EXPECT_GT(rect.left, 150);
    EXPECT_LT(rect.left, 160);
    EXPECT_EQ(PaneRect(3).right, 600);
    EXPECT_FALSE(m_bar.SendMessage(SB_GETRECT, 4, reinterpret_cast<LPARAM>(&rect)));
    // More parts than panes, or none, are refused.
    const int tooMany[] = {100, 200, 300, 400, 500};
    EXPECT_FALSE(m_bar.SendMessage(SB_SETPARTS, 5, reinterpret_cast<LPARAM>(tooMany)));
    EXPECT_FALSE(m_bar.SendMessage(SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));
    const int toEnd[] = {100, -1};
    EXPECT_TRUE(m_bar.SendMessage(SB_SETPARTS, 2, reinterpret_cast<LPARAM>(toEnd)));
    EXPECT_EQ(PaneRect(1).right, 600);

    int borders[3] = {-1, -1, -1};
    EXPECT_TRUE(m_bar.SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    EXPECT_EQ(borders[0], 0);
    EXPECT_GT(borders[1], 0);
    EXPECT_GT(borders[2], 0);

    CRect rcBefore;
    m_bar.GetWindowRect(&rcBefore);
    m_bar.SendMessage(SB_SETMINHEIGHT, 45, 0);
    m_pFrame->RecalcLayout();
    PumpPendingMessages();
    CRect rcAfter;
    m_bar.GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter.Height(), 45);
    EXPECT_EQ(rcAfter.bottom, rcBefore.bottom);
}

TEST_F(StatusBarTest, IdleTimeAsksTheUpdateHandlersOfThePanes)
{
    m_bar.SetPaneText(0, "Ready");
    m_bar.SetPaneText(3, "kept");
    m_pApp->m_pMainWnd = m_pFrame;
    m_pApp->OnIdle(0);
    EXPECT_EQ(m_pFrame->m_iUpdates, 1);
    EXPECT_EQ(m_bar.GetPaneText(1), CString("CAP"));
    EXPECT_TRUE(m_bar.GetPaneStyle(1) & SBPS_POPOUT);
    EXPECT_TRUE(m_bar.GetPaneStyle(2) & SBPS_DISABLED);
    // A separator and a pane without a handler keep what they had.
    EXPECT_EQ(m_bar.GetPaneText(0), CString("Ready"));
    EXPECT_EQ(m_bar.GetPaneText(3), CString("kept"));
    EXPECT_FALSE(m_bar.GetPaneStyle(3) & SBPS_DISABLED);

    m_pFrame->m_strCaps = "";
    m_pFrame->m_bNum = TRUE;
    m_pApp->OnIdle(0);
    EXPECT_EQ(m_bar.GetPaneText(1), CString());
    EXPECT_FALSE(m_bar.GetPaneStyle(2) & SBPS_DISABLED);

    // A hidden bar is not updated.
    m_bar.ShowWindow(SW_HIDE);
    m_pFrame->m_strCaps = "CAP";
    m_pApp->OnIdle(0);
    EXPECT_EQ(m_bar.GetPaneText(1), CString());
    m_pApp->m_pMainWnd = nullptr;
}
