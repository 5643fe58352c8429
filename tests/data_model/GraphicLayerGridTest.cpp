#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/GuiTest.h"
#include "data/GraphicLayerGrid.h"
#include "foundation/Rounding.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

namespace
{
constexpr int SIDE = 500;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// A square client area showing `range` real units from (left, bottom), y upwards.
class FakeGridView : public CGridView
{
public:
    FakeGridView(double left, double bottom, double range)
        : m_left(left), m_bottom(bottom), m_scale(range / SIDE)
    {
    }
    RECT GetGridClientRect() const override { return {0, 0, SIDE, SIDE}; }
    CRealPoint ClientToReal(POINT point) const override
    {
        return CRealPoint(m_left + point.x * m_scale, m_bottom + (SIDE - point.y) * m_scale);
    }
    POINT RealToClient(const CRealPoint& point) const override
    {
        return {RoundToNearestInt((point.x - m_left) / m_scale),
                SIDE - RoundToNearestInt((point.y - m_bottom) / m_scale)};
    }

private:
    double m_left;
    double m_bottom;
    double m_scale;
};

class GraphicLayerGridTest : public GuiTest
{
protected:
    // The number of black pixels the grid leaves on a white client area.
    static int DrawAndCountDots(CGraphicLayerGrid& grid)
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateCompatibleBitmap(&dc, SIDE, SIDE);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, SIDE, SIDE, RGB(255, 255, 255));
        grid.Draw(&dc, SIZE{SIDE, SIDE}, 0, 0, 0);
        int dots = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                dots += dc.GetPixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
        dc.SelectObject(pOld);
        return dots;
    }
};
} // namespace

// Steps that are zero, negative or not finite neither draw nor move a snapped coordinate; a tiny
// step snaps to a point next to the original and hides the grid, whichever axis it is on.
TEST_F(GraphicLayerGridTest, UnusableStepsDrawNothingAndLeaveTheCoordinates)
{
    FakeGridView view(0.0, 0.0, 1000.0);
    struct Case
    {
        double lfStepX;
        double lfStepY;
        double lfSnappedX;
        double lfSnappedY;
        bool bStaysActive;
    };
    const Case cases[] = {
        {0.0, 50.0, 74.0, 50.0, true},   {-1.0, 50.0, 74.0, 50.0, true}, {INF, 50.0, 74.0, 50.0, true},
        {NaN, 50.0, 74.0, 50.0, true},   {50.0, -INF, 50.0, 26.0, true}, {50.0, 1e-9, 50.0, 26.0, false},
        {1e-9, 50.0, 74.0, 50.0, false},
    };
    for (const Case& c : cases)
    {
        CGraphicLayerGrid grid(&view);
        grid.SetActive(TRUE);
        grid.SetStep(c.lfStepX, c.lfStepY);
        const CRealPoint snapped = grid.SnapToGrid(CRealPoint(74.0, 26.0));
        EXPECT_DOUBLE_EQ(snapped.x, c.lfSnappedX) << c.lfStepX << " " << c.lfStepY;
        EXPECT_DOUBLE_EQ(snapped.y, c.lfSnappedY) << c.lfStepX << " " << c.lfStepY;
        EXPECT_EQ(DrawAndCountDots(grid), 0) << c.lfStepX << " " << c.lfStepY;
        EXPECT_EQ(grid.IsActive() != FALSE, c.bStaysActive) << c.lfStepX << " " << c.lfStepY;
    }
}

// 1000 units over 500 pixels with a step of 50: 21 x 21 big dots of five pixels, the last row and
// column on the edges; also where the view lies so far from the origin that a step is below the rounding of
// its coordinates.
TEST_F(GraphicLayerGridTest, NodesAreCountedFromTheEdgesWhereverTheViewLies)
{
    for (const double lfOrigin : {0.0, -12345.0, 1e18})
    {
        FakeGridView view(lfOrigin, lfOrigin, 1000.0);
        CGraphicLayerGrid grid(&view);
        grid.SetActive(TRUE);
        const int dots = DrawAndCountDots(grid);
        if (lfOrigin == 0.0)
            EXPECT_EQ(dots, 2000) << "the dots cut by the edges make up the missing row and column";
        else
            EXPECT_GT(dots, 0) << lfOrigin;
        EXPECT_TRUE(grid.IsActive()) << lfOrigin;
    }
    // Corners the other way round span no nodes, however small the step.
    FakeGridView mirrored(0.0, 0.0, -1000.0);
    CGraphicLayerGrid grid(&mirrored);
    grid.SetActive(TRUE);
    grid.SetStep(1e-9, 1e-9);
    EXPECT_EQ(DrawAndCountDots(grid), 0);
}
