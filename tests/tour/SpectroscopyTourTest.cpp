#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "app/ZoltApp.h"
#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFilterView.h"
#include "browser/BrowserFrame.h"
#include "common/CitsFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "data/Curve.h"
#include "data/ImageCitm.h"
#include "data/ImageMovie.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/FileItem.h"
#include "foundation/IniFile.h"
#include "movies/MovieAssembly.h"
#include "platform/kits/ListViewEx.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Printing.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "spectroscopy/CitmView.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"

namespace fs = std::filesystem;

namespace
{
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

class SpectroscopyTour : public TourTest
{
protected:
    static CSpectroscopyImagingView* MapView(const CString& strTitlePart)
    {
        CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
        return pWindow ? dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)) : nullptr;
    }
    // The curve of the window whose title holds the text; null without one.
    static const CCurve* CurveTitled(const CString& strTitlePart)
    {
        CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
        auto* pView = pWindow ? dynamic_cast<CCurveView*>(ViewOf(pWindow)) : nullptr;
        auto* pDoc = pView ? dynamic_cast<CSTMDoc*>(pView->GetDocument()) : nullptr;
        return pDoc ? dynamic_cast<const CCurve*>(pDoc->GetGraph()) : nullptr;
    }
    // A click on pixel (c, r) of the map's topography cell.
    static ::testing::AssertionResult ClickPixel(CSpectroscopyImagingView* pView, int c, int r)
    {
        const CImageSpectroscopyImaging* pDataSet = pView->GetImaging();
        const POINT corner = pView->PixelToClient(0, c, r);
        const POINT centre{corner.x + pDataSet->GetCellWidth(0) / pDataSet->GetNumberOfColumns() / 2,
                           corner.y + pDataSet->GetCellHeight(0) / pDataSet->GetNumberOfRows() / 2};
        tour_input::Click(pView, &centre);
        return ::testing::AssertionSuccess();
    }
    // The map window whose title holds the text, showing its cells.
    ::testing::AssertionResult ShownMap(const CString& strTitlePart, int nPoints)
    {
        CMDIChildWnd* pWindow = WindowTitled(strTitlePart);
        auto* pView = pWindow ? dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)) : nullptr;
        if (!pView || !pView->GetImaging())
            return ::testing::AssertionFailure()
                   << "no map window " << strTitlePart.GetString() << "; there are " << WindowTitles();
        if (pView->GetImaging()->GetNumberOfPointsPerRamp() != nPoints)
            return ::testing::AssertionFailure()
                   << pView->GetImaging()->GetNumberOfPointsPerRamp() << " points";
        return WaitForPicture(pView, "the map's cells",
                              [](const TourPicture_t& picture) { return picture.CountColours() >= 8; });
    }
    // A plain map "grid.gsi" and a CITS map "probe.cit" (with, if asked, a CITM mosaic "tip.cim"),
    // each beside its topography, opened from the command line; the CITS map shown.
    ::testing::AssertionResult StartWithMaps(bool bWithMosaic)
    {
        auto pMap = MakeDataSet(
            6, 6, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; },
            [](int k) { return 0.5 * k - 1; });
        std::vector<std::string> arrFiles{(DataFolder() / "grid.gsi").string()};
        if (!pMap->SaveToFile(PathText(DataFolder() / "grid.gsi"), pMap->GetTopography()) ||
            !WriteBytes(DataFolder() / "probe.cit", cits_bytes::BinaryCits4096(8, 8, 6)) ||
            !WriteBytes(DataFolder() / "probe.stm", cits_bytes::SiblingTopography(8)))
            return ::testing::AssertionFailure() << "the maps could not be written";
        if (bWithMosaic)
        {
            if (!WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)) ||
                !WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)))
                return ::testing::AssertionFailure() << "the mosaic could not be written";
            arrFiles.push_back((DataFolder() / "tip.cim").string());
        }
        arrFiles.push_back((DataFolder() / "probe.cit").string());
        if (::testing::AssertionResult started = Start(arrFiles); !started)
            return started;
        return ShownMap("probe.cit", 6);
    }
};
} // namespace

TEST_F(SpectroscopyTour, AnOlderNativeCitsFileAndABinaryOneOpenAsMapsFromTheCommandLine)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "older.gsi", cits_bytes::NativeCits(8, 8, 5)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "probe.stm", cits_bytes::SiblingTopography(8)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "probe.cit", cits_bytes::BinaryCits4096(8, 8, 6)));
    ASSERT_TRUE(Start({(DataFolder() / "older.gsi").string(), (DataFolder() / "probe.cit").string()}));
    EXPECT_TRUE(ShownMap("older", 5));
    EXPECT_TRUE(ShownMap("probe.cit", 6));
}

