#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "DspTestFixture.h"
#include "dsp/DspDebugger.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Files.h"
#include "platform/win/Rect.h"

namespace
{
using DspEventsTest = DspTest;

struct EventCase_t
{
    int iType;
    std::vector<int> arrArguments;
    int iWindow;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST_F(DspEventsTest, EventsPostTheirMessages)
{
    CScriptedDsp& board = InstallScriptedBoard();
    const std::vector<EventCase_t> arrCases = {
        {DSP_EVENT_0, {}, DSP_WINDOW_ACQUISITION_FRAME, WM_DSP_EVENT_0, 0, 0},
        {DSP_EVENT_LITHOGRAPHY_GO, {}, DSP_WINDOW_LITHOGRAPHY_DIALOG, WM_LITHO_DSP_GO, 0, 0},
        {DSP_EVENT_SET_POINT,
         {-1200, 3},
         DSP_WINDOW_SCAN_BAR,
         WM_DSP_SET_POINT_EVENT,
         static_cast<WPARAM>(static_cast<LPARAM>(-1200)),
         3},
        {DSP_EVENT_APPROACH, {17}, DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_APPROACH_DSP_EVENT, 17, 0},
    };
    // Atom tracking (without its data object here), types without a receiver yet and unknown ones
    // post nothing.
    for (const int iType : {DSP_EVENT_ATOM_TRACKING, DSP_EVENT_Z_POSITION, 6, -1})
        board.SendBlock(CScriptedDsp::MakeEventBlock(iType, {1, 2, 3, 4, 5}));
    for (const EventCase_t& event : arrCases)
        board.SendBlock(CScriptedDsp::MakeEventBlock(event.iType, event.arrArguments));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    ASSERT_TRUE(WaitForPosts(arrCases.size()));

    const std::vector<PostedMessage_t> arrPosts = Posts();
    ASSERT_EQ(arrPosts.size(), arrCases.size());
    for (std::size_t i = 0; i < arrCases.size(); ++i)
    {
        EXPECT_EQ(arrPosts[i].iWindow, arrCases[i].iWindow) << i;
        EXPECT_EQ(arrPosts[i].message, arrCases[i].message) << i;
        EXPECT_EQ(arrPosts[i].wParam, arrCases[i].wParam) << i;
        EXPECT_EQ(arrPosts[i].lParam, arrCases[i].lParam) << i;
    }
    EXPECT_EQ(static_cast<int>(static_cast<LPARAM>(arrPosts[2].wParam)), -1200);
    EXPECT_FALSE(board.HasNewData());
}

// A frame window that records the DSP messages it is given.
class CEventWindow : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_DSP_EVENT_0 || message == WM_LITHO_DSP_GO)
            m_arrMessages.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<UINT> m_arrMessages;
};

TEST_F(DspEventsTest, EventReachesTheFrameWindowOnTheGuiThread)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    SetDspWindowPoster(nullptr);
    CEventWindow frame;
    ASSERT_TRUE(frame.Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 120, 80), nullptr, 0));
    SetDspWindow(DSP_WINDOW_ACQUISITION_FRAME, frame.GetSafeHwnd());
    CScriptedDsp& board = InstallScriptedBoard();
    // Without a lithography dialog its event is dropped.
    board.SendBlock(CScriptedDsp::MakeEventBlock(DSP_EVENT_LITHOGRAPHY_GO, {}));
    board.SendBlock(CScriptedDsp::MakeEventBlock(DSP_EVENT_0, {}));
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));
    EXPECT_TRUE(PumpMessagesUntil([&] { return !frame.m_arrMessages.empty(); }, TEST_BOUND_MS));
    SetDspWindow(DSP_WINDOW_ACQUISITION_FRAME, nullptr);
    EXPECT_EQ(frame.m_arrMessages, std::vector<UINT>{WM_DSP_EVENT_0});
}

