#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <memory>
#include <ostream>
#include <vector>

#include "common/GuiTest.h"
#include "common/OtherThread.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/PostedPayloads.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Threads.h"

// Gtest shows failing rectangles by their corners.
static void PrintTo(const CRect& rect, std::ostream* pStream)
{
    *pStream << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace
{
constexpr UINT WM_PROBE_RECORD = WM_APP + 1;
constexpr UINT WM_PROBE_DOUBLE = WM_APP + 2;
constexpr UINT WM_PROBE_OVERRIDDEN = WM_APP + 3;
constexpr UINT ID_PROBE_OPEN = 40001;
constexpr UINT ID_PROBE_FIRST = 40010;
constexpr UINT ID_PROBE_LAST = 40019;
constexpr UINT WM_PROBE_LATE = WM_APP + 4;
constexpr DWORD PUMP_BOUND_MS = 10000;
// Longer than the send bound the late-answer test sets.
constexpr DWORD LATE_ANSWER_MS = 300;

// Counts handler runs outside any window, so that a test can tell a run of a deleted window.
std::atomic<int> g_iRecordsOfDeletedWindows{0};

class CProbeWnd : public CWnd
{
public:
    std::vector<LPARAM> m_arrRecorded;
    bool m_bAllOnGuiThread = true;
    std::vector<UINT_PTR> m_arrTimers;
    std::vector<UINT> m_arrCommands;
    std::vector<UINT> m_arrMessages;
    int m_iCreateResult = 0;
    bool m_bRefuseClose = false;
    bool m_bCountForDeleted = false;
    UINT_PTR m_nTimerToKill = 0;
    SIZE m_sizeLast{0, 0};

    int Count(UINT message) const
    {
        return static_cast<int>(std::count(m_arrMessages.begin(), m_arrMessages.end(), message));
    }

protected:
    int OnCreate(LPCREATESTRUCT)
    {
        m_arrMessages.push_back(WM_CREATE);
        return m_iCreateResult;
    }
    void OnDestroy() { m_arrMessages.push_back(WM_DESTROY); }
    void OnClose()
    {
        m_arrMessages.push_back(WM_CLOSE);
        if (!m_bRefuseClose)
            CWnd::OnClose();
    }
    void OnSize(UINT, int cx, int cy)
    {
        m_arrMessages.push_back(WM_SIZE);
        m_sizeLast = {cx, cy};
    }
    void OnTimer(UINT_PTR nIDEvent)
    {
        m_arrTimers.push_back(nIDEvent);
        if (nIDEvent == m_nTimerToKill)
            KillTimer(nIDEvent);
    }
    void OnPaint() { m_arrMessages.push_back(WM_PAINT); }
    void OnLButtonDown(UINT, CPoint point)
    {
        m_arrMessages.push_back(WM_LBUTTONDOWN);
        m_arrRecorded.push_back(MAKELPARAM(point.x, point.y));
    }
    void OnKeyDown(UINT nChar, UINT, UINT)
    {
        m_arrMessages.push_back(WM_KEYDOWN);
        m_arrRecorded.push_back(static_cast<LPARAM>(nChar));
    }
    void OnChar(UINT nChar, UINT, UINT)
    {
        m_arrMessages.push_back(WM_CHAR);
        m_arrRecorded.push_back(static_cast<LPARAM>(nChar));
    }
    LRESULT OnRecord(WPARAM, LPARAM lParam)
    {
        if (m_bCountForDeleted)
            ++g_iRecordsOfDeletedWindows;
        m_bAllOnGuiThread = m_bAllOnGuiThread && IsGuiThread();
        m_arrRecorded.push_back(lParam);
        return 0;
    }
    LRESULT OnDouble(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
    LRESULT OnOverridden(WPARAM, LPARAM) { return 1; }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        m_arrMessages.push_back(WM_IDLEUPDATECMDUI);
        return 0;
    }
    void OnOpen() { m_arrCommands.push_back(ID_PROBE_OPEN); }
    void OnRange(UINT nID) { m_arrCommands.push_back(nID); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_MESSAGE(WM_PROBE_RECORD, &CProbeWnd::OnRecord)
ON_MESSAGE(WM_PROBE_DOUBLE, &CProbeWnd::OnDouble)
ON_MESSAGE(WM_PROBE_OVERRIDDEN, &CProbeWnd::OnOverridden)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CProbeWnd::OnIdleUpdate)
ON_COMMAND(ID_PROBE_OPEN, &CProbeWnd::OnOpen)
ON_COMMAND_RANGE(ID_PROBE_FIRST, ID_PROBE_LAST, &CProbeWnd::OnRange)
END_MESSAGE_MAP()

// A derived map is searched first; what it leaves out reaches the base's lines.
class CDerivedProbeWnd : public CProbeWnd
{
public:
    std::vector<int> m_arrOrder;
    int m_iPreTranslated = 0;
    bool m_bEatKeys = false;

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_CHAR)
            return FALSE;
        ++m_iPreTranslated;
        return m_bEatKeys ? TRUE : FALSE;
    }

protected:
    LRESULT OnOverriddenHere(WPARAM, LPARAM) { return 2; }
    void OnRangeFifth() { m_arrCommands.push_back(0); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbeWnd, CProbeWnd)
ON_MESSAGE(WM_PROBE_OVERRIDDEN, &CDerivedProbeWnd::OnOverriddenHere)
ON_COMMAND(ID_PROBE_FIRST + 5, &CDerivedProbeWnd::OnRangeFifth)
END_MESSAGE_MAP()

// Answers through lParam only once its sender has ended, or after LATE_ANSWER_MS: a sender that
// gave up would have ended by then and its memory be gone.
class CLateAnswerWnd : public CWnd
{
public:
    HANDLE m_hSender = nullptr;

protected:
    LRESULT OnLate(WPARAM, LPARAM lParam)
    {
        WaitForSingleObject(m_hSender, LATE_ANSWER_MS);
        *reinterpret_cast<LRESULT*>(lParam) = 42;
        return 7;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLateAnswerWnd, CWnd)
ON_MESSAGE(WM_PROBE_LATE, &CLateAnswerWnd::OnLate)
END_MESSAGE_MAP()

// Deletes itself once its handle is gone, as frames do.
class CSelfDeletingWnd : public CProbeWnd
{
public:
    explicit CSelfDeletingWnd(bool* pbDeleted) : m_pbDeleted(pbDeleted) {}
    ~CSelfDeletingWnd() override { *m_pbDeleted = true; }

protected:
    void PostNcDestroy() override { delete this; }

private:
    bool* m_pbDeleted;
};

// In front of a probe's window: doubles as the probe does, but three times, records what it
// sees, and leaves the rest to the probe.
class CFrontWnd : public CWnd
{
public:
    std::vector<UINT> m_arrSeen;
    bool m_bEnded = false;

protected:
    LRESULT OnTriple(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 3); }
    LRESULT OnRecordSeen(WPARAM, LPARAM)
    {
        m_arrSeen.push_back(WM_PROBE_RECORD);
        return Default();
    }
    void PostNcDestroy() override { m_bEnded = true; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFrontWnd, CWnd)
ON_MESSAGE(WM_PROBE_DOUBLE, &CFrontWnd::OnTriple)
ON_MESSAGE(WM_PROBE_RECORD, &CFrontWnd::OnRecordSeen)
END_MESSAGE_MAP()

class WndTest : public GuiTest
{
protected:
    void TearDown() override
    {
        SetSendMessageTimeoutForTests(0);
        PumpPendingMessages();
        GuiTest::TearDown();
    }

    static BOOL CreateTopLevel(CWnd& wnd, DWORD dwStyle = WS_OVERLAPPEDWINDOW)
    {
        return wnd.Create(nullptr, "Probe", dwStyle, CRect(10, 20, 210, 170), nullptr, 0);
    }
};
} // namespace

TEST_F(WndTest, MessagesReachTheHandlersOfTheMostDerivedMapFirst)
{
    CDerivedProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));

    EXPECT_EQ(wnd.SendMessage(WM_PROBE_DOUBLE, 21), 42);
    EXPECT_EQ(wnd.SendMessage(WM_PROBE_OVERRIDDEN), 2);
    // No line serves it: DefWindowProc answers 0.
    EXPECT_EQ(wnd.SendMessage(WM_APP + 99, 5, 5), 0);

    wnd.SendMessage(WM_COMMAND, ID_PROBE_OPEN);
    wnd.SendMessage(WM_COMMAND, ID_PROBE_FIRST);
    wnd.SendMessage(WM_COMMAND, ID_PROBE_FIRST + 5);
    wnd.SendMessage(WM_COMMAND, ID_PROBE_LAST);
    wnd.SendMessage(WM_COMMAND, ID_PROBE_LAST + 1);
    EXPECT_EQ(wnd.m_arrCommands, (std::vector<UINT>{ID_PROBE_OPEN, ID_PROBE_FIRST, 0, ID_PROBE_LAST}));

    EXPECT_TRUE(wnd.OnCmdMsg(ID_PROBE_FIRST + 3, CN_COMMAND, nullptr, nullptr));
    AFX_CMDHANDLERINFO info = {nullptr};
    EXPECT_TRUE(wnd.OnCmdMsg(ID_PROBE_OPEN, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    EXPECT_FALSE(wnd.OnCmdMsg(ID_PROBE_LAST + 1, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(wnd.m_arrCommands.size(), 5u);
}

TEST_F(WndTest, HandlesNameLiveWindowsOnly)
{
    CProbeWnd wnd;
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(CreateTopLevel(wnd));
    const HWND hWnd = wnd.GetSafeHwnd();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(CWnd::FromWidget(wnd.GetWidget()), &wnd);
    EXPECT_TRUE(IsWindow(hWnd));
    EXPECT_EQ(wnd.m_arrMessages.front(), static_cast<UINT>(WM_CREATE));
    EXPECT_FALSE(CreateTopLevel(wnd));

    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.Count(WM_DESTROY), 1);
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hWnd), nullptr);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_FALSE(wnd.DestroyWindow());
    EXPECT_FALSE(PostMessage(hWnd, WM_PROBE_RECORD, 0, 0));
    EXPECT_EQ(SendMessage(hWnd, WM_PROBE_DOUBLE, 1, 0), 0);

    // The same object makes a new window under a new handle.
    ASSERT_TRUE(CreateTopLevel(wnd));
    EXPECT_NE(wnd.GetSafeHwnd(), hWnd);
    EXPECT_FALSE(IsWindow(hWnd));
}

// A block posted with a message is freed by its number's deleter when the window went before the
// message was handled, and left to the handler when it was handled.
TEST_F(WndTest, APostedPayloadIsFreedWhenItsWindowGoesFirstAndLeftToTheHandlerOtherwise)
{
    static std::vector<LPARAM> s_arrFreed;
    s_arrFreed.clear();
    RegisterPostedPayload(WM_PROBE_RECORD, [](WPARAM, LPARAM lParam) { s_arrFreed.push_back(lParam); });
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    ASSERT_TRUE(wnd.PostMessage(WM_PROBE_RECORD, 0, 1));
    PumpPendingMessages();
    EXPECT_EQ(wnd.m_arrRecorded, std::vector<LPARAM>{1});
    EXPECT_TRUE(s_arrFreed.empty());
    ASSERT_TRUE(wnd.PostMessage(WM_PROBE_RECORD, 0, 2));
    EXPECT_TRUE(wnd.DestroyWindow());
    PumpPendingMessages();
    EXPECT_EQ(s_arrFreed, std::vector<LPARAM>{2});
    RegisterPostedPayload(WM_PROBE_RECORD, nullptr);
    EXPECT_EQ(GetPostedPayloadDeleter(WM_PROBE_RECORD), nullptr);
}

TEST_F(WndTest, CreateFailsWhenOnCreateRefusesAndWhenAChildHasNoParent)
{
    CProbeWnd refusing;
    refusing.m_iCreateResult = -1;
    EXPECT_FALSE(CreateTopLevel(refusing));
    EXPECT_EQ(refusing.GetSafeHwnd(), nullptr);
    EXPECT_EQ(refusing.Count(WM_DESTROY), 1);

    CProbeWnd orphan;
    EXPECT_FALSE(orphan.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), nullptr, 1));
    EXPECT_EQ(orphan.GetSafeHwnd(), nullptr);
}

