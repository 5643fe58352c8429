#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "foundation/IniFile.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"

namespace
{
constexpr int CLIENT = 300;

// A channels viewer whose grid is its layout's, recording its repaints and the layout messages.
class CSpyChannelsView : public CParentChannelsView
{
public:
    void OnNewLine(CDC*, int) override {}
    BOOL UpdateLayers() override { return FALSE; }
    void RepaintLayers() override { ++m_iRepaints; }
    void RefreshItem(int, bool) override {}
    void GetGridSize(int* piColumns, int* piRows) const override
    {
        const CChannelsViewerSettings* pLayout = Layout();
        *piColumns = pLayout ? pLayout->GetColumns() : 1;
        *piRows = pLayout ? pLayout->GetRows() : 1;
    }
    void GetGridPosition(int iWindow, int* piColumn, int* piRow) const override
    {
        const CChannelsViewerSettings* pLayout = Layout();
        const int iColumns = pLayout ? pLayout->GetColumns() : 1;
        const int iRows = pLayout ? pLayout->GetRows() : 1;
        const bool bHorizontal = !pLayout || pLayout->IsHorizontal();
        *piColumn = bHorizontal ? iWindow % iColumns : iWindow / iRows;
        *piRow = bHorizontal ? iWindow / iColumns : iWindow % iRows;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_VIEWER_NUMBER_OF_VIEWS_CHANGED || message == WM_VIEWER_ORIENTATION_CHANGED)
            m_arrMessages.emplace_back(message, wParam);
        return CParentChannelsView::WindowProc(message, wParam, lParam);
    }

    int m_iRepaints = 0;
    std::vector<std::pair<UINT, WPARAM>> m_arrMessages;

private:
    const CChannelsViewerSettings* Layout() const
    {
        const CChannelsViewerManager* pManager = GetChannelsViewerManager();
        return pManager ? pManager->GetSettings(GetViewerIndex()) : nullptr;
    }
};

// The program acquiring on the simulated board, the first channels viewer in a frame of its own
// with a 300 x 300 client, registered with the acquisition frame.
class ChannelsViewerWindowsTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("ChannelsViewerWindows"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        m_pLayout = GetChannelsViewerManager()->GetSettings(1);
        ASSERT_NE(m_pLayout, nullptr);
        ASSERT_NE(GetChannelsViewerManager()->GetCurrentLayoutFile(), nullptr);
        m_pLayout->SetNumberOfViews(1);
        m_pLayout->SetHorizontal(true);
        m_pViewerFrame = new CFrameWnd;
        ASSERT_TRUE(m_pViewerFrame->Create(nullptr, "Channels Viewer (1st)", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                           CRect(0, 0, 400, 400)));
        m_pView = new CSpyChannelsView;
        ASSERT_TRUE(m_pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, CLIENT, CLIENT),
                                      m_pViewerFrame, 0x7E01, nullptr));
        m_pView->Initialize(1);
        m_pView->OnInitialUpdate();
        m_pFrame->m_tpChannelViewers[1] = m_pView;
        PumpPendingMessages();
        m_pView->m_arrMessages.clear();
        m_pView->m_iRepaints = 0;
    }
    void TearDown() override
    {
        if (m_pFrame)
        {
            m_pFrame->m_tpChannelViewers[1] = nullptr;
            if (m_pViewerFrame)
                m_pViewerFrame->DestroyWindow();
            m_pFrame->FinishAcquisition();
        }
        ProgramFolderTest::TearDown();
    }
    std::vector<std::pair<UINT, WPARAM>> TakeMessages()
    {
        PumpPendingMessages();
        return std::exchange(m_pView->m_arrMessages, {});
    }
    double ViewWidthKey() const
    {
        return GetChannelsViewerManager()->GetCurrentLayoutFile()->GetNumber("General Settings",
                                                                             "Width of each view");
    }

    CMainDAFrame* m_pFrame = nullptr;
    CChannelsViewerSettings* m_pLayout = nullptr;
    // Both delete themselves with their windows.
    CFrameWnd* m_pViewerFrame = nullptr;
    CSpyChannelsView* m_pView = nullptr;
};

using Messages = std::vector<std::pair<UINT, WPARAM>>;

