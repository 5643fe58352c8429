#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/MovieFiles.h"
#include "data/GraphicLayer.h"
#include "data/GraphicLayerMovProfiles.h"
#include "data/GraphicLayerParam.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "movies/MovView.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "process/FlattenPropertySheet.h"
#include "process/SimpleFlattenPage.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// Three frames of 12 columns by 6 rows rising from column to column, each with a ridge that moves one
// column along.
bool WriteRidgeMovie(const fs::path& path)
{
    MovieFile_t file;
    file.iRows = 6;
    file.iColumns = 12;
    for (int f = 0; f < 3; ++f)
    {
        std::vector<double> frame;
        for (int r = 0; r < file.iRows; ++r)
            for (int c = 0; c < file.iColumns; ++c)
                frame.push_back(c == 3 + f ? 9.0 : 1.0 + 0.1 * c);
        file.frames.push_back(frame);
    }
    file.strGeneralLines = "    Total Time: 3 s\r\n";
    file.strOtherSections = "\r\n[Control]\r\n\r\n    X Amplitude: 120 nm\r\n    Y Amplitude: 60 nm\r\n"
                            "\r\n[Miscellaneous]\r\n\r\n    Maximum: 9\r\n    Minimum: 1\r\n";
    std::ofstream out(path, std::ios::binary);
    out << MovieBytes(file);
    out.close();
    return !out.fail();
}

// The movie window's commands that work through the image windows' dialogs.
class MovieWindowLayersTour : public TourTest
{
protected:
    CMovView* OpenRidgeMovie()
    {
        const fs::path path = DataFolder() / "ridge.mpp";
        if (!WriteRidgeMovie(path) || !Start({path.string()}) ||
            !WaitFor("the movie window", [] { return FrontMovie() != nullptr; }))
            return nullptr;
        return dynamic_cast<CMovView*>(ActiveView());
    }
};
} // namespace

TEST_F(MovieWindowLayersTour, ParameterLayerPutsATypedTextOverTheMovieAndEditsItTheNextTime)
{
    CMovView* pView = OpenRidgeMovie();
    ASSERT_NE(pView, nullptr);
    const TourPicture_t before = Shown(pView);
    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_PARAM_FIXED));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "Growth at 300 K"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_PARAM_BG_TRANS, false));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    const auto* pLayer = dynamic_cast<const CGraphicLayerParam*>(pView->FindLayer(LAYER_NAME_PARAMETER));
    ASSERT_NE(pLayer, nullptr) << "OK left no parameter layer over the movie";
    EXPECT_EQ(pLayer->BuildText(), "Growth at 300 K");
    EXPECT_NE(pLayer->GetSourceHeader(), nullptr) << "the layer does not read the movie's header";
    EXPECT_FALSE(Shown(pView) == before) << "the text does not show over the movie";
    // The same command edits the layer it made.
    OnDialog("Edit Parameter Layer", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(IDCANCEL)); });
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    EXPECT_EQ(pView->FindLayer(LAYER_NAME_PARAMETER), pLayer);
}

