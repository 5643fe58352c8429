#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/SourceFolders.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/TabCtrl.h"
#include "process/DialogFlooding.h"
#include "process/ImageSTMFlooded.h"
#include "resources/Resource.h"
#include "tour/ImageToolsTour.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
constexpr int BOWL_SIDE = 128;
constexpr double BUMP_NM = 1.0;
// The ground left by the fit, within the file's height steps and the fit's sampling: the bowl
// itself rises by several nanometres.
constexpr double LEVEL_NM = 0.01;

bool InBump(int c, int r)
{
    return c >= 56 && c < 72 && r >= 56 && r < 72;
}

// A bowl (a second-order surface, tilted) over 100 nm x 100 nm with a square bump of 1 nm in its
// middle.
bool WriteBowlWithBump(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(BOWL_SIDE, BOWL_SIDE);
    for (int r = 0; r < BOWL_SIDE; ++r)
        for (int c = 0; c < BOWL_SIDE; ++c)
            image.m_mxData[r][c] = ((c - 60) * (c - 60) + 2.0 * (r - 70) * (r - 70)) / 2000.0 + 0.01 * c +
                                   (InBump(c, r) ? BUMP_NM : 0.0);
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(100.0, "nm"));
    image.SetYAmplitude(CMeasure(100.0, "nm"));
    image.SetZAmplitude(CMeasure(image.GetMaximum() - image.GetMinimum(), "nm"));
    return image.SaveToFile(path.string().c_str()) != FALSE;
}

class ImageToolsThreeTour : public ImageToolsTour
{
protected:
    // The left button pressed at one point and let go at the other, as a rectangle is marked.
    ::testing::AssertionResult DragRectangle(CWnd* pView, const CPoint& from, const CPoint& to)
    {
        return Do("dragging a rectangle",
                  [pView, from, to]
                  {
                      pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
                      pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
                      pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
                      pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
                      return ::testing::AssertionSuccess();
                  });
    }
    void ShipPalettes() const
    {
        fs::create_directories(ProgramFolder() / "lut");
        for (const auto& entry : fs::directory_iterator(fs::path(ResourcesDir()) / "lut"))
            fs::copy_file(entry.path(), ProgramFolder() / "lut" / entry.path().filename());
    }
};

TEST_F(ImageToolsThreeTour, TheWindowMenuOfAnImageBringsAnotherOpenImageToTheFront)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    ASSERT_TRUE(WaitFor("both images", [] { return Windows().size() == 2; })) << WindowTitles();
    CMDIChildWnd* pFirst = WindowTitled("first.stp");
    CMDIChildWnd* pSecond = WindowTitled("second.stp");
    ASSERT_NE(pFirst, nullptr) << WindowTitles();
    ASSERT_NE(pSecond, nullptr) << WindowTitles();
    ASSERT_TRUE(Activate(pSecond));

    // The list numbers the windows oldest first: the first image is "1", the second "2".
    // The keyboard goes with the choice to the image itself, so its keys work at once.
    ASSERT_TRUE(Menu(std::vector<std::string>{"Window", "1 " + MenuText(Title(pFirst))}));
    EXPECT_EQ(ActiveWindow(), pFirst);
    EXPECT_EQ(CWnd::GetFocus(), GetFrameView(pFirst));
    ASSERT_TRUE(Menu(std::vector<std::string>{"Window", "2 " + MenuText(Title(pSecond))}));
    EXPECT_EQ(ActiveWindow(), pSecond);
    EXPECT_EQ(CWnd::GetFocus(), GetFrameView(pSecond));
}

