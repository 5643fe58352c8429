#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/SpectroscopyImagingSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/AcquiredMapValues.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// A spectroscopy-imaging map set up, acquired and saved on the simulated board, as the
// microscopist at the instrument does it.
class SpectroscopyAcquisitionTour : public TourTest
{
};
} // namespace

TEST_F(SpectroscopyAcquisitionTour, ASixteenBySixteenMapAcquiredOnTheSimulatedBoardIsSavedAndReopens)
{
    const fs::path saved = DataFolder() / "maps";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    ASSERT_TRUE(Menu("Scanning/Spectroscopy Imaging Settings"));
    CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
    ASSERT_TRUE(pBar && pBar->IsWindowVisible()) << "the menu showed no spectroscopy imaging bar";
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    // 64 topography points stepped down twice with the page's scroll bar: 16.
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Topo"));
    CWnd* pScroll = bar.GetControl(IDC_SCROLLBAR_TOPO_POINTS);
    ASSERT_TRUE(pScroll && pScroll->IsWindowVisible()) << "the Topo page shows no scroll bar for its points";
    while (bar.GetText(IDC_EDIT_TOPO_POINTS) != "16")
    {
        const CString strBefore = bar.GetText(IDC_EDIT_TOPO_POINTS);
        ASSERT_TRUE(Do("a step down of the topography points",
                       [&]
                       {
                           tour_input::ClickScrollArrow(pScroll, false);
                           return ::testing::AssertionSuccess();
                       }));
        ASSERT_NE(bar.GetText(IDC_EDIT_TOPO_POINTS), strBefore) << "the scroll bar does not step the points";
    }
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Spectroscopy"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_RAMP_POINTS, "8"));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE));
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    ASSERT_NE(pSettings, nullptr);
    EXPECT_EQ(pSettings->GetTopographyPoints(), 16);
    EXPECT_EQ(pSettings->GetRampPoints(), 8);
    EXPECT_NE(bar.GetText(IDC_EDIT_TOTAL_TIME_PER_FWDLINE).Find("/ Forward Line"), -1);

    // Active opens the live map, which fills line by line.
    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    CMDIChildWnd* pLive = WindowTitled("CITS Acquisition Viewer");
    ASSERT_NE(pLive, nullptr) << "Active opened no live map; there are " << WindowTitles();
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pLive), "the first lines of the map",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }, &first));
    ASSERT_TRUE(WaitForPicture(ViewOf(pLive), "more lines of the map",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));
    // The ramp plot of the point under the plot column, on by default, came with the map; the
    // General page's check takes it away and back.
    const auto plotShown = [] { return WindowTitled("Ramp Plot (Forward Scan)") != nullptr; };
    ASSERT_TRUE(WaitFor("the ramp plot", plotShown)) << "there are " << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(WindowTitled("Ramp Plot (Forward Scan)")), "the ramp's curve",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 2; }));
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "General"));
    ASSERT_TRUE(bar.Press(IDC_CHECK_SHOW_RAMP_PLOT));
    ASSERT_TRUE(WaitFor("the ramp plot gone", [&] { return !plotShown(); }));
    ASSERT_TRUE(bar.Press(IDC_CHECK_SHOW_RAMP_PLOT));
    ASSERT_TRUE(WaitFor("the ramp plot back", plotShown));
    // Held still, the map changes with the toolbar's filter.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    TourPicture_t stopped;
    ASSERT_TRUE(WaitForSteadyPicture(ViewOf(pLive), "the stopped map", &stopped));
    ASSERT_TRUE(ToolBarButton(ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET));
    EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "the map without its line offsets taken off",
                               [&stopped](const TourPicture_t& shown) { return !(shown == stopped); }));
    // A topography range typed in the header redraws the map with it.
    auto* pLiveView = dynamic_cast<CSpectroscopyImagingAcquisitionView*>(ViewOf(pLive));
    ASSERT_NE(pLiveView, nullptr);
    CNumericColorEdit* pRange = pLiveView->GetTopoRangeEdit();
    ASSERT_TRUE(pRange && pRange->IsWindowVisible()) << "the live map shows no topography range";
    TourPicture_t filtered;
    ASSERT_TRUE(WaitForSteadyPicture(ViewOf(pLive), "the filtered map", &filtered));
    ASSERT_TRUE(Do("the topography range typed",
                   [&]
                   {
                       tour_input::Click(pRange);
                       tour_input::PressKey(pRange, VK_HOME);
                       for (int i = 0; i < 12; ++i)
                           tour_input::PressKey(pRange, VK_DELETE);
                       tour_input::TypeKeys(pRange, "0.5");
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_DOUBLE_EQ(pRange->GetValue(), 0.5);
    EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "the map drawn with the typed range",
                               [&filtered](const TourPicture_t& shown) { return !(shown == filtered); }));

    // Save writes the map at once.
    const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Press(IDSAVE));
    auto maps = [&saved]
    {
        std::vector<std::string> arrMaps;
        for (const std::string& strName : FilesIn(saved))
            if (strName.ends_with(".gsi"))
                arrMaps.push_back(strName);
        return arrMaps;
    };
    ASSERT_TRUE(WaitFor("the saved map", [&] { return !maps().empty(); }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));

    // The saved map opens from the browser with its 16 x 16 points and 8-point ramps.
    const std::string strMap = maps().front();
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(strMap.c_str()));
    CSpectroscopyImagingView* pMapView = nullptr;
    ASSERT_TRUE(WaitFor("the saved map's window",
                        [&] { return (pMapView = ShownViewOf<CSpectroscopyImagingView>()) != nullptr; }));
    const CImageSpectroscopyImaging* pMap = pMapView->GetImaging();
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pMap->GetNumberOfRows(), 16);
    EXPECT_EQ(pMap->GetNumberOfColumns(), 16);
    EXPECT_EQ(pMap->GetNumberOfPointsPerRamp(), 8);
    EXPECT_TRUE(WaitForPicture(pMapView, "the saved map's cells",
                               [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }));
}

