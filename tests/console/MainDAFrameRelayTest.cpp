#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "common/LogLines.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "controls/ZoltStatusBar.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/FirmwareServerHost.h"
#include "dsp/TFTPThread.h"
#include "dsp/TftpTestClient.h"
#include "foundation/CommonThread.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/MonotonicClock.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr UINT WM_PROBE = WM_APP + 0x7E1;
constexpr UINT WM_OTHER_PROBE = WM_APP + 0x7E2;

// A modeless tool dialog that keeps what it hears of the probe messages.
class CListeningDialog : public CDialog
{
public:
    struct Heard_t
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_PROBE || message == WM_OTHER_PROBE)
            m_arrHeard.push_back({message, wParam, lParam});
        return CDialog::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<Heard_t> m_arrHeard;
};

CTFTPThread* s_pServer = nullptr;
std::atomic<ULONGLONG> s_ullClock{1000000};
ULONGLONG TestClock()
{
    return s_ullClock;
}

// The program on the simulated hardware with its acquisition frame's window; every box answered
// Yes.
class MainDAFrameRelayTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("MainDAFrameRelay"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_NE(m_pFrame->GetSafeHwnd(), nullptr);
    }
    void TearDown() override
    {
        for (auto& pDialog : m_arrDialogs)
            Unlist(pDialog.get());
        m_arrDialogs.clear();
        ProgramFolderTest::TearDown();
    }
    // A listening dialog with its window, listed as a tool dialog of the frame.
    CListeningDialog* ListDialog()
    {
        auto pDialog = std::make_unique<CListeningDialog>();
        EXPECT_TRUE(pDialog->Create(IDD_DIALOG_WITH_EDIT, m_pFrame));
        m_pFrame->m_arrayDialog.Add(pDialog.get());
        m_arrDialogs.push_back(std::move(pDialog));
        return m_arrDialogs.back().get();
    }
    void Unlist(CDialog* pDialog)
    {
        for (int i = m_pFrame->m_arrayDialog.GetSize() - 1; i >= 0; --i)
            if (m_pFrame->m_arrayDialog[i] == pDialog)
                m_pFrame->m_arrayDialog.RemoveAt(i);
        if (pDialog->GetSafeHwnd())
            pDialog->DestroyWindow();
    }
    std::vector<HWND> Collected()
    {
        std::vector<HWND> arrWindows;
        m_pFrame->CollectBroadcastWindows(arrWindows);
        return arrWindows;
    }

    CMainDAFrame* m_pFrame = nullptr;
    std::vector<std::unique_ptr<CListeningDialog>> m_arrDialogs;
};
} // namespace

TEST_F(MainDAFrameRelayTest, ABroadcastReachesTheLiveWindowsAndTheFrameAndSkipsADestroyedDialog)
{
    // With no panel open the frame itself is the one receiver.
    EXPECT_EQ(Collected(), std::vector<HWND>{m_pFrame->GetSafeHwnd()});

    CListeningDialog* pFirst = ListDialog();
    CListeningDialog* pGone = ListDialog();
    CListeningDialog* pLast = ListDialog();
    const HWND hGone = pGone->GetSafeHwnd();
    // Destroyed behind the frame's back: the entry stays listed, its window is no more.
    pGone->DestroyWindow();
    const std::vector<HWND> arrWindows = Collected();
    EXPECT_EQ(arrWindows,
              (std::vector<HWND>{pFirst->GetSafeHwnd(), pLast->GetSafeHwnd(), m_pFrame->GetSafeHwnd()}));
    EXPECT_EQ(std::count(arrWindows.begin(), arrWindows.end(), hGone), 0);

    m_pFrame->BroadcastMessage(WM_PROBE, 11, 22, true);
    for (const CListeningDialog* pDialog : {pFirst, pLast})
    {
        ASSERT_EQ(pDialog->m_arrHeard.size(), 1u);
        EXPECT_EQ(pDialog->m_arrHeard[0].wParam, 11u);
        EXPECT_EQ(pDialog->m_arrHeard[0].lParam, 22);
    }
    EXPECT_TRUE(pGone->m_arrHeard.empty());
    // A posted broadcast arrives with the next messages.
    m_pFrame->BroadcastMessage(WM_OTHER_PROBE, 3, 4, false);
    EXPECT_EQ(pFirst->m_arrHeard.size(), 1u);
    PumpPendingMessages();
    ASSERT_EQ(pFirst->m_arrHeard.size(), 2u);
    EXPECT_EQ(pFirst->m_arrHeard[1].message, WM_OTHER_PROBE);
}

