#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Topo.h"

#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/Module.h"
#include "resources/Resource.h"
#include "shell/ZoltToolBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The tools of the general screen's bar on a simulated acquisition of a 500 nm scan.
class GeneralScreenToolsTour : public TourTest
{
protected:
    static constexpr int GENERAL_SCREEN_SIDE = 760;
    ::testing::AssertionResult StartScan()
    {
        if (auto result = Start(); !result)
            return result;
        if (auto result = StartSimulatedAcquisition(); !result)
            return result;
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        if (!Screen() || !pFrame || !pFrame->m_pTopoDlgBar)
            return ::testing::AssertionFailure() << "no general screen or scan bar";
        // Wide enough for the whole bar, as a user drags the window's edge.
        if (auto result = Do("the general screen made wide",
                             [this]
                             {
                                 tour_input::Resize(Screen()->GetParentFrame(), GENERAL_SCREEN_SIDE,
                                                    GENERAL_SCREEN_SIDE);
                                 return ::testing::AssertionSuccess();
                             });
            !result)
            return result;
        const CTourControls control(pFrame->m_pTopoDlgBar, "the Control bar");
        if (auto result = control.Type(IDC_EDIT_TOPO_SIZE, "500"); !result)
            return result;
        return control.Press(IDSEND);
    }
    CGeneralScreenView* Screen() const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    // The client point at fractions of window 0's image.
    POINT At(double u, double v) const
    {
        const RECT image = Screen()->GetImageRect(0);
        return {image.left + static_cast<LONG>(std::lround((image.right - image.left) * u)),
                image.top + static_cast<LONG>(std::lround((image.bottom - image.top) * v))};
    }
    ::testing::AssertionResult ClickAt(double u, double v)
    {
        const POINT point = At(u, v);
        return Do("a click in the general screen's image",
                  [this, point]
                  {
                      tour_input::Click(Screen(), &point);
                      return ::testing::AssertionSuccess();
                  });
    }
    ::testing::AssertionResult MoveTo(double u, double v)
    {
        const POINT point = At(u, v);
        return Do("the mouse over the general screen's image",
                  [this, point]
                  {
                      tour_input::MoveMouse(Screen(), &point);
                      return ::testing::AssertionSuccess();
                  });
    }
    ::testing::AssertionResult RightClick()
    {
        return Do("a right click in the general screen",
                  [this]
                  {
                      const POINT point = At(0.5, 0.5);
                      Screen()->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
                      return ::testing::AssertionSuccess();
                  });
    }
    int Points() const { return Screen()->GetAcquisitionPoints()->GetNumberOfPoints(); }
    static double Size() { return GetTopo() ? GetTopo()->GetSize() : -1.0; }
};
} // namespace