TEST_F(ImageToolsThreeTour, TheShippedPalettesAreListedInThePaletteEditorAndOneColoursTheImage)
{
    ShipPalettes();
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    // The shipped default palette is the grey ramp.
    const std::vector<CPoint> arrPoints = {ImagePoint(pView, 0, 0), ImagePoint(pView, 64, 32),
                                           ImagePoint(pView, 127, 63)};
    const auto inside = [&arrPoints](const TourPicture_t& shown)
    {
        return std::all_of(arrPoints.begin(), arrPoints.end(),
                           [&shown](const CPoint& point)
                           { return point.x < shown.cx && point.y < shown.cy; });
    };
    TourPicture_t grey;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image in grey",
        [&](const TourPicture_t& shown) { return inside(shown) && shown.ShowsSomething(); }, &grey));
    OnDialog(
        "Palette settings",
        [](CTourControls& dialog)
        {
            std::vector<CString> arrListed = dialog.GetItems(IDC_LIST_BOX);
            std::sort(arrListed.begin(), arrListed.end());
            EXPECT_EQ(arrListed, (std::vector<CString>{"Blue.lut", "Default.lut", "Green.lut", "Red.lut"}));
            EXPECT_TRUE(dialog.Choose(IDC_LIST_BOX, "Red.lut"));
            EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
        });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    // Each grey level of the image turns into the same level of red.
    EXPECT_TRUE(WaitForPicture(pView, "the image in the red palette",
                               [&](const TourPicture_t& shown)
                               {
                                   return inside(shown) &&
                                          std::all_of(arrPoints.begin(), arrPoints.end(),
                                                      [&](const CPoint& point)
                                                      {
                                                          const COLORREF was = grey.At(point.x, point.y);
                                                          return GetRValue(was) == GetBValue(was) &&
                                                                 shown.At(point.x, point.y) ==
                                                                     RGB(GetRValue(was), 0, 0);
                                                      });
                               }));
}

TEST_F(ImageToolsThreeTour, AProfileCopiedFromItsMenuIsPastedIntoAnotherImageAndFlippedThere)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    ASSERT_TRUE(WaitFor("both images", [] { return Windows().size() == 2; })) << WindowTitles();
    CMDIChildWnd* pFirst = WindowTitled("first.stp");
    CMDIChildWnd* pSecond = WindowTitled("second.stp");
    ASSERT_TRUE(pFirst && pSecond) << WindowTitles();
    auto* pFirstView = dynamic_cast<CSTMView*>(ViewOf(pFirst));
    auto* pSecondView = dynamic_cast<CSTMView*>(ViewOf(pSecond));
    ASSERT_TRUE(pFirstView && pSecondView);

    // A rising line drawn in the first image with two clicks, ended with the right button.
    ASSERT_TRUE(Activate(pFirst));
    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pFirstView, 20, 10);
    const CPoint end = ImagePoint(pFirstView, 100, 50);
    ASSERT_TRUE(Do("drawing a profile with two clicks and ending it with the right button",
                   [pFirstView, start, end]
                   {
                       tour_input::Click(pFirstView, &start);
                       tour_input::MoveMouse(pFirstView, &end);
                       tour_input::Click(pFirstView, &end);
                       pFirstView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(end.x, end.y));
                       return ::testing::AssertionSuccess();
                   }));
    const CGraphicLayerProfiles* pDrawn = FirstProfile(pFirstView);
    ASSERT_NE(pDrawn, nullptr);
    const std::vector<CPoint> arrDrawn = PointsOf(pDrawn);
    ASSERT_EQ(arrDrawn.size(), 2U);
    ASSERT_TRUE(Activate(pFirst));
    ASSERT_TRUE(ChooseFromContextMenu(pFirstView, ImagePoint(pFirstView, 60, 30), "Copy profile"));
    CString strCopied;
    ASSERT_EQ(PasteTextFromClipboard(strCopied), 0);
    EXPECT_FALSE(strCopied.IsEmpty());

    // Pasted into the second image, the same line with a curve window of its own.
    ASSERT_TRUE(Activate(pSecond));
    const std::size_t nWindows = Windows().size();
    ASSERT_TRUE(Menu("Edit/Paste Profile"));
    const CGraphicLayerProfiles* pPasted = FirstProfile(pSecondView);
    ASSERT_NE(pPasted, nullptr);
    EXPECT_EQ(PointsOf(pPasted), arrDrawn);
    EXPECT_NE(pPasted->GetProfileWindow(), nullptr);
    EXPECT_GT(Windows().size(), nWindows) << WindowTitles();

    // Flipped from its menu, the line runs the other way across the image's middle column.
    ASSERT_TRUE(Activate(pSecond));
    const CPoint middle =
        ImagePoint(pSecondView, (arrDrawn[0].x + arrDrawn[1].x) / 2, (arrDrawn[0].y + arrDrawn[1].y) / 2);
    ASSERT_TRUE(ClickOn("a click on the pasted profile", pSecondView, middle));
    ASSERT_TRUE(pPasted->IsSelected());
    ASSERT_TRUE(ChooseFromContextMenu(pSecondView, middle, "Flip horizontally"));
    const std::vector<CPoint> arrFlipped = PointsOf(pPasted);
    ASSERT_EQ(arrFlipped.size(), 2U);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(arrFlipped[i].x, 128 - arrDrawn[i].x) << i;
        EXPECT_EQ(arrFlipped[i].y, arrDrawn[i].y) << i;
    }
    // The first image keeps its own line.
    EXPECT_EQ(PointsOf(FirstProfile(pFirstView)), arrDrawn);

    // A colour chosen from the profile's menu draws it.
    constexpr COLORREF MAGENTA = RGB(255, 0, 255);
    SetColorDialogTestHook(
        [](CHOOSECOLORA& choice)
        {
            choice.rgbResult = MAGENTA;
            return TRUE;
        });
    const CPoint flippedMiddle = ImagePoint(pSecondView, (arrFlipped[0].x + arrFlipped[1].x) / 2,
                                            (arrFlipped[0].y + arrFlipped[1].y) / 2);
    const bool bChosen = ChooseFromContextMenu(pSecondView, flippedMiddle, "Change active profile color");
    SetColorDialogTestHook({});
    ASSERT_TRUE(bChosen);
    EXPECT_EQ(pPasted->GetActiveColor(), MAGENTA);
    EXPECT_TRUE(
        WaitForPicture(pSecondView, "the profile in magenta",
                       [MAGENTA](const TourPicture_t& shown)
                       { return std::count(shown.arrPixels.begin(), shown.arrPixels.end(), MAGENTA) > 20; }));
}

