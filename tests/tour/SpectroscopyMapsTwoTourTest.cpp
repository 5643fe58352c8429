#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QtWidgets/QMenu>

#include "acquisition/SpectroscopyImagingSettings.h"
#include "app/ZoltApp.h"
#include "common/CitsFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/CustomTabCtrl.h"
#include "controls/DialogLayout.h"
#include "data/Curve.h"
#include "data/ImageCitm.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "spectroscopy/CitmView.h"
#include "spectroscopy/DialogCITSSettings.h"
#include "spectroscopy/DialogSpectroscopyImagingSettings.h"
#include "spectroscopy/SpectroscopyImagingAcquisitionView.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/AcquiredMapValues.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// A map with texture at every pixel: a checkerboard that a 3 x 3 mean visibly flattens, over a
// slope, and at ramp point k one bright pixel that a max/min scale shows and a gaussian one clips.
double Textured(int c, int r, int k)
{
    const double spike = c == 3 && r == 2 ? 400.0 : 0.0;
    return ((c + r) % 2 == 0 ? 40.0 : 0.0) + c + r + 10.0 * k + spike;
}

class SpectroscopyMapsTwoTour : public TourTest
{
protected:
    static constexpr int SIDE = 16;
    static constexpr int POINTS = 4;

    // The map window "texture" opened from its file; a CITS map shows the CITS menu and bars.
    ::testing::AssertionResult OpenTexturedMap(bool bCits)
    {
        auto pMap = MakeDataSet(SIDE, SIDE, POINTS, Textured, [](int k) { return 0.5 * k - 1; });
        if (bCits)
            pMap->SetScanningMode(CImageSpectroscopyImaging::SCANNING_MODE_CITS);
        if (!pMap->SaveToFile(PathText(DataFolder() / "texture.gsi"), pMap->GetTopography()))
            return ::testing::AssertionFailure() << "the map could not be written";
        if (::testing::AssertionResult started = Start({(DataFolder() / "texture.gsi").string()}); !started)
            return started;
        return WaitFor("the map's window", [] { return Map() != nullptr; });
    }
    static CSpectroscopyImagingView* Map()
    {
        CMDIChildWnd* pWindow = WindowTitled("texture");
        return pWindow ? dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)) : nullptr;
    }
    static CMDIChildWnd* MapWindow() { return dynamic_cast<CMDIChildWnd*>(Map()->GetParentFrame()); }
    // The client point at the centre of pixel (c, r) of the map's topography cell.
    static POINT PixelCentre(CSpectroscopyImagingView* pView, int c, int r)
    {
        const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
        const POINT corner = pView->PixelToClient(0, c, r);
        return POINT{corner.x + pDataSet->GetCellWidth(0) / pDataSet->GetNumberOfColumns() / 2,
                     corner.y + pDataSet->GetCellHeight(0) / pDataSet->GetNumberOfRows() / 2};
    }
    ::testing::AssertionResult ClickPixel(CSpectroscopyImagingView* pView, int c, int r)
    {
        return Do("a click on pixel (" + std::to_string(c) + ", " + std::to_string(r) + ")",
                  [&]
                  {
                      const POINT centre = PixelCentre(pView, c, r);
                      tour_input::Click(pView, &centre);
                      return ::testing::AssertionSuccess();
                  });
    }
    ::testing::AssertionResult DragPixels(CSpectroscopyImagingView* pView, POINT from, POINT to)
    {
        return Do("a drag from pixel (" + std::to_string(from.x) + ", " + std::to_string(from.y) + ") to (" +
                      std::to_string(to.x) + ", " + std::to_string(to.y) + ")",
                  [&]
                  {
                      tour_input::Drag(pView, PixelCentre(pView, from.x, from.y),
                                       PixelCentre(pView, to.x, to.y));
                      return ::testing::AssertionSuccess();
                  });
    }
    // The right button on the map, which ends a multiple selection.
    ::testing::AssertionResult RightClick(CSpectroscopyImagingView* pView, int c, int r)
    {
        return Do("a right click on the map",
                  [&]
                  {
                      const POINT point = PixelCentre(pView, c, r);
                      pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
                      pView->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
                      return ::testing::AssertionSuccess();
                  });
    }
    // Whether the item at the path of the menu bar shows its check mark, each popup opened on the
    // way as the user opens it; nothing when there is no such item.
    static std::optional<bool> MenuChecked(const std::vector<std::string>& arrPath)
    {
        const int iState = MenuState(arrPath);
        if (iState < 0)
            return std::nullopt;
        return (iState & MF_CHECKED) != 0;
    }
    // The menu's checked items among the Display menu's items given, in their order.
    static std::vector<std::string> CheckedOf(const std::vector<std::string>& arrItems)
    {
        std::vector<std::string> arrChecked;
        for (const std::string& strItem : arrItems)
            if (MenuChecked({"Display", strItem}).value_or(false))
                arrChecked.push_back(strItem);
        return arrChecked;
    }
    // Whether a shown toolbar button of the command is pressed in.
    static bool ButtonChecked(UINT nID)
    {
        for (CToolBar* pBar : ToolBarsWith(nID))
            if (pBar->IsWindowVisible() && pBar->SendMessage(TB_ISBUTTONCHECKED, nID, 0))
                return true;
        return false;
    }
    static const CCurve* CurveTitled(const CString& strTitlePart)
    {
        CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
        auto* pView = pWindow ? dynamic_cast<CCurveView*>(ViewOf(pWindow)) : nullptr;
        auto* pDoc = pView ? dynamic_cast<CSTMDoc*>(pView->GetDocument()) : nullptr;
        return pDoc ? dynamic_cast<const CCurve*>(pDoc->GetGraph()) : nullptr;
    }
};
} // namespace