TEST_F(SpectroscopyAcquisitionTour, AStoppedMapSavedOnTheSimulatedBoardReopensWithTheRampsItAcquired)
{
    const fs::path saved = DataFolder() / "values";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(ScanAtLineRate());
    ASSERT_TRUE(Menu("Scanning/Spectroscopy Imaging Settings"));
    CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
    ASSERT_TRUE(pBar && pBar->IsWindowVisible()) << "the menu showed no spectroscopy imaging bar";
    ASSERT_TRUE(
        CTourControls(pBar, "the Spectroscopy Imaging bar").Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    CMDIChildWnd* pLive = WindowTitled("CITS Acquisition Viewer");
    ASSERT_NE(pLive, nullptr) << "Active opened no live map; there are " << WindowTitles();
    auto* pLiveView = dynamic_cast<CSpectroscopyImagingAcquisitionView*>(ViewOf(pLive));
    ASSERT_NE(pLiveView, nullptr);
    const CImageSpectroscopyImagingAcquired* pData = pLiveView->GetCurrentDataSet();
    ASSERT_NE(pData, nullptr);
    ASSERT_EQ(pData->GetSpectroscopyType(), "Image Forward with Forward Ramps");
    const int iLine = pData->GetNumberOfColumns() * pData->GetNumberOfPointsPerRamp();
    ASSERT_GT(iLine, 0);
    // A few whole lines of ramps, then the scan held so that the map stands still.
    ASSERT_TRUE(WaitFor("three lines of ramps",
                        [&] { return CAcquiredMapValues::CountFilled(*pData) >= 3 * iLine; }));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(WaitFor("the held map", CAcquiredMapValues::StandsStill(*pData)));
    const CAcquiredMapValues acquired(*pData);

    ASSERT_TRUE(CTourControls(GetTopoDlgBar(), CTopoDlgBar::CAPTION).Press(IDSAVE));
    auto forwardMap = [&saved] { return CAcquiredMapValues::ForwardMapIn(FilesIn(saved)); };
    ASSERT_TRUE(WaitFor("the saved map", [&] { return !forwardMap().empty(); }))
        << "saved: " << FilesIn(saved).size();
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));

    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(forwardMap().c_str()));
    CSpectroscopyImagingView* pMapView = nullptr;
    ASSERT_TRUE(WaitFor("the saved map's window",
                        [&] { return (pMapView = ShownViewOf<CSpectroscopyImagingView>()) != nullptr; }));
    const CImageSpectroscopyImaging* pMap = pMapView->GetImaging();
    ASSERT_NE(pMap, nullptr);
    EXPECT_TRUE(acquired.MatchReopened(*pMap));
}