TEST_F(MainDAFrameRelayTest, AWorkersSendIsRelayedSoThatAGuiThreadWaitingForTheWorkerGoesOn)
{
    CListeningDialog* pDialog = ListDialog();
    std::atomic<bool> bDone{false};
    // The GUI thread waits for the worker without pumping: a send into windows would never end.
    std::thread worker(
        [&]
        {
            m_pFrame->BroadcastMessage(WM_PROBE, 5, 6, true);
            m_pFrame->BroadcastMessage(WM_PROBE, 7, 8, true);
            bDone = true;
        });
    const ULONGLONG ullStart = GetTickCount64();
    while (!bDone && GetTickCount64() - ullStart < 10000)
        std::this_thread::yield();
    worker.join();
    ASSERT_TRUE(bDone);
    EXPECT_TRUE(pDialog->m_arrHeard.empty());

    PumpPendingMessages();
    ASSERT_EQ(pDialog->m_arrHeard.size(), 2u);
    // The relay carries the message and its wParam only.
    EXPECT_EQ(pDialog->m_arrHeard[0].wParam, 5u);
    EXPECT_EQ(pDialog->m_arrHeard[0].lParam, 0);
    EXPECT_EQ(pDialog->m_arrHeard[1].wParam, 7u);
    EXPECT_EQ(CountLogLines("goes through the relay"), 1);

    // What the DSP thread posts for the panels reaches them the same way.
    pDialog->m_arrHeard.clear();
    m_pFrame->PostMessage(WM_RELAY_TO_PANELS, WM_OTHER_PROBE, 9);
    PumpPendingMessages();
    ASSERT_EQ(pDialog->m_arrHeard.size(), 1u);
    EXPECT_EQ(pDialog->m_arrHeard[0].message, WM_OTHER_PROBE);
    EXPECT_EQ(pDialog->m_arrHeard[0].wParam, 9u);
}

TEST_F(MainDAFrameRelayTest, TheFirmwareServersLastPacketShowsForThreeSecondsInPaneFour)
{
    auto pServer = std::make_unique<CTFTPThread>();
    CTFTPThread& server = *pServer;
    server.SetServing(false);
    const FirmwareServerHost_t host = {[]() -> CTFTPThread* { return s_pServer; }};
    s_pServer = &server;
    SetFirmwareServerHost(&host);
    SetClockHook(&TestClock);
    // Before the first packet the pane keeps what it shows.
    m_pFrame->SetStatusText("kept", 4, TRUE);
    m_pFrame->SendMessage(WM_TFTP_STATUS, 0, 0);
    EXPECT_EQ(m_pFrame->GetStatusText(4), "kept");

    ASSERT_TRUE(server.Start());
    const std::int64_t llStart = MonotonicMilliseconds();
    s_ullClock = 2000000;
    while (server.GetBoundPort() == 0 && MonotonicMilliseconds() - llStart < 5000)
        Sleep(1);
    CTftpTestClient client;
    client.SetServerPort(server.GetBoundPort());
    client.SendReadRequest("app.out");
    while (server.GetMsSinceLastRequest() < 0 && MonotonicMilliseconds() - llStart < 5000)
        Sleep(1);
    ASSERT_EQ(server.GetMsSinceLastRequest(), 0);
    struct
    {
        ULONGLONG ullAge;
        const char* pszText;
    } const ages[] = {{0, "Harvinex TFTP packet received 0.0 s ago"},
                      {3000, "Harvinex TFTP packet received 3.0 s ago"},
                      {3001, ""}};
    for (const auto& age : ages)
    {
        s_ullClock = 2000000 + age.ullAge;
        m_pFrame->SendMessage(WM_TFTP_STATUS, 0, 0);
        EXPECT_EQ(m_pFrame->GetStatusText(4), age.pszText) << age.ullAge;
    }
    SetFirmwareServerHost(nullptr);
    s_pServer = nullptr;
    CCommonThread::EndAndDelete(pServer.release());
    SetClockHook(nullptr);
}

