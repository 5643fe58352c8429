#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitTexts.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/FolderBrowser.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/ImageToolsTour.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "view/Button2dfft.h"
#include "view/CurveView.h"
#include "view/DialogLut.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

// The palette editor's curves, the Z scale and the equalisation chart as a microscopist works
// them with the mouse and the keyboard, each checked by what the image then shows and holds.
class ImageToolsSixTour : public ImageToolsTour
{
protected:
    void TearDown() override
    {
        SetFolderBrowserTestHook({});
        ImageToolsTour::TearDown();
    }
    static double Number(const CTourControls& dialog, UINT nID) { return std::atof(dialog.GetText(nID)); }
    // The palette the editor shows in its preview, as OK would give it.
    static const CSTMPalette* EditedPalette(const CTourControls& dialog)
    {
        const CWnd* pList = dialog.GetControl(IDC_LIST_BOX);
        const auto* pEditor = pList ? dynamic_cast<const CDialogLut*>(pList->GetParent()) : nullptr;
        return pEditor ? pEditor->GetPalette() : nullptr;
    }
    // A click of that button at the point of the control, the mouse moved there first: the
    // equalisation chart reads where the mouse is, not where the click says.
    static void ClickAt(CWnd* pControl, const POINT& point, bool bRight)
    {
        POINT screen = point;
        pControl->ClientToScreen(&screen);
        SetCursorPos(screen.x, screen.y);
        if (bRight)
            tour_input::RightClick(pControl, &point);
        else
            tour_input::Click(pControl, &point);
    }
    static CString Limits(double lfLower, double lfUpper)
    {
        CString text;
        text.Format("(%.2lf nm,%.2lf nm)", lfLower, lfUpper);
        return text;
    }
    // The default window's: its lower height, under a nanometre, reads in angstroms.
    static CString DefaultLimits() { return CString("(6.52 ") + UNIT_TEXT_ANGSTROM + ",9.35 nm)"; }
};

TEST_F(ImageToolsSixTour,
       TheRedCurveDraggedInThePaletteEditorIsUndoneRedoneAndReachesTheImageWithAPaintedIndex)
{
    ASSERT_TRUE(WriteRamp(DataFolder() / "ramp.stp", 10.0));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    TourPicture_t grey;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image in grey", [](const TourPicture_t& now) { return now.ShowsSomething(); }, &grey));

    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 CWnd* pCurves = dialog.GetControl(IDC_BUTTON_COLORLNS);
                 ASSERT_NE(pCurves, nullptr);
                 CRect client;
                 pCurves->GetClientRect(&client);
                 // The grey ramp's red curve crosses the editor's middle at index 128.
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_RED));
                 const CPoint middle(client.Width() / 2, client.Height() / 2);
                 tour_input::MoveMouse(pCurves, &middle);
                 EXPECT_EQ(StatusPane(0), "Lut creating");
                 EXPECT_EQ(StatusPane(1), "Palette index: 128");
                 EXPECT_EQ(StatusPane(2), "Intensity: 128");
                 ASSERT_FALSE(dialog.IsEnabled(IDC_BUTTON_UNDO));
                 // Taken there and lifted to the top: full red at 128, green and blue as they were.
                 tour_input::Drag(pCurves, middle, CPoint(middle.x, 0));
                 ASSERT_NE(EditedPalette(dialog), nullptr);
                 const PALETTEENTRY raised = EditedPalette(dialog)->GetEntry(128);
                 EXPECT_EQ(raised.peRed, 255);
                 EXPECT_EQ(raised.peGreen, 128);
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_RED));
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_UNDO));
                 EXPECT_EQ(EditedPalette(dialog)->GetEntry(128).peRed, 128);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_UNDO));
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_REDO));
                 EXPECT_EQ(EditedPalette(dialog)->GetEntry(128).peRed, 255);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_REDO));
                 // Index 10 painted in the editor's own colour.
                 EXPECT_TRUE(dialog.Press(IDC_CHECK_INDEX));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_INDEX, "10"));
                 EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    const CSTMPalette* pPalette = pView->GetImage()->GetPalette();
    ASSERT_NE(pPalette, nullptr);
    EXPECT_EQ(pPalette->GetEntry(128).peRed, 255);
    EXPECT_EQ(pPalette->GetEntry(128).peBlue, 128);
    EXPECT_TRUE(pPalette->m_bParticularIndex);
    EXPECT_EQ(pPalette->m_iParticularIndex, 10);
    const PALETTEENTRY painted = pPalette->GetEntry(10);
    EXPECT_EQ(RGB(painted.peRed, painted.peGreen, painted.peBlue), RGB(43, 211, 255));
    EXPECT_TRUE(WaitForPicture(pView, "the image in its edited palette",
                               [&grey](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == grey); }));

    // The editor opens with the painted index; Invert takes it to 245, and Cancel leaves the image.
    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsChecked(IDC_CHECK_INDEX));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_INDEX), "10");
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_INDEX), "245");
                 ASSERT_NE(EditedPalette(dialog), nullptr);
                 EXPECT_EQ(EditedPalette(dialog)->GetEntry(255 - 128).peRed, 255);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    EXPECT_EQ(pView->GetImage()->GetPalette()->m_iParticularIndex, 10);
    EXPECT_EQ(pView->GetImage()->GetPalette()->GetEntry(128).peRed, 255);
}

