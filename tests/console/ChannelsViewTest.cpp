#include <gtest/gtest.h>

#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "common/ProgramFolderTest.h"
#include "console/ChannelsView.h"
#include "console/DAFrame.h"
#include "console/DialogViewerSettings.h"
#include "console/Layer.h"
#include "console/MainDAFrame.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
// The program acquiring on the simulated board, its channels viewers shown through the frame's
// own commands.
class ChannelsViewTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDYES; });
        ASSERT_TRUE(StartProgram("ChannelsView"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    }
    void TearDown() override
    {
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    CChannelsView* Show(int iWindow)
    {
        m_pFrame->SendMessage(WM_COMMAND,
                              iWindow == 2 ? ID_CHANNELS_SHOW_CHN_VIEWER2 : ID_CHANNELS_SHOW_CHN_VIEWER1, 0);
        PumpPendingMessages();
        return dynamic_cast<CChannelsView*>(m_pFrame->GetChannelViewer(iWindow));
    }
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    // Shown by its own state: the acquisition frame itself is not on screen in these tests.
    static bool IsShown(const CWnd* pWnd)
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        return pWnd->GetWindowPlacement(&placement) && placement.showCmd != SW_HIDE;
    }
    static CString Title(const CWnd* pWnd)
    {
        CString strTitle;
        pWnd->GetWindowText(strTitle);
        return strTitle;
    }

    CMainDAFrame* m_pFrame = nullptr;
};
} // namespace

TEST_F(ChannelsViewTest, TheGridMapsPointsToCellsHeldWithinIt)
{
    const struct
    {
        int x, y, iWidth, iHeight, iColumns, iRows;
        int iColumn, iRow;
    } cases[] = {
        // 6 vertical views: 2 columns of 3 rows.
        {10, 299, 200, 300, 2, 3, 0, 2},
        {150, 5, 200, 300, 2, 3, 1, 0},
        // The borders and beyond clamp to the last column and row.
        {200, 300, 200, 300, 2, 3, 1, 2},
        {5000, -20, 200, 300, 2, 3, 1, 0},
        {99, 100, 200, 300, 2, 3, 0, 1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.x << "," << test.y);
        int iColumn = -1;
        int iRow = -1;
        ASSERT_EQ(CChannelsView::FindCell(test.x, test.y, test.iWidth, test.iHeight, test.iColumns,
                                          test.iRows, &iColumn, &iRow),
                  0);
        EXPECT_EQ(iColumn, test.iColumn);
        EXPECT_EQ(iRow, test.iRow);
    }
    int iColumn = 0;
    int iRow = 0;
    EXPECT_EQ(CChannelsView::FindCell(5, 5, 0, 300, 2, 3, &iColumn, &iRow), -1);
    EXPECT_EQ(CChannelsView::FindCell(5, 5, 200, 300, 0, 3, &iColumn, &iRow), -1);

    // The same layout in the window: bottom of the first column is view 2, top of the second view 3.
    CChannelsViewerSettings layout(1);
    layout.SetNumberOfViews(6);
    layout.SetHorizontal(false);
    EXPECT_EQ(layout.GetViewIndex(0, 2), 2);
    EXPECT_EQ(layout.GetViewIndex(1, 0), 3);
}

TEST_F(ChannelsViewTest, TheFramesCommandsShowAndHideEachViewerAndClosingOnlyHides)
{
    CChannelsViewerSettings* pLayout = GetChannelsViewerManager()->GetSettings(2);
    ASSERT_NE(pLayout, nullptr);
    pLayout->SetVisible(false);
    CChannelsView* pView = Show(2);
    ASSERT_NE(pView, nullptr);
    CFrameWnd* pChild = pView->GetParentFrame();
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(Title(pChild), CHANNELS_VIEWER_2_TITLE);
    EXPECT_EQ(pView->GetWindowPlacementKey(), "Second channels window placement");
    EXPECT_TRUE(pLayout->IsVisible());
    EXPECT_TRUE(IsShown(pChild));

    // The frame's close request hides the viewer and clears its visibility; the window stays.
    pChild->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_FALSE(pLayout->IsVisible());
    EXPECT_FALSE(IsShown(pChild));
    EXPECT_EQ(m_pFrame->GetChannelViewer(2), pView);

    EXPECT_EQ(Show(2), pView);
    EXPECT_TRUE(pLayout->IsVisible());
    EXPECT_TRUE(IsShown(pChild));
    // The command toggles.
    Show(2);
    EXPECT_FALSE(pLayout->IsVisible());

    CChannelsView* pFirst = Show(1);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Title(pFirst->GetParentFrame()), CHANNELS_VIEWER_1_TITLE);
    EXPECT_EQ(pFirst->GetWindowPlacementKey(), "Channels window placement");
    EXPECT_EQ(pFirst->GetMinimumFontSize(), 8);
}

