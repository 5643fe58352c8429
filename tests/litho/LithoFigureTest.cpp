#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/MemoryCanvas.h"
#include "common/ProcessLogTest.h"
#include "foundation/SymbolTable.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstLine.h"
#include "litho/instructions/LithoInstMultiline.h"
#include "litho/instructions/LithoInstPoint.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr int SIDE = 101;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF NEW_COLOR = RGB(0, 0, 255);
constexpr COLORREF SELECTED_COLOR = RGB(255, 0, 0);
constexpr COLORREF EXECUTED_COLOR = RGB(0, 160, 0);

// A white bitmap of SIDE pixels that shows a design of 100 nm: a pixel per nm, the origin at 50, 50.
class CCanvas : public CMemoryCanvas
{
public:
    CCanvas() : CMemoryCanvas(SIDE, SIDE, WHITE) {}

    void Draw(CLithoInstruction& figure)
    {
        const CRealPoint extent(100.0, 100.0);
        figure.Draw(&m_dc, SIZE{SIDE, SIDE}, POINT{0, 0}, &extent, 1);
    }
    int Count(COLORREF color) const
    {
        int count = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                count += m_dc.GetPixel(x, y) == color;
        return count;
    }
};

std::unique_ptr<CLithoInstLine> Line(double x0, double y0, double x1, double y1)
{
    auto pLine = std::make_unique<CLithoInstLine>();
    pLine->SetStartPoint(x0, y0);
    pLine->SetEndPoint(x1, y1);
    return pLine;
}

// A lithography of 100 nm, where 5 nm is the hit tolerance, and its design view.
class LithoFigureTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        m_settings.SetSize(CMeasure(100.0, "nm"));
        SetLithoSettings(&m_settings);
        m_view.SetClientRect(RECT{0, 0, SIDE, SIDE});
        m_view.SetDesignSize(m_settings.GetSize());
        SetLithoDesignView(&m_view);
        SetLithoCodeManager(&m_manager);
    }
    void TearDown() override
    {
        SetLithoSettings(nullptr);
        SetLithoDesignView(nullptr);
        SetLithoCodeManager(nullptr);
        ProcessLogTest::TearDown();
    }

    CLithoSettings m_settings;
    CLithoDesignView m_view;
    CLithoCodeManager m_manager;
};
} // namespace

TEST_F(LithoFigureTest, FiguresDrawInTheColourOfTheirState)
{
    CCanvas canvas;
    const auto pLine = Line(-40.0, 0.0, 40.0, 0.0);
    canvas.Draw(*pLine);
    EXPECT_EQ(canvas.At(10, 50), NEW_COLOR);
    EXPECT_EQ(canvas.At(50, 50), NEW_COLOR);
    EXPECT_EQ(canvas.At(89, 50), NEW_COLOR);
    EXPECT_EQ(canvas.At(50, 49), WHITE);
    EXPECT_EQ(canvas.At(5, 50), WHITE);
    pLine->SetExecuted(true);
    canvas.Draw(*pLine);
    EXPECT_EQ(canvas.At(50, 50), EXECUTED_COLOR);
    pLine->SetSelected(true);
    canvas.Draw(*pLine);
    EXPECT_EQ(canvas.At(50, 50), SELECTED_COLOR);

    // A plus sign 3 wide around (0, 30), in pixels (50, 20); the pen ends on it.
    CCanvas points;
    CLithoInstPoint point;
    point.SetPosition(0.0, 30.0);
    points.Draw(point);
    EXPECT_EQ(points.At(50, 20), NEW_COLOR);
    EXPECT_EQ(points.At(49, 20), NEW_COLOR);
    EXPECT_EQ(points.At(51, 20), NEW_COLOR);
    EXPECT_EQ(points.At(50, 19), NEW_COLOR);
    EXPECT_EQ(points.At(50, 21), NEW_COLOR);
    EXPECT_EQ(points.At(49, 19), WHITE);
    EXPECT_EQ(points.Count(NEW_COLOR), 5);

    // A MoveTo, and figures whose points the design cannot evaluate, draw nothing.
    CCanvas nothing;
    CLithoInstLine moveTo;
    moveTo.SetStartPoint(10.0, 10.0);
    nothing.Draw(moveTo);
    CLithoInstPoint variable;
    variable.SetPositionExpressions(NewVariableMember(3, "n"), NewFloatMember(0.0));
    nothing.Draw(variable);
    EXPECT_EQ(nothing.Count(WHITE), SIDE * SIDE);
}

