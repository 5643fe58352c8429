#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/GuiTest.h"
#include "foundation/ZoltMessages.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoInstruction.h"
#include "litho/run/LithoProgram.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"

namespace
{
// The code view as far as a run reaches it: the marks it is told to show.
class CCodeViewWnd : public CWnd
{
public:
    std::vector<std::pair<long long, long long>> m_arrRanges;
    int m_iClears = 0;

protected:
    LRESULT OnClearMark(WPARAM, LPARAM)
    {
        ++m_iClears;
        return 0;
    }
    LRESULT OnMarkRange(WPARAM wParam, LPARAM lParam)
    {
        m_arrRanges.emplace_back(static_cast<long long>(static_cast<int>(wParam)),
                                 static_cast<long long>(lParam));
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCodeViewWnd, CWnd)
ON_MESSAGE(WM_LITHO_CLEAR_MARK, &CCodeViewWnd::OnClearMark)
ON_MESSAGE(WM_LITHO_MARK_RANGE, &CCodeViewWnd::OnMarkRange)
END_MESSAGE_MAP()

class LithoProgressTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_TRUE(m_view.Create(nullptr, "Code", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
        SetLithoCodeViewWindow(m_view.GetSafeHwnd());
        m_thread.SetPaused(false);
        SetLithoThread(&m_thread);
    }
    void TearDown() override
    {
        SetLithoThread(nullptr);
        SetLithoCodeViewWindow(nullptr);
        m_view.DestroyWindow();
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    CCodeViewWnd m_view;
    CLithoThread m_thread;
};
} // namespace

TEST_F(LithoProgressTest, CodeViewMarksTheInstructionAboutToRun)
{
    CLithoInstruction statement;
    statement.GetNode()->m_iKind = LITHO_NODE_POINT;
    CArray<CToken> tokens;
    tokens.Add(CToken(27, "point", 40, 3));
    tokens.Add(CToken(11, ")", 57, 3));
    statement.SetTokens(&tokens);
    CLithoInstruction untokened;
    untokened.GetNode()->m_iKind = LITHO_NODE_POINT;

    LithoProgram_t program;
    m_thread.m_pNext = statement.GetNode();
    LithoNotifyProgress(&program);
    m_thread.m_pNext = untokened.GetNode();
    LithoNotifyProgress(nullptr);
    // While configuration code runs, and for a block, only the old mark goes.
    program.m_iNotify = 0;
    LithoNotifyProgress(&program);
    program.m_iNotify = 1;
    CLithoInstruction block;
    block.GetNode()->m_iKind = LITHO_NODE_BLOCK;
    m_thread.m_pNext = block.GetNode();
    LithoNotifyProgress(&program);
    PumpPendingMessages();
    EXPECT_EQ(m_view.m_iClears, 3);
    ASSERT_EQ(m_view.m_arrRanges.size(), 2u);
    EXPECT_EQ(m_view.m_arrRanges[0], std::make_pair(40LL, 57LL));
    EXPECT_EQ(m_view.m_arrRanges[1], std::make_pair(-1LL, -1LL));

    // A notified run shows the instruction, then what follows it.
    m_view.m_arrRanges.clear();
    m_thread.m_pNext = nullptr;
    EXPECT_EQ(LithoExecuteNotified(statement.GetNode(), &program, &m_thread.m_pNext, 0), 1);
    PumpPendingMessages();
    ASSERT_FALSE(m_view.m_arrRanges.empty());
    EXPECT_EQ(m_view.m_arrRanges[0], std::make_pair(40LL, 57LL));

    // Without the view nothing is posted.
    SetLithoCodeViewWindow(nullptr);
    const int clears = m_view.m_iClears;
    LithoNotifyProgress(&program);
    PumpPendingMessages();
    EXPECT_EQ(m_view.m_iClears, clears);
}