TEST_F(WndTest, DestroyingAParentDestroysItsChildrenAfterIt)
{
    CProbeWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent));
    auto* pChild = new CProbeWnd;
    ASSERT_TRUE(pChild->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(5, 6, 55, 46), &parent, 77));
    CProbeWnd grandChild;
    ASSERT_TRUE(grandChild.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), pChild, 78));

    EXPECT_EQ(pChild->GetParent(), &parent);
    EXPECT_EQ(grandChild.GetParent(), pChild);
    EXPECT_EQ(grandChild.GetTopLevelParent(), &parent);
    EXPECT_EQ(parent.GetDlgItem(77), pChild);
    EXPECT_EQ(parent.GetDlgItem(78), &grandChild);
    EXPECT_EQ(parent.GetDlgItem(79), nullptr);
    EXPECT_EQ(pChild->GetDlgCtrlID(), 77);
    // A child without WS_VISIBLE stays hidden when its parent shows.
    parent.ShowWindow(SW_SHOW);
    EXPECT_TRUE(pChild->IsWindowVisible());
    EXPECT_FALSE(grandChild.IsWindowVisible());

    parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI);
    EXPECT_EQ(pChild->Count(WM_IDLEUPDATECMDUI), 1);
    EXPECT_EQ(grandChild.Count(WM_IDLEUPDATECMDUI), 1);
    parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, 0, 0, FALSE);
    EXPECT_EQ(pChild->Count(WM_IDLEUPDATECMDUI), 2);
    EXPECT_EQ(grandChild.Count(WM_IDLEUPDATECMDUI), 1);

    const HWND hChild = pChild->GetSafeHwnd();
    ASSERT_TRUE(parent.DestroyWindow());
    EXPECT_FALSE(IsWindow(hChild));
    EXPECT_EQ(pChild->Count(WM_DESTROY), 1);
    EXPECT_EQ(grandChild.Count(WM_DESTROY), 1);
    EXPECT_EQ(grandChild.GetSafeHwnd(), nullptr);
    delete pChild;
    PumpPendingMessages();
}