// The Display menu marks the scale and the look shown: a fresh map shows its values with the
// max/min scale; each choice moves the mark and redraws, and going back gives the first picture
// again. A CITS map names its scales for currents, and its display bar marks them too.
struct DisplayNames_t
{
    std::vector<std::string> arrScales;
    bool bCits;
};

class SpectroscopyMapsDisplayTour : public SpectroscopyMapsTwoTour
{
protected:
    void CheckTheDisplayChoices(const DisplayNames_t& names)
    {
        ASSERT_TRUE(OpenTexturedMap(names.bCits));
        CSpectroscopyImagingView* pView = Map();
        const std::vector<std::string>& arrScales = names.arrScales;
        const std::vector<std::string> arrLooks = {"Maxmin Scale", "Gaussian Scale"};
        TourPicture_t fresh;
        ASSERT_TRUE(WaitForPicture(
            pView, "the map's cells",
            [](const TourPicture_t& picture) { return picture.CountColours() >= 8; }, &fresh));
        EXPECT_EQ(CheckedOf(arrScales), std::vector<std::string>{arrScales[0]});
        EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Maxmin Scale"});

        ASSERT_TRUE(Menu("Display/Gaussian Scale"));
        EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Gaussian Scale"});
        EXPECT_FALSE(Shown(pView) == fresh) << "the gaussian scale clips the bright pixel";
        ASSERT_TRUE(Menu("Display/Maxmin Scale"));
        EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Maxmin Scale"});
        EXPECT_TRUE(Shown(pView) == fresh);

        for (const std::string& strScale : {arrScales[1], arrScales[2]})
        {
            ASSERT_TRUE(Menu(std::vector<std::string>{"Display", strScale}));
            EXPECT_EQ(CheckedOf(arrScales), std::vector<std::string>{strScale});
            EXPECT_FALSE(Shown(pView) == fresh) << strScale;
            ASSERT_TRUE(Menu(std::vector<std::string>{"Display", arrScales[0]}));
            EXPECT_EQ(CheckedOf(arrScales), std::vector<std::string>{arrScales[0]});
            EXPECT_TRUE(Shown(pView) == fresh);
        }

        // The expanded layout gives the ramp images larger cells, and switched off the first
        // layout comes back.
        ASSERT_TRUE(Menu("Display/Expanded"));
        EXPECT_TRUE(MenuChecked({"Display", "Expanded"}).value_or(false));
        EXPECT_FALSE(Shown(pView) == fresh);
        ASSERT_TRUE(Menu("Display/Expanded"));
        EXPECT_FALSE(MenuChecked({"Display", "Expanded"}).value_or(true));
        EXPECT_TRUE(WaitForPicture(pView, "the first layout again",
                                   [&fresh](const TourPicture_t& shown) { return shown == fresh; }));
        if (!names.bCits)
            return;

        // The bar marks the same choices and takes them.
        EXPECT_TRUE(ButtonChecked(ID_CITS_DISPLAY_CURRENT));
        EXPECT_TRUE(ButtonChecked(ID_CITS_DISPLAY_MAXMINSCALE));
        ASSERT_TRUE(ToolBarButton(ID_CITS_DISPLAY_DIDV));
        EXPECT_EQ(CheckedOf(arrScales), std::vector<std::string>{arrScales[1]});
        EXPECT_FALSE(ButtonChecked(ID_CITS_DISPLAY_CURRENT));
        ASSERT_TRUE(ToolBarButton(ID_CITS_DISPLAY_CURRENT));
        ASSERT_TRUE(ToolBarButton(ID_CITS_DISPLAY_GAUSSIANSCALE));
        EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Gaussian Scale"});
        EXPECT_FALSE(ButtonChecked(ID_CITS_DISPLAY_MAXMINSCALE));
        ASSERT_TRUE(ToolBarButton(ID_CITS_DISPLAY_MAXMINSCALE));
        EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Maxmin Scale"});
        EXPECT_TRUE(Shown(pView) == fresh);
    }
};

TEST_F(SpectroscopyMapsDisplayTour, TheDisplayChoicesMarkTheOneShownAndGoingBackRedrawsTheFirstPicture)
{
    CheckTheDisplayChoices({{"Normal", "dY/dX", "(dY/dX)/(Y/X)"}, false});
}

TEST_F(SpectroscopyMapsDisplayTour, ACitsMapNamesItsDisplayChoicesForCurrentsAndItsBarMarksThem)
{
    CheckTheDisplayChoices({{"Current", "dI/dV", "(dI/dV)/(I/V)"}, true});
}

TEST_F(SpectroscopyMapsTwoTour, ACitmMapMarksItsScaleAndMaxminGivesBackTheFirstPicture)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start({(DataFolder() / "tip.cim").string()}));
    ASSERT_TRUE(WaitFor("the CITM window",
                        []
                        {
                            CMDIChildWnd* pWindow = WindowTitled("tip.cim");
                            return pWindow && dynamic_cast<CCitmView*>(ViewOf(pWindow)) != nullptr;
                        }));
    auto* pView = dynamic_cast<CCitmView*>(ViewOf(WindowTitled("tip.cim")));
    TourPicture_t fresh;
    ASSERT_TRUE(WaitForPicture(
        pView, "the mosaic", [](const TourPicture_t& picture) { return picture.CountColours() >= 8; },
        &fresh));
    const std::vector<std::string> arrLooks = {"Maxmin Scale", "Gaussian Scale"};
    EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Maxmin Scale"});
    ASSERT_TRUE(Menu("Display/Gaussian Scale"));
    EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Gaussian Scale"});
    EXPECT_FALSE(Shown(pView) == fresh);
    ASSERT_TRUE(Menu("Display/Maxmin Scale"));
    EXPECT_EQ(CheckedOf(arrLooks), std::vector<std::string>{"Maxmin Scale"});
    EXPECT_TRUE(Shown(pView) == fresh);
}