TEST_F(ImageToolsSixTour, AZScaleTypedInItsDialogShowsAtOnceCancelGivesTheImageBackAndOkIsSavedWithIt)
{
    ASSERT_TRUE(WriteRamp(DataFolder() / "ramp.stp", 10.0));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    const CImageSTM* pImage = pView->GetImage();
    TourPicture_t own;
    ASSERT_TRUE(WaitForPicture(
        pView, "the image on its own Z scale", [](const TourPicture_t& now) { return now.ShowsSomething(); },
        &own));

    OnDialog("Z scale control",
             [&](CTourControls& dialog)
             {
                 EXPECT_EQ(Number(dialog, IDC_EDIT_IMAGE_Z_SCALE), 10.0);
                 EXPECT_EQ(Number(dialog, IDC_EDIT_USER_Z_SCALE_MAX), 10.0);
                 // Return applies the typed amplitude: the palette spans half the heights.
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE, "5\n"));
                 EXPECT_DOUBLE_EQ(pImage->GetZScaleFactor(), 2.0);
                 EXPECT_EQ(Number(dialog, IDC_EDIT_USER_Z_SCALE_MAX), 5.0);
                 EXPECT_FALSE(Shown(pView) == own);
                 // The final range typed as its top and bottom heights.
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE_MAX, "8\n"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE_MIN, "2\n"));
                 // The image header keeps the factor to six digits.
                 EXPECT_NEAR(pImage->GetZScaleFactor(), 10.0 / 6.0, 1e-5);
                 EXPECT_DOUBLE_EQ(pImage->GetZScaleOffset(), 2.0);
                 EXPECT_EQ(Number(dialog, IDC_EDIT_USER_Z_SCALE), 6.0);
                 // A top below the bottom: the range comes back from the amplitude and offset.
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE_MAX, "1"));
                 CWnd* pMaximum = dialog.GetControl(IDC_EDIT_USER_Z_SCALE_MAX);
                 ASSERT_NE(pMaximum, nullptr);
                 pMaximum->SetFocus();
                 tour_input::PressKey(pMaximum, VK_RETURN);
                 EXPECT_EQ(Number(dialog, IDC_EDIT_USER_Z_SCALE_MAX), 8.0);
                 EXPECT_EQ(Number(dialog, IDC_EDIT_USER_Z_SCALE_MIN), 2.0);
                 EXPECT_NEAR(pImage->GetZScaleFactor(), 10.0 / 6.0, 1e-5);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Screen/Z Scale Control"));
    EXPECT_EQ(pImage->GetZScaleFactor(), 1.0);
    EXPECT_EQ(pImage->GetZScaleOffset(), 0.0);
    EXPECT_TRUE(WaitForPicture(pView, "the image on its own Z scale again",
                               [&own](const TourPicture_t& now) { return now == own; }));

    // Taken with OK: the palette editor labels its colour bar with the new range.
    OnDialog("Z scale control",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE, "4\n"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_USER_Z_SCALE_OFFSET, "1\n"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ZSCALE_OK));
             });
    ASSERT_TRUE(Menu("Screen/Z Scale Control"));
    EXPECT_DOUBLE_EQ(pImage->GetZScaleFactor(), 2.5);
    EXPECT_DOUBLE_EQ(pImage->GetZScaleOffset(), 1.0);
    OnDialog("Palette settings",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_Z_MAX), "5.00 nm");
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_Z_MIN), "1.00 nm");
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));

    // The scale goes into the file and comes back with it.
    OnFileDialog(PathText(DataFolder() / "scaled.stp"));
    ASSERT_TRUE(Menu("File/Save As..."));
    ASSERT_TRUE(CloseWindow(WindowTitled("scaled.stp")));
    ASSERT_TRUE(Menu(std::vector<std::string>{"File", "1 " + (DataFolder() / "scaled.stp").string()}));
    CSTMView* pReopened = FrontImage();
    ASSERT_NE(pReopened, nullptr);
    EXPECT_NE(Title(ActiveWindow()).Find("scaled.stp"), -1) << Title(ActiveWindow()).GetString();
    EXPECT_DOUBLE_EQ(pReopened->GetImage()->GetZScaleFactor(), 2.5);
    EXPECT_DOUBLE_EQ(pReopened->GetImage()->GetZScaleOffset(), 1.0);
}

