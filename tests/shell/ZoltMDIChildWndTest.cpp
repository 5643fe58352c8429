#include <gtest/gtest.h>

#include "controls/PPToolTip.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "shell/DialogMessages.h"
#include "shell/SystemCondition.h"
#include "shell/ZoltMDIChildWnd.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT IDR_PROBE_MAIN = 0x7D21;
constexpr UINT IDR_PROBE_CHILD = 0x7D22;
constexpr UINT ID_FLATTEN = 0x7D23;
constexpr UINT ID_FREE_ITEM = 0x7D24;
// A condition of the table that the program leaves free.
constexpr int PROBE_CONDITION = CSystemCondition::SYSTEM_CONDITION_COUNT - 1;

// What an update handler did to a menu item.
class CRecordingCmdUI : public CCmdUI
{
public:
    explicit CRecordingCmdUI(UINT nID) { m_nID = nID; }
    void Enable(BOOL bOn) override
    {
        m_iEnabled = bOn ? 1 : 0;
        CCmdUI::Enable(bOn);
    }
    void SetCheck(int nCheck) override { m_iChecked = nCheck; }

    int m_iEnabled = -1;
    int m_iChecked = -1;
};

class ZoltMDIChildWndTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterMenuResource(IDR_PROBE_MAIN, {{"&File", 0, MF_POPUP, {{"&Open", 1}}}}));
        ASSERT_TRUE(
            RegisterMenuResource(IDR_PROBE_CHILD, {{"&Image", 0, MF_POPUP, {{"&Flatten", ID_FLATTEN}}}}));
        m_pFrame = Keep(new CMDIFrameWnd);
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_PROBE_MAIN));
        m_pApp->m_pMainWnd = m_pFrame;
        m_pChild = new CZoltMDIChildWnd;
        ASSERT_TRUE(m_pChild->LoadFrame(IDR_PROBE_CHILD, WS_CHILD | WS_OVERLAPPEDWINDOW, m_pFrame));
        m_pChild->ActivateFrame();
        PumpPendingMessages();
        ASSERT_TRUE(CSystemCondition::Register(
            PROBE_CONDITION, [this] { return m_bConditionMet ? TRUE : FALSE; }, "An image is shown"));
    }
    void TearDown() override
    {
        CSystemCondition::Register(PROBE_CONDITION, {}, "");
        FrameTest::TearDown();
    }

    CMDIFrameWnd* m_pFrame = nullptr;
    CZoltMDIChildWnd* m_pChild = nullptr;
    bool m_bConditionMet = false;
};

TEST_F(ZoltMDIChildWndTest, TheFrameMakesItsTooltipWithItsWindow)
{
    ASSERT_NE(m_pChild->GetToolTip(), nullptr);
    EXPECT_NE(m_pChild->GetToolTip()->GetSafeHwnd(), nullptr);
    EXPECT_EQ(m_pChild->SendMessage(WM_TOOLTIP_NOTIFY, 1, 2), 0);
}

TEST_F(ZoltMDIChildWndTest, ItemsFollowTheirConditionsAndOthersAreLeftToTheirRoute)
{
    m_pChild->AddEnableConditions(ID_FLATTEN, PROBE_CONDITION);
    m_pChild->AddCheckConditions(ID_FLATTEN, PROBE_CONDITION);
    for (const bool bMet : {false, true})
    {
        m_bConditionMet = bMet;
        CRecordingCmdUI update(ID_FLATTEN);
        EXPECT_TRUE(update.DoUpdate(m_pChild, FALSE));
        EXPECT_EQ(update.m_iEnabled, bMet ? 1 : 0);
        EXPECT_EQ(update.m_iChecked, bMet ? 1 : 0);
    }
    // An item without conditions goes on to the targets after the frame.
    CRecordingCmdUI free(ID_FREE_ITEM);
    free.DoUpdate(m_pChild, FALSE);
    EXPECT_EQ(free.m_iEnabled, -1);
    EXPECT_TRUE(free.m_bContinueRouting);
}
} // namespace