TEST_F(ChannelsViewTest, DroppingAViewOnAnotherSwapsThemAndTheViewCommandsSetTheLayout)
{
    CChannelsView* pView = Show(1);
    ASSERT_NE(pView, nullptr);
    CChannelsViewerSettings* pLayout = GetChannelsViewerManager()->GetSettings(1);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_4, 0);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_LAYOUT_HORIZONTAL, 0);
    PumpPendingMessages();
    ASSERT_EQ(pLayout->GetNumberOfViews(), 4);
    ASSERT_TRUE(pLayout->IsHorizontal());

    CViewerSettings* p0 = pLayout->GetView(0);
    CViewerSettings* p3 = pLayout->GetView(3);
    p0->SetXY(false);
    p0->SetSave(false);
    p0->GetChannelSettings(0)->m_lfRange = 2.0;
    p3->SetXY(true);
    p3->SetSave(true);
    p3->GetChannelSettings(0)->m_lfRange = 7.0;

    CRect client;
    pView->GetClientRect(&client);
    const int x3 = client.Width() * 3 / 4;
    const int y3 = client.Height() * 3 / 4;
    // A drop on the dragged view itself changes nothing.
    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x3, y3));
    EXPECT_EQ(pView->GetDraggedView(), 3);
    // The clicked view is the one the viewer settings bar shows.
    ASSERT_NE(GetDialogViewerSettings(), nullptr);
    EXPECT_TRUE(GetDialogViewerSettings()->IsShowing(1, 3));
    pView->SendMessage(WM_LBUTTONUP, 0, At(x3 + 1, y3));
    EXPECT_EQ(pView->GetDraggedView(), -1);
    EXPECT_TRUE(p3->IsXY());

    pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x3, y3));
    pView->SendMessage(WM_LBUTTONUP, 0, At(2, 2));
    EXPECT_TRUE(p0->IsXY());
    EXPECT_TRUE(p0->IsSave());
    EXPECT_EQ(p0->GetChannelSettings(0)->m_lfRange, 7.0);
    EXPECT_FALSE(p3->IsXY());
    EXPECT_FALSE(p3->IsSave());
    EXPECT_EQ(p3->GetChannelSettings(0)->m_lfRange, 2.0);
    // Each keeps its own section name.
    EXPECT_EQ(p0->GetSectionName(), "Image 1");
    EXPECT_EQ(p3->GetSectionName(), "Image 4");

    EXPECT_FALSE(pView->SwapViews(0, 4));
    EXPECT_FALSE(pView->SwapViews(-1, 2));

    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_12, 0);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_LAYOUT_VERTICAL, 0);
    PumpPendingMessages();
    EXPECT_EQ(pLayout->GetNumberOfViews(), 12);
    EXPECT_FALSE(pLayout->IsHorizontal());
}

TEST_F(ChannelsViewTest, ADoubleClickShowsTheViewInTheGeneralScreen)
{
    CChannelsView* pView = Show(1);
    ASSERT_NE(pView, nullptr);
    CChannelsViewerSettings* pLayout = GetChannelsViewerManager()->GetSettings(1);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_2, 0);
    PumpPendingMessages();
    CViewerSettings* pSecond = pLayout->GetView(1);
    pSecond->SetXY(true);
    pSecond->SetOsci(true);
    pSecond->GetChannelSettings(0)->m_lfRange = 5.0;
    CViewerSettings* pScreen = GetChannelsViewerManager()->GetSettings(0)->GetView(0);
    ASSERT_NE(pScreen, nullptr);
    pScreen->SetXY(false);

    CRect client;
    pView->GetClientRect(&client);
    pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(client.Width() * 3 / 4, 5));
    EXPECT_TRUE(pScreen->IsXY());
    EXPECT_TRUE(pScreen->IsOsci());
    EXPECT_EQ(pScreen->GetChannelSettings(0)->m_lfRange, 5.0);
    EXPECT_EQ(pView->GetDraggedView(), -1);
    // The source keeps its own settings.
    EXPECT_TRUE(pSecond->IsXY());
}