TEST_F(ImageToolsSixTour,
       ClicksOnTheEqualisationChartClipTheHeightsAndDefaultEqualizeGivesTheMeanTwoDeviationsBack)
{
    // The ramp's heights have the mean 5 nm and a deviation of 2.1742 nm.
    ASSERT_TRUE(WriteRamp(DataFolder() / "ramp.stp", 10.0));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    CMDIChildWnd* pSource = ActiveWindow();
    const CString strDefault = DefaultLimits();
    int width = 0;
    const auto chartClick = [&width](CTourControls& dialog, double lfFraction, bool bRight)
    {
        CWnd* pChart = dialog.GetControl(IDC_BUTTON_EQUALIZE_HISTOGRAM);
        if (!pChart)
            return;
        CRect client;
        pChart->GetClientRect(&client);
        width = client.Width();
        ClickAt(pChart, CPoint(static_cast<int>(width * lfFraction), client.Height() / 2), bRight);
    };
    const auto height = [&width](double lfFraction)
    { return 10.0 * static_cast<int>(width * lfFraction) / width; };

    OnDialog("Equalize",
             [&](CTourControls& dialog)
             {
                 EXPECT_EQ(StatusPane(0), "Use mouse buttons to clip regions within the plot");
                 ASSERT_TRUE(WaitFor("the chart's limits", [&] { return StatusPane(1) == strDefault; }))
                     << StatusPane(1).GetString();
                 chartClick(dialog, 0.25, false);
                 EXPECT_EQ(StatusPane(1), Limits(height(0.25), 9.35));
                 chartClick(dialog, 0.75, true);
                 EXPECT_EQ(StatusPane(1), Limits(height(0.25), height(0.75)));
                 // Neither limit crosses the other.
                 chartClick(dialog, 0.875, false);
                 chartClick(dialog, 0.125, true);
                 EXPECT_EQ(StatusPane(1), Limits(height(0.25), height(0.75)));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DEFAULT_EQU));
                 EXPECT_EQ(StatusPane(1), strDefault);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Filter/Equalize..."));
    EXPECT_EQ(ActiveWindow(), pSource) << "Cancel opens nothing: " << WindowTitles();

    OnDialog("Equalize",
             [&](CTourControls& dialog)
             {
                 chartClick(dialog, 0.25, false);
                 chartClick(dialog, 0.75, true);
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Equalize..."));
    ASSERT_NE(ActiveWindow(), pSource);
    EXPECT_NE(Title(ActiveWindow()).Find(":equalize"), -1) << Title(ActiveWindow()).GetString();
    CSTMView* pEqualised = FrontImage();
    ASSERT_NE(pEqualised, nullptr);
    EXPECT_NEAR(pEqualised->GetImage()->GetMinimum(), height(0.25), 1e-9);
    EXPECT_NEAR(pEqualised->GetImage()->GetMaximum(), height(0.75), 1e-9);
    EXPECT_EQ(pView->GetImage()->GetMinimum(), 0.0);
    EXPECT_EQ(pView->GetImage()->GetMaximum(), 10.0);
}

TEST_F(ImageToolsSixTour, TheMeasuringRunReadsTheWaveNumberOfASinesPeakUnderTheMouseAndOkWritesItsConvention)
{
    // sin(2 pi 8 c / 128) over 100 nm: its peak lies 8 cells right of the spectrum's centre.
    ASSERT_TRUE(WriteSine(DataFolder() / "sine.stp", 128));
    ASSERT_TRUE(Start({(DataFolder() / "sine.stp").string()}));
    CMDIChildWnd* pSource = ActiveWindow();
    const struct
    {
        const char* pszFilterConvention;
        const char* pszHeaderConvention;
        const char* pszK;
        const char* pszWavelength;
    } cases[] = {
        {"k= 1/wavelength", "k = 1/wavelength", "k = 0.08 1/nm", "1/k = 12.5 nm"},
        {"k= 2Pi/wavelength", "k = 2Pi/wavelength", "k = 0.503 1/nm", "2Pi/k = 12.5 nm"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszFilterConvention);
        ASSERT_TRUE(Activate(pSource));
        OnDialog("2d FFT filter",
                 [&test](CTourControls& filter)
                 {
                     EXPECT_TRUE(filter.Choose(IDC_COMBO_2DFFT_K_CONVENTION, test.pszFilterConvention));
                     EXPECT_TRUE(filter.Press(IDC_BUTTON_CW1));
                     EXPECT_TRUE(filter.Press(IDC_BUTTON_EXIT));
                 });
        ASSERT_TRUE(Menu("Process/Filter/2D-FFT"));
        ASSERT_NE(ActiveWindow(), pSource) << WindowTitles();
        CSTMView* pSpectrum = FrontImage();
        ASSERT_NE(pSpectrum, nullptr);
        CString strK;
        CString strWavelength;
        OnDialog("FFT Measuring",
                 [&](CTourControls& dialog)
                 {
                     auto* pPicking = dynamic_cast<CButton2dfft*>(dialog.GetControl(IDC_BUTTON_IMAGESTMFFT));
                     ASSERT_NE(pPicking, nullptr);
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_START));
                     // The first point of the control that shows the peak's cell.
                     int x = 0;
                     int y = 0;
                     pPicking->SpectrumToControl(64 + 8, 64, &x, &y);
                     for (int X = 0, Y = 0; pPicking->ControlToSpectrum(x, y, &X, &Y), X < 64 + 8;)
                         ++x;
                     for (int X = 0, Y = 0; pPicking->ControlToSpectrum(x, y, &X, &Y), Y < 64;)
                         ++y;
                     const CPoint peak(x, y);
                     tour_input::MoveMouse(pPicking, &peak);
                     strK = StatusPane(1);
                     strWavelength = StatusPane(2);
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        ASSERT_TRUE(Menu("Process/Measure FFT"));
        EXPECT_EQ(strK, test.pszK);
        EXPECT_EQ(strWavelength, test.pszWavelength);
        EXPECT_EQ(pSpectrum->GetImage()->GetHeader()->GetString("Miscellaneous", "K Convention"),
                  test.pszHeaderConvention);
    }
}

TEST_F(ImageToolsSixTour, APaletteFolderChosenInTheEditorListsItsPalettesLoadsTheChosenOneAndTakesANewOne)
{
    // A folder of palettes: an inverted grey, two greys of which one has a mixed-case extension,
    // and a file that holds no palette.
    const fs::path folder = DataFolder() / "palettes";
    fs::create_directories(folder);
    CSTMPalette grey;
    grey.CreateGrayPalette();
    CSTMPalette inverted(grey);
    inverted.Invert();
    ASSERT_TRUE(inverted.Save((folder / "a.lut").string().c_str()));
    ASSERT_TRUE(grey.Save((folder / "b.Lut").string().c_str()));
    ASSERT_TRUE(grey.Save((folder / "c.PAL").string().c_str()));
    ASSERT_TRUE(tour_files::WriteBytes(folder / "broken.lut", "no palette here\r\n"));
    ASSERT_TRUE(WriteRamp(DataFolder() / "ramp.stp", 10.0));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);

    SetFolderBrowserTestHook([folder](const FolderBrowserState_t&)
                             { return CString(folder.string().c_str()); });
    OnDialog(
        "Palette settings",
        [&](CTourControls& dialog)
        {
            EXPECT_TRUE(dialog.Press(IDC_LOAD));
            EXPECT_EQ(dialog.GetText(IDC_TEXT_FOLDER), CString(folder.string().c_str()));
            std::vector<CString> arrListed = dialog.GetItems(IDC_LIST_BOX);
            std::sort(arrListed.begin(), arrListed.end());
            EXPECT_EQ(arrListed, (std::vector<CString>{"a.lut", "broken.lut", "c.PAL"}));
            // A file that is no palette changes nothing.
            OnBox("This is not a good palette file.", IDOK);
            EXPECT_TRUE(dialog.Choose(IDC_LIST_BOX, "broken.lut"));
            ASSERT_NE(EditedPalette(dialog), nullptr);
            EXPECT_EQ(EditedPalette(dialog)->GetEntry(0).peRed, 0);
            EXPECT_TRUE(dialog.Choose(IDC_LIST_BOX, "a.lut"));
            EXPECT_EQ(EditedPalette(dialog)->GetEntry(0).peRed, 255);
            EXPECT_EQ(EditedPalette(dialog)->GetEntry(255).peBlue, 0);
            // Saved under a bare name: the palette extension is proposed, and the list takes it.
            OnFileDialog(
                [](CTourFileDialog& save)
                {
                    save.TypeName("mine");
                    save.Accept();
                });
            EXPECT_TRUE(dialog.Press(IDC_SAVE));
            arrListed = dialog.GetItems(IDC_LIST_BOX);
            EXPECT_NE(std::find(arrListed.begin(), arrListed.end(), CString("mine.pal")), arrListed.end())
                << arrListed.size();
            EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
        });
    ASSERT_TRUE(Menu("Screen/Palette Settings..."));
    EXPECT_EQ(pView->GetImage()->GetPalette()->GetEntry(0).peRed, 255);
    CSTMPalette saved;
    ASSERT_TRUE(saved.Load((folder / "mine.pal").string().c_str()));
    EXPECT_EQ(saved.GetEntry(0).peGreen, 255);
    EXPECT_EQ(saved.GetEntry(255).peGreen, 0);
}

TEST_F(ImageToolsSixTour,
       AVertexDraggedOnOneOfThreeLinkedProfilesMovesAllAndTheyFollowAfterOneIsDeletedOrItsImageCloses)
{
    const std::vector<std::string> arrNames = {"low.stp", "middle.stp", "high.stp"};
    std::vector<std::string> arrPaths;
    for (size_t i = 0; i < arrNames.size(); ++i)
    {
        ASSERT_TRUE(WriteRamp(DataFolder() / arrNames[i], 1.0 + static_cast<double>(i)));
        arrPaths.push_back((DataFolder() / arrNames[i]).string());
    }
    ASSERT_TRUE(Start(arrPaths));
    std::vector<CSTMView*> arrViews;
    for (const std::string& strName : arrNames)
    {
        arrViews.push_back(dynamic_cast<CSTMView*>(ViewOf(WindowTitled(strName.c_str()))));
        ASSERT_NE(arrViews.back(), nullptr) << strName;
    }
    CSTMView* pLow = arrViews[0];
    CSTMView* pMiddle = arrViews[1];
    CSTMView* pHigh = arrViews[2];
    ASSERT_TRUE(Activate("low.stp"));
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Multiple Profile..."));
    ASSERT_TRUE(DrawLine("drawing the line of the multiple profile", pLow, ImagePoint(pLow, 10, 20),
                         ImagePoint(pLow, 100, 40)));
    const auto curveOf = [](const CSTMView* pView)
    {
        const CGraphicLayerProfiles* pLayer = FirstProfile(pView);
        return pLayer ? dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()) : nullptr;
    };
    for (const CSTMView* pView : arrViews)
    {
        ASSERT_NE(curveOf(pView), nullptr);
        EXPECT_EQ(curveOf(pView)->GetLinkedViewCount(), 3);
    }
    // The end of the middle image's profile: a click selects the linked profiles, a drag moves it.
    const auto dragEnd = [this](CSTMView* pView, const CPoint& from, const CPoint& to)
    {
        return Do("taking a profile's end from one point to another",
                  [pView, from, to]
                  {
                      tour_input::MoveMouse(pView, &from);
                      tour_input::Click(pView, &from);
                      tour_input::Drag(pView, from, to);
                      return ::testing::AssertionSuccess();
                  });
    };
    ASSERT_TRUE(Activate("middle.stp"));
    ASSERT_TRUE(dragEnd(pMiddle, ImagePoint(pMiddle, 100, 40), ImagePoint(pMiddle, 60, 50)));
    const std::vector<CPoint> arrMoved = {CPoint(10, 20), CPoint(60, 50)};
    for (const CSTMView* pView : arrViews)
    {
        EXPECT_EQ(PointsOf(FirstProfile(pView)), arrMoved);
        ASSERT_NE(curveOf(pView), nullptr);
        EXPECT_EQ(curveOf(pView)->GetCurve()->GetNumberOfPoints(0), 51) << "one sample a column";
    }

    // Delete takes the middle profile and its window, whose curve is not kept; the other two go
    // on moving together.
    CWnd* pMiddleCurveFrame = curveOf(pMiddle)->GetParentFrame();
    OnBox("Save changes", IDNO);
    ASSERT_TRUE(Do("pressing Delete over the selected profile",
                   [pMiddle]
                   {
                       tour_input::PressKey(pMiddle, VK_DELETE);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the middle profile gone", [&] { return FirstProfile(pMiddle) == nullptr; }));
    const std::vector<CMDIChildWnd*> arrShown = Windows();
    EXPECT_EQ(std::find(arrShown.begin(), arrShown.end(), pMiddleCurveFrame), arrShown.end());
    ASSERT_TRUE(Activate("low.stp"));
    ASSERT_TRUE(dragEnd(pLow, ImagePoint(pLow, 10, 20), ImagePoint(pLow, 20, 30)));
    const std::vector<CPoint> arrAgain = {CPoint(20, 30), CPoint(60, 50)};
    EXPECT_EQ(PointsOf(FirstProfile(pLow)), arrAgain);
    EXPECT_EQ(PointsOf(FirstProfile(pHigh)), arrAgain);

    // The high image closed takes its curve window along; the low profile still moves alone.
    CMDIChildWnd* pHighWindow = WindowTitled("high.stp");
    CWnd* pHighCurveFrame = curveOf(pHigh)->GetParentFrame();
    // The image and its profile's curve each ask to be kept.
    OnBox("Save changes", IDNO);
    OnBox("Save changes", IDNO);
    ASSERT_TRUE(CloseWindow(pHighWindow));
    const std::vector<CMDIChildWnd*> arrLeft = Windows();
    EXPECT_EQ(std::find(arrLeft.begin(), arrLeft.end(), pHighCurveFrame), arrLeft.end()) << WindowTitles();
    ASSERT_TRUE(Activate("low.stp"));
    ASSERT_TRUE(dragEnd(pLow, ImagePoint(pLow, 60, 50), ImagePoint(pLow, 70, 50)));
    EXPECT_EQ(PointsOf(FirstProfile(pLow)), (std::vector<CPoint>{CPoint(20, 30), CPoint(70, 50)}));
    EXPECT_EQ(curveOf(pLow)->GetCurve()->GetNumberOfPoints(0), 51);
    // The keys move the selected profile a point at a time, Up towards the top row.
    ASSERT_TRUE(Do("pressing Right and Up",
                   [pLow]
                   {
                       tour_input::PressKey(pLow, VK_RIGHT);
                       tour_input::PressKey(pLow, VK_UP);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(PointsOf(FirstProfile(pLow)), (std::vector<CPoint>{CPoint(21, 31), CPoint(71, 51)}));
}

TEST_F(ImageToolsSixTour, ThePaletteEditorOfTheLithographyDesignInvertsItsPaletteOnlyWithOk)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoDesignView* pDesign = pFrame ? pFrame->GetDesignView() : nullptr;
    ASSERT_NE(pDesign, nullptr);
    ASSERT_NE(pDesign->GetImage(), nullptr);
    const auto darkest = [pDesign]
    {
        const CSTMPalette* pPalette = pDesign->GetImage()->GetPalette();
        return pPalette ? static_cast<int>(pPalette->GetEntry(0).peRed) : -1;
    };
    ASSERT_EQ(darkest(), 0);
    // Inverted and cancelled, then inverted and taken.
    const struct
    {
        UINT nEnd;
        int iDarkest;
    } ends[] = {{IDCANCEL, 0}, {IDC_LUT_OK, 255}};
    for (const auto& end : ends)
    {
        SCOPED_TRACE(TourIdName(end.nEnd));
        OnDialog("Palette settings",
                 [&end](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                     EXPECT_TRUE(dialog.Press(end.nEnd));
                 });
        ASSERT_TRUE(Menu("Screen/Palette Settings..."));
        EXPECT_EQ(darkest(), end.iDarkest);
    }
}

TEST_F(ImageToolsSixTour, EscapeDuringAProfilesTurnPutsItBackWhereItWas)
{
    ASSERT_TRUE(WriteRamp(DataFolder() / "ramp.stp", 10.0));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Process/Profile"));
    ASSERT_TRUE(
        DrawLine("drawing a level profile", pView, ImagePoint(pView, 20, 20), ImagePoint(pView, 100, 20)));
    CGraphicLayerProfiles* pLayer = FirstProfile(pView);
    ASSERT_NE(pLayer, nullptr);
    const std::vector<CPoint> drawn = PointsOf(pLayer);
    ASSERT_TRUE(Activate("ramp.stp"));
    ASSERT_TRUE(ClickOn("a click on the profile", pView, ImagePoint(pView, 60, 20)));
    ASSERT_TRUE(ChooseFromContextMenu(pView, ImagePoint(pView, 100, 20), "Rotate profile"));
    ASSERT_TRUE(pView->IsRotatingProfile());
    // Turned a quarter round, Escape, then the button let go: the button keeps no turn.
    const CPoint turned = ImagePoint(pView, 60, 50);
    ASSERT_TRUE(Do("turning the profile with the mouse, pressing Escape and letting the button go",
                   [pView, turned]
                   {
                       MouseAt(pView, WM_MOUSEMOVE, turned, MK_LBUTTON);
                       tour_input::PressKey(pView, VK_ESCAPE);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(pView->IsRotatingProfile());
    ASSERT_TRUE(Do("letting the button go",
                   [pView, turned]
                   {
                       MouseAt(pView, WM_LBUTTONUP, turned);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(PointsOf(pLayer), drawn);
}