// The CITM window's filters from its menu: smoothed currents give another barrier height, the
// smoothed cosine image another cosine, and the normalized barrier height switched twice gives the
// plain one back, the item named for what it would do next.
TEST_F(SpectroscopyMapsTwoTour, ACitmMapsFiltersChangeItsImagesAndTheNormalizedBarrierGoesBack)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start({(DataFolder() / "tip.cim").string()}));
    ASSERT_TRUE(WaitFor("the CITM window",
                        []
                        {
                            CMDIChildWnd* pWindow = WindowTitled("tip.cim");
                            return pWindow && dynamic_cast<CCitmView*>(ViewOf(pWindow)) != nullptr;
                        }));
    const CImageCitm* pCitm = dynamic_cast<CCitmView*>(ViewOf(WindowTitled("tip.cim")))->GetCitm();
    ASSERT_NE(pCitm, nullptr);
    const auto image = [pCitm](bool bBarrier)
    {
        std::vector<double> values;
        for (int r = 0; r < pCitm->GetNumberOfRows(); ++r)
            for (int c = 0; c < pCitm->GetNumberOfColumns(); ++c)
                values.push_back(bBarrier ? pCitm->GetBarrierHeight(r, c) : pCitm->GetCosine(r, c));
        return values;
    };
    const auto itemNamed = [](const char* pszText) { return MenuChecked({"Display", pszText}).has_value(); };

    const std::vector<double> plain = image(true);
    EXPECT_TRUE(itemNamed("Normalized Barrier height"));
    ASSERT_TRUE(Menu("Display/Normalized Barrier height"));
    EXPECT_TRUE(pCitm->IsNormalized());
    EXPECT_NE(image(true), plain);
    EXPECT_TRUE(itemNamed("Unnormalized Barrier height"));
    ASSERT_TRUE(Menu("Display/Unnormalized Barrier height"));
    EXPECT_FALSE(pCitm->IsNormalized());
    EXPECT_EQ(image(true), plain);
    EXPECT_TRUE(itemNamed("Normalized Barrier height"));

    ASSERT_TRUE(Menu("Process/Filter/Smooth current images"));
    EXPECT_NE(image(true), plain);
    const std::vector<double> cosine = image(false);
    ASSERT_TRUE(Menu("Process/Filter/Smooth cosine image"));
    EXPECT_NE(image(false), cosine);
}

// Both smoothing commands of a CITS map take the 3 x 3 mean of every ramp image: the checkerboard
// flattens, and the picture with it.
TEST_F(SpectroscopyMapsTwoTour, SmoothingFromTheMenuAndTheCitsBarFlattensTheChequerOfEveryRampImage)
{
    ASSERT_TRUE(OpenTexturedMap(true));
    CSpectroscopyImagingView* pView = Map();
    TourPicture_t before;
    ASSERT_TRUE(WaitForPicture(
        pView, "the map's cells", [](const TourPicture_t& picture) { return picture.CountColours() >= 8; },
        &before));
    const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
    // Pixel (8, 8): a bright square with four dark neighbours and four bright corners.
    const auto mean = [](int c, int r, int k)
    {
        double sum = 0.0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                sum += Textured(c + dc, r + dr, k);
        return sum / 9.0;
    };
    ASSERT_TRUE(Menu("Process/Filter/Smooth current images"));
    for (int k = 0; k < POINTS; ++k)
        EXPECT_NEAR(pDataSet->GetDataValue(8, 8, k, true), mean(8, 8, k), 1e-9) << "ramp point " << k;
    TourPicture_t smoothed = Shown(pView);
    EXPECT_FALSE(smoothed == before);

    // Once more from the bar: the mean of the means, nearer the chequer's mean over the slope.
    const double lfFlat = 20.0 + 8 + 8 + 10;
    const double lfOnce = pDataSet->GetDataValue(8, 8, 1, true);
    ASSERT_TRUE(ToolBarButton(ID_CITS_FILTER_SMOOTH_CURRENT));
    EXPECT_LT(std::abs(pDataSet->GetDataValue(8, 8, 1, true) - lfFlat), std::abs(lfOnce - lfFlat) / 4);
    EXPECT_FALSE(Shown(pView) == smoothed);
}

// Multiple points and multiple areas are clicked and dragged one by one; the right button ends the
// selection with one curve of them all.
TEST_F(SpectroscopyMapsTwoTour, MultiplePointsAndAreasAreClickedAndDraggedAndTheRightButtonEndsThem)
{
    ASSERT_TRUE(OpenTexturedMap(false));
    CSpectroscopyImagingView* pView = Map();

    ASSERT_TRUE(Menu("Process/Get curve plot/Select Multiple Points"));
    ASSERT_TRUE(ClickPixel(pView, 1, 1));
    ASSERT_TRUE(ClickPixel(pView, 5, 2));
    ASSERT_TRUE(RightClick(pView, 5, 2));
    ASSERT_TRUE(
        WaitFor("the curve of both points", [] { return CurveTitled("(X0=1 Y0=1) (X0=5 Y0=2)") != nullptr; }))
        << WindowTitles();
    const CCurve* pPoints = CurveTitled("(X0=1 Y0=1) (X0=5 Y0=2)");
    ASSERT_EQ(pPoints->GetNumberOfLines(), 2);
    EXPECT_DOUBLE_EQ(pPoints->GetY(0, 2), Textured(1, 1, 2));
    EXPECT_DOUBLE_EQ(pPoints->GetY(1, 2), Textured(5, 2, 2));
    EXPECT_EQ(pView->GetCurveMarkCount(), 1);

    ASSERT_TRUE(Activate(MapWindow()));
    ASSERT_TRUE(Menu("Process/Get curve plot/Select Multiple Area"));
    ASSERT_TRUE(DragPixels(pView, POINT{0, 0}, POINT{1, 1}));
    ASSERT_TRUE(DragPixels(pView, POINT{10, 10}, POINT{11, 11}));
    ASSERT_TRUE(RightClick(pView, 11, 11));
    ASSERT_TRUE(WaitFor("the curve of both areas", [] { return CurveTitled("with 2 regions") != nullptr; }))
        << WindowTitles();
    const CCurve* pAreas = CurveTitled("with 2 regions");
    ASSERT_EQ(pAreas->GetNumberOfLines(), 1);
    double lfSum = 0.0;
    for (int c : {0, 1, 10, 11})
        for (int r : {0, 1})
            lfSum += Textured(c, c < 10 ? r : r + 10, 1);
    EXPECT_DOUBLE_EQ(pAreas->GetY(0, 1), lfSum / 8.0);
}