TEST_F(SpectroscopyTour, CurvesComeFromAPixelAnAreaAndEveryPointOfAMap)
{
    auto pMap = MakeDataSet(
        6, 6, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k - 1; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "grid.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "grid.gsi").string()}));
    ASSERT_TRUE(WaitFor("the map", [] { return MapView("grid") != nullptr; }));
    CSpectroscopyImagingView* pView = MapView("grid");
    // Curve windows are titled after the map too.
    auto* pMapWindow = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_TRUE(pMapWindow);

    ASSERT_TRUE(Menu("Process/Get curve plot/Select Point"));
    ASSERT_TRUE(Do("a click on pixel (4, 1)", [&] { return ClickPixel(pView, 4, 1); }));
    ASSERT_TRUE(WaitFor("the point's curve", [] { return CurveTitled("(XPOS=4 YPOS=1)") != nullptr; }));
    EXPECT_DOUBLE_EQ(CurveTitled("(XPOS=4 YPOS=1)")->GetY(0, 2), 4 + 10 + 200);

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Get curve plot/Select  Area"));
    ASSERT_TRUE(Do("a click on pixel (2, 3)", [&] { return ClickPixel(pView, 2, 3); }));
    ASSERT_TRUE(WaitFor("the area's curve", [] { return CurveTitled("(Area Averaged X0=2") != nullptr; }));
    EXPECT_DOUBLE_EQ(CurveTitled("(Area Averaged X0=2")->GetY(0, 1), 2 + 30 + 100);

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Get curve plot/Select All Points"));
    ASSERT_TRUE(
        WaitFor("the curve of every point", [] { return CurveTitled("with all points") != nullptr; }));
    EXPECT_EQ(CurveTitled("with all points")->GetNumberOfLines(), 36);

    ASSERT_TRUE(Activate(pMapWindow));
    ASSERT_TRUE(Menu("Process/Extract average ramp"));
    ASSERT_TRUE(WaitFor("the average ramp", [] { return CurveTitled("Average curve from") != nullptr; }));
}

// The forward-and-backward commands pair the map with another of its shape, chosen in the
// selection dialog: each curve holds a line of both.
TEST_F(SpectroscopyTour, ForwardAndBackwardCurvesHoldALineOfEachOfTwoMaps)
{
    auto pMap = MakeDataSet(
        6, 6, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k - 1; });
    auto pOther = MakeDataSet(
        6, 6, 4, [](int c, int r, int k) { return 1000 + c + 10 * r + 100 * k; },
        [](int k) { return 0.5 * k - 1; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "grid.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(pOther->SaveToFile(PathText(DataFolder() / "other.gsi"), pOther->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "other.gsi").string(), (DataFolder() / "grid.gsi").string()}));
    ASSERT_TRUE(WaitFor("the maps", [] { return MapView("grid") && MapView("other"); }));
    CSpectroscopyImagingView* pView = MapView("grid");
    auto* pMapWindow = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_TRUE(pMapWindow);
    const auto chooseOther = [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T2)); };

    ASSERT_TRUE(Activate(pMapWindow));
    OnDialog("SPM IMAGE Selection", chooseOther);
    ASSERT_TRUE(Menu("Process/Get curve plot/Select Point FB"));
    ASSERT_TRUE(Do("a click on pixel (4, 1)", [&] { return ClickPixel(pView, 4, 1); }));
    ASSERT_TRUE(WaitFor("the point's curve", [] { return CurveTitled("(XPOS=4 YPOS=1)") != nullptr; }));
    const CCurve* pPoint = CurveTitled("(XPOS=4 YPOS=1)");
    ASSERT_EQ(pPoint->GetNumberOfLines(), 2);
    EXPECT_DOUBLE_EQ(pPoint->GetY(0, 2), 4 + 10 + 200);
    EXPECT_DOUBLE_EQ(pPoint->GetY(1, 2), 1000 + 4 + 10 + 200);
    EXPECT_EQ(MapView("other")->GetCurveMarkCount(), 1) << "the other map marks the pixel too";

    ASSERT_TRUE(Activate(pMapWindow));
    OnDialog("SPM IMAGE Selection", chooseOther);
    ASSERT_TRUE(Menu("Process/Get curve plot/Select Area FB"));
    ASSERT_TRUE(Do("a click on pixel (2, 3)", [&] { return ClickPixel(pView, 2, 3); }));
    ASSERT_TRUE(WaitFor("the area's curve", [] { return CurveTitled("(Area Averaged X0=2") != nullptr; }))
        << WindowTitles();
    const CCurve* pArea = CurveTitled("(Area Averaged X0=2");
    ASSERT_EQ(pArea->GetNumberOfLines(), 2);
    EXPECT_DOUBLE_EQ(pArea->GetY(0, 1), 2 + 30 + 100);
    EXPECT_DOUBLE_EQ(pArea->GetY(1, 1), 1000 + 2 + 30 + 100);

    // Several areas, ended by the right button: one averaged line of each map.
    ASSERT_TRUE(Activate(pMapWindow));
    OnDialog("SPM IMAGE Selection", chooseOther);
    ASSERT_TRUE(Menu("Process/Get curve plot/Select Multiple Area FB"));
    ASSERT_TRUE(Do("a click on pixel (0, 0)", [&] { return ClickPixel(pView, 0, 0); }));
    ASSERT_TRUE(Do("a click on pixel (5, 5)", [&] { return ClickPixel(pView, 5, 5); }));
    ASSERT_TRUE(Do("a right click on the map",
                   [&]
                   {
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, 0);
                       pView->SendMessage(WM_RBUTTONUP, 0, 0);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the curve of both areas", [] { return CurveTitled("with 2 regions") != nullptr; }))
        << WindowTitles();
    const CCurve* pAreas = CurveTitled("with 2 regions");
    ASSERT_EQ(pAreas->GetNumberOfLines(), 2);
    // Pixels (0, 0) and (5, 5) at ramp point 1: (100 + 155) / 2.
    EXPECT_DOUBLE_EQ(pAreas->GetY(0, 1), 127.5);
    EXPECT_DOUBLE_EQ(pAreas->GetY(1, 1), 1127.5);

    ASSERT_TRUE(Activate(pMapWindow));
    OnDialog("SPM IMAGE Selection", chooseOther);
    ASSERT_TRUE(Menu("Process/Extract average ramp FB"));
    ASSERT_TRUE(WaitFor("the average ramp", [] { return CurveTitled("Average curve from") != nullptr; }));
    const CCurve* pAverage = CurveTitled("Average curve from");
    ASSERT_EQ(pAverage->GetNumberOfLines(), 2);
    // Columns and rows 0..5: mean 2.5 + 25 + 100 k.
    EXPECT_DOUBLE_EQ(pAverage->GetY(0, 1), 127.5);
    EXPECT_DOUBLE_EQ(pAverage->GetY(1, 1), 1127.5);
}

// A force-volume map's Process menu computes its stiffness and adhesion: a forward set is warned
// about once the dialog shows, and OK opens both maps beside the set.
TEST_F(SpectroscopyTour, StiffnessAndAdhesionOpenTwoMapsFromAForceVolume)
{
    auto pMap = MakeDataSet(
        4, 4, 21, [](int c, int, int k) { return (c + 1) * 0.5 * k; }, [](int k) { return 1.0 * k; }, "nm",
        "nA");
    pMap->SetSpectroscopyDirection("Forward");
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "fv.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "fv.gsi").string()}));
    ASSERT_TRUE(WaitFor("the map", [] { return MapView("fv") != nullptr; }));
    const size_t nWindows = Windows().size();

    OnBox("Stiffness and Adhesion process", IDOK);
    OnDialog("Stiffness & Adhesion",
             [](CTourControls& dialog)
             {
                 EXPECT_FALSE(dialog.IsEnabled(IDC_START));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_USER));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_START));
                 EXPECT_TRUE(dialog.Press(ID_STIFFNESS_ADHESION_OK));
             });
    ASSERT_TRUE(Menu("Process/Stiffness And Adhesion"));
    EXPECT_TRUE(WaitFor("the two maps", [&] { return Windows().size() == nWindows + 2; })) << WindowTitles();
}