TEST_F(WndTest, ShowsMovesSizesAndNamesTheWindow)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    EXPECT_FALSE(wnd.IsWindowVisible());
    EXPECT_FALSE(wnd.ShowWindow(SW_SHOW));
    EXPECT_TRUE(wnd.IsWindowVisible());
    EXPECT_TRUE(wnd.ShowWindow(SW_HIDE));
    EXPECT_FALSE(wnd.IsWindowVisible());

    wnd.MoveWindow(30, 40, 320, 240);
    CRect rectClient;
    wnd.GetClientRect(&rectClient);
    EXPECT_EQ(rectClient, CRect(0, 0, 320, 240));
    EXPECT_EQ(wnd.m_sizeLast.cx, 320);
    EXPECT_EQ(wnd.m_sizeLast.cy, 240);

    CProbeWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(7, 9, 107, 59), &wnd, 1));
    CRect rectChild;
    child.GetWindowRect(&rectChild);
    CRect rectParent;
    wnd.GetWindowRect(&rectParent);
    EXPECT_EQ(rectChild.left - rectParent.left, 7);
    EXPECT_EQ(rectChild.top - rectParent.top, 9);
    EXPECT_EQ(rectChild.Width(), 100);
    CPoint point(1, 2);
    child.ClientToScreen(&point);
    wnd.ScreenToClient(&point);
    EXPECT_EQ(point, CPoint(8, 11));

    // The text is the program's Windows-1252 bytes: the micro sign and A with ring.
    wnd.SetWindowText("Scan 5 \xB5m \xC5");
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(strText, CString("Scan 5 \xB5m \xC5"));
    EXPECT_EQ(wnd.GetWindowTextLength(), 11);
    char szShort[5];
    EXPECT_EQ(wnd.GetWindowText(szShort, 5), 4);
    EXPECT_STREQ(szShort, "Scan");

    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    EXPECT_FALSE(wnd.IsWindowEnabled());
    EXPECT_FALSE(child.IsWindowEnabled());
    EXPECT_TRUE(wnd.EnableWindow(TRUE));
    EXPECT_TRUE(wnd.IsWindowEnabled());
}

