#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ButtonXYPosition.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// View > Position's XY picture on the simulated board and unit: the microscopist sees the scan
// area in the scanner's range and picks a new centre, size or angle with the mouse.
class PositionWindowTour : public TourTest
{
protected:
    // The acquisition with a scan of 2000 nm, and the position window open.
    void OpenWithAScan()
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        CTopoDlgBar* pBar = GetTopoDlgBar();
        ASSERT_NE(pBar, nullptr);
        const CTourControls control(pBar, CTopoDlgBar::CAPTION);
        ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "2000"));
        ASSERT_TRUE(control.Press(IDSEND));
        ASSERT_TRUE(Menu("View/Position"));
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        ASSERT_NE(pFrame, nullptr);
        m_pView = pFrame->m_pPositionView;
        ASSERT_NE(m_pView, nullptr);
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    CButtonXYPosition& Picture() const { return m_pView->GetXYButton(); }
    SIZE PictureSize() const
    {
        CRect rc;
        Picture().GetClientRect(&rc);
        return {rc.Width(), rc.Height()};
    }
    static CPosition Current()
    {
        CPosition position;
        GetTopo()->GetPosition(&position);
        return position;
    }
    static CButtonXYPosition::Geometry_t Geometry(const CPosition& position)
    {
        CButtonXYPosition::Geometry_t geometry;
        EXPECT_TRUE(CButtonXYPosition::GetGeometry(position, &geometry));
        return geometry;
    }
    // The pick is made as the user does: the mouse moved to the point, then clicked there.
    static void PickAt(CWnd* pWnd, CPoint point)
    {
        tour_input::MoveMouse(pWnd, &point);
        tour_input::Click(pWnd, &point);
    }

    CPositionView* m_pView = nullptr;
};

bool Holds(const TourPicture_t& picture, COLORREF crColor)
{
    for (const COLORREF crPixel : picture.arrPixels)
        if (crPixel == crColor)
            return true;
    return false;
}
} // namespace

TEST_F(PositionWindowTour, ThePictureShowsTheScanAreaAndFollowsTheScanBarsOffsets)
{
    OpenWithAScan();
    ASSERT_NE(m_pView, nullptr);
    EXPECT_TRUE(Picture().IsWindowVisible());
    CButtonXYPosition::Quad_t before;
    ASSERT_TRUE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_SQUARE, &before));
    // The square's pens (its first edge blue, the others purple) and the green margin.
    EXPECT_TRUE(WaitForPicture(&Picture(), "the scan square drawn",
                               [](const TourPicture_t& picture) {
                                   return Holds(picture, RGB(0, 70, 255)) && Holds(picture, RGB(225, 0, 225));
                               }));

    // The scan window moved from the scan bar: the square follows.
    CTopoDlgBar* pBar = GetTopoDlgBar();
    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_XOFF, "1500"));
    ASSERT_TRUE(control.Press(IDSEND));
    EXPECT_TRUE(
        WaitFor("the scan window moved", [] { return GetScanningOffsets()->GetXOffset() == 1500.0; }));
    CButtonXYPosition::Quad_t after;
    ASSERT_TRUE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_SQUARE, &after));
    EXPECT_GT(after[0].x, before[0].x);
    EXPECT_EQ(after[0].y, before[0].y);
    const CPoint centre = CButtonXYPosition::GetCentre(Geometry(Current()), Current(), PictureSize());
    EXPECT_TRUE(WaitForPicture(&Picture(), "the square drawn at its new place",
                               [&](const TourPicture_t& picture)
                               {
                                   // The purple edges run through the new corners.
                                   return after[1].x < picture.cx && after[1].y < picture.cy &&
                                          picture.At(after[1].x, (after[1].y + after[2].y) / 2) ==
                                              RGB(225, 0, 225);
                               }))
        << centre.x;
    Finish();
}