// The stiffness window typed by hand: a Start keeps the window's lower edge (Start 5 over 0 .. 20
// leaves Length 15, Start 25 none); a click in the topography picks the pixel whose curve shows;
// the full ramp's window gives each column's slope of 0.5 (c + 1) nA/nm in the stiffness map.
TEST_F(SpectroscopyTour, TheStiffnessWindowIsTypedAndAPixelIsClickedInTheTopography)
{
    auto pMap = MakeDataSet(
        4, 4, 21, [](int c, int, int k) { return (c + 1) * 0.5 * k; }, [](int k) { return 1.0 * k; }, "nm",
        "nA");
    pMap->SetSpectroscopyDirection("Backward");
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "fv.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "fv.gsi").string()}));
    ASSERT_TRUE(WaitFor("the map", [] { return MapView("fv") != nullptr; }));
    const auto number = [](const CTourControls& dialog, UINT nID)
    {
        CString strText = dialog.GetText(nID);
        strText.Replace(',', '.');
        return std::atof(strText.GetString());
    };
    OnDialog("Stiffness & Adhesion",
             [&](CTourControls& dialog)
             {
                 EXPECT_FALSE(dialog.IsEnabled(IDC_ROW));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE_USER));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_ROW));
                 EXPECT_EQ(number(dialog, IDC_ROW), 2.0);
                 EXPECT_EQ(number(dialog, IDC_COL), 2.0);
                 // Near the topography's bottom right corner: the first row and, mirrored, column.
                 CWnd* pTopography = dialog.GetControl(IDC_BUTTON_TOPO);
                 ASSERT_NE(pTopography, nullptr);
                 CRect client;
                 pTopography->GetClientRect(&client);
                 const POINT corner{client.Width() * 9 / 10, client.Height() * 9 / 10};
                 // The picture's place is known once it has been drawn.
                 ASSERT_TRUE(WaitForPicture(pTopography, "the topography",
                                            [](const TourPicture_t& shown)
                                            { return shown.ShowsSomething(); }));
                 tour_input::Click(pTopography, &corner);
                 EXPECT_EQ(number(dialog, IDC_ROW), 0.0);
                 EXPECT_EQ(number(dialog, IDC_COL), 0.0);

                 EXPECT_TRUE(dialog.Press(IDC_RADIO_USER));
                 EXPECT_TRUE(dialog.Type(IDC_START, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_LENGTH, "20"));
                 EXPECT_TRUE(dialog.Type(IDC_START, "5"));
                 EXPECT_DOUBLE_EQ(number(dialog, IDC_LENGTH), 15.0);
                 EXPECT_TRUE(dialog.Type(IDC_START, "25"));
                 EXPECT_DOUBLE_EQ(number(dialog, IDC_LENGTH), 0.0);
                 EXPECT_TRUE(dialog.Type(IDC_START, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_LENGTH, "20"));
                 EXPECT_TRUE(dialog.Press(ID_STIFFNESS_ADHESION_OK));
             });
    ASSERT_TRUE(Menu("Process/Stiffness And Adhesion"));
    ASSERT_TRUE(WaitFor("the stiffness map", [] { return WindowTitled("stiffness") != nullptr; }))
        << WindowTitles();
    auto* pDoc = dynamic_cast<CSTMDoc*>(ViewOf(WindowTitled("stiffness"))->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    const auto* pStiffness = dynamic_cast<const CImageSTM*>(pDoc->GetGraph());
    ASSERT_NE(pStiffness, nullptr);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pStiffness->m_mxData[1][c], 0.5 * (c + 1), 1e-9) << c;
}