TEST_F(WndTest, PlacementCarriesTheShowStateAndTheNormalRectangle)
{
    CProbeWnd source;
    CProbeWnd target;
    ASSERT_TRUE(CreateTopLevel(source));
    ASSERT_TRUE(CreateTopLevel(target));
    source.MoveWindow(50, 60, 400, 300);
    source.ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(source.IsZoomed());

    WINDOWPLACEMENT placement = {};
    ASSERT_TRUE(source.GetWindowPlacement(&placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(CRect(placement.rcNormalPosition), CRect(50, 60, 450, 360));

    // The face switch: the source hides and the target takes its placement.
    source.ShowWindow(SW_HIDE);
    ASSERT_TRUE(target.SetWindowPlacement(&placement));
    EXPECT_TRUE(target.IsWindowVisible());
    EXPECT_TRUE(target.IsZoomed());
    WINDOWPLACEMENT taken = {};
    ASSERT_TRUE(target.GetWindowPlacement(&taken));
    EXPECT_EQ(taken.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(CRect(taken.rcNormalPosition), CRect(50, 60, 450, 360));

    target.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(target.IsZoomed());
    ASSERT_TRUE(target.GetWindowPlacement(&taken));
    EXPECT_EQ(taken.showCmd, static_cast<UINT>(SW_SHOWNORMAL));

    placement.showCmd = SW_SHOWMINIMIZED;
    ASSERT_TRUE(target.SetWindowPlacement(&placement));
    EXPECT_TRUE(target.IsIconic());
    ASSERT_TRUE(target.GetWindowPlacement(&taken));
    EXPECT_EQ(taken.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
    EXPECT_EQ(CRect(taken.rcNormalPosition), CRect(50, 60, 450, 360));

    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = {5, 6, 105, 86};
    ASSERT_TRUE(target.SetWindowPlacement(&placement));
    EXPECT_FALSE(target.IsIconic());
    CRect rectWindow;
    target.GetWindowRect(&rectWindow);
    EXPECT_EQ(rectWindow.Width(), 100);
    EXPECT_EQ(rectWindow.Height(), 80);

    CProbeWnd never;
    EXPECT_FALSE(never.GetWindowPlacement(&taken));
    EXPECT_FALSE(never.SetWindowPlacement(&placement));
}

TEST_F(WndTest, AWorkersPostedMessagesArriveInOrderOnTheGuiThread)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    const HWND hWnd = wnd.GetSafeHwnd();
    constexpr int MESSAGES = 1000;
    const DWORD dwPosted = RunOnOtherThread(
        [hWnd]
        {
            DWORD dwPosted = 0;
            for (int i = 0; i < MESSAGES; ++i)
                dwPosted += PostMessage(hWnd, WM_PROBE_RECORD, 0, i) ? 1 : 0;
            return dwPosted;
        });
    EXPECT_EQ(dwPosted, static_cast<DWORD>(MESSAGES));
    ASSERT_TRUE(PumpMessagesUntil([&] { return wnd.m_arrRecorded.size() >= MESSAGES; }, PUMP_BOUND_MS));
    ASSERT_EQ(wnd.m_arrRecorded.size(), static_cast<size_t>(MESSAGES));
    for (int i = 0; i < MESSAGES; ++i)
        ASSERT_EQ(wnd.m_arrRecorded[static_cast<size_t>(i)], i);
    EXPECT_TRUE(wnd.m_bAllOnGuiThread);
}

TEST_F(WndTest, SendFromAWorkerGetsTheHandlersResultAndKeepsOrderWithPosts)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    const HWND hWnd = wnd.GetSafeHwnd();
    const DWORD dwResult = RunOnWorkerWithEvents(
        [hWnd]
        {
            PostMessage(hWnd, WM_PROBE_RECORD, 0, 1);
            const LRESULT lResult = SendMessage(hWnd, WM_PROBE_DOUBLE, 21, 0);
            PostMessage(hWnd, WM_PROBE_RECORD, 0, 2);
            return static_cast<DWORD>(lResult);
        });
    EXPECT_EQ(dwResult, 42u);
    // The post made before the send was handled before the send returned.
    ASSERT_GE(wnd.m_arrRecorded.size(), 1u);
    EXPECT_EQ(wnd.m_arrRecorded[0], 1);
    ASSERT_TRUE(PumpMessagesUntil([&] { return wnd.m_arrRecorded.size() == 2; }, PUMP_BOUND_MS));
    EXPECT_EQ(wnd.m_arrRecorded[1], 2);
}

TEST_F(WndTest, SendFromAWorkerToAGuiThreadThatDoesNotPumpGivesUpAtTheBound)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    const HWND hWnd = wnd.GetSafeHwnd();
    SetSendMessageTimeoutForTests(50);
    // The GUI thread waits for the worker without delivering anything.
    const DWORD dwResult = RunOnOtherThread(
        [hWnd] { return static_cast<DWORD>(SendMessage(hWnd, WM_PROBE_RECORD, 0, 7) + 100); });
    EXPECT_EQ(dwResult, 100u);
    PumpPendingMessages();
    // The message that got no answer in time is dropped, not run late.
    EXPECT_TRUE(wnd.m_arrRecorded.empty());
}

TEST_F(WndTest, SendFromAWorkerWaitsForAStartedHandlerPastTheBound)
{
    CLateAnswerWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    struct Send
    {
        HWND hWnd;
        std::atomic<LRESULT> lResult{-1};
        std::atomic<LRESULT> lWritten{-1};
    } send{wnd.GetSafeHwnd()};
    SetSendMessageTimeoutForTests(50);
    const auto sender = [](LPVOID parameter) -> DWORD
    {
        auto* pSend = static_cast<Send*>(parameter);
        // The sender's own memory, gone once it is done: AddressSanitizer sees any later write.
        const auto pWritten = std::make_unique<LRESULT>(0);
        pSend->lResult = SendMessage(pSend->hWnd, WM_PROBE_LATE, 0, reinterpret_cast<LPARAM>(pWritten.get()));
        pSend->lWritten = *pWritten;
        return 0;
    };
    HANDLE hThread = CreateThread(nullptr, 0, sender, &send, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    wnd.m_hSender = hThread;
    EXPECT_EQ(WaitForSingleObjectWithEvents(hThread, PUMP_BOUND_MS), WAIT_OBJECT_0);
    CloseHandle(hThread);
    EXPECT_EQ(send.lResult.load(), 7);
    EXPECT_EQ(send.lWritten.load(), 42);
}

TEST_F(WndTest, AMessagePostedToADestroyedWindowIsDropped)
{
    auto* pWnd = new CProbeWnd;
    pWnd->m_bCountForDeleted = true;
    ASSERT_TRUE(CreateTopLevel(*pWnd));
    const HWND hWnd = pWnd->GetSafeHwnd();
    g_iRecordsOfDeletedWindows = 0;
    EXPECT_TRUE(pWnd->PostMessage(WM_PROBE_RECORD, 0, 1));
    EXPECT_TRUE(PostMessage(hWnd, WM_PROBE_RECORD, 0, 2));
    const DWORD dwPosted =
        RunOnOtherThread([hWnd] { return static_cast<DWORD>(PostMessage(hWnd, WM_PROBE_RECORD, 0, 3)); });
    EXPECT_EQ(dwPosted, static_cast<DWORD>(TRUE));
    delete pWnd;
    EXPECT_FALSE(IsWindow(hWnd));
    PumpPendingMessages();
    EXPECT_EQ(g_iRecordsOfDeletedWindows, 0);
}

TEST_F(WndTest, AWindowMayDeleteItselfWhenItsHandleIsGone)
{
    bool bDeleted = false;
    auto* pWnd = new CSelfDeletingWnd(&bDeleted);
    ASSERT_TRUE(CreateTopLevel(*pWnd));
    const HWND hWnd = pWnd->GetSafeHwnd();
    pWnd->PostMessage(WM_CLOSE);
    PostMessage(hWnd, WM_PROBE_RECORD, 0, 1);
    ASSERT_TRUE(PumpMessagesUntil([&] { return bDeleted; }, PUMP_BOUND_MS));
    EXPECT_FALSE(IsWindow(hWnd));
    PumpPendingMessages();
}

TEST_F(WndTest, CloseDestroysUnlessTheHandlerRefuses)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    wnd.m_bRefuseClose = true;
    // Qt's own close request becomes WM_CLOSE as well.
    wnd.GetWidget()->close();
    wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(wnd.Count(WM_CLOSE), 2);
    EXPECT_NE(wnd.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(wnd.IsWindowVisible());

    wnd.m_bRefuseClose = false;
    wnd.SendMessage(WM_CLOSE);
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(wnd.Count(WM_DESTROY), 1);
}

TEST_F(WndTest, SystemCommandsMinimiseMaximiseAndRestore)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    wnd.SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_TRUE(wnd.IsZoomed());
    wnd.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return wnd.IsIconic() != FALSE; }, PUMP_BOUND_MS));
    wnd.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_FALSE(wnd.IsIconic());
    EXPECT_FALSE(wnd.IsZoomed());
}

