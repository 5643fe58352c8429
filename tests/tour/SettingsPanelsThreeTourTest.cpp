#include <gtest/gtest.h>

#include "console/ButtonXYPosition.h"
#include "console/ConsoleAccessors.h"
#include "console/LayerPositionImage.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The position window's background image and the fibre etching's pictures, on the simulated board
// and unit.
using SettingsPanelsThreeTour = TourTest;

int CountDifferent(const TourPicture_t& a, const TourPicture_t& b)
{
    if (a.arrPixels.size() != b.arrPixels.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.arrPixels.size(); ++i)
        n += a.arrPixels[i] != b.arrPixels[i] ? 1 : 0;
    return n;
}
} // namespace

TEST_F(SettingsPanelsThreeTour, AFinishedImageShowsUnderThePositionSquareUntilHiddenOrDiscarded)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // A small, quick scan, so that a frame ends soon.
    const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "2000"));
    // The points step down with the arrow of their scroll bar.
    CWnd* pPointsScroll = control.GetControl(IDC_SCROLL_POINTS);
    ASSERT_NE(pPointsScroll, nullptr);
    for (int i = 0; i < 8 && control.GetText(IDC_POINTS) != "16"; ++i)
        ASSERT_TRUE(Do("a step down of the points",
                       [pPointsScroll]
                       {
                           tour_input::ClickScrollArrow(pPointsScroll, false);
                           return ::testing::AssertionSuccess();
                       }));
    ASSERT_EQ(control.GetText(IDC_POINTS), "16");
    ASSERT_TRUE(control.Type(IDC_FREQ, "40"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(Menu("View/Position"));
    CPositionView* pView = App()->GetMainDAFrame()->m_pPositionView;
    ASSERT_NE(pView, nullptr);
    CButtonXYPosition& picture = pView->GetXYButton();
    const auto* pImage = dynamic_cast<const CLayerPositionImage*>(picture.FindLayer(0));
    ASSERT_NE(pImage, nullptr);

    // The first frame's end lays its image under the square.
    ASSERT_TRUE(WaitFor("a finished image under the square", [&] { return pImage->HasPainted(); }));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    TourPicture_t withImage;
    ASSERT_TRUE(WaitForPicture(
        &picture, "the picture with its image",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }, &withImage));

    // Hidden from its toolbar button: the plain range again, and Discard is not offered.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_TOGGLE_BACKGROUND_IMAGE));
    EXPECT_FALSE(pView->IsBackgroundImageShown());
    TourPicture_t plain;
    ASSERT_TRUE(WaitForPicture(
        &picture, "the picture without its image",
        [&](const TourPicture_t& shown)
        { return !pImage->HasPainted() && CountDifferent(shown, withImage) > 100; },
        &plain));
    EXPECT_FALSE(ToolBarButton(ID_POSITION_DISCARD_BACKGROUND_IMAGE));

    // Shown again, then discarded: the picture is the plain one.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_TOGGLE_BACKGROUND_IMAGE));
    EXPECT_TRUE(WaitForPicture(&picture, "the image shown again",
                               [&](const TourPicture_t& shown)
                               { return CountDifferent(shown, plain) > 100; }));
    ASSERT_TRUE(ToolBarButton(ID_POSITION_DISCARD_BACKGROUND_IMAGE));
    EXPECT_TRUE(WaitForPicture(&picture, "the image discarded",
                               [&](const TourPicture_t& shown) { return shown == plain; }));
    EXPECT_TRUE(pView->IsBackgroundImageShown());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
