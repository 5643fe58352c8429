#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "LithoFaceTest.h"
#include "common/FileSizeLimit.h"
#include "common/LogLines.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/DockState.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/StandardCommands.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"

namespace
{
CMDIChildWnd* ChildOf(CWnd* pView)
{
    return pView ? dynamic_cast<CMDIChildWnd*>(pView->GetParent()) : nullptr;
}

bool IsShown(CWnd* pView)
{
    const CMDIChildWnd* pChild = ChildOf(pView);
    return pChild && pChild->IsWindowVisible();
}

using LithoFrameTest = LithoFaceTest;

// The windows of the face as the settings file remembers them.
struct LayoutCase_t
{
    const char* pszName;
    const char* pszSettings;
    bool bCodeShown;
    bool bDesignShown;
    // The code window's stored place is taken (the normal rectangle starts at 30, 40).
    bool bPlaced;
};

const LayoutCase_t LAYOUT_CASES[] = {
    {"NoKeys", "", false, true, false},
    {"CodeShownDesignHidden",
     "[Lithography Windows Position]\r\n\r\n    Code window visible: Yes\r\n    Design window visible: No\r\n"
     "    Position of the code window: 44, 0, 1, -1, -1, -1, -1, 30, 40, 330, 240\r\n",
     true, false, true},
    {"NegativeLeftIsIgnored",
     "[Lithography Windows Position]\r\n\r\n    Code window visible: Yes\r\n"
     "    Position of the code window: 44, 0, 1, -1, -1, -1, -1, -5, 40, 330, 240\r\n",
     true, true, false},
    {"PlacementThatDoesNotParse",
     "[Lithography Windows Position]\r\n\r\n    Code window visible: Yes\r\n"
     "    Position of the code window: 44, 0, 1, -1\r\n",
     true, true, false},
};

class LithoLayoutTest : public LithoFaceTest, public ::testing::WithParamInterface<LayoutCase_t>
{
protected:
    std::string UserSettings() const override { return GetParam().pszSettings; }
};
} // namespace

TEST_P(LithoLayoutTest, TheFirstSwitchOpensTheWindowsAsStored)
{
    const LayoutCase_t& c = GetParam();
    ASSERT_NE(CodeView(), nullptr);
    ASSERT_NE(DesignView(), nullptr);
    EXPECT_EQ(m_pFrame->IsCodeVisible(), c.bCodeShown);
    EXPECT_EQ(IsShown(CodeView()), c.bCodeShown);
    EXPECT_EQ(m_pFrame->IsDesignVisible(), c.bDesignShown);
    EXPECT_EQ(IsShown(DesignView()), c.bDesignShown);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(ChildOf(CodeView())->GetWindowPlacement(&placement));
    EXPECT_EQ(placement.rcNormalPosition.left == 30 && placement.rcNormalPosition.top == 40, c.bPlaced);
    // A new program stands in the code window, applied.
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
    EXPECT_FALSE(CodeView()->HasPendingChanges());
    EXPECT_EQ(CodeTitle(), "Source code");
}

INSTANTIATE_TEST_SUITE_P(Layouts, LithoLayoutTest, ::testing::ValuesIn(LAYOUT_CASES),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(LithoFrameTest, ASecondSwitchKeepsTheWindowsAndTheirState)
{
    CLithoCodeView* pCode = CodeView();
    CLithoDesignView* pDesign = DesignView();
    pCode->SetSourceText("begin\n  Point(Point = (1, 2))\nend\n");
    m_pFrame->OnViewCodeWindow();
    ASSERT_TRUE(m_pFrame->IsCodeVisible());
    m_pApp->OnRepresentation();
    ShowFace();
    EXPECT_EQ(CodeView(), pCode);
    EXPECT_EQ(DesignView(), pDesign);
    EXPECT_TRUE(m_pFrame->IsCodeVisible());
    EXPECT_EQ(pCode->GetSourceText(), "begin\n  Point(Point = (1, 2))\nend\n");
}

TEST_F(LithoFrameTest, ClosingAnEditorHidesItAndTheViewMenuShowsItAgain)
{
    m_pFrame->OnViewCodeWindow();
    ASSERT_TRUE(IsShown(CodeView()));
    CodeView()->SetSourceText("begin\nend\n// kept\n");
    ChildOf(CodeView())->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsShown(CodeView()));
    EXPECT_FALSE(m_pFrame->IsCodeVisible());
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_CODE_WINDOW);
    EXPECT_TRUE(IsShown(CodeView()));
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n// kept\n");
    ChildOf(DesignView())->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsShown(DesignView()));
    EXPECT_FALSE(m_pFrame->IsDesignVisible());
}