TEST_F(ImageToolsThreeTour, FitSecondOverMarkedRegionsLevelsABowlUnderItsBumpAndAZoomTakesTheRegionsValues)
{
    ASSERT_TRUE(WriteBowlWithBump(DataFolder() / "bowl.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "bowl.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    CMDIChildWnd* pBowl = ActiveWindow();

    // Two regions marked beside the bump, then the right button: the surface fitted over them is
    // taken from the whole image, which leaves the bump on a level ground.
    std::size_t nWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Filter/Fit 2nd"));
    ASSERT_TRUE(DragRectangle(pView, ImagePoint(pView, 5, 5), ImagePoint(pView, 45, 45)));
    ASSERT_TRUE(DragRectangle(pView, ImagePoint(pView, 80, 80), ImagePoint(pView, 120, 120)));
    EXPECT_EQ(pView->GetMarkedRegionCount(), 2);
    ASSERT_TRUE(Do("ending the marking with the right button",
                   [pView]
                   {
                       const CPoint at = ImagePoint(pView, 120, 120);
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the levelled copy", [&] { return Windows().size() == nWindows + 1; }))
        << WindowTitles();
    auto* pLevelled = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pLevelled, nullptr);
    const CImageSTM* pResult = pLevelled->GetImage();
    ASSERT_EQ(pResult->GetColumns(), BOWL_SIDE);
    ASSERT_EQ(pResult->GetRows(), BOWL_SIDE);
    const double ground = pResult->m_mxData[10][10];
    for (const auto& [c, r] :
         {std::pair{120, 10}, std::pair{10, 120}, std::pair{100, 100}, std::pair{40, 90}})
        EXPECT_NEAR(pResult->m_mxData[r][c], ground, LEVEL_NM) << c << ", " << r;
    EXPECT_NEAR(pResult->m_mxData[64][64] - ground, BUMP_NM, LEVEL_NM);

    // Zoom: a dragged rectangle opens in a window of its own with the values it framed, also
    // after the image was saved as a picture smaller than the window's.
    ASSERT_TRUE(Activate(pBowl));
    const CPoint from = ImagePoint(pView, 50, 50);
    const CPoint to = ImagePoint(pView, 79, 69);
    OnFileDialog(
        [this](CTourFileDialog& dialog)
        {
            dialog.ChooseType(3);
            dialog.TypeName(PathText(DataFolder() / "small.bmp"));
            if (CWnd* pWidth = dialog.GetDialog()->GetDlgItem(IDC_EDIT_OUTPUT_WIDTH))
                pWidth->SetWindowText("48");
            dialog.Accept();
        });
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(fs::exists(DataFolder() / "small.bmp")) << "Save As wrote no picture";
    nWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Zoom"));
    ASSERT_TRUE(DragRectangle(pView, from, to));
    ASSERT_TRUE(WaitFor("the zoom", [&] { return Windows().size() == nWindows + 1; })) << WindowTitles();
    auto* pZoom = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pZoom, nullptr);
    const CImageSTM* pZoomed = pZoom->GetImage();
    EXPECT_EQ(pZoomed->GetColumns(), 30);
    EXPECT_EQ(pZoomed->GetRows(), 20);
    // The framed values, the bump's corner among them.
    const CImageSTM* pSource = pView->GetImage();
    double lfHighest = pSource->m_mxData[50][50];
    double lfLowest = lfHighest;
    for (int r = 50; r < 70; ++r)
        for (int c = 50; c < 80; ++c)
        {
            lfHighest = std::max(lfHighest, pSource->m_mxData[r][c]);
            lfLowest = std::min(lfLowest, pSource->m_mxData[r][c]);
        }
    EXPECT_GT(lfHighest - lfLowest, BUMP_NM);
    double lfZoomHighest = pZoomed->m_mxData[0][0];
    double lfZoomLowest = lfZoomHighest;
    for (int r = 0; r < pZoomed->GetRows(); ++r)
        for (int c = 0; c < pZoomed->GetColumns(); ++c)
        {
            lfZoomHighest = std::max(lfZoomHighest, pZoomed->m_mxData[r][c]);
            lfZoomLowest = std::min(lfZoomLowest, pZoomed->m_mxData[r][c]);
        }
    EXPECT_NEAR(lfZoomHighest, lfHighest, 1e-9);
    EXPECT_NEAR(lfZoomLowest, lfLowest, 1e-9);
    // The bowl was written with no line rate, and its zoom is given none either.
    EXPECT_FALSE(pSource->GetHeader()->HasKey(CImageSTM::SECTION_CONTROL, CImageSTM::KEY_X_FREQUENCY));
    EXPECT_FALSE(pZoomed->GetHeader()->HasKey(CImageSTM::SECTION_CONTROL, CImageSTM::KEY_X_FREQUENCY));
}

TEST_F(ImageToolsThreeTour, TwoShippedPalettesMergeIntoANewFileThatTheEditorListsUndoesAndGivesTheImage)
{
    ShipPalettes();
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    auto* pView = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pView, nullptr);
    const CPoint dark = ImagePoint(pView, 127, 63);
    const CPoint light = ImagePoint(pView, 0, 0);
    TourPicture_t grey;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image in grey",
        [&](const TourPicture_t& shown)
        { return shown.ShowsSomething() && dark.x < shown.cx && light.y < shown.cy; },
        &grey));
    // The two points fall into the two halves of the palette.
    ASSERT_LT(GetRValue(grey.At(dark.x, dark.y)), 128);
    ASSERT_GE(GetRValue(grey.At(light.x, light.y)), 128);

    // Red and Blue joined at 50 %: the lower half of the indexes red, the upper half blue.
    OnDialog("Palette settings",
             [](CTourControls& editor)
             {
                 EXPECT_TRUE(editor.Choose(IDC_LIST_BOX, "Red.lut"));
                 EXPECT_TRUE(editor.Press(IDC_BUTTON_MERGE_LUT));
                 std::vector<CString> arrListed = editor.GetItems(IDC_LIST_BOX);
                 EXPECT_NE(std::find(arrListed.begin(), arrListed.end(), "RedBlue.lut"), arrListed.end());
                 EXPECT_TRUE(editor.Choose(IDC_LIST_BOX, "RedBlue.lut"));
                 // A brightness tried and undone.
                 EXPECT_FALSE(editor.IsEnabled(IDC_BUTTON_UNDO));
                 EXPECT_TRUE(editor.Type(IDC_EDIT_BRIGHTNESS, "200"));
                 EXPECT_TRUE(editor.Press(IDC_BUTTON_UNDO));
                 EXPECT_EQ(std::atof(editor.GetText(IDC_EDIT_BRIGHTNESS)), 0.0);
                 EXPECT_TRUE(editor.IsEnabled(IDC_BUTTON_REDO));
                 EXPECT_TRUE(editor.Press(IDC_LUT_OK));
             });
    OnDialog("Merge two palettes",
             [](CTourControls& merge)
             {
                 EXPECT_TRUE(merge.Choose(IDC_LIST_BOX, "Blue.lut"));
                 EXPECT_TRUE(merge.Type(IDC_EDIT_PERCENTAGE, "50"));
                 EXPECT_TRUE(merge.Type(IDC_TEXT_NAME, "RedBlue"));
                 EXPECT_TRUE(merge.Press(IDOK));
             });
    OnBox("New palette 'RedBlue.lut' created.", IDOK);
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    EXPECT_TRUE(fs::exists(ProgramFolder() / "lut" / "RedBlue.lut"));
    EXPECT_TRUE(WaitForPicture(pView, "the image in the merged palette",
                               [&](const TourPicture_t& shown)
                               {
                                   const COLORREF low = shown.At(dark.x, dark.y);
                                   const COLORREF high = shown.At(light.x, light.y);
                                   return GetRValue(low) > 0 && GetGValue(low) == 0 && GetBValue(low) == 0 &&
                                          GetRValue(high) == 0 && GetGValue(high) == 0 && GetBValue(high) > 0;
                               }));
}