TEST_F(ChannelsViewTest, AViewsMenuSelectsItInTheSettingsBarAndSetsItsSaveMarkAndDirections)
{
    CChannelsView* pView = Show(1);
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_4, 0);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_LAYOUT_HORIZONTAL, 0);
    PumpPendingMessages();
    CViewerSettings* p3 = GetChannelsViewerManager()->GetSettings(1)->GetView(3);
    p3->SetSave(false);
    p3->SetOsci(false);
    p3->GetChannelSettings(0)->SetDirection(VIEWER_DIRECTION_FORWARD);
    CRect client;
    pView->GetClientRect(&client);
    CPoint point(client.Width() * 3 / 4, client.Height() * 3 / 4);
    pView->ClientToScreen(&point);

    // Each choice in turn, as the user makes it in the menu; the items the menu offered are kept.
    UINT nChoice = ID_CHANNELS_SAVE;
    int iItems = 0;
    SetTrackPopupMenuTestHook(
        [&](CMenu* pMenu)
        {
            iItems = pMenu->GetMenuItemCount();
            return nChoice;
        });
    const auto openMenu = [&]
    {
        pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->GetSafeHwnd()),
                           MAKELPARAM(point.x, point.y));
        PumpPendingMessages();
    };
    openMenu();
    ASSERT_NE(GetDialogViewerSettings(), nullptr);
    EXPECT_TRUE(GetDialogViewerSettings()->IsShowing(1, 3));
    EXPECT_TRUE(p3->IsSave());
    // Image mode: Osci, Save, a separator and two directions of the first slot.
    EXPECT_EQ(iItems, 5);

    nChoice = ID_CHANNELS_DIRECTION_BACKWARD;
    openMenu();
    EXPECT_EQ(p3->GetChannelSettings(0)->GetDirection(), VIEWER_DIRECTION_BACKWARD);
    nChoice = ID_CHANNELS_OSCI;
    openMenu();
    EXPECT_TRUE(p3->IsOsci());
    // Nothing chosen changes nothing.
    nChoice = 0;
    openMenu();
    EXPECT_TRUE(p3->IsOsci());
    EXPECT_EQ(iItems, 6);
    SetTrackPopupMenuTestHook({});
}

TEST_F(ChannelsViewTest, TheTextsOfEachLiveWindowFollowTheirOwnFontSizeSetting)
{
    CChannelsView* pViewer = Show(1);
    ASSERT_NE(pViewer, nullptr);
    GetChannelsViewerManager()->GetSettings(1)->SetNumberOfViews(1);
    CParentChannelsView* pScreen = m_pFrame->GetChannelViewer(0);
    ASSERT_NE(pScreen, nullptr);
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    ASSERT_NE(pSettings, nullptr);
    const struct
    {
        int iSelected, iViewer;
        int iScreenFont, iViewerFont;
    } cases[] = {
        // A 400-pixel wide window of one column: 0.004 × 400 × the setting, held to the least size.
        {12, 10, 19, 16},
        {25, 1, 40, 8},
        {1, 40, 1, 64},
        // Stored sizes the settings page would not take give the least size, nothing drawn inverted.
        {0, -3, 1, 8},
    };
    for (const auto& test : cases)
    {
        pSettings->m_iSelectedChannelFontSize = test.iSelected;
        pSettings->m_iChannelsViewerFontSize = test.iViewer;
        pScreen->ComputeLayout(400, 400, 96);
        pViewer->ComputeLayout(400, 400, 96);
        EXPECT_EQ(pScreen->GetFontSize(), test.iScreenFont) << test.iSelected;
        EXPECT_EQ(pViewer->GetFontSize(), test.iViewerFont) << test.iViewer;
    }
}

TEST_F(ChannelsViewTest, FalxScanHidesTheViewersScanLineArrowsButNotTheGeneralScreens)
{
    CChannelsView* pView = Show(1);
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_4, 0);
    PumpPendingMessages();
    CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    ASSERT_NE(pFast, nullptr);
    const CParentChannelsView* pScreen = m_pFrame->GetChannelViewer(0);
    ASSERT_NE(pScreen, nullptr);
    const auto arrows = [](const CParentChannelsView* pViewer, int iViews)
    {
        std::vector<bool> arrShown;
        for (int i = 0; i < iViews; ++i)
        {
            const CLayer* pArrow = pViewer->FindLayer(LAYER_KIND_ARROW, i);
            arrShown.push_back(pArrow && pArrow->IsActive());
        }
        return arrShown;
    };
    ASSERT_EQ(arrows(pView, 4), std::vector<bool>(4, true));

    pFast->SetActive(true);
    m_pFrame->UpdateChannelViewerLayers();
    EXPECT_EQ(arrows(pView, 4), std::vector<bool>(4, false));
    EXPECT_EQ(arrows(pScreen, 1), std::vector<bool>{true})
        << "the general screen's arrow stays in the middle";
    // Views laid out while the mode runs are made without their arrows.
    pView->SendMessage(WM_COMMAND, ID_CHANNELS_NUMBER_OF_CHANNELS_6, 0);
    PumpPendingMessages();
    EXPECT_EQ(arrows(pView, 6), std::vector<bool>(6, false));

    pFast->SetActive(false);
    m_pFrame->UpdateChannelViewerLayers();
    EXPECT_EQ(arrows(pView, 6), std::vector<bool>(6, true));
}
