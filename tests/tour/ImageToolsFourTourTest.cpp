#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/ClientDC.h"
#include "process/GraphProcessRotate.h"
#include "resources/Resource.h"
#include "tour/ImageToolsTour.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The image window's mouse tools as a microscopist meets them: a profile dragged over a large
// image to follow a feature with its end, the profile's own menu, the rotation line and the mesh
// average's origin.
class ImageToolsFourTour : public ImageToolsTour
{
protected:
    // What the window holds between the two points now, without painting it first.
    static std::vector<COLORREF> HeldBetween(CWnd* pWnd, const CPoint& a, const CPoint& b)
    {
        CClientDC dc(pWnd);
        std::vector<COLORREF> pixels;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
};

constexpr int SIDE = 1024;

// A square image of side x side points over widthNm, each point at its height (in nm).
bool WriteSquare(const fs::path& path, int side, double widthNm,
                 const std::function<double(int, int)>& height)
{
    return tour_files::WriteHeightsImage(
        path, {side, side, CMeasure(widthNm, "nm"), CMeasure(widthNm, "nm"), height, "nm", 1.0});
}

// 1024 x 1024 points over 1 µm whose value differs from each neighbour's, so that a line left
// behind shows.
bool WriteLargeImage(const fs::path& path)
{
    return WriteSquare(path, SIDE, 1000.0, [](int r, int c) { return ((r * 13 + c * 7) % 97) / 97.0; });
}

constexpr int LATTICE_SIDE = 64;
constexpr int LATTICE_CELL = 16;

// A square lattice of round bumps, four cells of 16 points a side.
double LatticeBump(int r, int c)
{
    const double dc = (c % LATTICE_CELL) - LATTICE_CELL / 2.0;
    const double dr = (r % LATTICE_CELL) - LATTICE_CELL / 2.0;
    return std::exp(-(dc * dc + dr * dr) / 8.0);
}

// A plain slope along the columns, with no lattice to find.
double Slope(int, int c)
{
    return c / (LATTICE_SIDE - 1.0);
}
} // namespace