// A frequency-shift map (one shift ramp over 11 nm of height per pixel) is inverted from its
// window's Process menu: OK computes every pixel's force and opens the outputs as maps of their own.
TEST_F(SpectroscopyTour, AFrequencyShiftMapIsInvertedIntoAForceMap)
{
    auto pMap = MakeDataSet(
        3, 2, 12, [](int, int r, int k) { return -20.0 + k + r; }, [](int k) { return 1.0 * k; }, "nm", "Hz");
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "shift.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(Start({(DataFolder() / "shift.gsi").string()}));
    ASSERT_TRUE(WaitFor("the map", [] { return MapView("shift") != nullptr; }));
    const size_t nWindows = Windows().size();
    OnDialog("FM-AFM Inversion Procedure",
             [](CTourControls& inversion)
             {
                 // A map's ramp is already in nm: no piezo calibration to give.
                 EXPECT_FALSE(inversion.IsEnabled(IDC_EDIT_FM_AFM_Z_PIEZO_CALIB));
                 EXPECT_TRUE(inversion.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/FM-AFM Inversion Procedure..."));
    ASSERT_TRUE(WaitFor("the inverted maps", [&] { return Windows().size() == nWindows + 2; }))
        << WindowTitles();
    const CSpectroscopyImagingView* pForce = nullptr;
    for (CMDIChildWnd* pWindow : Windows())
        if (auto* pView = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow));
            pView && pView->GetImaging() && pView->GetImaging()->GetSpectroscopyAmplitude().GetUnit() == "nN")
            pForce = pView;
    ASSERT_NE(pForce, nullptr) << "no force map among " << WindowTitles();
    EXPECT_EQ(pForce->GetImaging()->GetNumberOfRows(), 3);
    EXPECT_EQ(pForce->GetImaging()->GetNumberOfColumns(), 2);
}

TEST_F(SpectroscopyTour, TheSpectroscopyPageOfTheSettingsSheetStoresItsTwoBoxes)
{
    // The settings sheet is on the menu of an image window.
    ASSERT_TRUE(WriteBytes(DataFolder() / "topo.stm", cits_bytes::SiblingTopography(8)));
    ASSERT_TRUE(Start({(DataFolder() / "topo.stm").string()}));
    ASSERT_TRUE(WaitFor("the image", [] { return WindowTitled("topo") != nullptr; }));
    bool bFound = false;
    OnDialog("Settings",
             [&bFound](CTourControls& sheet)
             {
                 // A click on the page's tab.
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_TRUE(pSheet);
                 CTabCtrl* pTabs = pSheet->GetTabControl();
                 for (int i = 0; i < pTabs->GetItemCount(); ++i)
                     if (pTabs->GetItemText(i) == "Spectroscopy Imaging Settings")
                     {
                         RECT item{};
                         pTabs->GetItemRect(i, &item);
                         const POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
                         tour_input::Click(pTabs, &centre);
                     }
                 const UINT nShowAll = sheet.FindByText("Show all curves in area's spectroscopy processes");
                 const UINT nTopography =
                     sheet.FindByText("Use topography information when extracting FZ curves");
                 bFound = nShowAll != 0 && nTopography != 0;
                 if (bFound)
                 {
                     EXPECT_TRUE(sheet.Check(nShowAll, true));
                     EXPECT_TRUE(sheet.Check(nTopography, false));
                 }
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Representation Settings..."));
    EXPECT_TRUE(bFound);
    CIniFile* pIni = App()->GetIniFile();
    ASSERT_TRUE(pIni);
    EXPECT_TRUE(pIni->GetBool("Representation Settings", "Show all curves in spectroscopy area's process"));
    EXPECT_FALSE(
        pIni->GetBool("Representation Settings", "Use topography information when extracting FZ curves"));
}

TEST_F(SpectroscopyTour, ACitmFileOpensFromTheBrowserInItsOwnView)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser", [this] { return App()->GetBrowserFrame() != nullptr; }));
    CBrowserFilterView* pFilters = App()->GetBrowserFrame()->GetFilterView();
    ASSERT_TRUE(pFilters);
    ASSERT_TRUE(CTourControls(pFilters, "the browser's filters").Choose(IDC_FILETYPE, "CITM Files(*.cim)"));
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("tip.cim"));
    ASSERT_TRUE(WaitFor("the CITM window",
                        []
                        {
                            CMDIChildWnd* pWindow = WindowTitled("tip.cim");
                            return pWindow && dynamic_cast<CCitmView*>(ViewOf(pWindow)) != nullptr;
                        }));
    EXPECT_TRUE(WaitForPicture(ViewOf(WindowTitled("tip.cim")), "the mosaic",
                               [](const TourPicture_t& picture) { return picture.CountColours() >= 8; }));
    // The browser stays in front of what it opened.
    ASSERT_TRUE(Activate("tip.cim"));
    ASSERT_TRUE(Menu("Display/Gaussian Scale"));
    auto* pView = dynamic_cast<CCitmView*>(ActiveView());
    ASSERT_TRUE(pView);
    EXPECT_EQ(pView->GetCitm()->GetScaleMode(), CImageCitm::SCALE_GAUSSIAN);
    ASSERT_TRUE(Menu("Process/Get  I-Z plot/Select  Point"));
    const POINT corner = pView->GetCitm()->GetLargePanel(0);
    ASSERT_TRUE(Do("a click at the topography's top left",
                   [&]
                   {
                       tour_input::Click(pView, &corner);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the I-Z curve",
                        [] { return WindowTitled("tip.cim :converted (XPOS = 15  YPOS = 15)") != nullptr; }))
        << WindowTitles();

    // A window closed while a pick is under way lets the cursor go.
    auto* pCitmWindow = dynamic_cast<CMDIChildWnd*>(pView->GetParentFrame());
    ASSERT_TRUE(Activate(pCitmWindow));
    ASSERT_TRUE(Menu("Process/Get  I-Z plot/Select  Point"));
    RECT clip{};
    EXPECT_TRUE(GetClipCursor(&clip));
    const HWND hCitmWindow = pCitmWindow->GetSafeHwnd();
    ASSERT_TRUE(CloseWindow(pCitmWindow));
    ASSERT_TRUE(WaitFor("the CITM window closed", [hCitmWindow] { return !IsWindow(hCitmWindow); }));
    EXPECT_FALSE(GetClipCursor(&clip));
}

// Every window of the three kinds puts its picture on the clipboard and is renamed from its Info;
// a CITS map goes there as a data set too, so that a paste opens it again, and its current images
// become the frames of a movie.
TEST_F(SpectroscopyTour, MapsAndACitmMosaicAreCopiedAsPicturesAndRenamedFromTheirInfo)
{
    ASSERT_TRUE(StartWithMaps(true));
    QClipboard* pClipboard = QGuiApplication::clipboard();
    struct
    {
        const char* pszTitle;
        const char* pszInfoEnd;
        const char* pszName;
    } const windows[] = {{"grid.gsi", "", "terrace map"},
                         {"tip.cim", " :converted", "tip apex"},
                         {"probe.cit", " :converted", "step edge"}};
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.pszTitle);
        ASSERT_TRUE(Activate(window.pszTitle));
        CView* pView = ActiveView();
        ASSERT_TRUE(WaitForPicture(pView, "the window's cells",
                                   [](const TourPicture_t& picture) { return picture.CountColours() >= 8; }));
        CRect rcClient;
        pView->GetClientRect(&rcClient);
        pClipboard->clear();
        ASSERT_TRUE(Menu("Edit/Copy to clipboard"));
        ASSERT_TRUE(
            WaitFor("the picture on the clipboard", [pClipboard] { return !pClipboard->image().isNull(); }));
        const QImage picture = pClipboard->image();
        EXPECT_EQ(picture.width(), rcClient.Width());
        EXPECT_EQ(picture.height(), rcClient.Height());
        // The cells, not a blank page.
        bool bDrawn = false;
        for (int y = 0; y < picture.height() && !bDrawn; y += 3)
            for (int x = 0; x < picture.width() && !bDrawn; x += 3)
                bDrawn = picture.pixel(x, y) != picture.pixel(0, 0);
        EXPECT_TRUE(bDrawn);

        bool bShown = false;
        OnDialog("Info: " + PathText(DataFolder() / window.pszTitle) + window.pszInfoEnd,
                 [&](CTourControls& info)
                 {
                     bShown = true;
                     EXPECT_TRUE(info.Type(IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME, window.pszName));
                     EXPECT_TRUE(info.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Display/Info..."));
        EXPECT_TRUE(bShown);
        EXPECT_TRUE(WaitFor("the renamed window", [&] { return WindowTitled(window.pszName) != nullptr; }))
            << WindowTitles();
        EXPECT_EQ(ViewOf(WindowTitled(window.pszName)), pView);
    }

    // The CITS map copied last is pasted in the browser as a CITS map of its own.
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser", [this] { return App()->GetBrowserFrame() != nullptr; }));
    const std::vector<CMDIChildWnd*> arrBefore = Windows();
    ASSERT_TRUE(Menu("Edit/Paste"));
    ASSERT_TRUE(WaitFor("the pasted map", [&] { return Windows().size() > arrBefore.size(); }))
        << WindowTitles();
    CSpectroscopyImagingView* pPasted = nullptr;
    for (CMDIChildWnd* pWindow : Windows())
        if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
            pPasted = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow));
    ASSERT_NE(pPasted, nullptr) << WindowTitles();
    ASSERT_NE(pPasted->GetImaging(), nullptr);
    EXPECT_EQ(pPasted->GetImaging()->GetNumberOfColumns(), 8);
    EXPECT_EQ(pPasted->GetImaging()->GetNumberOfRows(), 8);
    EXPECT_EQ(pPasted->GetImaging()->GetNumberOfPointsPerRamp(), 6);
    EXPECT_EQ(pPasted->GetImaging()->GetScanningMode(), CImageSpectroscopyImaging::SCANNING_MODE_CITS);

    ASSERT_TRUE(Activate("step edge"));
    const fs::path movie = DataFolder() / "currents.mpp";
    OnFileDialog(PathText(movie));
    ASSERT_TRUE(Menu("Process/Create Movie"));
    ASSERT_TRUE(WaitFor("the movie written", [&] { return fs::exists(movie) && fs::file_size(movie) > 0; }));
    const std::unique_ptr<CImageMovie> pMovie = ReadMovieFromFile(PathText(movie));
    ASSERT_NE(pMovie, nullptr) << "the movie does not read back";
    EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(pMovie->GetHeader()), 6);
    EXPECT_EQ(pMovie->GetNumberOfColumnsInHeader(), 8);
    EXPECT_TRUE(pMovie->LoadFrame(5)) << "the last current image is no frame";
}