TEST_F(GeneralScreenToolsTour, MeasureReadsDistancesCentreMovesTheScanZoomTakesTheSquareAndScanLinePicksALine)
{
    ASSERT_TRUE(StartScan());
    ASSERT_DOUBLE_EQ(Size(), 500.0);

    // Measure: from a quarter of the image to three quarters, about 250 nm; the right button ends it.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_MEASURE));
    EXPECT_TRUE(Screen()->GetTool(MOUSE_TOOL_MEASURE).IsActive());
    // Its readouts take pane 1 over from the prompt as soon as the mouse moves.
    ASSERT_TRUE(ClickAt(0.25, 0.5));
    EXPECT_EQ(StatusPane(1).Left(14), "Matrix Point: ") << StatusPane(1).GetString();
    ASSERT_TRUE(MoveTo(0.75, 0.5));
    EXPECT_EQ(StatusPane(4).Left(10), "Module: 25") << StatusPane(4).GetString();
    EXPECT_NE(StatusPane(4).Find(" nm"), -1) << StatusPane(4).GetString();
    ASSERT_TRUE(ClickAt(0.75, 0.5));
    ASSERT_TRUE(MoveTo(0.75, 0.25));
    EXPECT_EQ(StatusPane(3), "Angle: 90 Degrees");
    ASSERT_TRUE(RightClick());
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_MEASURE).IsActive());
    EXPECT_EQ(StatusPane(4), "");

    // Centre: a click right of the middle moves the scan's X offset that way.
    const double lfXOffset = GetXOffset();
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_CENTER));
    EXPECT_EQ(StatusPane(1), "Select Center (Right Button to Cancel)");
    ASSERT_TRUE(ClickAt(0.75, 0.5));
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_CENTRE).IsActive());
    EXPECT_TRUE(WaitFor("the new centre", [lfXOffset] { return std::abs(GetXOffset() - lfXOffset) > 50.0; }))
        << GetXOffset();
    EXPECT_DOUBLE_EQ(Size(), 500.0);

    // Zoom: the centre, then a corner a quarter of the image away: half the size.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    EXPECT_EQ(StatusPane(1), "Select Center (Right Button to Cancel)");
    ASSERT_TRUE(ClickAt(0.5, 0.5));
    EXPECT_EQ(StatusPane(1), "Select Corner (Right Button to Cancel)");
    ASSERT_TRUE(MoveTo(0.75, 0.6));
    EXPECT_EQ(StatusPane(4).Left(8), "Size: 25") << StatusPane(4).GetString();
    ASSERT_TRUE(ClickAt(0.75, 0.6));
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_ZOOM).IsActive());
    EXPECT_TRUE(WaitFor("the zoomed scan", [] { return std::abs(Size() - 250.0) < 5.0; })) << Size();

    // A zoom given up with the right button changes nothing.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    ASSERT_TRUE(ClickAt(0.5, 0.5));
    ASSERT_TRUE(RightClick());
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_ZOOM).IsActive());
    EXPECT_NEAR(Size(), 250.0, 5.0);

    // Scan Line: the hand with the cross reads the line under it; a click sends the tip there, and
    // the image's top edge is line 0.
    const HCURSOR hHandCross = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_CURSOR_HAND_CROSS));
    ASSERT_NE(hHandCross, nullptr);
    const int iLines = GetDsp()->m_iNumPoints.load();
    for (const auto& [lfV, iLine] : {std::pair{0.75, iLines * 3 / 4}, std::pair{0.0, 0}})
    {
        ASSERT_TRUE(ToolBarButton(ID_CHANNELS_SCAN_LINE));
        EXPECT_EQ(StatusPane(1), "Select Point (Right Button to Cancel)");
        ASSERT_TRUE(MoveTo(0.5, lfV));
        EXPECT_EQ(GetWindowCursor(Screen()->GetSafeHwnd()), hHandCross);
        EXPECT_EQ(StatusPane(2), CString(("Scan Line: " + std::to_string(iLine)).c_str()));
        ASSERT_TRUE(ClickAt(0.5, lfV));
        EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_SCAN_LINE).IsActive());
        EXPECT_EQ(GetDsp()->m_iNumPointScanLine.load(), iLine);
        EXPECT_EQ(StatusPane(2), "");
        EXPECT_EQ(GetWindowCursor(Screen()->GetSafeHwnd()), nullptr) << "the hand stayed after the tool";
    }

    // On the paused scan the measure's band shows over the image and goes with the tool.
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    const TourPicture_t before = Shown(Screen());
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_MEASURE));
    ASSERT_TRUE(ClickAt(0.2, 0.3));
    ASSERT_TRUE(MoveTo(0.8, 0.7));
    const TourPicture_t during = Shown(Screen());
    ASSERT_EQ(during.arrPixels.size(), before.arrPixels.size());
    std::size_t nChanged = 0;
    for (std::size_t i = 0; i < before.arrPixels.size(); ++i)
        nChanged += before.arrPixels[i] != during.arrPixels[i] ? 1 : 0;
    EXPECT_GT(nChanged, 100U) << "no band drawn";
    ASSERT_TRUE(RightClick());
    EXPECT_EQ(Shown(Screen()).arrPixels, before.arrPixels) << "the band stayed after the tool";
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_STOP_GO));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(GeneralScreenToolsTour, AcquisitionPointsAreAddedAsAGridALineAndByClicksThenSavedRemovedAndLoaded)
{
    ASSERT_TRUE(StartScan());
    CZoltToolBar* pBar = Screen()->GetToolBar();
    ASSERT_NE(pBar, nullptr);
    EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONENABLED, ID_POINTS_LAYER_ADD_GRID, 0))
        << "the points are hidden";
    ASSERT_TRUE(WaitFor("Show Points enabled for the 500 nm scan", [pBar]
                        { return pBar->SendMessage(TB_ISBUTTONENABLED, ID_POINTS_LAYER_SHOW, 0) != 0; }));
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_SHOW));
    EXPECT_TRUE(Screen()->IsPointsLayerShown());

    // A 3 x 3 grid over the 500 nm scan: its first point a quarter in from the top left.
    OnDialog("New N x N grid",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "3"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_ADD_GRID));
    ASSERT_EQ(Points(), 9);
    EXPECT_DOUBLE_EQ(Screen()->GetAcquisitionPoints()->GetPoint(0).x, -125.0);
    EXPECT_DOUBLE_EQ(Screen()->GetAcquisitionPoints()->GetPoint(0).y, 125.0);
    // 32 x 32 does not fit beside them.
    OnDialog("New N x N grid",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "32"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("Total number of points is limited to 1000", IDOK);
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_ADD_GRID));
    EXPECT_EQ(Points(), 9);

    // A line: a count that is no number is refused; then 4 points between two clicks.
    OnDialog("New line",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "abc"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnBox("At least 2 points are needed", IDOK);
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_ADD_LINE));
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_ADD_LINE).IsActive());
    OnDialog("New line",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "4"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_ADD_LINE));
    EXPECT_EQ(StatusPane(1), "Select first point (Right Button to Cancel)");
    ASSERT_TRUE(ClickAt(0.1, 0.9));
    EXPECT_EQ(StatusPane(1), "Select second point (Right Button to Cancel)");
    ASSERT_TRUE(MoveTo(0.5, 0.9));
    ASSERT_TRUE(ClickAt(0.9, 0.9));
    ASSERT_EQ(Points(), 13);
    EXPECT_LT(Screen()->GetAcquisitionPoints()->GetPoint(9).x,
              Screen()->GetAcquisitionPoints()->GetPoint(12).x);
    EXPECT_LT(Screen()->GetAcquisitionPoints()->GetPoint(9).y, -150.0) << "near the bottom of the scan";

    // Points one click each until the right button.
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_ADD_POINT));
    EXPECT_EQ(StatusPane(1), "Select point (Right Button to Cancel)");
    ASSERT_TRUE(ClickAt(0.5, 0.5));
    ASSERT_TRUE(ClickAt(0.6, 0.4));
    EXPECT_EQ(Points(), 15);
    ASSERT_TRUE(RightClick());
    EXPECT_FALSE(Screen()->GetTool(MOUSE_TOOL_ADD_POINT).IsActive());
    EXPECT_NEAR(Screen()->GetAcquisitionPoints()->GetPoint(13).x, 0.0, 5.0);

    // Numbered, saved, removed and loaded back.
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_SHOW_ORDER));
    EXPECT_TRUE(Screen()->IsPointsOrderShown());
    const std::filesystem::path file = DataFolder() / "points.txt";
    OnFileDialog(PathText(file));
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_SAVE));
    ASSERT_TRUE(std::filesystem::exists(file));
    CParametersFile saved;
    ASSERT_TRUE(saved.ReadFromFile(PathText(file)));
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_REMOVE_POINTS));
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(pBar->SendMessage(TB_ISBUTTONENABLED, ID_POINTS_LAYER_REMOVE_POINTS, 0));
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_SHOW));
    EXPECT_FALSE(Screen()->IsPointsLayerShown());
    OnFileDialog(PathText(file));
    ASSERT_TRUE(ToolBarButton(ID_POINTS_LAYER_LOAD));
    EXPECT_EQ(Points(), 15);
    EXPECT_TRUE(Screen()->IsPointsLayerShown()) << "loaded points are shown";
    EXPECT_DOUBLE_EQ(Screen()->GetAcquisitionPoints()->GetPoint(0).x, -125.0);

    // A smaller scan keeps only the points inside it.
    const CTourControls control(App()->GetMainDAFrame()->m_pTopoDlgBar, "the Control bar");
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "100"));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(WaitFor("the 100 nm scan", [] { return Size() == 100.0; }));
    EXPECT_GE(Points(), 1);
    EXPECT_LT(Points(), 15);
    for (int i = 0; i < Points(); ++i)
        EXPECT_LE(std::abs(Screen()->GetAcquisitionPoints()->GetPoint(i).x), 50.0) << i;
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