TEST_F(WndTest, TimersFireByIdUntilKilled)
{
    CProbeWnd wnd;
    ASSERT_TRUE(CreateTopLevel(wnd));
    const auto count = [&](UINT_PTR nID)
    { return static_cast<int>(std::count(wnd.m_arrTimers.begin(), wnd.m_arrTimers.end(), nID)); };

    EXPECT_EQ(wnd.SetTimer(1, 10), 1u);
    EXPECT_EQ(wnd.SetTimer(2, 10), 2u);
    // Timer 3 is killed by its own first WM_TIMER.
    wnd.m_nTimerToKill = 3;
    EXPECT_EQ(wnd.SetTimer(3, 10), 3u);
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return count(1) >= 2 && count(2) >= 2 && count(3) >= 1; }, PUMP_BOUND_MS));
    EXPECT_TRUE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.KillTimer(3));
    const int iFiredOne = count(1);
    const int iFiredTwo = count(2);
    ASSERT_TRUE(PumpMessagesUntil([&] { return count(2) >= iFiredTwo + 3; }, PUMP_BOUND_MS));
    EXPECT_EQ(count(1), iFiredOne);
    EXPECT_EQ(count(3), 1);

    // Setting an id again restarts it with the new period.
    EXPECT_EQ(wnd.SetTimer(4, 3600000), 4u);
    EXPECT_EQ(wnd.SetTimer(4, 10), 4u);
    ASSERT_TRUE(PumpMessagesUntil([&] { return count(4) >= 1; }, PUMP_BOUND_MS));

    // A timer with a callback calls it in place of WM_TIMER.
    static std::atomic<int> s_iCallbacks{0};
    s_iCallbacks = 0;
    const auto callback = [](HWND, UINT uMsg, UINT_PTR nIDEvent, DWORD)
    {
        if (uMsg == WM_TIMER && nIDEvent == 6)
            ++s_iCallbacks;
    };
    EXPECT_EQ(wnd.SetTimer(6, 10, callback), 6u);
    ASSERT_TRUE(PumpMessagesUntil([&] { return s_iCallbacks >= 2; }, PUMP_BOUND_MS));
    EXPECT_EQ(count(6), 0);
    // A WM_TIMER that anyone posts is only a message.
    wnd.PostMessage(WM_TIMER, 7, 0x1234);
    ASSERT_TRUE(PumpMessagesUntil([&] { return count(7) == 1; }, PUMP_BOUND_MS));

    // A destroyed window's timers stop with it.
    const int iFiredTwoBefore = count(2);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.SetTimer(5, 10), 0u);
    CProbeWnd other;
    ASSERT_TRUE(CreateTopLevel(other));
    other.SetTimer(9, 10);
    ASSERT_TRUE(PumpMessagesUntil([&] { return other.m_arrTimers.size() >= 3; }, PUMP_BOUND_MS));
    EXPECT_EQ(count(2), iFiredTwoBefore);
}