TEST_F(ImageToolsThreeTour, ThePaletteChosenOnTheSettingsImagePageColoursTheNextImageOpened)
{
    ShipPalettes();
    ASSERT_TRUE(tour_files::WriteGreyTiff(DataFolder() / "first.tif"));
    ASSERT_TRUE(tour_files::WriteGreyTiff(DataFolder() / "second.tif"));
    ASSERT_TRUE(Start({(DataFolder() / "first.tif").string()}));
    ASSERT_TRUE(WaitFor("the image", [] { return dynamic_cast<CSTMView*>(ActiveView()) != nullptr; }));
    // The image page's Browse... opens the palette files of the palette folder; Green.lut taken.
    CString strChosen;
    OnDialog("Settings",
             [&strChosen](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 CTabCtrl* pTabs = pSheet->GetTabControl();
                 CString strTitle;
                 for (int i = 0; i < pTabs->GetItemCount(); ++i)
                     if (pTabs->GetItemText(i).Find("Movie Settings") >= 0)
                         strTitle = pTabs->GetItemText(i);
                 ASSERT_TRUE(ClickTabOf(pTabs, strTitle));
                 EXPECT_TRUE(sheet.Press(IDC_BUTTON_BROWSE_LUT));
                 strChosen = sheet.GetText(IDC_EDIT_DEFAULT_LUT);
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    OnFileDialog("Green.lut");
    ASSERT_TRUE(Menu("File/Representation Settings..."));
    EXPECT_EQ(fs::path(strChosen.GetString()).filename(), "Green.lut") << strChosen.GetString();

    // The next image without a palette of its own shows its greys in greens.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("second.tif"));
    ASSERT_TRUE(WaitFor("the second image", [] { return WindowTitled("second") != nullptr; }))
        << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("second")));
    ASSERT_NE(pView, nullptr);
    const CPoint middle = ImagePoint(pView, 8, 4);
    EXPECT_TRUE(WaitForPicture(pView, "the second image in greens",
                               [middle](const TourPicture_t& shown)
                               {
                                   if (middle.x >= shown.cx || middle.y >= shown.cy)
                                       return false;
                                   const COLORREF colour = shown.At(middle.x, middle.y);
                                   return GetRValue(colour) == 0 && GetBValue(colour) == 0 &&
                                          GetGValue(colour) > 0;
                               }));
}