// The 12 x 6 frames keep their aspect, so in a window of another shape they cover only a part of
// it: the text of a new layer stands at the middle of the frame.
TEST_F(MovieWindowLayersTour, AParameterTextStandsAtTheMiddleOfTheFrameInAWindowOfAnotherShape)
{
    CMovView* pView = OpenRidgeMovie();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    TourPicture_t before;
    ASSERT_TRUE(WaitForSteadyPicture(pView, "the first frame held", &before));
    const CImageMovie* pMovie = pView->GetMovie();
    const int iFrameWidth = static_cast<int>(12 * pMovie->GetScale());
    const int iFrameHeight = static_cast<int>(6 * pMovie->GetScale());
    ASSERT_GT(iFrameHeight, 40);
    ASSERT_GT(before.cy, iFrameHeight + 20) << "the window is as flat as the frame";

    OnDialog("New Parameter Layer",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_PARAM_FIXED));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_PARAM_FIXED_TEXT, "XXXX"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_PARAM_LAYER_FONT_PROP_SIZE, true));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Parameter layer..."));
    const auto* pLayer = dynamic_cast<const CGraphicLayerParam*>(pView->FindLayer(LAYER_NAME_PARAMETER));
    ASSERT_NE(pLayer, nullptr);
    TourPicture_t after;
    ASSERT_TRUE(WaitForPicture(
        pView, "the text over the frame", [&before](const TourPicture_t& now) { return !(now == before); },
        &after));
    ASSERT_EQ(after.cx, before.cx);
    ASSERT_EQ(after.cy, before.cy);
    int left = after.cx, right = -1, top = after.cy, bottom = -1;
    for (int y = 0; y < after.cy; ++y)
        for (int x = 0; x < after.cx; ++x)
            if (after.At(x, y) != before.At(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing was written";
    // Centred on the frame, its top at the frame's half height.
    EXPECT_NEAR((left + right) / 2.0, iFrameWidth / 2.0, 3.0);
    EXPECT_GE(top, iFrameHeight / 2);
    EXPECT_LT(top, iFrameHeight / 2 + iFrameWidth / 20);
    EXPECT_LT(bottom, iFrameHeight) << "the text runs off the frame";
}

// In a window much wider than the frame the frame fills only the window's height: a profile
// clicked from the frame's left edge to its right edge runs over every column and is drawn there.
TEST_F(MovieWindowLayersTour, AProfileClickedAcrossTheFrameOfAWideWindowTakesItsFirstAndLastColumns)
{
    CMovView* pView = OpenRidgeMovie();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ActiveWindow()->MoveWindow(0, 0, 900, 260);
    CRect client;
    ASSERT_TRUE(WaitFor("the wide window",
                        [&]
                        {
                            pView->GetClientRect(&client);
                            return client.Width() > 3 * client.Height();
                        }));
    const CImageMovie* pMovie = pView->GetMovie();
    const int iFrameWidth = static_cast<int>(12 * pMovie->GetScale());
    const int iFrameHeight = static_cast<int>(6 * pMovie->GetScale());
    ASSERT_GT(iFrameWidth, 60);
    ASSERT_LT(iFrameWidth, client.Width() / 2) << "the frame is not fitted to the window's height";

    ASSERT_TRUE(Menu("Process/Profile"));
    const POINT a = {2, iFrameHeight / 2};
    const POINT b = {iFrameWidth - 3, iFrameHeight / 2};
    const size_t uWindows = Windows().size();
    // The right button puts the line's last point.
    ASSERT_TRUE(Do("clicking a line across the frame, its end with the right button",
                   [pView, a, b]
                   {
                       pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(a.x, a.y));
                       pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
                       pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(a.x, a.y));
                       pView->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(b.x, b.y));
                       pView->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(b.x, b.y));
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(WaitFor("the profile image", [&] { return Windows().size() == uWindows + 1; }))
        << WindowTitles();
    const auto* pLayer =
        dynamic_cast<const CGraphicLayerMovProfiles*>(pView->FindLayer(LAYER_NAME_MOVIE_PROFILES));
    ASSERT_NE(pLayer, nullptr);
    ASSERT_EQ(pLayer->GetPoints().GetSize(), 2);
    EXPECT_EQ(pLayer->GetPoint(0).x, 0);
    EXPECT_EQ(pLayer->GetPoint(1).x, 11) << "the right edge of the frame is not its last column";
    EXPECT_EQ(pLayer->GetPoint(0).y, pLayer->GetPoint(1).y);
    // The line lies over the frame, from edge to edge.
    const POINT from = pView->FramePixelToClient(pLayer->GetPoint(0));
    const POINT to = pView->FramePixelToClient(pLayer->GetPoint(1));
    EXPECT_LE(from.x, 2);
    EXPECT_GE(to.x, iFrameWidth - 3);
    EXPECT_LT(to.x, iFrameWidth);
    EXPECT_NEAR(to.y, iFrameHeight / 2, pMovie->GetScale());
}

TEST_F(MovieWindowLayersTour, FunctionGeneratorTakesTheFramesGridAndOpensTheComputedImage)
{
    ASSERT_NE(OpenRidgeMovie(), nullptr);
    OnDialog("Function generator",
             [](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_X_POINTS), "12");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_Y_POINTS), "6");
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_POLYNOMIAL, "x * y"));
                 ASSERT_TRUE(dialog.Press(ID_MAKE_PREVIEW));
                 ASSERT_TRUE(PumpMessagesUntil([&] { return dialog.IsEnabled(IDCREATE); }, WAIT_BOUND_MS))
                     << dialog.GetText(IDC_EDIT_COMP_RESULTS).GetString();
                 ASSERT_TRUE(dialog.Press(IDCREATE));
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Process/Function Generator..."));
    CMDIChildWnd* pWindow = WindowTitled("Generated Function");
    ASSERT_NE(pWindow, nullptr) << WindowTitles();
    const auto* pView = dynamic_cast<CSTMView*>(ViewOf(pWindow));
    ASSERT_TRUE(pView && pView->GetImage());
    EXPECT_EQ(pView->GetImage()->GetColumns(), 12);
    EXPECT_EQ(pView->GetImage()->GetRows(), 6);
}

TEST_F(MovieWindowLayersTour, FlattenFromTheFilterMenuOpensACopyWhoseColumnsAreFlat)
{
    CMovView* pView = OpenRidgeMovie();
    ASSERT_NE(pView, nullptr);
    OnDialog("Flatten filter",
             [](CTourControls& sheet)
             {
                 auto* pSheet = dynamic_cast<CFlattenPropertySheet*>(sheet.GetWindow());
                 ASSERT_TRUE(pSheet && pSheet->GetSimplePage());
                 const CTourControls simple(pSheet->GetSimplePage(), "the Simple Flatten page");
                 EXPECT_TRUE(simple.Press(IDC_RADIO_DIRECTION_COLUMNS));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Filter/Flatten..."));
    CImageMovie* pCopy = FrontMovie();
    ASSERT_TRUE(pCopy && pCopy != pView->GetMovie())
        << "the flatten opened no copy; there are " << WindowTitles();
    EXPECT_NE(Title(ActiveWindow()).Find("flatten"), -1) << Title(ActiveWindow()).GetString();
    // Each column holds one height: its offset taken off, every cell is at 0.
    for (int f = 0; f < 3; ++f)
    {
        ASSERT_TRUE(pCopy->LoadFrame(f));
        double lfLargest = 0.0;
        for (int r = 0; r < pCopy->GetFrameRows(); ++r)
            for (int c = 0; c < pCopy->GetFrameColumns(); ++c)
                lfLargest = std::max(lfLargest, std::fabs(pCopy->GetFrameValue(c, r)));
        EXPECT_LT(lfLargest, 1e-9) << "frame " << f;
    }
}