TEST_F(WndTest, QtEventsOfTheWidgetBecomeMessages)
{
    CProbeWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CProbeWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &parent, 1));

    child.Invalidate();
    ASSERT_TRUE(PumpMessagesUntil([&] { return child.Count(WM_PAINT) >= 1; }, PUMP_BOUND_MS));
    const int iPainted = child.Count(WM_PAINT);
    child.Invalidate();
    child.UpdateWindow();
    EXPECT_GT(child.Count(WM_PAINT), iPainted);

    // A click in the child reaches the child only.
    QWidget* pChildWidget = child.GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), pChildWidget->mapToGlobal(QPointF(5, 6)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pChildWidget, &press);
    EXPECT_EQ(child.Count(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(child.m_arrRecorded.back(), MAKELPARAM(5, 6));
    EXPECT_EQ(parent.Count(WM_LBUTTONDOWN), 0);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A");
    child.m_arrRecorded.clear();
    QApplication::sendEvent(pChildWidget, &key);
    EXPECT_EQ(child.m_arrRecorded, (std::vector<LPARAM>{'A', 'A'}));
    EXPECT_EQ(child.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(child.Count(WM_CHAR), 1);
}

TEST_F(WndTest, ParentsSeeInputOfTheirChildrenBeforeItIsDispatched)
{
    CDerivedProbeWnd parent;
    ASSERT_TRUE(CreateTopLevel(parent, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CProbeWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 1));
    QWidget* pChildWidget = child.GetWidget();

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(pChildWidget, &enter);
    EXPECT_EQ(parent.m_iPreTranslated, 2);
    EXPECT_EQ(child.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(child.Count(WM_CHAR), 1);

    parent.m_bEatKeys = true;
    QApplication::sendEvent(pChildWidget, &enter);
    EXPECT_EQ(parent.m_iPreTranslated, 4);
    EXPECT_EQ(child.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(child.Count(WM_CHAR), 1);
}

TEST_F(WndTest, ASubclassingObjectTakesTheMessagesFirstAndHandsTheRestToTheWindowsOwn)
{
    CProbeWnd probe;
    ASSERT_TRUE(CreateTopLevel(probe));
    const HWND hWnd = probe.m_hWnd;
    CFrontWnd front;
    ASSERT_TRUE(front.SubclassWindow(hWnd));
    EXPECT_EQ(front.m_hWnd, hWnd);
    EXPECT_EQ(probe.m_hWnd, hWnd);
    EXPECT_EQ(CWnd::FromHandle(hWnd), &front);
    EXPECT_EQ(front.GetSuperWnd(), &probe);
    EXPECT_EQ(CWnd::FromHandleAs<CProbeWnd>(hWnd), &probe);
    EXPECT_EQ(CWnd::FromWidgetAs<CFrontWnd>(probe.GetWidget()), &front);

    EXPECT_EQ(::SendMessage(hWnd, WM_PROBE_DOUBLE, 5, 0), 15);
    // A handler of its own that calls Default, and a message it has none for, reach the probe.
    ::SendMessage(hWnd, WM_PROBE_RECORD, 0, 7);
    EXPECT_EQ(front.m_arrSeen, std::vector<UINT>{WM_PROBE_RECORD});
    EXPECT_EQ(probe.m_arrRecorded, std::vector<LPARAM>{7});
    EXPECT_EQ(::SendMessage(hWnd, WM_PROBE_OVERRIDDEN, 0, 0), 1);
    // And through the probe the window's own default: the text reaches the widget.
    front.SetWindowText("Through");
    CString strText;
    probe.GetWindowText(strText);
    EXPECT_EQ(strText, "Through");
    front.MoveWindow(10, 20, 300, 100);
    PumpPendingMessages();
    EXPECT_EQ(probe.m_sizeLast.cx, 300);

    // Neither a second hold of the same object, nor of a handle that names no window.
    EXPECT_FALSE(front.SubclassWindow(hWnd));
    CFrontWnd other;
    EXPECT_FALSE(other.SubclassWindow(nullptr));

    EXPECT_EQ(front.UnsubclassWindow(), hWnd);
    EXPECT_EQ(front.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandle(hWnd), &probe);
    EXPECT_EQ(::SendMessage(hWnd, WM_PROBE_DOUBLE, 5, 0), 10);
    EXPECT_EQ(front.UnsubclassWindow(), nullptr);
    probe.DestroyWindow();
}

TEST_F(WndTest, ASubclassedWindowEndsEveryObjectOfItAndAnEndingFrontObjectGivesItBack)
{
    bool bDeleted = false;
    auto* pProbe = new CSelfDeletingWnd(&bDeleted);
    ASSERT_TRUE(CreateTopLevel(*pProbe));
    const HWND hWnd = pProbe->m_hWnd;
    {
        CFrontWnd front;
        ASSERT_TRUE(front.SubclassWindow(hWnd));
    }
    EXPECT_EQ(CWnd::FromHandle(hWnd), pProbe);
    EXPECT_EQ(::SendMessage(hWnd, WM_PROBE_DOUBLE, 4, 0), 8);

    // Destroyed through its own object, the window goes through the one in front: both end.
    CFrontWnd front;
    ASSERT_TRUE(front.SubclassWindow(hWnd));
    EXPECT_TRUE(pProbe->DestroyWindow());
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(front.m_bEnded);
    EXPECT_EQ(front.m_hWnd, nullptr);
    EXPECT_EQ(front.GetSuperWnd(), nullptr);
    EXPECT_TRUE(bDeleted);
}