// A CITS map takes its I-V curves from a clicked point, a dragged area and several areas ended by
// the right button, its profile from two clicks and its zoom from its toolbar.
TEST_F(SpectroscopyMapsTwoTour, ACitsMapTakesItsIVCurvesFromAPointAnAreaAndSeveralAreas)
{
    ASSERT_TRUE(OpenTexturedMap(true));
    CSpectroscopyImagingView* pView = Map();
    // The curves' and the section's windows take the map's title into theirs.
    CMDIChildWnd* pMapWindow = MapWindow();

    ASSERT_TRUE(Menu("Process/Get  I-V plot/Select  Point"));
    ASSERT_TRUE(ClickPixel(pView, 4, 1));
    ASSERT_TRUE(WaitFor("the point's curve", [] { return CurveTitled("(XPOS=4 YPOS=1)") != nullptr; }))
        << WindowTitles();
    EXPECT_DOUBLE_EQ(CurveTitled("(XPOS=4 YPOS=1)")->GetY(0, 2), Textured(4, 1, 2));

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Get  I-V plot/Select  Area"));
    ASSERT_TRUE(DragPixels(pView, POINT{2, 3}, POINT{3, 4}));
    ASSERT_TRUE(WaitFor("the area's curve", [] { return CurveTitled("(Area Averaged X0=2") != nullptr; }))
        << WindowTitles();
    double lfSum = 0.0;
    for (int c : {2, 3})
        for (int r : {3, 4})
            lfSum += Textured(c, r, 1);
    EXPECT_DOUBLE_EQ(CurveTitled("(Area Averaged X0=2")->GetY(0, 1), lfSum / 4.0);

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Get  I-V plot/Select Multiple Area"));
    ASSERT_TRUE(DragPixels(pView, POINT{0, 0}, POINT{1, 1}));
    ASSERT_TRUE(DragPixels(pView, POINT{10, 10}, POINT{11, 11}));
    ASSERT_TRUE(RightClick(pView, 11, 11));
    ASSERT_TRUE(WaitFor("the curve of both areas", [] { return CurveTitled("with 2 regions") != nullptr; }))
        << WindowTitles();

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Profile"));
    ASSERT_TRUE(ClickPixel(pView, 2, 4));
    ASSERT_TRUE(ClickPixel(pView, 12, 4));
    ASSERT_TRUE(WaitFor("the cross section's image", [] { return WindowTitled("(2,4)-(12,4)") != nullptr; }))
        << WindowTitles();

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(ToolBarButton(ID_PROCESS_SPECTROSCOPY_ZOOM));
    ASSERT_TRUE(DragPixels(pView, POINT{3, 5}, POINT{8, 9}));
    ASSERT_TRUE(WaitFor("the zoomed CITS map",
                        [&]
                        {
                            for (CMDIChildWnd* pWindow : Windows())
                                if (auto* pZoom = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)))
                                    if (pZoom != pView)
                                        return pZoom->GetImaging()->GetNumberOfColumns() == 6;
                            return false;
                        }))
        << WindowTitles();
}

// The profile is clicked from start to end: its cross section opens as an image and a curve; the
// zoom is dragged over a region, which opens as a map of its own.
TEST_F(SpectroscopyMapsTwoTour, AProfileIsClickedAcrossTheMapAndAZoomDraggedOverARegion)
{
    ASSERT_TRUE(OpenTexturedMap(false));
    CSpectroscopyImagingView* pView = Map();
    const std::size_t nBefore = Windows().size();

    ASSERT_TRUE(Menu("Process/Profile"));
    ASSERT_TRUE(ClickPixel(pView, 2, 4));
    ASSERT_TRUE(ClickPixel(pView, 12, 4));
    ASSERT_TRUE(WaitFor("the cross section's image", [] { return WindowTitled("(2,4)-(12,4)") != nullptr; }))
        << WindowTitles();
    EXPECT_TRUE(dynamic_cast<CSTMView*>(ViewOf(WindowTitled("(2,4)-(12,4)"))));
    EXPECT_TRUE(WaitFor("the section's curves", [] { return CurveTitled("Curves from profile") != nullptr; }))
        << WindowTitles();
    // The topography shows the profile's line in a window of its own.
    EXPECT_EQ(Windows().size(), nBefore + 3) << WindowTitles();

    ASSERT_TRUE(Activate(MapWindow()));
    ASSERT_TRUE(Menu("Process/Zoom"));
    ASSERT_TRUE(DragPixels(pView, POINT{3, 5}, POINT{8, 9}));
    ASSERT_TRUE(WaitFor("the zoomed map",
                        [&]
                        {
                            for (CMDIChildWnd* pWindow : Windows())
                                if (auto* pZoom = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)))
                                    if (pZoom != pView)
                                        return true;
                            return false;
                        }))
        << WindowTitles();
    const auto* pZoom = ShownViewOf<CSpectroscopyImagingView>();
    ASSERT_NE(pZoom, pView);
    const CImageSpectroscopyImaging* pZoomed = pZoom->GetImaging();
    ASSERT_TRUE(pZoomed);
    EXPECT_EQ(pZoomed->GetNumberOfColumns(), 6);
    EXPECT_EQ(pZoomed->GetNumberOfRows(), 5);
    EXPECT_EQ(pZoomed->GetNumberOfPointsPerRamp(), POINTS);
    EXPECT_DOUBLE_EQ(pZoomed->GetDataValue(0, 0, 2, true), Textured(3, 5, 2));
}