TEST_F(LithoFigureTest, HitTestsSelectWithinTheTolerance)
{
    const auto pLine = Line(-40.0, 0.0, 40.0, 0.0);
    EXPECT_DOUBLE_EQ(pLine->HitTest(CRealPoint(0.0, 3.0), nullptr, false), 3.0);
    EXPECT_TRUE(pLine->IsSelected());
    EXPECT_EQ(pLine->HitTest(CRealPoint(0.0, 6.0), nullptr, false), -1.0);
    EXPECT_FALSE(pLine->IsSelected());

    // A line without begin starts where the one before ended, and hands its end on.
    CLithoInstLine continuing;
    continuing.SetEndPoint(40.0, 40.0);
    EXPECT_EQ(continuing.HitTest(CRealPoint(40.0, 20.0), nullptr, false), -1.0);
    CRealPoint previous(40.0, 0.0);
    EXPECT_DOUBLE_EQ(continuing.HitTest(CRealPoint(41.0, 20.0), &previous, false), 1.0);
    EXPECT_EQ(previous, CRealPoint(40.0, 40.0));

    CLithoInstPoint point;
    point.SetPosition(10.0, 10.0);
    EXPECT_DOUBLE_EQ(point.HitTest(CRealPoint(13.0, 14.0), nullptr, false), 5.0);
    EXPECT_TRUE(point.IsSelected());
    CLithoInstPoint variable;
    variable.SetPositionExpressions(NewVariableMember(3, "n"), NewFloatMember(0.0));
    EXPECT_EQ(variable.HitTest(CRealPoint(0.0, 0.0), nullptr, false), -1.0);

    // Rectangles take whole figures, corners in either order; a point's far edge is left out.
    EXPECT_DOUBLE_EQ(pLine->SelectInRect(CRealPoint(-50.0, 10.0), CRealPoint(50.0, -10.0), nullptr, false),
                     std::sqrt(200.0));
    EXPECT_TRUE(pLine->IsSelected());
    EXPECT_EQ(pLine->SelectInRect(CRealPoint(-30.0, 10.0), CRealPoint(50.0, -10.0), nullptr, false), -1.0);
    EXPECT_DOUBLE_EQ(point.SelectInRect(CRealPoint(10.0, 10.0), CRealPoint(20.0, 20.0), nullptr, false), 0.0);
    EXPECT_EQ(point.SelectInRect(CRealPoint(0.0, 0.0), CRealPoint(10.0, 20.0), nullptr, false), -1.0);

    // In a block the nearest child alone is selected when the selection is exclusive.
    CLithoInstBlock block;
    block.AddChild(Line(-40.0, 0.0, 40.0, 0.0).release());
    block.AddChild(Line(-40.0, 2.0, 40.0, 2.0).release());
    EXPECT_EQ(block.HitTest(CRealPoint(0.0, 1.5), nullptr, true), -1.0);
    EXPECT_FALSE(block.GetChild(0)->IsSelected());
    EXPECT_TRUE(block.GetChild(1)->IsSelected());
    EXPECT_DOUBLE_EQ(block.HitTest(CRealPoint(0.0, -1.0), nullptr, false), 1.0);
    EXPECT_TRUE(block.IsSelected());
    EXPECT_TRUE(block.GetChild(1)->IsSelected());
}