TEST_F(LithoFrameTest, EachWindowKindShowsItsToolbars)
{
    struct Case_t
    {
        CWnd* pView;
        bool bPlotAndDesign;
    };
    m_pFrame->OnViewCodeWindow();
    for (const Case_t c : {Case_t{DesignView(), true}, Case_t{CodeView(), false}, Case_t{DesignView(), true}})
    {
        m_pFrame->MDIActivate(ChildOf(c.pView));
        PumpPendingMessages();
        EXPECT_NE(m_pFrame->FindToolBar(IDR_LITHO_FRAME), nullptr);
        EXPECT_NE(m_pFrame->FindToolBar(IDR_LITHO_RUN), nullptr);
        EXPECT_EQ(m_pFrame->FindToolBar(IDR_LITHO_DRAW) != nullptr, c.bPlotAndDesign);
        EXPECT_EQ(m_pFrame->FindToolBar(IDR_LITHO_DESIGN) != nullptr, c.bPlotAndDesign);
    }
    const CZoltToolBar* pRun = m_pFrame->FindToolBar(IDR_LITHO_RUN);
    ASSERT_NE(pRun, nullptr);
    EXPECT_GE(pRun->CommandToIndex(ID_RUN_GO), 0);
    EXPECT_GE(pRun->CommandToIndex(ID_RUN_RESTART), 0);
}

TEST_F(LithoFrameTest, ClosingIsRefusedWhileTheProgramRunsAndAllowedWhilePaused)
{
    CLithoThread* pThread = m_pFrame->GetProgramThread();
    ASSERT_NE(pThread, nullptr);
    // A simulated run with no program turns without end.
    pThread->SetSimulation(true);
    pThread->SetPaused(false);
    EXPECT_FALSE(m_pFrame->CanClose());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "You cannot exit while simulating.");
    EXPECT_NE(CodeView(), nullptr);
    // Paused, the thread ends and the editor goes.
    pThread->SetPaused(true);
    EXPECT_TRUE(m_pFrame->CanClose());
    EXPECT_TRUE(pThread->IsStopped());
    EXPECT_EQ(CodeView(), nullptr);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
}

TEST_F(LithoFrameTest, SaveWritesTheSourceWithLineFeedsAndTitlesTheFrame)
{
    CodeView()->SetSourceText("begin\r\n  Point(Point = (1, 2))\r\nend\r\n");
    const std::string path = (m_folder.Path() / "pattern.litho").string();
    m_strDialogPath = path.c_str();
    m_pFrame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    EXPECT_EQ(ReadFile(path), "begin\n  Point(Point = (1, 2))\nend\n");
    CString title;
    m_pFrame->GetWindowText(title);
    EXPECT_EQ(title, CString("Source code - ") + path.c_str());
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(LithoFrameTest, AFailedSaveKeepsTheOldFileAndTheTitle)
{
    const std::string path = WriteDataFile("old.litho", "begin\nend\n");
    CString before;
    m_pFrame->GetWindowText(before);
    CodeView()->SetSourceText("begin\n  Point(Point = (1, 2))\nend\n");
    m_strDialogPath = path.c_str();
    {
        // Any file that grows past 8 bytes fails to be written, as on a full disk.
        CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        m_pFrame->OnFileSaveAs();
    }
    EXPECT_EQ(ReadFile(path), "begin\nend\n");
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CString("Error saving ") + path.c_str());
    CString after;
    m_pFrame->GetWindowText(after);
    EXPECT_EQ(after, before);
    // No partial file beside it.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().string().find("old.litho."), std::string::npos) << entry.path();
}