// Each window of the three kinds keeps the margins set up in its Page Setup (a cancelled one
// changes nothing); a map prints one page and a mosaic previews one.
TEST_F(SpectroscopyTour, MapsAndACitmMosaicPrintOnePageWithinTheMarginsSetUp)
{
    ASSERT_TRUE(StartWithMaps(true));
    const auto pages = [](const std::string& bytes)
    {
        int iPages = 0;
        for (std::size_t i = bytes.find("/Type /Page\n"); i != std::string::npos;
             i = bytes.find("/Type /Page\n", i + 1))
            ++iPages;
        return iPages;
    };
    // A page takes seconds in a checking build: the map prints, the mosaic previews, and the CITS
    // map, drawn by the map's own code, only sets up its page.
    struct
    {
        const char* pszTitle;
        const char* pszPrint;
        const char* pszPdf;
    } const windows[] = {{"grid.gsi", "File/Print...", "grid.pdf"},
                         {"tip.cim", "File/Print Preview...", "tip-preview.pdf"},
                         {"probe.cit", nullptr, nullptr}};
    for (const auto& window : windows)
    {
        SCOPED_TRACE(window.pszTitle);
        ASSERT_TRUE(Activate(window.pszTitle));
        ASSERT_TRUE(WaitForPicture(ActiveView(), "the window's cells",
                                   [](const TourPicture_t& picture) { return picture.CountColours() >= 8; }));
        std::vector<LONG> arrOffered;
        const RECT wide = {2000, 2500, 2000, 2500};
        for (const BOOL bAccept : {TRUE, FALSE, TRUE})
        {
            SetPageSetupTestHook(
                [&](PAGESETUPDLG* pSetup)
                {
                    arrOffered.push_back(pSetup->rtMargin.left);
                    pSetup->rtMargin = bAccept ? wide : RECT{100, 100, 100, 100};
                    return bAccept;
                });
            const ::testing::AssertionResult setUp = Menu("File/Page Setup...");
            SetPageSetupTestHook({});
            ASSERT_TRUE(setUp);
        }
        EXPECT_EQ(arrOffered, (std::vector<LONG>{1000, 2000, 2000}));
        if (!window.pszPrint)
            continue;

        const fs::path pdf = DataFolder().parent_path() / window.pszPdf;
        const bool bPreview = std::string(window.pszPrint).find("Preview") != std::string::npos;
        bool bAskedForPreview = !bPreview;
        SetPrintDialogTestHook(
            [&](bool bAsked)
            {
                bAskedForPreview = bAsked;
                return PathText(pdf);
            });
        const ::testing::AssertionResult printed = Menu(window.pszPrint);
        SetPrintDialogTestHook({});
        ASSERT_TRUE(printed);
        EXPECT_EQ(bAskedForPreview, bPreview);
        const std::string bytes = tour_files::ReadBytes(pdf);
        ASSERT_EQ(bytes.rfind("%PDF-", 0), 0u) << "no PDF written";
        EXPECT_EQ(pages(bytes), 1);
        EXPECT_GT(bytes.size(), 2000u) << "a page with the window's picture";
    }
}