// Images from the map: Extract Image and a click on a ramp image's cell opens that image in a
// window of its own; Replace Topo image takes it as the map's topography and Undo puts the first one
// back; Create Movie writes the ramp images as the frames of a movie that reads back.
TEST_F(SpectroscopyMapsTwoTour, ARampImageIsExtractedTakenAsTheTopographyAndTheRampsBecomeAMovie)
{
    ASSERT_TRUE(OpenTexturedMap(false));
    CSpectroscopyImagingView* pView = Map();
    const CImageSpectroscopyImaging* pMap = pView->GetImaging();
    const double lfTopographyCorner = pMap->GetTopography()->m_mxData[0][0];

    ASSERT_TRUE(Menu("Process/Extract Image"));
    const int iCell = 3;
    const RECT cell = pMap->GetCellRect(iCell);
    const POINT centre = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    ASSERT_TRUE(Do("a click on the third ramp image",
                   [&]
                   {
                       tour_input::Click(pView, &centre);
                       return ::testing::AssertionSuccess();
                   }));
    CSTMView* pImageView = nullptr;
    ASSERT_TRUE(WaitFor("the extracted image's window",
                        [&] { return (pImageView = ShownViewOf<CSTMView>()) != nullptr; }))
        << WindowTitles();
    const auto* pImageDoc = dynamic_cast<CSTMDoc*>(pImageView->GetDocument());
    const auto* pImage = pImageDoc ? dynamic_cast<const CImageSTM*>(pImageDoc->GetGraph()) : nullptr;
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetRows(), SIDE);
    EXPECT_EQ(pImage->GetColumns(), SIDE);
    // Each pixel keeps its place: the chequer and the slope of the ramp image stay as they were.
    const auto shape = [](const CImageSTM* pShown) {
        return std::vector<double>{pShown->m_mxData[0][0], pShown->m_mxData[0][1], pShown->m_mxData[5][7]};
    };
    const std::vector<double> extracted = shape(pImage);
    EXPECT_NE(extracted[0], extracted[1]);
    EXPECT_NE(extracted[0], lfTopographyCorner);

    ASSERT_TRUE(Activate(MapWindow()));
    OnDialog("SPM IMAGE Selection", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDC_T2)); });
    ASSERT_TRUE(Menu("Process/Replace Topo image..."));
    EXPECT_TRUE(WaitFor("the topography replaced", [&] { return pView->IsTopographyReplaced(); }));
    EXPECT_EQ(shape(pMap->GetTopography()), extracted);
    ASSERT_TRUE(Menu("Process/Undo Replace Topo image"));
    EXPECT_FALSE(pView->IsTopographyReplaced());
    EXPECT_DOUBLE_EQ(pMap->GetTopography()->m_mxData[0][0], lfTopographyCorner);
    OnBox("already has the original topography image", IDOK);
    ASSERT_TRUE(Menu("Process/Undo Replace Topo image"));

    const fs::path movie = DataFolder() / "ramps.mpp";
    OnFileDialog(PathText(movie));
    ASSERT_TRUE(Menu("Process/Create Movie"));
    ASSERT_TRUE(WaitFor("the movie written", [&] { return fs::exists(movie) && fs::file_size(movie) > 0; }));
    const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(PathText(movie));
    ASSERT_NE(pMovie, nullptr) << "the movie does not read back";
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), POINTS);
    EXPECT_EQ(pMovie->GetNumberOfColumnsInHeader(), SIDE);
    EXPECT_TRUE(pMovie->LoadFrame(POINTS - 1)) << "the last ramp image is no frame";
}

// The curve filters of a map's menu: Reverse turns every pixel's curve over, and Subtract Offset
// then takes away each curve's value at 0 V, which leaves only the ramp's steps of 10, turned over.
// A map shows the turned curves in the palette's other order; a CITS map shows the currents'
// magnitudes, so its picture stays.
struct CurveFilters_t
{
    bool bCits;
    const char* pszReverse;
    const char* pszSubtract;
};

class SpectroscopyMapsFiltersTour : public SpectroscopyMapsTwoTour
{
protected:
    void CheckTheCurveFilters(const CurveFilters_t& filters)
    {
        ASSERT_TRUE(OpenTexturedMap(filters.bCits));
        const CImageSpectroscopyImaging* pMap = Map()->GetImaging();
        ASSERT_DOUBLE_EQ(pMap->GetRampValue(2).GetValue(""), 0.0);
        const auto curvesAre = [pMap](const std::function<double(int, int, int)>& value)
        {
            for (int r = 0; r < SIDE; ++r)
                for (int c = 0; c < SIDE; ++c)
                    for (int k = 0; k < POINTS; ++k)
                        if (pMap->GetDataValue(c, r, k, true) != value(c, r, k))
                            return ::testing::AssertionFailure()
                                   << "pixel (" << c << ", " << r << ") holds "
                                   << pMap->GetDataValue(c, r, k, true) << " at point " << k;
            return ::testing::AssertionSuccess();
        };
        TourPicture_t fresh;
        ASSERT_TRUE(WaitForSteadyPicture(Map(), "the map", &fresh));
        ASSERT_TRUE(Menu(filters.pszReverse));
        EXPECT_TRUE(curvesAre([](int c, int r, int k) { return -Textured(c, r, k); }));
        if (filters.bCits)
        {
            EXPECT_TRUE(Shown(Map()) == fresh);
        }
        else
            EXPECT_TRUE(WaitForPicture(Map(), "the curves turned over",
                                       [&](const TourPicture_t& shown) { return !(shown == fresh); }));
        ASSERT_TRUE(Menu(filters.pszSubtract));
        EXPECT_TRUE(curvesAre([](int, int, int k) { return -10.0 * (k - 2); }));
    }
};