TEST_F(LithoFrameTest, GoAsksAboutUnappliedEditsAndCancelStartsNothing)
{
    ASSERT_TRUE(Apply("begin\n  Point(Point = (1, 2))\nend\n"));
    CodeView()->SetSourceText("begin\n  Point(Point = (3, 4))\nend\n");
    CLithoThread* pThread = m_pFrame->GetProgramThread();
    m_iAnswer = IDCANCEL;
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_GO);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].Find("Last changes in the source code are about to be lost."), -1);
    EXPECT_TRUE(pThread->IsPaused());
    EXPECT_EQ(pThread->m_iRunMode.load(), 0);
    EXPECT_TRUE(CodeView()->HasPendingChanges());
}

TEST_F(LithoFrameTest, TheRunCommandsSayWhatTheyDidAndAnEmptyProgramIsNotStarted)
{
    CLithoThread* pThread = m_pFrame->GetProgramThread();
    const CString empty = "The program is empty: plot a figure or apply a code first";
    struct Case_t
    {
        UINT nID;
        const char* pszText;
    };
    // A fresh design: nothing to run, nothing running.
    for (const Case_t& c :
         {Case_t{ID_RUN_GO, empty}, Case_t{ID_RUN_STEP_OVER, empty}, Case_t{ID_RUN_STEP_INTO, empty},
          Case_t{ID_RUN_PAUSE, "Nothing is running to pause"}, Case_t{ID_RUN_RESTART, empty}})
    {
        m_pFrame->SetStatusText("", 0, TRUE);
        m_pFrame->SendMessage(WM_COMMAND, c.nID);
        EXPECT_EQ(m_pFrame->GetStatusText(0), c.pszText) << c.nID;
        EXPECT_TRUE(pThread->IsPaused()) << c.nID;
        EXPECT_EQ(pThread->m_iRunMode.load(), 0) << c.nID;
    }
    EXPECT_TRUE(m_arrBoxes.empty());

    ASSERT_TRUE(Apply("begin\n  Point(Point = (1, 2))\nend\n"));
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_RESTART);
    EXPECT_EQ(m_pFrame->GetStatusText(0), "The next run starts at the beginning of the program");
    // A run started takes away what the run commands said before.
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_STEP_INTO);
    EXPECT_EQ(m_pFrame->GetStatusText(0), "");
    const ULONGLONG ulStart = GetTickCount64();
    while (!pThread->IsPaused() && GetTickCount64() - ulStart < 10000)
        PumpPendingMessages();
    ASSERT_TRUE(pThread->IsPaused());
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_PAUSE);
    EXPECT_EQ(m_pFrame->GetStatusText(0), "Nothing is running to pause");
    // A run going on is paused where it is (with no run mode it turns until paused).
    pThread->m_iRunMode = 0;
    pThread->SetSimulation(true);
    pThread->SetPaused(false);
    m_pFrame->SendMessage(WM_COMMAND, ID_RUN_PAUSE);
    EXPECT_TRUE(pThread->IsPaused());
    EXPECT_EQ(m_pFrame->GetStatusText(0), "Paused: Go or a step goes on from here");
}

