#include <gtest/gtest.h>

#include <cmath>

#include "data/Curve.h"
#include "data/CurveHistogram.h"
#include "platform/ui/MDIChildWnd.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace
{
// The curve window's three mouse tools driven by the mouse itself: the distance crosses dragged by
// their grips, the point cross following the mouse, the zoom rectangle dragged over the plot.
class CurveMouseToolsTour : public TourTest
{
protected:
    // The I(V) curve y = V² over -1 .. 1 V in its window, in front.
    CCurveView* OpenParabola()
    {
        if (!tour_files::WriteCurve(DataFolder() / "curve.iv.cur") ||
            !Start({(DataFolder() / "curve.iv.cur").string()}) || !Activate("curve.iv.cur"))
            return nullptr;
        return dynamic_cast<CCurveView*>(ViewOf(WindowTitled("curve.iv.cur")));
    }
    static int PlotMiddleY(const CCurveView* pView)
    {
        return static_cast<int>(
            std::lround(pView->ValueToPixel(0.0, 0.5, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET).y));
    }
};
} // namespace

// The crosses start at a fifth and four fifths of the range; cross 2 dragged by its grip beyond
// the plot stops at the plot's end, and the readout follows: 1.6 V and 0.64 nA from -0.6 V to 1 V,
// and the area under the curve between them.
TEST_F(CurveMouseToolsTour, TheDistanceCrossesAreDraggedByTheirGripsAndTheReadoutFollows)
{
    CCurveView* pView = OpenParabola();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    ASSERT_TRUE(Menu("Process/Measure distance"));
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    EXPECT_NEAR(pView->GetCrossValue(1), -0.6, 1e-2);
    EXPECT_NEAR(pView->GetCrossValue(2), 0.6, 1e-2);
    EXPECT_EQ(StatusPane(0), "Select a cross and click it");

    const int gripY = (pView->GetGripTop() + pView->GetGripBottom()) / 2;
    const POINT from{static_cast<int>(std::lround(pView->GetCrossPixel(2))), gripY};
    const POINT to{pView->GetPlotRight() + 3, gripY};
    ASSERT_TRUE(Do("drag cross 2 beyond the plot's end",
                   [&]
                   {
                       tour_input::Drag(pView, from, to);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pView->GetMeasureDistanceState(), 11) << "the release ends the drag";
    EXPECT_EQ(pView->GetCrossPixel(2), pView->GetPlotRight());
    EXPECT_NEAR(pView->GetCrossValue(2), 1.0, 1e-9);
    EXPECT_GE(StatusPane(1).Find("Distances: (1.6"), 0) << StatusPane(1).GetString();
    EXPECT_GE(StatusPane(1).Find("V, 0.64"), 0) << StatusPane(1).GetString();
    // The trapezoids under V² from -0.6 to 1 V: 0.408 (0.405 exactly), whatever pixel cross 1 took.
    EXPECT_GE(StatusPane(1).Find("Area: 0.4"), 0) << StatusPane(1).GetString();

    // A press beside the grips selects nothing; the command again takes the crosses away.
    const POINT beside{(pView->GetPlotLeft() + pView->GetPlotRight()) / 2, PlotMiddleY(pView)};
    ASSERT_TRUE(Do("drag beside the grips",
                   [&]
                   {
                       tour_input::Drag(pView, beside, POINT{beside.x + 40, beside.y});
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NEAR(pView->GetCrossValue(2), 1.0, 1e-9);
    ASSERT_TRUE(Menu("Process/Measure distance"));
    EXPECT_EQ(pView->GetMeasureDistanceState(), 0);
    EXPECT_EQ(StatusPane(1), "");
}

// The point cross reads the curve's value under the mouse; a zoom dragged over the middle half
// of the plot opens that part as a curve of its own, the window's curve staying whole.
TEST_F(CurveMouseToolsTour, ThePointCrossReadsUnderTheMouseAndAZoomRectangleOpensThePart)
{
    CCurveView* pView = OpenParabola();
    ASSERT_NE(pView, nullptr) << WindowTitles();
    ASSERT_TRUE(Menu("Process/Measure point"));
    EXPECT_EQ(pView->GetMeasurePointState(), 2);
    const POINT half{static_cast<int>(std::lround(
                         pView->ValueToPixel(0.5, 0.25, CCurveView::AXIS_BOTH, CCurveView::SCALE_AS_SET).x)),
                     PlotMiddleY(pView)};
    ASSERT_TRUE(Do("move the mouse to 0.5 V",
                   [&]
                   {
                       tour_input::MoveMouse(pView, &half);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_GE(StatusPane(1).Find("Point: (0.5"), 0) << StatusPane(1).GetString();
    EXPECT_EQ(StatusPane(0), "Move the mouse for measuring points");

    // The zoom stops the point tool.
    const size_t nWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Zoom"));
    EXPECT_EQ(pView->GetMeasurePointState(), 0);
    const int left = pView->GetPlotLeft();
    const int width = pView->GetPlotRight() - left;
    const POINT from{left + width / 4, PlotMiddleY(pView)};
    const POINT to{left + 3 * width / 4, PlotMiddleY(pView) + 20};
    ASSERT_TRUE(Do("drag the zoom rectangle",
                   [&]
                   {
                       tour_input::Drag(pView, from, to);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_EQ(pView->GetZoomState(), CCurveView::ZOOM_IDLE);
    ASSERT_EQ(Windows().size(), nWindows + 1) << WindowTitles();
    EXPECT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 21) << "the zoom is a new curve";
    const auto* pZoomed = dynamic_cast<CCurveView*>(ActiveView());
    ASSERT_NE(pZoomed, nullptr);
    ASSERT_NE(pZoomed, pView);
    const CCurve* pPart = pZoomed->GetCurve();
    EXPECT_LT(pPart->GetNumberOfPoints(0), 21);
    EXPECT_GE(pPart->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), -0.6);
    EXPECT_LE(pPart->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), 0.6);
}

// A histogram's distance crosses count the events between them: one event in each bin of 0.5 nm
// over 0 .. 10 nm, the crosses at 2 nm and 8 nm hold 13 (the bins under them included); cross 2
// dragged to the plot's end, at 10 nm, holds 4 more.
TEST_F(CurveMouseToolsTour, AHistogramsCrossesCountTheEventsBetweenThem)
{
    CCurveHistogram histogram("nm", "", 0);
    histogram.SetSize(1, 21, true);
    for (int i = 0; i < 21; ++i)
        histogram.SetPoint(0, i, 0.5 * i, 1.0);
    histogram.UpdateLimits(false);
    ASSERT_TRUE(histogram.SaveToFile((DataFolder() / "heights.dst.cur").string().c_str()));
    ASSERT_TRUE(Start({(DataFolder() / "heights.dst.cur").string()}));
    ASSERT_TRUE(Activate("heights.dst.cur"));
    auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled("heights.dst.cur")));
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pView->GetCurve()->IsCurveHistogram());

    ASSERT_TRUE(Menu("Process/Measure distance"));
    ASSERT_EQ(pView->GetMeasureDistanceState(), 11);
    EXPECT_NEAR(pView->GetCrossValue(1), 2.0, 1e-9);
    EXPECT_NEAR(pView->GetCrossValue(2), 8.0, 1e-9);
    EXPECT_GE(StatusPane(3).Find("Number of events between lines: 13"), 0) << StatusPane(3).GetString();

    const int gripY = (pView->GetGripTop() + pView->GetGripBottom()) / 2;
    const POINT from{static_cast<int>(std::lround(pView->GetCrossPixel(2))), gripY};
    const POINT to{pView->GetPlotRight() + 3, gripY};
    ASSERT_TRUE(Do("drag cross 2 to the plot's end",
                   [&]
                   {
                       tour_input::Drag(pView, from, to);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_NEAR(pView->GetCrossValue(2), 10.0, 1e-9);
    EXPECT_GE(StatusPane(3).Find("Number of events between lines: 17"), 0) << StatusPane(3).GetString();

    ASSERT_TRUE(Menu("Process/Measure distance"));
    EXPECT_EQ(pView->GetMeasureDistanceState(), 0);
    EXPECT_EQ(StatusPane(1), "");
}
