#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Position.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ButtonXYPosition.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenView.h"
#include "console/Layer.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "platform/ui/MDIChildWnd.h"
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

    // A size typed in the scan bar shows as the pending square before Update.
    CTopoDlgBar* pBar = GetTopoDlgBar();
    const CTourControls control(pBar, CTopoDlgBar::CAPTION);
    CButtonXYPosition::Quad_t pending;
    EXPECT_FALSE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_PENDING_SQUARE, &pending));
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "1000"));
    ASSERT_TRUE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_PENDING_SQUARE, &pending));
    EXPECT_GT(pending[0].x, before[0].x) << "half the size, inside the present square";
    EXPECT_LT(pending[2].x, before[2].x);

    // The scan window moved from the scan bar: the square follows, and nothing is pending.
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "2000"));
    ASSERT_TRUE(control.Type(IDC_XOFF, "1500"));
    ASSERT_TRUE(control.Press(IDSEND));
    EXPECT_TRUE(
        WaitFor("the scan window moved", [] { return GetScanningOffsets()->GetXOffset() == 1500.0; }));
    CButtonXYPosition::Quad_t after;
    ASSERT_TRUE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_SQUARE, &after));
    EXPECT_GT(after[0].x, before[0].x);
    EXPECT_EQ(after[0].y, before[0].y);
    EXPECT_FALSE(Picture().GetFigureCorners(CButtonXYPosition::FIGURE_PENDING_SQUARE, &pending));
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

TEST_F(PositionWindowTour, APausedScanMarksTheTipAndTheMouseDragsItToANewPlace)
{
    OpenWithAScan();
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    auto* pScreen = dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0));
    ASSERT_NE(pScreen, nullptr);
    ASSERT_TRUE(Activate(dynamic_cast<CMDIChildWnd*>(pScreen->GetParentFrame())));
    const CLayer* pTipLayer = pScreen->FindLayer(LAYER_KIND_TIP, 0);
    ASSERT_NE(pTipLayer, nullptr);
    EXPECT_FALSE(pTipLayer->IsActive()) << "the scan arrow shows while scanning";

    // Stop: the tip waits at the middle of its line, marked.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    CMicro* pMicro = GetMicro();
    ASSERT_TRUE(pMicro->IsPaused());
    ASSERT_TRUE(WaitFor("the tip marked", [&] { return pScreen->IsTipMarked(); }));
    EXPECT_TRUE(pTipLayer->IsActive());
    EXPECT_FALSE(pScreen->FindLayer(LAYER_KIND_ARROW, 0)->IsActive());

    // The marker dragged 40 pixels right and 30 up: the tip goes there.
    const RECT cell = pScreen->GetLayerRect(0);
    const CPoint tip = pScreen->GetTipPoint();
    const CPoint from(cell.left + tip.x, cell.top + tip.y);
    const CPoint to(from.x + 40, from.y - 30);
    double lfX = 0.0;
    double lfY = 0.0;
    ASSERT_TRUE(pScreen->CellToScanNm(CPoint(tip.x + 40, tip.y - 30), &lfX, &lfY));
    const POINT before = pMicro->GetCurrentPoint();
    ASSERT_TRUE(Do("the tip marker dragged",
                   [&]() -> ::testing::AssertionResult
                   {
                       tour_input::Drag(pScreen, from, to);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_FALSE(pScreen->IsTipDragging());
    const POINT after = pMicro->GetCurrentPoint();
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.y, before.y) << "up on the screen is up in the scan";
    EXPECT_NEAR(pMicro->XDACToNanometers(after.x), lfX, 1.0);
    EXPECT_NEAR(pMicro->YDACToNanometers(after.y), lfY, 1.0);
    ASSERT_TRUE(WaitFor("the marker at the new place",
                        [&] { return std::abs(pScreen->GetTipPoint().x - (tip.x + 40)) <= 1; }));
    EXPECT_LE(std::abs(pScreen->GetTipPoint().y - (tip.y - 30)), 1);
    // A press away from the marker moves nothing.
    const CPoint away(from.x - 100, from.y + 100);
    tour_input::Click(pScreen, &away);
    EXPECT_EQ(pMicro->GetCurrentPoint().x, after.x);

    // Go: the scan takes over again and the arrow comes back.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    EXPECT_FALSE(pMicro->IsPaused());
    EXPECT_TRUE(WaitFor("the arrow back", [&] { return !pTipLayer->IsActive(); }));
    Finish();
}