TEST_F(MainDAFrameRelayTest, EveryResizeLeavesTheStatusBarItsFivePanes)
{
    CZoltStatusBar* pStatusBar = m_pFrame->GetStatusBar();
    ASSERT_NE(pStatusBar, nullptr);
    EXPECT_EQ(pStatusBar->GetPaneCount(), 5);
    m_pFrame->SetStatusPanes(2, TRUE);
    ASSERT_EQ(pStatusBar->GetPaneCount(), 2);
    CRect rect;
    m_pFrame->GetWindowRect(&rect);
    m_pFrame->MoveWindow(rect.left, rect.top, rect.Width() - 40, rect.Height() - 30);
    PumpPendingMessages();
    EXPECT_EQ(pStatusBar->GetPaneCount(), 5);
}

TEST_F(MainDAFrameRelayTest, TheBoardsBlockOfChannelValuesIsKeptAndItsCopyFreed)
{
    // As the board posts it: a heap copy of the block's words, which the frame owns from then on
    // (the leak checker finds one left behind).
    const auto Post = [this](DspDataBlock* pWords)
    {
        m_pFrame->PostMessage(WM_DSP_FRAME_DATA, 0, reinterpret_cast<LPARAM>(pWords));
        PumpPendingMessages();
    };
    DspDataBlock arrLong(CMainDAFrame::CHANNELS_DATA_WORDS + 5);
    for (std::size_t i = 0; i < arrLong.size(); ++i)
        arrLong[i] = 100 + static_cast<int>(i);
    Post(new DspDataBlock(arrLong));
    const auto arrKept = m_pFrame->GetChannelsData();
    EXPECT_EQ(arrKept.front(), 100);
    EXPECT_EQ(arrKept.back(), 100 + CMainDAFrame::CHANNELS_DATA_WORDS - 1);

    // A shorter block leaves nothing of the one before; no block changes nothing.
    Post(new DspDataBlock{7, -8, 9});
    Post(nullptr);
    const auto arrShort = m_pFrame->GetChannelsData();
    EXPECT_EQ(arrShort[0], 7);
    EXPECT_EQ(arrShort[1], -8);
    EXPECT_EQ(arrShort[2], 9);
    EXPECT_TRUE(std::all_of(arrShort.begin() + 3, arrShort.end(), [](int i) { return i == 0; }));
}

TEST_F(MainDAFrameRelayTest, AWaitTextShowsItsFirst255CharactersAndTheWizardShowsNoneButFreesIt)
{
    // The wait-text window as the user sees it: its caption, and the text of its one line.
    const auto Window = []() -> QWidget*
    {
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (pWidget->windowTitle() == "Zolt Info")
                return pWidget;
        return nullptr;
    };
    const auto Text = [&]
    {
        const QLabel* pLabel = Window() ? Window()->findChild<QLabel*>() : nullptr;
        return pLabel ? pLabel->text().toStdString() : std::string();
    };
    ASSERT_NE(Window(), nullptr);
    const std::string strLong(300, 'w');
    m_pFrame->SendMessage(WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(new CString(strLong.c_str())), 1);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Text(), strLong.substr(0, 255));
    m_pFrame->SendMessage(WM_HIDE_WAIT_TEXT, 0, 0);
    EXPECT_FALSE(Window()->isVisible());

    // The wizard's pages tell their own progress; the text handed over is freed all the same (the
    // leak checker finds one left behind).
    m_pFrame->SetIsWizardDAFrame(true);
    m_pFrame->SendMessage(WM_SHOW_WAIT_TEXT, reinterpret_cast<WPARAM>(new CString("Please wait...")), 1);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_EQ(Text(), strLong.substr(0, 255));
    m_pFrame->SetIsWizardDAFrame(false);
}