TEST_F(SpectroscopyMapsFiltersTour, AMapReversesItsCurvesAndSubtractsEachCurvesOffsetAtZeroVolts)
{
    CheckTheCurveFilters(
        {false, "Process/Filter/Reverse Curve curves", "Process/Filter/Subtract curve Offset"});
}

TEST_F(SpectroscopyMapsFiltersTour, ACitsMapReversesItsIVCurvesAndSubtractsEachCurvesOffsetAtZeroVolts)
{
    CheckTheCurveFilters({true, "Process/Filter/Reverse I-V curves", "Process/Filter/Subtract I-V Offset"});
}

// The live map's toolbar on the simulated board: a map of forward and backward ramps, held still,
// shows the backward ramp and the forward one again, each filter and the expanded layout redraws
// it, its button pressed in while it holds, and its list of channels shows the second channel.
// The scan has a size, so that the map's topography has relief for the plane filter to change.
TEST_F(SpectroscopyMapsTwoTour, TheLiveMapsToolbarShowsEachRampAndRedrawsWithEachFilter)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CTourControls scanBar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(scanBar.Type(IDC_EDIT_TOPO_SIZE, "500"));
    ASSERT_TRUE(scanBar.Press(IDSEND));
    ASSERT_TRUE(Menu("Scanning/Spectroscopy Imaging Settings"));
    CDialogSpectroscopyImagingSettings* pBar = GetDialogSpectroscopyImagingSettings();
    ASSERT_TRUE(pBar && pBar->IsWindowVisible()) << "the menu showed no spectroscopy imaging bar";
    const CTourControls bar(pBar, "the Spectroscopy Imaging bar");
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Topo"));
    CWnd* pScroll = bar.GetControl(IDC_SCROLLBAR_TOPO_POINTS);
    ASSERT_TRUE(pScroll);
    while (bar.GetText(IDC_EDIT_TOPO_POINTS) != "16")
    {
        const CString strBefore = bar.GetText(IDC_EDIT_TOPO_POINTS);
        ASSERT_TRUE(Do("a step down of the topography points",
                       [&]
                       {
                           tour_input::ClickScrollArrow(pScroll, false);
                           return ::testing::AssertionSuccess();
                       }));
        ASSERT_NE(bar.GetText(IDC_EDIT_TOPO_POINTS), strBefore);
    }
    ASSERT_TRUE(ClickTabOf(pBar->GetTabs(), "Spectroscopy"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_RAMP_POINTS, "8"));
    // A force-volume map ramps forward only: a custom one may ramp both ways.
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SCANNING_MODE, "Custom"));
    ASSERT_TRUE(bar.Press(IDC_RADIO_FORWARD_BACKWARD));
    // A second input channel, another than the first.
    ASSERT_TRUE(bar.Press(IDC_CHECK_ACTIVATE_2ND_CHANNEL));
    auto* pSecondInput =
        dynamic_cast<CComboBox*>(bar.GetControl(IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2));
    ASSERT_NE(pSecondInput, nullptr);
    CString strSecond;
    for (int i = 0; i < pSecondInput->GetCount() && strSecond.IsEmpty(); ++i)
    {
        CString strItem;
        pSecondInput->GetLBText(i, strItem);
        if (strItem != bar.GetText(IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL))
            strSecond = strItem;
    }
    ASSERT_FALSE(strSecond.IsEmpty());
    ASSERT_TRUE(bar.Choose(IDC_COMBO_SPECTROSCOPY_IMAGING_INPUT_CHANNEL2, strSecond));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_UPDATE));
    ASSERT_TRUE(GetSpectroscopyImagingSettings()->IsForwardAndBackward());
    ASSERT_TRUE(GetSpectroscopyImagingSettings()->IsInputChannelEnabled(1));

    ASSERT_TRUE(bar.Press(IDC_BUTTON_SPECTROSCOPY_IMAGING_ACTIVE));
    CMDIChildWnd* pLive = WindowTitled("Spectroscopy Imaging Acquisition Viewer");
    ASSERT_NE(pLive, nullptr) << "Active opened no live map; there are " << WindowTitles();
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pLive), "the first lines of the map",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }, &first));
    ASSERT_TRUE(WaitForPicture(ViewOf(pLive), "more lines of the map",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(Activate(pLive));
    EXPECT_TRUE(ButtonChecked(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD));

    // Each command redraws what the one before showed; the toggles go back at the end.
    const UINT commands[] = {ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD,
                             ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD,
                             ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_TOPO_PLANE,
                             ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET,
                             ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED,
                             ID_SPECTROSCOPY_IMAGING_ACQUISITION_EXPANDED};
    for (UINT nID : commands)
    {
        SCOPED_TRACE(nID);
        // Lines still queued when the scan stopped, or the last command's redraw, are drawn first.
        TourPicture_t before;
        ASSERT_TRUE(WaitForSteadyPicture(ViewOf(pLive), "the map", &before));
        const bool bWasChecked = ButtonChecked(nID);
        ASSERT_TRUE(ToolBarButton(nID));
        // What the offset filter shows depends on the rows acquired before the stop (a loaded
        // machine gets few, and the map can then look as before): that filter is checked toggled.
        if (nID != ID_SPECTROSCOPY_IMAGING_ACQUISITION_FILTER_INPUT_CHANNEL_OFFSET)
        {
            EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "the map redrawn",
                                       [&before](const TourPicture_t& shown) { return !(shown == before); }));
        }
        if (nID == ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD ||
            nID == ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD)
        {
            EXPECT_TRUE(ButtonChecked(nID));
        }
        else
            EXPECT_NE(ButtonChecked(nID), bWasChecked);
    }
    EXPECT_FALSE(ButtonChecked(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_BACKWARD));

    // X is scanned both ways: the backward lines' map takes the forward one's place, shows each of
    // its ramps, and gives the place back.
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    CView* pForward = pFrame->GetSpectroscopyImagingAcquisitionView(1);
    ASSERT_EQ(pForward, ViewOf(pLive));
    const auto shownAlone = [pFrame](int iShown)
    {
        CView* pShown = pFrame->GetSpectroscopyImagingAcquisitionView(iShown);
        CView* pHidden = pFrame->GetSpectroscopyImagingAcquisitionView(3 - iShown);
        return pShown && pHidden && pShown->GetParentFrame()->IsWindowVisible() &&
               !pHidden->GetParentFrame()->IsWindowVisible();
    };
    ASSERT_TRUE(ToolBarButton(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD));
    ASSERT_TRUE(WaitFor("the backward lines' map shown alone", [&] { return shownAlone(2); }));
    CView* pBackward = pFrame->GetSpectroscopyImagingAcquisitionView(2);
    CRect rcBackward;
    CRect rcForward;
    pBackward->GetParentFrame()->GetWindowRect(&rcBackward);
    pLive->GetWindowRect(&rcForward);
    EXPECT_EQ(rcBackward, rcForward);
    EXPECT_TRUE(ButtonChecked(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_FORWARD));
    EXPECT_FALSE(ButtonChecked(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD));
    // The ramp plot follows the lines shown.
    EXPECT_TRUE(WaitFor("the backward lines' ramp plot",
                        [&]
                        {
                            return WindowTitled("Ramp Plot (Backward Scan)") != nullptr &&
                                   WindowTitled("Ramp Plot (Forward Scan)") == nullptr;
                        }))
        << "there are " << WindowTitles();
    TourPicture_t backwardLines;
    ASSERT_TRUE(WaitForSteadyPicture(pBackward, "the backward lines' map", &backwardLines));
    EXPECT_GE(backwardLines.CountColours(), 8);
    ASSERT_TRUE(ToolBarButton(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD));
    EXPECT_TRUE(WaitForPicture(pBackward, "the backward lines' backward ramps",
                               [&](const TourPicture_t& shown) { return !(shown == backwardLines); }));
    EXPECT_TRUE(ButtonChecked(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD));
    ASSERT_TRUE(ToolBarButton(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD));
    ASSERT_TRUE(WaitFor("the forward lines' map shown again", [&] { return shownAlone(1); }));
    EXPECT_TRUE(WaitFor("the forward lines' ramp plot again",
                        [&]
                        {
                            return WindowTitled("Ramp Plot (Forward Scan)") != nullptr &&
                                   WindowTitled("Ramp Plot (Backward Scan)") == nullptr;
                        }))
        << "there are " << WindowTitles();
    EXPECT_TRUE(ButtonChecked(ID_SPECTROSCOPY_ADQ_FORWARD_RAMP_FORWARD));
    EXPECT_FALSE(ButtonChecked(ID_SPECTROSCOPY_ADQ_BACKWARD_RAMP_BACKWARD));

    // The bar's list of channels shows the second input channel's map.
    CToolBar* pLiveBar = nullptr;
    for (CToolBar* pToolBar : ToolBarsWith(ID_SPECTROSCOPY_REPAINT))
        if (pToolBar->IsWindowVisible())
            pLiveBar = pToolBar;
    ASSERT_NE(pLiveBar, nullptr);
    auto* pChannels =
        dynamic_cast<CComboBox*>(pLiveBar->GetDlgItem(IDC_COMBO_SPECTROSCOPY_CHANNEL_IN_TOOLBAR));
    ASSERT_NE(pChannels, nullptr);
    ASSERT_EQ(pChannels->GetCount(), 2);
    const TourPicture_t firstChannel = Shown(ViewOf(pLive));
    ASSERT_TRUE(CTourControls(pLiveBar, "the live map's bar")
                    .Choose(IDC_COMBO_SPECTROSCOPY_CHANNEL_IN_TOOLBAR, strSecond));
    EXPECT_TRUE(WaitFor("the second channel chosen",
                        [] { return GetSpectroscopyImagingSettings()->GetCurrentChannelIndex() == 1; }));
    EXPECT_TRUE(WaitForPicture(ViewOf(pLive), "the second channel's map",
                               [&](const TourPicture_t& shown) { return !(shown == firstChannel); }));
    // The hidden backward lines' view takes the same choice in its own bar.
    auto* pHidden =
        dynamic_cast<CSpectroscopyImagingAcquisitionView*>(pFrame->GetSpectroscopyImagingAcquisitionView(2));
    ASSERT_NE(pHidden, nullptr);
    EXPECT_EQ(pHidden->GetToolBar().GetChannelCombo().GetSelectedText(), strSecond);
    EXPECT_EQ(pHidden->GetToolBar().GetChannelName(), strSecond);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