// Save As renames the map's window after the file with each of its three file types; the first
// keeps the Gaussian display for the reopened map, the second leaves the display plain. A binary
// CITS map saved in the native type reopens as a CITS map of its shape.
TEST_F(SpectroscopyTour, AMapSavedAsWithOrWithoutItsSettingsOrAsTextIsRenamedAfterTheFile)
{
    ASSERT_TRUE(StartWithMaps(false));
    ASSERT_TRUE(Activate("grid.gsi"));
    ASSERT_TRUE(Menu("Display/Gaussian Scale"));
    struct
    {
        const char* pszWindow;
        int iType;
        const char* pszFile;
    } const saves[] = {{"grid.gsi", 1, "with.gsi"},
                       {"with.gsi", 2, "without.gsi"},
                       {"without.gsi", 3, "grid.txt"},
                       {"probe.cit", 1, "probe.gsi"}};
    for (const auto& save : saves)
    {
        SCOPED_TRACE(save.pszFile);
        ASSERT_TRUE(Activate(save.pszWindow));
        OnFileDialog(
            [&save, this](CTourFileDialog& dialog)
            {
                dialog.ChooseType(save.iType);
                dialog.TypeName(PathText(DataFolder() / save.pszFile));
                dialog.Accept();
            });
        ASSERT_TRUE(Menu("File/Save As..."));
        EXPECT_TRUE(WaitFor("the window renamed", [&] { return WindowTitled(save.pszFile) != nullptr; }))
            << WindowTitles();
        EXPECT_TRUE(fs::exists(DataFolder() / save.pszFile) &&
                    fs::file_size(DataFolder() / save.pszFile) > 0);
    }
    // 36 points of 4 ramp values each, a line apiece at least.
    const std::string strText = tour_files::ReadBytes(DataFolder() / "grid.txt");
    EXPECT_GE(std::count(strText.begin(), strText.end(), '\n'), 36 * 4);

    struct
    {
        const char* pszFile;
        int iDisplayMode;
        int iPoints;
        bool bCits;
    } const reopened[] = {{"with.gsi", CImageSpectroscopyImaging::DISPLAY_GAUSSIAN, 4, false},
                          {"without.gsi", CImageSpectroscopyImaging::DISPLAY_MAX_MIN, 4, false},
                          {"probe.gsi", CImageSpectroscopyImaging::DISPLAY_MAX_MIN, 6, true}};
    ASSERT_TRUE(Menu("File/Open..."));
    ASSERT_TRUE(WaitFor("the browser", [this] { return App()->GetBrowserFrame() != nullptr; }));
    for (const auto& file : reopened)
    {
        SCOPED_TRACE(file.pszFile);
        // The saved windows bear the names: the reopened ones are the new windows.
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        ASSERT_TRUE(OpenListedFile(file.pszFile));
        ASSERT_TRUE(WaitFor("the reopened map", [&] { return Windows().size() > arrBefore.size(); }));
        CSpectroscopyImagingView* pView = nullptr;
        for (CMDIChildWnd* pWindow : Windows())
            if (std::find(arrBefore.begin(), arrBefore.end(), pWindow) == arrBefore.end())
                pView = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow));
        ASSERT_NE(pView, nullptr) << WindowTitles();
        ASSERT_NE(pView->GetImaging(), nullptr);
        EXPECT_EQ(pView->GetImaging()->GetDisplayMode(), file.iDisplayMode);
        EXPECT_EQ(pView->GetImaging()->GetNumberOfPointsPerRamp(), file.iPoints);
        EXPECT_EQ(pView->GetImaging()->GetScanningMode() == CImageSpectroscopyImaging::SCANNING_MODE_CITS,
                  file.bCits);
    }
}