TEST_F(ImageToolsFourTour, TheProfilesMenuAddsAndRemovesAPointFlipsAndTurnsTheLineAndRemovesIt)
{
    // 128 x 64 points: a level line across the lower half.
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pView, 20, 20);
    const CPoint end = ImagePoint(pView, 100, 20);
    ASSERT_TRUE(DrawLine("drawing a level profile with two clicks and ending it with the right button", pView,
                         start, end));
    CGraphicLayerProfiles* pLayer = FirstProfile(pView);
    ASSERT_NE(pLayer, nullptr);
    ASSERT_NE(pLayer->GetProfileWindow(), nullptr) << "the profile has no curve window";
    const std::vector<CPoint> drawn = PointsOf(pLayer);
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[0].y, drawn[1].y);
    const std::size_t windows = Windows().size();
    ASSERT_TRUE(Activate("ramp.stp"));
    const CPoint middle = ImagePoint(pView, (drawn[0].x + drawn[1].x) / 2, drawn[0].y);
    ASSERT_TRUE(ClickOn("a click on the profile", pView, middle));
    ASSERT_TRUE(pLayer->IsSelected());

    // A point added in the middle of the line, then taken away again.
    ASSERT_TRUE(ChooseFromContextMenu(pView, middle, "Add point"));
    std::vector<CPoint> points = PointsOf(pLayer);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], drawn[0]);
    EXPECT_EQ(points[1].y, drawn[0].y);
    EXPECT_NEAR(points[1].x, (drawn[0].x + drawn[1].x) / 2, 1);
    EXPECT_EQ(points[2], drawn[1]);
    ASSERT_TRUE(ChooseFromContextMenu(pView, ImagePoint(pView, points[1].x, points[1].y), "Remove point"));
    EXPECT_EQ(PointsOf(pLayer), drawn);

    // Flipped vertically: the same line as far above the middle row as it lay below it.
    ASSERT_TRUE(ChooseFromContextMenu(pView, middle, "Flip vertically"));
    points = PointsOf(pLayer);
    ASSERT_EQ(points.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(points[i].x, drawn[i].x) << i;
        EXPECT_EQ(points[i].y, 64 - drawn[i].y) << i;
    }

    // Turned half round about its middle by the mouse, kept by the button: its ends change places.
    const std::vector<CPoint> flipped = points;
    const CPoint right = ImagePoint(pView, flipped[1].x, flipped[1].y);
    const CPoint left = ImagePoint(pView, flipped[0].x, flipped[0].y);
    ASSERT_TRUE(ChooseFromContextMenu(pView, right, "Rotate profile"));
    ASSERT_TRUE(pView->IsRotatingProfile());
    ASSERT_TRUE(Do("turning the profile with the mouse and letting the button go",
                   [pView, left]
                   {
                       MouseAt(pView, WM_MOUSEMOVE, left);
                       MouseAt(pView, WM_LBUTTONUP, left);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(pView->IsRotatingProfile());
    points = PointsOf(pLayer);
    ASSERT_EQ(points.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(points[i].x, flipped[1 - i].x, 1) << i;
        EXPECT_NEAR(points[i].y, flipped[1 - i].y, 1) << i;
    }

    // Removed from its menu, the profile takes its curve window along, which first asks whether to
    // keep its curve.
    const CPoint turnedMiddle =
        ImagePoint(pView, (points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    OnBox("Save changes to ", IDNO);
    ASSERT_TRUE(ChooseFromContextMenu(pView, turnedMiddle, "Remove profile"));
    EXPECT_EQ(FirstProfile(pView), nullptr);
    ASSERT_TRUE(WaitFor("the curve window to close", [windows] { return Windows().size() == windows - 1; }))
        << WindowTitles();
}

TEST_F(ImageToolsFourTour, ARotationLineTurnsTheImageAndAMeshAverageClickAveragesItsLatticeCell)
{
    ASSERT_TRUE(WriteSquare(DataFolder() / "lattice.stp", LATTICE_SIDE, 16.0, LatticeBump));
    ASSERT_TRUE(WriteSquare(DataFolder() / "slope.stp", LATTICE_SIDE, 16.0, Slope));
    ASSERT_TRUE(Start({(DataFolder() / "lattice.stp").string(), (DataFolder() / "slope.stp").string()}));
    ASSERT_TRUE(WaitFor("both images", [] { return Windows().size() == 2; })) << WindowTitles();
    ASSERT_TRUE(Activate("lattice.stp"));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the lattice",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));

    // Rotate Angle with a horizontal reference: a click on one point draws no line and the tool
    // waits; a click on a second point turns the image by the line's angle into a new window.
    OnDialog("Filtering Rotation", [](CTourControls& dialog) { EXPECT_TRUE(dialog.Press(ID_HORIZONTAL)); });
    ASSERT_TRUE(Menu("Process/Filter/Rotate Angle..."));
    const CPoint start = ImagePoint(pView, 10, 40);
    const CPoint end = ImagePoint(pView, 50, 30);
    ASSERT_TRUE(ClickOn("clicking the line's first end", pView, start));
    EXPECT_EQ(Windows().size(), 2u) << WindowTitles();
    EXPECT_TRUE(pView->GetRotateAngleMeasurer().IsWaiting());
    ASSERT_TRUE(ClickOn("clicking the line's second end", pView, end));
    ASSERT_TRUE(WaitFor("the turned image", [] { return Windows().size() == 3; })) << WindowTitles();
    auto* pTurned = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pTurned, nullptr);
    ASSERT_NE(pTurned, pView);
    int rows = 0;
    int columns = 0;
    CGraphProcessRotate::GetTurnedSize(
        LATTICE_SIDE, LATTICE_SIDE,
        std::atan2(static_cast<double>(end.y - start.y), static_cast<double>(end.x - start.x)), &rows,
        &columns);
    EXPECT_EQ(pTurned->GetImage()->GetRows(), rows);
    EXPECT_EQ(pTurned->GetImage()->GetColumns(), columns);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);

    // Auto Mesh Average: the click in the lattice gives the mean cell in a new window.
    ASSERT_TRUE(Activate("lattice.stp"));
    ASSERT_TRUE(Menu("Process/Auto Mesh Average..."));
    EXPECT_EQ(StatusPane(0), "Click mouse left button to set origin");
    const CPoint middle = ImagePoint(pView, 32, 32);
    ASSERT_TRUE(ClickOn("clicking the origin of the mesh", pView, middle));
    ASSERT_TRUE(WaitFor("the mean cell", [] { return Windows().size() == 4; })) << WindowTitles();
    auto* pCell = dynamic_cast<CSTMView*>(ActiveView());
    ASSERT_NE(pCell, nullptr);
    EXPECT_NEAR(pCell->GetImage()->GetColumns(), LATTICE_CELL, 1);
    EXPECT_NEAR(pCell->GetImage()->GetRows(), LATTICE_CELL, 1);

    // On the slope there is no lattice: the program says so, suggests a plane and opens nothing.
    ASSERT_TRUE(Activate("slope.stp"));
    CSTMView* pSlope = FrontImage();
    ASSERT_NE(pSlope, nullptr);
    ASSERT_TRUE(Menu("Process/Auto Mesh Average..."));
    const CPoint inSlope = ImagePoint(pSlope, 20, 20);
    OnBox("Cannot process the image. Please, try to apply a 'Plane' filter first.", IDOK);
    ASSERT_TRUE(ClickOn("clicking the origin of the mesh on the slope", pSlope, inSlope));
    EXPECT_EQ(Windows().size(), 4u) << WindowTitles();
    EXPECT_EQ(pSlope->GetToolState(), CSTMView::TOOL_STATE_IDLE);
}

TEST_F(ImageToolsFourTour, AProfilesEndDraggedOverALargeImageTakesItsLineAndCurveAlongAndLeavesNoTrail)
{
    ASSERT_TRUE(WriteLargeImage(DataFolder() / "large.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "large.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pView, 100, 500);
    const CPoint end = ImagePoint(pView, 900, 500);
    ASSERT_TRUE(DrawLine("drawing a level profile with two clicks and ending it with the right button", pView,
                         start, end));
    CGraphicLayerProfiles* pLayer = FirstProfile(pView);
    ASSERT_NE(pLayer, nullptr);
    auto* pCurve = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pCurve, nullptr) << "the profile has no curve window";
    EXPECT_EQ(Title(pCurve->GetParent()), "Profile from " + Title(pView->GetParent()));
    ASSERT_TRUE(Activate("large.stp"));

    // The end held and taken down, up and down again in steps, the button still down.
    const CPoint below = ImagePoint(pView, 900, 560);
    ASSERT_TRUE(Do("dragging the profile's end down and up the image",
                   [pView, end]
                   {
                       MouseAt(pView, WM_MOUSEMOVE, end);
                       if (pView->GetHitIndex() != 1)
                           return ::testing::AssertionFailure() << "the mouse is not over the end";
                       MouseAt(pView, WM_LBUTTONDOWN, end, MK_LBUTTON);
                       for (const int row : {540, 470, 560})
                           MouseAt(pView, WM_MOUSEMOVE, ImagePoint(pView, 900, row), MK_LBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    // The image is drawn smaller than its points: the end lands within a point of the mouse.
    ASSERT_EQ(pLayer->GetPoints().GetSize(), 2);
    const CPoint first = pLayer->GetPoints()[0];
    const CPoint last = pLayer->GetPoints()[1];
    EXPECT_NEAR(last.x, 900, 1);
    EXPECT_NEAR(last.y, 560, 1);
    const CCurve* pProfile = pCurve->GetCurve();
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(pProfile->GetNumberOfPoints(0), last.x - first.x + 1) << "one sample a column";
    // What each step painted is what a whole new picture shows: the line where it is, none where
    // it was.
    const CPoint from = ImagePoint(pView, 850, 460);
    const CPoint to(below.x + 8, below.y + 8);
    const std::vector<COLORREF> held = HeldBetween(pView, from, to);
    const TourPicture_t shown = Shown(pView);
    EXPECT_TRUE(shown.ShowsSomething());
    EXPECT_EQ(HeldBetween(pView, from, to), held) << "the dragged line left a trail or was not drawn whole";
    MouseAt(pView, WM_LBUTTONUP, below);
    EXPECT_FALSE(pView->IsDragging());
}
