#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/MovieFiles.h"
#include "data/Curve.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFilter.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "movies/MovView.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/ImageToolsTour.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A movie of four frames of 8 x 8 cells: a tilted plane that rises from frame to frame.
bool WriteTiltedMovie(const fs::path& path)
{
    MovieFile_t file = TiltedMovie();
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 8.25\r\n    Minimum: 0\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// The selection of images of one size: every image offered, then OK.
void ChooseAll(CTourControls& select)
{
    EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
    EXPECT_TRUE(select.Press(IDOK));
}

constexpr int SINE_SIDE = 100;

double Sine(int c)
{
    return std::sin(2 * 3.14159265358979 * 8 * c / SINE_SIDE);
}

} // namespace

TEST_F(ImageToolsTour, AProfilesMeasuringMarkerIsDraggedAlongItInTheImageAndTheCurvesCrossFollows)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 8; }));
    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pView, 10, 20);
    const CPoint end = ImagePoint(pView, 110, 20);
    ASSERT_TRUE(DrawLine("drawing a level profile with two clicks and ending it with the right button", pView,
                         start, end));
    CGraphicLayerProfiles* pLayer = FirstProfile(pView);
    ASSERT_NE(pLayer, nullptr);
    auto* pCurve = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pCurve, nullptr) << "the profile has no curve window";

    // The curve window's distance tool puts the markers on the line in the image.
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pCurve->GetParentFrame())));
    ASSERT_TRUE(Menu("Process/Measure distance"));
    ASSERT_TRUE(pLayer->IsMeasuring());
    ASSERT_TRUE(Activate("ramp.stp"));
    EXPECT_TRUE(WaitForPicture(pView, "the first marker's white cross on the line",
                               [pLayer](const TourPicture_t& shown)
                               {
                                   const CPoint cross = pLayer->GetCrosses().GetWindowPoint(0);
                                   return cross.x > 0 && cross.x < shown.cx && cross.y < shown.cy &&
                                          shown.At(cross.x, cross.y - 1) == RGB(255, 255, 255);
                               }));

    // Clicked once, the profile is the selected one again; then held at a fifth of the line and
    // dragged to its middle.
    const CPoint fifth = ImagePoint(pView, 30, 20);
    const CPoint middle = ImagePoint(pView, 60, 24);
    ASSERT_TRUE(Do("dragging the first marker to the middle of the profile",
                   [pView, fifth, middle]
                   {
                       MouseAt(pView, WM_MOUSEMOVE, fifth);
                       if (pView->GetHitIndex() != CSTMView::HIT_FIRST_MARKER)
                           return ::testing::AssertionFailure() << "the mouse is not over the first marker";
                       tour_input::Click(pView, &fifth);
                       MouseAt(pView, WM_MOUSEMOVE, fifth);
                       MouseAt(pView, WM_LBUTTONDOWN, fifth, MK_LBUTTON);
                       MouseAt(pView, WM_MOUSEMOVE, middle, MK_LBUTTON);
                       MouseAt(pView, WM_LBUTTONUP, middle);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NEAR(pLayer->GetMarker(0), 0.5, 1e-9);
    EXPECT_NEAR(pCurve->GetCrossValue(1), 0.5 * pCurve->GetCurve()->GetMaxX(2, 2), 1e-6);
    EXPECT_NEAR(pLayer->GetMarker(1), 0.8, 1e-9);
}

TEST_F(ImageToolsTour, EqualizeInTheMovieWindowOpensACopyClippedToTheChosenHeights)
{
    ASSERT_TRUE(WriteTiltedMovie(DataFolder() / "tilted.mpp"));
    ASSERT_TRUE(Start({(DataFolder() / "tilted.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [] { return FrontMovie() != nullptr; }));
    CMDIChildWnd* pSource = ActiveWindow();
    OnDialog("Equalize",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DEFAULT_EQU));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Equalize..."));
    ASSERT_TRUE(WaitFor("the equalised copy", [&] { return ActiveWindow() != pSource; })) << WindowTitles();
    CImageMovie* pCopy = FrontMovie();
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetNumberOfFilters(), 1);
    EXPECT_EQ(pCopy->GetFilters()[0]->GetType(), CMovFilter::KIND_EQUALIZE);
    EXPECT_NE(Title(ActiveWindow()).Find("equalize"), -1) << Title(ActiveWindow()).GetString();
    // One deviation each way about the mean of the four frames: inside the movie's 0 .. 8.25.
    EXPECT_GT(pCopy->GetMinimum(), 0.5);
    EXPECT_LT(pCopy->GetMaximum(), 7.75);
}

TEST_F(ImageToolsTour, ASineSpectrumIsMeasuredAndItsRealAndImaginaryPartsTurnBackIntoTheImage)
{
    // Its transform is padded to 128 x 128.
    ASSERT_TRUE(WriteSine(DataFolder() / "sine.stp", SINE_SIDE));
    ASSERT_TRUE(Start({(DataFolder() / "sine.stp").string()}));
    ASSERT_NE(FrontImage(), nullptr);

    // The real and the imaginary part each in a window of their own.
    OnDialog("2d FFT filter",
             [](CTourControls& filter)
             {
                 for (const char* pszDisplay : {"Real Part", "Imaginary Part"})
                 {
                     EXPECT_TRUE(filter.Choose(IDC_COMBO_2DFFT_FILTER_DISPLAY, pszDisplay));
                     EXPECT_TRUE(filter.Press(IDC_BUTTON_CW1));
                 }
                 EXPECT_TRUE(filter.Press(IDC_BUTTON_EXIT));
             });
    const size_t windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Filter/2D-FFT"));
    ASSERT_EQ(Windows().size(), windows + 2) << WindowTitles();
    const std::vector<CMDIChildWnd*> shown = Windows();
    const std::vector<CMDIChildWnd*> parts(shown.end() - 2, shown.end());

    // Measure FFT on the real part's spectrum: OK writes the k convention the filter used.
    ASSERT_TRUE(Activate(parts[0]));
    CSTMView* pReal = FrontImage();
    ASSERT_NE(pReal, nullptr);
    OnDialog("FFT Measuring", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDOK)); });
    ASSERT_TRUE(Menu("Process/Measure FFT"));
    EXPECT_TRUE(pReal->GetImage()->GetHeader()->HasKey("Miscellaneous", "K Convention"));

    // Reverse FFT on the real part with the imaginary part chosen gives the sine back, padding
    // included.
    OnDialog("FFT Reverse",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_CHOOSE_IM));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    // The candidates of the real part's size: the real part itself first, then the imaginary one.
    OnDialog("SPM IMAGE Selection", [](CTourControls& select) { EXPECT_TRUE(select.Press(IDC_T2)); });
    ASSERT_TRUE(Menu("Process/Reverse FFT..."));
    CSTMView* pResult = FrontImage();
    ASSERT_NE(pResult, nullptr);
    ASSERT_NE(pResult, pReal);
    const CImageSTM* pImage = pResult->GetImage();
    ASSERT_EQ(pImage->GetColumns(), 128);
    double worst = 0.0;
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < 128; ++c)
            worst = std::max(
                worst, std::fabs(pImage->m_mxData[r][c] - (r < SINE_SIDE && c < SINE_SIDE ? Sine(c) : 0.0)));
    EXPECT_LT(worst, 1e-6);
}