// A CITS map set up in the compact CITS bar and started from the scan options' CITS switch: the
// live map fills with the bar's ramps, and the saved map reopens as a CITS map of that shape.
TEST_F(SpectroscopyMapsTwoTour, ACitsMapSetUpInTheCitsBarIsAcquiredSavedAndReopensWithItsRamps)
{
    const fs::path saved = DataFolder() / "cits";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(Menu("Scanning/CITS Settings"));
    CDialogCITSSettings* pCitsBar = GetDialogCITSSettings();
    ASSERT_TRUE(pCitsBar && pCitsBar->IsWindowVisible()) << "the menu showed no CITS bar";
    const CTourControls cits(pCitsBar, CDialogCITSSettings::CAPTION);
    ASSERT_TRUE(cits.Type(IDC_EDIT_RAMP_POINTS, "6"));
    // The points take powers of two: the scroll bar steps them down.
    CWnd* pPointsScroll = cits.GetControl(IDC_SCROLLBAR_TOPO_POINTS);
    ASSERT_TRUE(pPointsScroll);
    for (int i = 0; i < 8 && cits.GetText(IDC_EDIT_TOPO_POINTS) != "16"; ++i)
        ASSERT_TRUE(Do("a step down of the topography points",
                       [&]
                       {
                           tour_input::ClickScrollArrow(pPointsScroll, false);
                           return ::testing::AssertionSuccess();
                       }));
    ASSERT_EQ(cits.GetText(IDC_EDIT_TOPO_POINTS), "16");
    ASSERT_TRUE(cits.Press(IDC_BUTTON_UPDATE));

    ASSERT_TRUE(Menu("Scanning/Scan options"));
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    CZoltDialogBar* pOptions = pFrame ? pFrame->GetViewBar(ID_SCANNING_GENERAL_SETTINGS) : nullptr;
    ASSERT_TRUE(pOptions && pOptions->IsWindowVisible());
    ASSERT_TRUE(CTourControls(pOptions, CDialogScanOptions::CAPTION).Press(IDC_CHECK_SCAN_OPTIONS_CITS));
    ASSERT_TRUE(CDialogScanOptions::IsCITSMode());
    const CSpectroscopyImagingSettings* pSettings = GetSpectroscopyImagingSettings();
    EXPECT_EQ(pSettings->GetRampPoints(), 6);
    EXPECT_EQ(pSettings->GetTopographyPoints(), 16);

    CMDIChildWnd* pLive = nullptr;
    ASSERT_TRUE(WaitFor("the live CITS map",
                        [&] { return (pLive = WindowTitled("CITS Acquisition Viewer")) != nullptr; }))
        << WindowTitles();
    TourPicture_t first;
    ASSERT_TRUE(WaitForPicture(
        ViewOf(pLive), "the first lines of the map",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }, &first));
    ASSERT_TRUE(WaitForPicture(ViewOf(pLive), "more lines of the map",
                               [&first](const TourPicture_t& shown) { return !(shown == first); }));

    // "Show 2D plot" opens the ramp plot of the shown scan direction while CITS runs, and cleared
    // closes it; the choice is the CITS mode's.
    const auto plotShown = [] { return WindowTitled("Ramp Plot (Forward Scan)") != nullptr; };
    ASSERT_TRUE(cits.Check(IDC_CHECK_SHOW_IV_PLOT, true));
    ASSERT_TRUE(WaitFor("the ramp plot opened", plotShown)) << WindowTitles();
    EXPECT_TRUE(WaitForPicture(ViewOf(WindowTitled("Ramp Plot (Forward Scan)")), "the ramp's curve",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    EXPECT_TRUE(WaitFor("the column free while the plot is shown",
                        [&] { return cits.IsEnabled(IDC_EDIT_IV_PLOT_COLUMN); }));
    ASSERT_TRUE(cits.Check(IDC_CHECK_SHOW_IV_PLOT, false));
    EXPECT_TRUE(WaitFor("the ramp plot closed", [&] { return !plotShown(); })) << WindowTitles();
    EXPECT_FALSE(pSettings->IsShowRampPlot());
    EXPECT_TRUE(WaitFor("the column held while no plot is shown",
                        [&] { return !cits.IsEnabled(IDC_EDIT_IV_PLOT_COLUMN); }));

    // Held still, the map is kept as it stands to be found again in its file.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    auto* pLiveView = dynamic_cast<CSpectroscopyImagingAcquisitionView*>(ViewOf(pLive));
    ASSERT_TRUE(pLiveView && pLiveView->GetCurrentDataSet());
    ASSERT_TRUE(WaitFor("the held map", CAcquiredMapValues::StandsStill(*pLiveView->GetCurrentDataSet())));
    ASSERT_GT(CAcquiredMapValues::CountFilled(*pLiveView->GetCurrentDataSet()), 0);
    const CAcquiredMapValues acquired(*pLiveView->GetCurrentDataSet());

    ASSERT_TRUE(CTourControls(GetTopoDlgBar(), CTopoDlgBar::CAPTION).Press(IDSAVE));
    auto forwardMap = [&saved] { return CAcquiredMapValues::ForwardMapIn(FilesIn(saved)); };
    ASSERT_TRUE(WaitFor("the saved map", [&] { return !forwardMap().empty(); }));
    // CITS switched off closes the live map.
    ASSERT_TRUE(CTourControls(pOptions, CDialogScanOptions::CAPTION).Press(IDC_CHECK_SCAN_OPTIONS_CITS));
    EXPECT_FALSE(CDialogScanOptions::IsCITSMode());
    EXPECT_TRUE(
        WaitFor("the live map closed", [] { return WindowTitled("CITS Acquisition Viewer") == nullptr; }))
        << WindowTitles();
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
    EXPECT_EQ(pMap->GetScanningMode(), CImageSpectroscopyImaging::SCANNING_MODE_CITS);
    EXPECT_EQ(pMap->GetNumberOfRows(), 16);
    EXPECT_EQ(pMap->GetNumberOfColumns(), 16);
    EXPECT_EQ(pMap->GetNumberOfPointsPerRamp(), 6);
    EXPECT_TRUE(acquired.MatchReopened(*pMap));
}