TEST_F(ChannelsViewerWindowsTest, TheNumberOfViewsLaysTheWindowOutAnewAndTellsIt)
{
    EXPECT_EQ(m_pFrame->GetChannelViewer(1), m_pView);
    EXPECT_EQ(m_pFrame->GetChannelViewer(3), nullptr);
    EXPECT_EQ(m_pFrame->GetChannelViewer(-1), nullptr);

    m_pLayout->SetNumberOfViews(4);
    EXPECT_EQ(TakeMessages(), (Messages{{WM_VIEWER_NUMBER_OF_VIEWS_CHANGED, 4}}));
    // Two columns of 150 pixels, the last column and row reaching the client's edges.
    EXPECT_EQ(CRect(m_pView->GetLayerRect(0)), CRect(0, 0, 149, 149));
    EXPECT_EQ(CRect(m_pView->GetLayerRect(3)), CRect(150, 150, CLIENT - 1, CLIENT - 1));
    EXPECT_EQ(ViewWidthKey(), CLIENT / 2);

    // Views no longer shown keep no cell of the larger grid.
    m_pLayout->SetNumberOfViews(1);
    EXPECT_EQ(TakeMessages(), (Messages{{WM_VIEWER_NUMBER_OF_VIEWS_CHANGED, 1}}));
    EXPECT_EQ(CRect(m_pView->GetLayerRect(0)), CRect(0, 0, CLIENT - 1, CLIENT - 1));
    EXPECT_EQ(CRect(m_pView->GetLayerRect(3)), CRect(0, 0, 0, 0));
    EXPECT_EQ(ViewWidthKey(), CLIENT);
}

TEST_F(ChannelsViewerWindowsTest, TheOrientationStacksTheViewsAndTellsTheWindowItsFlag)
{
    m_pLayout->SetNumberOfViews(2);
    TakeMessages();
    EXPECT_EQ(m_pView->GetLayerRect(1).left, 150);
    EXPECT_EQ(m_pView->GetLayerRect(1).top, 0);

    m_pLayout->SetHorizontal(false);
    EXPECT_EQ(TakeMessages(), (Messages{{WM_VIEWER_ORIENTATION_CHANGED, FALSE}}));
    EXPECT_EQ(m_pView->GetLayerRect(1).left, 0);
    EXPECT_EQ(m_pView->GetLayerRect(1).top, 150);

    m_pLayout->SetHorizontal(true);
    EXPECT_EQ(TakeMessages(), (Messages{{WM_VIEWER_ORIENTATION_CHANGED, TRUE}}));
    EXPECT_EQ(m_pView->GetLayerRect(1).left, 150);
}

TEST_F(ChannelsViewerWindowsTest, VisibilityShowsOrHidesTheViewWithItsFrame)
{
    m_pLayout->SetVisible(false);
    EXPECT_FALSE(m_pView->IsWindowVisible());
    EXPECT_FALSE(m_pViewerFrame->IsWindowVisible());
    EXPECT_FALSE(m_pLayout->IsVisible());
    EXPECT_EQ(m_pView->m_iRepaints, 0);

    m_pLayout->SetVisible(true);
    EXPECT_TRUE(m_pViewerFrame->IsWindowVisible());
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(m_pView->m_iRepaints, 1);
}

TEST_F(ChannelsViewerWindowsTest, ALoadedLayoutReachesTheWindowAndALayoutOfNoWindowLeavesItAlone)
{
    const std::string strPath =
        m_folder.WriteFile("Wide.view", "[General Settings]\r\n\r\n    Channels viewer visible: Yes\r\n"
                                        "    Number of views: 12\r\n    Horizontal: No\r\n");
    GetChannelsViewerManager()->LoadLayout(strPath.c_str());
    // Hidden while it is read, then shown again and painted.
    EXPECT_EQ(TakeMessages(),
              (Messages{{WM_VIEWER_NUMBER_OF_VIEWS_CHANGED, 12}, {WM_VIEWER_ORIENTATION_CHANGED, FALSE}}));
    EXPECT_TRUE(m_pViewerFrame->IsWindowVisible());
    EXPECT_EQ(m_pView->m_iRepaints, 1);
    // Three columns of four rows: view 4 heads the second column.
    EXPECT_EQ(m_pView->GetLayerRect(4).left, 100);
    EXPECT_EQ(m_pView->GetLayerRect(4).top, 0);

    // A layout that is not the document's has no window.
    CChannelsViewerSettings other(1);
    other.SetVisible(false);
    other.SetNumberOfViews(4);
    other.SetHorizontal(true);
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(m_pView->IsWindowVisible());
    EXPECT_EQ(m_pView->GetLayerRect(4).left, 100);
}
} // namespace