TEST_F(ImageToolsTour, TheMultipleToolsAndTheRegionToolsWorkFromTheProcessAndScreenMenus)
{
    ASSERT_TRUE(WriteRamp(DataFolder() / "low.stp", 1.0));
    ASSERT_TRUE(WriteRamp(DataFolder() / "high.stp", 2.0));
    ASSERT_TRUE(Start({(DataFolder() / "low.stp").string(), (DataFolder() / "high.stp").string()}));
    ASSERT_TRUE(Activate("low.stp"));
    CMDIChildWnd* pLowWindow = ActiveWindow();
    CSTMView* pLow = FrontImage();
    ASSERT_NE(pLow, nullptr);
    auto* pHigh = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("high.stp")));
    ASSERT_NE(pHigh, nullptr);
    ASSERT_TRUE(WaitForPicture(pLow, "the image",
                               [](const TourPicture_t& shown) { return shown.CountColours() > 8; }));

    // Auto Z Scale: both images on the colour scale of the higher one.
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Screen/Auto Z Scale Control"));
    EXPECT_NEAR(pLow->GetImage()->GetZScaleFactor(), 0.5, 1e-6);
    EXPECT_NEAR(pHigh->GetImage()->GetZScaleFactor(), 1.0, 1e-6);

    // Multiple Profile: one line, drawn on both, with linked curve windows.
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Process/Multiple Profile..."));
    const CPoint a = ImagePoint(pLow, 10, 20);
    const CPoint b = ImagePoint(pLow, 100, 40);
    ASSERT_TRUE(DrawLine("drawing the line of the multiple profile", pLow, a, b));
    for (CSTMView* pView : {pLow, pHigh})
    {
        CGraphicLayerProfiles* pLayer = FirstProfile(pView);
        ASSERT_NE(pLayer, nullptr);
        auto* pCurve = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
        ASSERT_NE(pCurve, nullptr);
        EXPECT_TRUE(pCurve->IsLinked());
        EXPECT_EQ(pCurve->GetLinkedViewCount(), 2);
    }
    EXPECT_EQ(FirstProfile(pLow)->GetGroupNumber(), FirstProfile(pHigh)->GetGroupNumber());

    // Multiple Zoom: the same rectangle of both images, each in a window of its own.
    ASSERT_TRUE(Activate(pLowWindow));
    size_t windows = Windows().size();
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Process/Multiple Zoom"));
    const CPoint corner = ImagePoint(pLow, 20, 50);
    const CPoint opposite = ImagePoint(pLow, 59, 31);
    const auto drag = [this](CSTMView* pView, CPoint from, CPoint to)
    {
        return Do("dragging a rectangle",
                  [pView, from, to]
                  {
                      MouseAt(pView, WM_MOUSEMOVE, from);
                      MouseAt(pView, WM_LBUTTONDOWN, from, MK_LBUTTON);
                      MouseAt(pView, WM_MOUSEMOVE, to, MK_LBUTTON);
                      MouseAt(pView, WM_LBUTTONUP, to);
                      return ::testing::AssertionSuccess();
                  });
    };
    ASSERT_TRUE(drag(pLow, corner, opposite));
    ASSERT_TRUE(WaitFor("the two zooms", [&] { return Windows().size() == windows + 2; })) << WindowTitles();
    for (const CMDIChildWnd* pZoom : {Windows()[windows], Windows()[windows + 1]})
    {
        auto* pZoomView = dynamic_cast<CSTMView*>(ViewOf(const_cast<CMDIChildWnd*>(pZoom)));
        ASSERT_NE(pZoomView, nullptr);
        EXPECT_EQ(pZoomView->GetImage()->GetColumns(), 40);
        EXPECT_EQ(pZoomView->GetImage()->GetRows(), 20);
    }

    // Plane Local: a marked rectangle, then the right button, opens the image less its plane.
    ASSERT_TRUE(Activate(pLowWindow));
    windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Plane/Local"));
    ASSERT_TRUE(drag(pLow, corner, opposite));
    ASSERT_TRUE(Do("ending the marking with the right button",
                   [pLow, opposite]
                   {
                       MouseAt(pLow, WM_RBUTTONDOWN, opposite, MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the flattened copy", [&] { return Windows().size() == windows + 1; }))
        << WindowTitles();
    auto* pFlat = dynamic_cast<CSTMView*>(ViewOf(Windows().back()));
    ASSERT_NE(pFlat, nullptr);
    // A plane taken away leaves a flat image.
    EXPECT_NEAR(pFlat->GetImage()->GetMaximum(), pFlat->GetImage()->GetMinimum(), 1e-6);

    // Polygon Region: three vertices, then the right button, keep what lies inside.
    ASSERT_TRUE(Activate(pLowWindow));
    windows = Windows().size();
    ASSERT_TRUE(Menu("Process/Polygon Region"));
    ASSERT_TRUE(Do("clicking the triangle's vertices and ending with the right button",
                   [pLow]
                   {
                       for (const CPoint& vertex :
                            {ImagePoint(pLow, 10, 10), ImagePoint(pLow, 90, 10), ImagePoint(pLow, 50, 55)})
                           tour_input::Click(pLow, &vertex);
                       const CPoint last = ImagePoint(pLow, 50, 55);
                       MouseAt(pLow, WM_RBUTTONDOWN, last, MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the polygon's image", [&] { return Windows().size() == windows + 1; }))
        << WindowTitles();

    // Multiple Profile given up with the right button: the next Profile is low.stp's alone.
    ASSERT_TRUE(Activate(pLowWindow));
    const int highLayers = pHigh->GetLayerCount();
    int layers = pLow->GetLayerCount();
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Process/Multiple Profile..."));
    ASSERT_TRUE(Do("giving the multiple profile up with the right button",
                   [pLow, a]
                   {
                       MouseAt(pLow, WM_MOUSEMOVE, a);
                       MouseAt(pLow, WM_RBUTTONDOWN, a, MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(Menu("Process/Profile"));
    ASSERT_TRUE(Do("drawing a single profile",
                   [pLow, a, b]
                   {
                       tour_input::Click(pLow, &a);
                       MouseAt(pLow, WM_MOUSEMOVE, b);
                       tour_input::Click(pLow, &b);
                       MouseAt(pLow, WM_MOUSEMOVE, CPoint(b.x + 5, b.y));
                       MouseAt(pLow, WM_RBUTTONDOWN, CPoint(b.x + 5, b.y), MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pLow->GetLayerCount(), layers + 1);
    EXPECT_EQ(pHigh->GetLayerCount(), highLayers);

    // Multiple Profile, but high.stp takes up a Zoom from its own menu before the line's first
    // click: it leaves the profile, its zoom goes on, and low.stp's line is drawn without it.
    ASSERT_TRUE(Activate(pLowWindow));
    layers = pLow->GetLayerCount();
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Process/Multiple Profile..."));
    ASSERT_TRUE(Activate("high.stp"));
    ASSERT_TRUE(Menu("Process/Zoom"));
    EXPECT_EQ(pHigh->GetToolKind(), CSTMView::TOOL_NONE);
    ASSERT_TRUE(Activate(pLowWindow));
    ASSERT_TRUE(DrawLine("drawing the line of the multiple profile", pLow, a, b));
    EXPECT_EQ(pLow->GetLayerCount(), layers + 1);
    EXPECT_EQ(pHigh->GetLayerCount(), highLayers);
    EXPECT_EQ(pHigh->GetToolState(), CSTMView::TOOL_STATE_RECTANGLE_WAIT);
    ASSERT_TRUE(Activate("high.stp"));
    ASSERT_TRUE(Do("ending high.stp's zoom with the right button",
                   [pHigh, a]
                   {
                       MouseAt(pHigh, WM_RBUTTONDOWN, a, MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pHigh->GetToolState(), CSTMView::TOOL_STATE_IDLE);

    // Multiple Profile once more, but high.stp is closed before the line's first click: no image
    // gets a profile, the program says so, and the remaining image has left the tool.
    ASSERT_TRUE(Activate(pLowWindow));
    layers = pLow->GetLayerCount();
    OnDialog("SPM IMAGE Selection", ChooseAll);
    ASSERT_TRUE(Menu("Process/Multiple Profile..."));
    // The image, then its profile's curve.
    OnBox("Save changes to high", IDNO);
    OnBox("Save changes to ", IDNO);
    const CWnd* pHighWindow = pHigh->GetParentFrame();
    ASSERT_TRUE(Do("closing high.stp with its window's close box",
                   [pHigh]
                   {
                       pHigh->GetParentFrame()->SendMessage(WM_CLOSE);
                       return ::testing::AssertionSuccess();
                   }));
    const std::vector<CMDIChildWnd*> open = Windows();
    ASSERT_EQ(std::find(open.begin(), open.end(), pHighWindow), open.end()) << WindowTitles();
    ASSERT_TRUE(Activate(pLowWindow));
    OnBox("Impossible to create profiles", IDOK);
    ASSERT_TRUE(Do("clicking the line's first point",
                   [pLow, a]
                   {
                       tour_input::Click(pLow, &a);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pLow->GetLayerCount(), layers);
    EXPECT_EQ(pLow->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pLow->GetToolKind(), CSTMView::TOOL_NONE);
}
