#include <gtest/gtest.h>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "app/ZoltApp.h"
#include "console/ChannelsView.h"
#include "console/DialogViewerSettings.h"
#include "console/MainDAFrame.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The two channels viewers beside the general screen, on the simulated board and unit.
class ChannelsViewersTour : public TourTest
{
protected:
    CMainDAFrame* DAFrame() const { return App() ? App()->GetMainDAFrame() : nullptr; }
    bool StartAcquisition()
    {
        for (const char* pszItem : {"Mode/Acquisition", "Advanced/DSP Selection/Simulation",
                                    "Advanced/Control Unit Selection/Simulation"})
            if (!Menu(pszItem))
                return false;
        OnBox("Control Unit not present. Acquisition will work on SIMULATION mode", IDOK);
        return Menu("Acquisition/Start");
    }
    static CChannelsViewerSettings* Layout(int iWindow)
    {
        const CChannelsViewerManager* pManager = GetChannelsViewerManager();
        return pManager ? pManager->GetSettings(iWindow) : nullptr;
    }
};
} // namespace

TEST_F(ChannelsViewersTour, TheViewMenuShowsEachViewerItsBarLaysItOutAndItsFrameCloseOnlyHidesIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisition());
    ASSERT_NE(Layout(2), nullptr);
    Layout(2)->SetVisible(false);
    Layout(1)->SetVisible(false);

    ASSERT_TRUE(Menu("View/Channels Viewer (2nd)"));
    CMDIChildWnd* pSecond = WindowTitled(CHANNELS_VIEWER_2_TITLE);
    ASSERT_NE(pSecond, nullptr) << WindowTitles();
    EXPECT_TRUE(Layout(2)->IsVisible());

    pSecond->SendMessage(WM_CLOSE, 0, 0);
    PumpPendingMessages();
    EXPECT_FALSE(Layout(2)->IsVisible());
    EXPECT_FALSE(pSecond->IsWindowVisible());
    ASSERT_TRUE(Menu("View/Channels Viewer (2nd)"));
    EXPECT_TRUE(Layout(2)->IsVisible());
    EXPECT_EQ(WindowTitled(CHANNELS_VIEWER_2_TITLE), pSecond);

    // With the second viewer hidden again, the first viewer's own bar sets its layout.
    ASSERT_TRUE(Menu("View/Channels Viewer (2nd)"));
    EXPECT_FALSE(Layout(2)->IsVisible());
    ASSERT_TRUE(Menu("View/Channels Viewer (1st)"));
    CMDIChildWnd* pFirst = WindowTitled(CHANNELS_VIEWER_1_TITLE);
    ASSERT_NE(pFirst, nullptr) << WindowTitles();
    // A first start shows the topography and the tunnelling head's current, each both ways,
    // none of them saved.
    const struct
    {
        const char* pszChannel;
        int iDirection;
    } SHOWN[] = {{"Topography", VIEWER_DIRECTION_FORWARD},
                 {"Topography", VIEWER_DIRECTION_BACKWARD},
                 {"Current", VIEWER_DIRECTION_FORWARD},
                 {"Current", VIEWER_DIRECTION_BACKWARD}};
    ASSERT_EQ(Layout(1)->GetNumberOfViews(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const CViewerSettings* pView = Layout(1)->GetView(i);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(pView->GetChannelSettings(0)->GetChannelName(), SHOWN[i].pszChannel) << "view " << i;
        EXPECT_EQ(pView->GetChannelSettings(0)->GetDirection(), SHOWN[i].iDirection) << "view " << i;
        EXPECT_FALSE(pView->IsSave()) << "view " << i;
    }
    // Widened as the user does: one view's narrowest frame cuts the bar's last button.
    pFirst->SetWindowPos(nullptr, 0, 0, 600, 600, SWP_NOMOVE | SWP_NOZORDER);
    PumpPendingMessages();
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_LAYOUT_VERTICAL));
    PumpPendingMessages();
    EXPECT_FALSE(Layout(1)->IsHorizontal());
    ASSERT_TRUE(ToolBarButton(ID_CHANNELS_NUMBER_OF_CHANNELS_6));
    PumpPendingMessages();
    EXPECT_EQ(Layout(1)->GetNumberOfViews(), 6);
    EXPECT_FALSE(Layout(1)->IsHorizontal());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_FALSE(Menu("View/Channels Viewer (1st)"));
}

TEST_F(ChannelsViewersTour, TheViewerSettingsBarLaysOutAViewerAndSetsAViewsModeAndChannel)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartAcquisition());
    ASSERT_TRUE(Menu("View/Viewer Settings"));
    CDialogViewerSettings* pBar = GetDialogViewerSettings();
    ASSERT_NE(pBar, nullptr);
    if (!pBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Viewer Settings"));
    }
    ASSERT_TRUE(pBar->IsWindowVisible());

    CTourControls bar(pBar, CDialogViewerSettings::CAPTION);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_GENERAL_WINDOW, "Main"));
    EXPECT_FALSE(bar.IsEnabled(IDC_COMBO_VS_NUM_VIEWS));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_GENERAL_WINDOW, "1st"));
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_NUM_VIEWS, "4"));
    ASSERT_EQ(Layout(1)->GetNumberOfViews(), 4);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_LAYOUT, "Vertical"));
    EXPECT_FALSE(Layout(1)->IsHorizontal());
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_VIEW_INDEX, "3"));
    CViewerSettings* pView = Layout(1)->GetView(2);
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(bar.Check(IDC_CHECK_VS_OSCI, !pView->IsOsci()));
    EXPECT_EQ(pView->IsOsci(), bar.IsChecked(IDC_CHECK_VS_OSCI));

    // The acquired input channels are offered; the one chosen is the view's.
    const std::vector<CString> arrChannels = bar.GetItems(IDC_COMBO_VS_CHANNEL_1);
    ASSERT_GE(arrChannels.size(), 2U);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_VS_CHANNEL_1, arrChannels[1]));
    EXPECT_EQ(pView->GetChannelSettings(0)->GetChannelName(), arrChannels[1]);
    EXPECT_FALSE(bar.GetItems(IDC_COMBO_VS_UNIT_1).empty());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