TEST_F(SpectroscopyTour, TheBrowserPreviewsAMapAndACitmFileWithTheirFiguresAndLoadOpensThem)
{
    ASSERT_TRUE(WriteBytes(DataFolder() / "map.gsi", cits_bytes::NativeCits(8, 8, 5)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start());
    struct
    {
        const char* pszFile;
        const char* pszTitleEnd;
        UINT nFigure;
        const char* pszFigure;
    } const files[] = {{"map.gsi", "", IDC_STATIC_NUM_RAMP_POINTS, "5"},
                       {"tip.cim", " :converted", IDC_FLCM_IZPOINTS, "44"}};
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.pszFile);
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser")
                        .Choose(CListViewEx::LIST_VIEW_CONTROL_ID, file.pszFile));
        ASSERT_TRUE(CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE));
        auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
        ASSERT_NE(pBrowser, nullptr) << "the browser left the front";
        CBrowserDrawingView* pThumbnails = pBrowser->GetDrawingView();
        ASSERT_TRUE(WaitForPicture(pThumbnails, "the thumbnails",
                                   [](const TourPicture_t& picture) { return picture.CountColours() >= 8; }));
        ASSERT_TRUE(WaitFor(
            "the thumbnail read", [&]
            { return pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->GetGraph() != nullptr; }));
        // Under the name, the size of the topography the thumbnail shows.
        EXPECT_NE(pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->m_strInfo1.Find(" x "), -1);
        bool bShown = false;
        // A file read for its thumbnail is titled with its path.
        OnDialog("Info: " + PathText(DataFolder() / file.pszFile) + file.pszTitleEnd,
                 [&](CTourControls& info)
                 {
                     bShown = true;
                     EXPECT_EQ(info.GetText(file.nFigure), file.pszFigure);
                     EXPECT_TRUE(info.Press(IDOK));
                 });
        const std::vector<CMDIChildWnd*> arrBefore = Windows();
        const CRect rcItem = pThumbnails->GetBrowserDocument()->m_arrFileItems.front()->m_rect;
        const POINT ptItem = {rcItem.left + rcItem.Width() / 2, rcItem.top + rcItem.Height() / 2};
        ASSERT_TRUE(Do("a click on the thumbnail",
                       [&]
                       {
                           tour_input::Click(pThumbnails, &ptItem);
                           return ::testing::AssertionSuccess();
                       }));
        EXPECT_TRUE(bShown);
        EXPECT_TRUE(WaitFor("the opened file's window", [&] { return Windows().size() > arrBefore.size(); }))
            << WindowTitles();
    }

    // The opened map's own Display > Info shows the same figures.
    CMDIChildWnd* pMapWindow = WindowTitled("map.gsi");
    ASSERT_NE(pMapWindow, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pMapWindow));
    bool bInfo = false;
    OnDialog("Info: " + PathText(DataFolder() / "map.gsi"),
             [&bInfo](CTourControls& info)
             {
                 bInfo = true;
                 EXPECT_EQ(info.GetText(IDC_STATIC_NUM_RAMP_POINTS), "5");
                 EXPECT_TRUE(info.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_TRUE(bInfo);
}