TEST_F(PositionWindowTour, MoveResizeAndRotatePickTheScanWithTheMouseAndEscapeCancels)
{
    OpenWithAScan();
    ASSERT_NE(m_pView, nullptr);
    const SIZE client = PictureSize();

    // Move: the centre goes where the mouse is clicked.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_MOVE));
    EXPECT_EQ(Picture().GetInteraction(), CButtonXYPosition::PICK_CENTRE);
    EXPECT_EQ(StatusPane(1), "Move cursor to select center (Right button to cancel)");
    CPosition area = Current();
    const CButtonXYPosition::Geometry_t geometry = Geometry(area);
    const CPoint centre = CButtonXYPosition::GetCentre(geometry, area, client);
    const CPoint target(centre.x + 20, centre.y - 15);
    double lfX = 0.0;
    double lfY = 0.0;
    CButtonXYPosition::GetOffsetsAt(geometry, client, target, &lfX, &lfY);
    PickAt(&Picture(), target);
    EXPECT_EQ(Picture().GetInteraction(), CButtonXYPosition::PICK_NONE);
    EXPECT_TRUE(WaitFor("the scan centred on the click",
                        [&]
                        {
                            return std::fabs(GetScanningOffsets()->GetXOffset() - lfX) < 0.5 &&
                                   std::fabs(GetScanningOffsets()->GetYOffset() - lfY) < 0.5;
                        }))
        << GetScanningOffsets()->GetXOffset() << " " << lfX;
    EXPECT_GT(lfX, 0.0);
    EXPECT_GT(lfY, 0.0);
    EXPECT_EQ(StatusPane(1), "");

    // Resize: a corner under the cursor, no larger than the scanner allows there.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_RESIZE));
    EXPECT_EQ(Picture().GetInteraction(), CButtonXYPosition::PICK_SIZE);
    area = Current();
    const CPoint newCentre = CButtonXYPosition::GetCentre(Geometry(area), area, client);
    const double lfOldSize = area.m_lfSize;
    const CButtonXYPosition::Quad_t square = CButtonXYPosition::GetScanSquare(Geometry(area), area, client);
    // Halfway from the centre to the handle: half the size.
    PickAt(&Picture(), CPoint((newCentre.x + square[2].x) / 2, (newCentre.y + square[2].y) / 2));
    EXPECT_TRUE(WaitFor("the scan resized",
                        [&] { return std::fabs(GetTopo()->GetSize() - lfOldSize / 2.0) < lfOldSize * 0.1; }))
        << GetTopo()->GetSize();

    // Rotate: turning the handle clockwise on screen raises the angle.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_ROTATE));
    EXPECT_EQ(Picture().GetInteraction(), CButtonXYPosition::PICK_ANGLE);
    area = Current();
    const double lfOldAngle = area.m_lfAngle;
    const CButtonXYPosition::Quad_t turned = CButtonXYPosition::GetScanSquare(Geometry(area), area, client);
    // The handle at the top right; the second corner is a quarter turn clockwise.
    PickAt(&Picture(), turned[1]);
    EXPECT_TRUE(WaitFor("the scan turned", [&] { return GetTopo()->m_lfAngle > lfOldAngle + 1.0; }))
        << GetTopo()->m_lfAngle;

    // Escape ends a pick without a change.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_MOVE));
    const double lfKeptX = GetScanningOffsets()->GetXOffset();
    const CPoint elsewhere(client.cx / 2 - 30, client.cy / 2 + 30);
    tour_input::MoveMouse(&Picture(), &elsewhere);
    EXPECT_TRUE(Picture().HasPending());
    tour_input::PressKey(&Picture(), VK_ESCAPE);
    EXPECT_TRUE(WaitFor("the pick cancelled", [&] { return Picture().GetInteraction() == 0; }));
    EXPECT_FALSE(Picture().HasPending());
    EXPECT_EQ(GetScanningOffsets()->GetXOffset(), lfKeptX);
    Finish();
}