TEST_F(LithoFigureTest, FiguresTransformAndArePlacedByClicks)
{
    CLithoInstPoint point;
    point.SetPosition(1.0, 0.0);
    point.Rotate(90.0);
    CRealPoint position;
    ASSERT_TRUE(point.EvaluatePosition(nullptr, &position));
    EXPECT_NEAR(position.x, 0.0, 1e-7);
    EXPECT_NEAR(position.y, 1.0, 1e-7);
    EXPECT_EQ(point.GetDrawState(), 2);
    point.Move(3.0, -4.0);
    ASSERT_TRUE(point.EvaluatePosition(nullptr, &position));
    EXPECT_NEAR(position.y, -3.0, 1e-7);
    EXPECT_EQ(point.GetDrawState(), 4);
    CLithoInstPoint variable;
    variable.SetPositionExpressions(NewVariableMember(3, "n"), NewFloatMember(2.0));
    variable.Scale(2.0, 2.0);
    EXPECT_EQ(variable.GetPoint()->m_pX->m_iCode, POLY_NODE_VARIABLE);

    // Transforms replace expressions by constants; a restore brings the written ones back.
    const auto pLine = Line(-10.0, 5.0, 20.0, -5.0);
    pLine->SaveArguments();
    pLine->Scale(2.0, 3.0);
    CRealPoint topLeft;
    CRealPoint bottomRight;
    pLine->GetBoundingBox(&topLeft, &bottomRight);
    EXPECT_EQ(topLeft, CRealPoint(-20.0, 15.0));
    EXPECT_EQ(bottomRight, CRealPoint(40.0, -15.0));
    EXPECT_EQ(pLine->GetExtent(), CRealPoint(40.0, 15.0));
    pLine->RestoreArguments();
    EXPECT_EQ(pLine->GetExtent(), CRealPoint(20.0, 5.0));

    // Three clicks make a polyline of two lines; the grid is 1 nm.
    CLithoInstMultiline polyline;
    EXPECT_EQ(polyline.GetLastPointIndex(&m_view, 0, 0), -1);
    EXPECT_EQ(polyline.PlacePoint(&m_view, 10, 50), -2);
    EXPECT_EQ(polyline.GetLastPointIndex(&m_view, 0, 0), -1);
    EXPECT_EQ(polyline.PlacePoint(&m_view, 90, 50), -2);
    EXPECT_EQ(polyline.PlacePoint(&m_view, 90, 10), -2);
    ASSERT_EQ(polyline.GetChildCount(), 2);
    EXPECT_EQ(polyline.GetLastPointIndex(&m_view, 0, 0), 0);
    const auto* pFirst = static_cast<const CLithoInstLine*>(polyline.GetChild(0));
    const auto* pSecond = static_cast<const CLithoInstLine*>(polyline.GetChild(1));
    CRealPoint point1;
    CRealPoint point2;
    CRealPoint point3;
    ASSERT_TRUE(pFirst->EvaluateStartPoint(nullptr, &point1));
    ASSERT_TRUE(pFirst->EvaluateEndPoint(nullptr, &point2));
    ASSERT_TRUE(pSecond->EvaluateEndPoint(nullptr, &point3));
    EXPECT_FALSE(pSecond->HasBegin());
    EXPECT_EQ(point1, CRealPoint(-40.0, 0.0));
    EXPECT_EQ(point2, CRealPoint(40.0, 0.0));
    EXPECT_EQ(point3, CRealPoint(40.0, 40.0));

    // A line placed click by click: begin, then end, then nothing more.
    CLithoInstLine line;
    EXPECT_EQ(line.PlacePoint(&m_view, 50, 50), -2);
    EXPECT_EQ(line.PlacePoint(&m_view, 60, 50), 0);
    EXPECT_EQ(line.PlacePoint(&m_view, 70, 50), -1);
    EXPECT_EQ(line.PlacePoint(nullptr, 70, 50), -1);
}