TEST_F(ImageToolsThreeTour, WithTwoColoursTheFloodingShowsThePitsInTheShippedBluePalette)
{
    ShipPalettes();
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "pits.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "pits.stp").string()}));
    ASSERT_TRUE(WaitFor("the image", [] { return dynamic_cast<CSTMView*>(ActiveView()) != nullptr; }));
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CPropertySheet*>(sheet.GetWindow());
                 ASSERT_NE(pSheet, nullptr);
                 CTabCtrl* pTabs = pSheet->GetTabControl();
                 CString strTitle;
                 for (int i = 0; i < pTabs->GetItemCount(); ++i)
                     if (pTabs->GetItemText(i).Find("Movie Settings") >= 0)
                         strTitle = pTabs->GetItemText(i);
                 ASSERT_TRUE(ClickTabOf(pTabs, strTitle));
                 EXPECT_TRUE(sheet.Check(IDC_CHECK_FLOODING_USE_TWO_COLORS_PALETTE, true));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Representation Settings..."));
    // The holes found take the holes' palette: black ground, the pits in blue.
    COLORREF crTop = 0;
    OnDialog("Flooding",
             [&crTop](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(ID_FLOODING_APPLY));
                 EXPECT_EQ(dialog.GetText(IDC_FLOODING_TEXT_HOLES_NUMBER), "3");
                 auto* pFlooding = dynamic_cast<CDialogFlooding*>(dialog.GetWindow());
                 ASSERT_NE(pFlooding, nullptr);
                 ASSERT_NE(pFlooding->GetFloodedImage()->GetPalette(), nullptr);
                 crTop = pFlooding->GetFloodedImage()->GetPalette()->GetColor(255);
                 EXPECT_TRUE(dialog.Press(IDC_FLOODING_BUTTON_EXIT));
             });
    ASSERT_TRUE(Menu("Process/Flooding..."));
    EXPECT_EQ(crTop, RGB(0, 0, 255));
}
} // namespace