TEST_F(LithoFrameTest, InvertRegeneratesTheSourceInReverseOrder)
{
    ASSERT_TRUE(Apply("begin\n  Point(Point = (1, 2))\n  Point(Point = (-3, -(2*2)))\nend\n"));
    // The regenerated text is a change of the editor's, saved before it compiles.
    const std::string path = (m_folder.Path() / "inverted.litho").string();
    m_strDialogPath = path.c_str();
    m_pFrame->SendMessage(WM_COMMAND, ID_LITHO_TRANSFORM_INVERT);
    const CString text = CodeView()->GetSourceText();
    // Signs stay on their numbers, as typed: "- 3" would read as a subtraction.
    const int first = text.Find("(-3, -(2 * 2))");
    const int second = text.Find("(1, 2)");
    EXPECT_GE(first, 0) << text.GetString();
    EXPECT_GT(second, first) << text.GetString();
    EXPECT_FALSE(CodeView()->HasPendingChanges());
    EXPECT_EQ(ReadFile(path), std::string(text.GetString()));
}

TEST_F(LithoFrameTest, TheMenuOfAWindowKindCarriesItsCommands)
{
    BCMenu* pDesign = m_pFrame->GetMenuForResource(IDR_LITHO_DESIGN);
    ASSERT_NE(pDesign, nullptr);
    EXPECT_NE(pDesign->GetMenuState(ID_LITHO_VIEW_GRID, MF_BYCOMMAND), static_cast<UINT>(-1));
    BCMenu* pCode = m_pFrame->GetMenuForResource(IDR_LITHO_CODE);
    ASSERT_NE(pCode, nullptr);
    EXPECT_NE(pCode->GetMenuState(ID_LITHO_CODE_APPLY, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(pCode->GetMenuState(ID_LITHO_VIEW_GRID, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(m_pFrame->GetMenuForResource(IDR_STM), pCode);
}

namespace
{
// The hooked clock moves by a second at each of the GUI thread's pauses and stands still
// otherwise; while held, every other thread that pauses stays in its pause until released (or
// 10 s of real time).
std::thread::id s_guiThread;
std::atomic<ULONGLONG> s_ulNow{0};
std::atomic<bool> s_bHold{false};
std::atomic<int> s_iHeld{0};
std::mutex s_holdMutex;
std::condition_variable s_holdChanged;

ULONGLONG HookedClock()
{
    return s_ulNow;
}

void HookedSleep(DWORD)
{
    if (std::this_thread::get_id() == s_guiThread)
    {
        s_ulNow += 1000;
        return;
    }
    std::unique_lock<std::mutex> lock(s_holdMutex);
    if (!s_bHold)
    {
        lock.unlock();
        std::this_thread::yield();
        return;
    }
    ++s_iHeld;
    s_holdChanged.wait_for(lock, std::chrono::seconds(10), [] { return !s_bHold.load(); });
}

void ReleaseHeldThreads()
{
    {
        const std::lock_guard<std::mutex> lock(s_holdMutex);
        s_bHold = false;
    }
    s_holdChanged.notify_all();
}

class LithoFrameWaitTest : public LithoFaceTest
{
protected:
    void SetUp() override
    {
        s_guiThread = std::this_thread::get_id();
        s_ulNow = 0;
        s_iHeld = 0;
        LithoFaceTest::SetUp();
        SetClockHook(HookedClock);
        SetSleepHook(HookedSleep);
    }
    void TearDown() override
    {
        ReleaseHeldThreads();
        SetSleepHook(nullptr);
        SetClockHook(nullptr);
        LithoFaceTest::TearDown();
    }
};
} // namespace

// Restart waits for the thread to leave its instruction for 30 s at most, then does nothing.
TEST_F(LithoFrameWaitTest, RestartGivesUpOnABusyThreadAfterThirtySeconds)
{
    CLithoThread* pThread = m_pFrame->GetProgramThread();
    ASSERT_NE(pThread, nullptr);
    LithoNode_t node{};
    pThread->m_pNext = &node;
    pThread->SetBusy(true);
    const ULONGLONG ulStart = s_ulNow;
    m_pFrame->RunRestart();
    EXPECT_GE(s_ulNow - ulStart, LITHO_THREAD_WAIT_MS);
    EXPECT_LT(s_ulNow - ulStart, LITHO_THREAD_WAIT_MS + 2000);
    EXPECT_TRUE(
        LogContains("[CMainLithoFrame::RunRestart] The lithography thread did not leave its instruction "
                    "within 30000 ms"));
    // Nothing was restarted: the thread keeps its next instruction.
    EXPECT_EQ(pThread->m_pNext, &node);
    pThread->SetBusy(false);
    pThread->m_pNext = nullptr;
}

// Closing waits for the thread's end within the thread's bound; one that does not end refuses
// the close and keeps the windows, and once it has ended the close goes through.
TEST_F(LithoFrameWaitTest, ClosingIsRefusedWhenTheThreadDoesNotEndWithinItsBound)
{
    CLithoThread* pThread = m_pFrame->GetProgramThread();
    ASSERT_NE(pThread, nullptr);
    ASSERT_TRUE(pThread->IsPaused());
    pThread->SetStopTimeout(50);
    s_bHold = true;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (s_iHeld == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    ASSERT_GT(s_iHeld.load(), 0);
    EXPECT_FALSE(m_pFrame->CanClose());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "You cannot exit while simulating.");
    EXPECT_TRUE(LogContains("[CMainLithoFrame::CanClose] The lithography thread did not end within"));
    EXPECT_NE(CodeView(), nullptr);
    ReleaseHeldThreads();
    pThread->SetStopTimeout(COMMON_THREAD_STOP_TIMEOUT_MS);
    EXPECT_TRUE(m_pFrame->CanClose());
    EXPECT_TRUE(pThread->IsStopped());
    EXPECT_EQ(CodeView(), nullptr);
}

namespace
{
class LithoFrameBeforeTheFaceTest : public LithoFaceTest
{
protected:
    LithoFrameBeforeTheFaceTest() { m_bShowFace = false; }
};
} // namespace

TEST_F(LithoFrameBeforeTheFaceTest, ToggledOnBeforeItExistsTheCodeWindowIsMadeAndShown)
{
    ASSERT_EQ(CodeView(), nullptr);
    m_pFrame->OnViewCodeWindow();
    ASSERT_NE(CodeView(), nullptr);
    EXPECT_TRUE(IsShown(CodeView()));
    EXPECT_TRUE(m_pFrame->IsCodeVisible());
    EXPECT_EQ(CodeView()->GetSourceText(), "begin\nend\n");
    // The configuration editors come later: their toggles make nothing yet.
    m_pFrame->OnStartDrawConf();
    m_pFrame->OnFinishDrawConf();
    EXPECT_TRUE(m_arrBoxes.empty());
}

// The compile-results bar starts in the bottom row, and a stored layout cannot move it or the row.
TEST_F(LithoFrameTest, TheCompileBarStartsInTheBottomRowWhateverTheStoredLayout)
{
    const CRichEditBarCompilingLithography* pBar = CodeView()->GetCompileBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->GetDockingFrame(), m_pFrame);
    EXPECT_EQ(pBar->m_nMRUDockID, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_NE(pBar->GetBarStyle() & CBRS_ALIGN_BOTTOM, 0u);
    EXPECT_FALSE(pBar->IsFloating());

    CDockState state;
    for (const UINT nID : {UINT{IDR_LITHO_RUN}, UINT{IDC_RICH_EDIT_BAR_COMPILING_LITHO},
                           AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_TOP})
    {
        auto* pInfo = new CControlBarInfo;
        pInfo->m_nBarID = nID;
        state.m_arrBarInfo.Add(pInfo);
    }
    m_pFrame->OnLoadDockState(state, "Toolbar.ini");
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 2);
    EXPECT_EQ(state.m_arrBarInfo[0]->m_nBarID, static_cast<UINT>(IDR_LITHO_RUN));
    EXPECT_EQ(state.m_arrBarInfo[1]->m_nBarID, AFX_IDW_DOCKBAR_TOP);
}