TEST_F(DspEventsTest, FrameDataReachesTheFrameAsACopy)
{
    CScriptedDsp& board = InstallScriptedBoard();
    board.SendBlock(CScriptedDsp::MakeBlock(DSP_BLOCK_FRAME_DATA, {9, 8, 7}));
    ASSERT_TRUE(WaitForPosts(1));
    const PostedMessage_t posted = Posts().front();
    EXPECT_EQ(posted.iWindow, DSP_WINDOW_ACQUISITION_FRAME);
    ASSERT_EQ(posted.message, WM_DSP_FRAME_DATA);
    const std::unique_ptr<DspDataBlock> pPayload(reinterpret_cast<DspDataBlock*>(posted.lParam));
    EXPECT_EQ(*pPayload, (DspDataBlock{9, 8, 7}));
    EXPECT_FALSE(board.HasNewData());
}

TEST_F(DspEventsTest, JumpingPointsGoToAFileInTheTemporaryFolder)
{
    CScriptedDsp& board = InstallScriptedBoard();
    InstallMailbox();
    DspDataBlock block = CScriptedDsp::MakeBlock(DSP_BLOCK_JUMPING_DEBUG,
                                                 {std::bit_cast<int>(1.5f), std::bit_cast<int>(-2.0f),
                                                  std::bit_cast<int>(1e-7f), std::bit_cast<int>(123456.0f),
                                                  std::bit_cast<int>(9.0f)});
    block[DSP_HEADER_JUMPING_PAIRS] = 2;
    block[DSP_HEADER_INT_FOR_DPRAM] = 5;
    board.SendBlock(block);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));

    char szFolder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof(szFolder), szFolder), 0u);
    std::ifstream in(AppendPathName(szFolder, "Jumping.txt").GetString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "   1.5\t    -2\n 1e-07\t123456\n");
    EXPECT_FALSE(board.HasNewData());
    EXPECT_EQ(m_pDPRam->GetWord5(), 0);
}

// A debug message: the first word, then the 200 bytes of its text.
std::vector<int> DebugMessage(const char* pszText, bool bBigEndian)
{
    char szBytes[DSP_DEBUG_TEXT_BYTES] = {};
    std::strncpy(szBytes, pszText, sizeof(szBytes) - 1);
    if (bBigEndian)
        for (int i = 0; i < DSP_DEBUG_TEXT_BYTES; i += 4)
        {
            std::swap(szBytes[i], szBytes[i + 3]);
            std::swap(szBytes[i + 1], szBytes[i + 2]);
        }
    std::vector<int> arrWords(1 + DSP_DEBUG_TEXT_BYTES / 4, 0);
    std::memcpy(arrWords.data() + 1, szBytes, sizeof(szBytes));
    return arrWords;
}

TEST_F(DspEventsTest, DebugTextsReachTheLog)
{
    CScriptedDsp& board = InstallScriptedBoard();
    ASSERT_TRUE(board.IsBigEndian());
    board.SendDebugMessage(DSP_DEBUG_MESSAGE_TEXT, DebugMessage("DP_iAction = 79", true));
    board.SendDebugMessage(DSP_DEBUG_MESSAGE_TEXT, DebugMessage("Loop overrun at 12 us", true));
    // Another type carries no text; a text shorter than its 200 bytes is not read.
    board.SendDebugMessage(0x1000000, DebugMessage("Not a text", true));
    std::vector<int> arrShort = DebugMessage("Cut", true);
    arrShort.resize(arrShort.size() - 1);
    board.SendDebugMessage(DSP_DEBUG_MESSAGE_TEXT, arrShort);
    // A text without its terminating zero is cut at its last byte.
    std::vector<int> arrFull = DebugMessage("", true);
    std::memset(arrFull.data() + 1, 'x', DSP_DEBUG_TEXT_BYTES);
    board.SendDebugMessage(DSP_DEBUG_MESSAGE_TEXT, arrFull);
    ASSERT_TRUE(board.WaitUntilDelivered(TEST_BOUND_MS));

    EXPECT_EQ(CountLogLines("[DSP] DP_iAction = DO_PAUSE_DSP"), 1);
    EXPECT_EQ(CountLogLines("[DSP] Loop overrun at 12 us"), 1);
    EXPECT_EQ(CountLogLines("Not a text"), 0);
    EXPECT_EQ(
        CountLogLines("[CDspDebugger::OnDebugMessage] Dropped a debug text of 196 bytes, shorter than 200"),
        1);
    EXPECT_EQ(CountLogLines(("[DSP] " + std::string(DSP_DEBUG_TEXT_BYTES - 1, 'x') + "<").c_str()), 1);
}
} // namespace
