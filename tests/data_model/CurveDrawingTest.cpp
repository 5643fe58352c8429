#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "common/MemoryCanvas.h"
#include "common/ProcessLogTest.h"
#include "curves/CurveColorSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "data/CurveIZ.h"
#include "foundation/Rounding.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Pen.h"

namespace
{
using Line = std::vector<double>;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BACKGROUND = RGB(255, 255, 224);
constexpr COLORREF FRAME = RGB(0, 0, 128);
constexpr COLORREF RED = RGB(255, 0, 0);
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 160, 0);
// Every scale takes 10 % of the smaller side, 300: margins of 30 pixels around a plot of 340 x 240.
constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;

// A memory DC on a white bitmap.
class CCanvas : public CMemoryCanvas
{
public:
    using CMemoryCanvas::CMemoryCanvas;

    CDC* DC() { return GetDC(); }
    // Whether a pixel of the colour lies within the distance of (x, y) in both directions.
    bool Near(int x, int y, COLORREF color, int distance = 1) const
    {
        for (int dy = -distance; dy <= distance; ++dy)
            for (int dx = -distance; dx <= distance; ++dx)
                if (m_dc.GetPixel(x + dx, y + dy) == color)
                    return true;
        return false;
    }
    bool Any(const RECT& box, COLORREF color) const
    {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (m_dc.GetPixel(x, y) == color)
                    return true;
        return false;
    }

    // Text is smoothed: its strokes are the colour blended with the background, so a glyph counts
    // by its hue rather than by exact pixels.
    bool AnyReddish(const RECT& box) const
    {
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
            {
                const COLORREF color = m_dc.GetPixel(x, y);
                if (GetRValue(color) >= 200 && GetGValue(color) <= 160 && GetBValue(color) <= 160)
                    return true;
            }
        return false;
    }
};

template <class C = CCurve> std::unique_ptr<C> Make(const std::vector<Line>& xs, const std::vector<Line>& ys)
{
    auto pCurve = std::make_unique<C>("nm", "nA", 0);
    pCurve->SetSize(static_cast<int>(xs.size()), static_cast<int>(xs[0].size()), true);
    for (int i = 0; i < static_cast<int>(xs.size()); ++i)
        for (int j = 0; j < static_cast<int>(xs[i].size()); ++j)
            pCurve->SetPoint(i, j, xs[i][j], ys[i][j]);
    pCurve->UpdateLimits(false);
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    for (int s = 0; s < 4; ++s)
    {
        CCurveScaleSettings* pScale = pSettings->GetScaleSettings(s);
        pScale->SetMarginSize(10);
        pScale->SetScaleMode(CCurveScaleSettings::SCALE_MODE_MAX_MIN);
        pScale->SetAxisShown(true);
        pScale->SetValuesShown(true);
        pScale->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LINEAR);
        pScale->SetUserLimits(0, 1, 0.1, 1);
        pScale->m_iCharSize = 3;
        pScale->m_bShowZeroMarker = false;
        pScale->m_bShowMagnitude = false;
    }
    CCurveColorSettings* pColors = pSettings->GetUserColors();
    pColors->SetBackgroundColor(BACKGROUND);
    pColors->SetFrameColor(FRAME);
    pColors->SetAverageColor(GREEN);
    for (int i = 0; i < pCurve->GetNumberOfLines(); ++i)
    {
        pColors->SetLineColor(i, i == 0 ? RED : BLUE);
        pColors->SetPenStyle(i, 0);
        pColors->SetPenWidth(i, 1);
        pSettings->SetLineStyle(i, 0);
        pCurve->ShowLine(i, true);
    }
    pCurve->ShowAverage(false);
    return pCurve;
}

// y = x and y = 4 - x at x = 0 .. 4: point (X, Y) lands at (30 + 85 X, 270 - 60 Y).
std::unique_ptr<CCurve> MakeCross()
{
    return Make({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}, {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}});
}

class CurveDrawingTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
    }

    int Draw(CCurve* pCurve, CCanvas* pCanvas, SIZE size = {WIDTH, HEIGHT})
    {
        return pCurve->Draw(pCanvas->DC(), size, POINT{0, 0}, true);
    }
};
} // namespace

TEST_F(CurveDrawingTest, TwoLinesLandWhereTheScalesPutTheirPoints)
{
    auto pCurve = MakeCross();
    EXPECT_EQ(pCurve->GetLeftMargin(WIDTH, HEIGHT), 30);
    EXPECT_EQ(pCurve->GetBottomMarginPart(403, 301), 30) << "the size is aligned to four first";
    CCanvas canvas(403, 301);
    SIZE size = {403, 301};
    pCurve->Draw(canvas.DC(), size, POINT{0, 0}, true);
    EXPECT_EQ(size.cx, 400);
    EXPECT_EQ(size.cy, 300);
    // Vertices inside each polyline, in their line's colour.
    EXPECT_EQ(canvas.At(115, 210), RED);
    EXPECT_EQ(canvas.At(285, 90), RED);
    EXPECT_EQ(canvas.At(115, 90), BLUE);
    EXPECT_EQ(canvas.At(285, 210), BLUE);
    // Half way between (30, 270) and (115, 210).
    EXPECT_TRUE(canvas.Near(72, 240, RED));
    EXPECT_TRUE(canvas.Near(242, 180, BLUE));
    // The plot without data, the axis lines on the base margins, and the whole rectangle filled.
    EXPECT_EQ(canvas.At(200, 250), BACKGROUND);
    EXPECT_EQ(canvas.At(200, 270), FRAME);
    EXPECT_EQ(canvas.At(30, 200), FRAME);
    EXPECT_EQ(canvas.At(370, 100), FRAME);
    EXPECT_EQ(canvas.At(402, 300), BACKGROUND);
    // The data stay as they were.
    EXPECT_EQ(pCurve->GetY(1, 0), 4.0);
}

TEST_F(CurveDrawingTest, CirclesAndBarsMarkEveryPoint)
{
    auto pCurve = MakeCross();
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    pSettings->SetLineStyle(0, 1);
    pSettings->SetLineStyle(1, 3);
    CCanvas canvas(WIDTH, HEIGHT);
    Draw(pCurve.get(), &canvas);
    // Radius max(2, min(300 / 100, 400 / 100)) = 3: a ring around the point, not a filled disc.
    EXPECT_EQ(canvas.At(285, 90), BACKGROUND);
    EXPECT_TRUE(canvas.Any(RECT{282, 87, 289, 94}, RED));
    EXPECT_FALSE(canvas.Near(200, 120, RED, 2)) << "circles only, no polyline";
    // Bars of round(340 / 5) - 3 = 65 pixels from each point down to the bottom of the plot.
    EXPECT_EQ(canvas.At(150, 200), BLUE);
    EXPECT_EQ(canvas.At(60, 100), BLUE) << "the first point has its bar too";
    EXPECT_EQ(canvas.At(150, 80), BACKGROUND) << "above the bar of (1, 3)";
    EXPECT_EQ(canvas.At(183, 200), BACKGROUND) << "between two bars";
}

TEST_F(CurveDrawingTest, AverageAndReversedScaleAndFlatLines)
{
    auto pCurve = MakeCross();
    pCurve->ShowAverage(true);
    ASSERT_TRUE(pCurve->IsAverageShown());
    CCanvas canvas(WIDTH, HEIGHT);
    Draw(pCurve.get(), &canvas);
    // The average of y = x and y = 4 - x is 2 everywhere: row 150.
    EXPECT_EQ(canvas.At(60, 150), GREEN);
    EXPECT_EQ(canvas.At(330, 150), GREEN);

    // User limits with the maximum below the minimum reverse the bottom scale: X = 1 lands at 285.
    auto pReversed = MakeCross();
    pReversed->GetDrawingSettings()->GetScaleSettings(0)->SetUserLimits(1, 0, 0.1, 1);
    CCanvas mirrored(WIDTH, HEIGHT);
    Draw(pReversed.get(), &mirrored);
    EXPECT_EQ(mirrored.At(285, 210), RED);
    EXPECT_EQ(mirrored.At(115, 90), RED);
    EXPECT_EQ(mirrored.At(285, 90), BLUE);

    // All Y equal: the line lies H / P = 240 / 5 = 48 pixels above the bottom margin.
    auto pFlat = Make({{0, 1, 2, 3, 4}}, {{5, 5, 5, 5, 5}});
    CCanvas flat(WIDTH, HEIGHT);
    Draw(pFlat.get(), &flat);
    EXPECT_EQ(flat.At(115, 222), RED);
    EXPECT_EQ(flat.At(200, 222), RED);
    EXPECT_EQ(flat.At(200, 150), BACKGROUND);
}

TEST_F(CurveDrawingTest, LogarithmicScaleDrawsDecadesAndKeepsTheValues)
{
    auto pCurve = Make({{0, 1, 2, 3, 4}}, {{1, 10, 100, 1000, 10000}});
    pCurve->GetDrawingSettings()->GetScaleSettings(1)->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
    CCanvas canvas(WIDTH, HEIGHT);
    Draw(pCurve.get(), &canvas);
    // log10 of Y is 0 .. 4, so the points land where Y = X would.
    EXPECT_EQ(canvas.At(115, 210), RED);
    EXPECT_EQ(canvas.At(285, 90), RED);
    EXPECT_EQ(pCurve->GetY(0, 2), 100.0);
    EXPECT_EQ(pCurve->GetMaxY(2, 2), 10000.0);

    // Values without a logarithm take the one before them, or the first positive one after them.
    auto pZeros = Make({{0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}, {{0, 0, 10, 100, 0}, {0, -1, 0, 0, 0}});
    pZeros->ConvertLinesToLog(false);
    for (int j = 0; j < 5; ++j)
    {
        EXPECT_EQ(pZeros->GetY(0, j), (Line{1, 1, 1, 2, 2})[j]) << j;
        EXPECT_EQ(pZeros->GetY(1, j), -5.0) << j;
    }
}

TEST_F(CurveDrawingTest, EmptyCurveDrawsNothing)
{
    CCurve empty("nm", "nA", 0);
    empty.GetDrawingSettings()->GetUserColors()->SetBackgroundColor(BACKGROUND);
    CCanvas canvas(WIDTH, HEIGHT);
    EXPECT_EQ(Draw(&empty, &canvas), 0);
    EXPECT_EQ(canvas.At(200, 150), WHITE);
    EXPECT_EQ(canvas.At(0, 0), WHITE);
}

TEST_F(CurveDrawingTest, BarrierHeightsDrawTheirFitLinesInTheLogarithmicState)
{
    // Y = 1 + X plus residuals that leave the fit alone: in the logarithmic state the fit over X in
    // Å has the squared slope 0.01 and the intercept 1, and its line, y = 1 + sqrt(100 x 0.01) x
    // in nm, passes (1, 2) and (3, 4), at (115, 201) and (285, 133) of the plot of Y 0 .. 7.
    auto pCurve = Make<CCurveIZ>({{0, 1, 2, 3, 4}}, {{3, 0, 3, 2, 7}});
    CCanvas plain(WIDTH, HEIGHT);
    Draw(pCurve.get(), &plain);
    EXPECT_FALSE(plain.Near(115, 201, RED)) << "no fit line outside the logarithmic state";
    // The label stands above the top left corner of the axes.
    EXPECT_TRUE(plain.AnyReddish(RECT{30, 0, 200, 30}));

    pCurve->SetStateName(CCurve::STATE_LOGARIZE);
    CCanvas logarized(WIDTH, HEIGHT);
    Draw(pCurve.get(), &logarized);
    EXPECT_NEAR(pCurve->m_lfSquaredSlope[0], 0.01, 1e-12);
    EXPECT_NEAR(pCurve->m_lfIntercept[0], 1.0, 1e-12);
    EXPECT_TRUE(logarized.Near(115, 201, RED));
    EXPECT_TRUE(logarized.Near(285, 133, RED));

    pCurve->m_bShowBarrierHeight = false;
    CCanvas hidden(WIDTH, HEIGHT);
    Draw(pCurve.get(), &hidden);
    EXPECT_FALSE(hidden.Near(115, 201, RED));
    EXPECT_FALSE(hidden.AnyReddish(RECT{30, 0, 200, 30}));
}

TEST_F(CurveDrawingTest, AutomaticScalesKeepTheirGapAndDrawTicks)
{
    auto pCurve = MakeCross();
    for (int s = 0; s < 4; ++s)
        pCurve->GetDrawingSettings()->GetScaleSettings(s)->SetScaleMode(CCurveScaleSettings::SCALE_MODE_AUTO);
    CCanvas canvas(WIDTH, HEIGHT);
    Draw(pCurve.get(), &canvas);
    // A gap of 0.2 x 30 on every side: (X, Y) lands at (36 + 82 X, 264 - 57 Y).
    EXPECT_EQ(canvas.At(118, 207), RED);
    EXPECT_EQ(canvas.At(282, 93), RED);
    EXPECT_EQ(canvas.At(118, 93), BLUE);
    // The tick of X = 2 below the bottom axis line, pointing out of the axes.
    EXPECT_TRUE(canvas.Any(RECT{199, 271, 202, 278}, FRAME));
    EXPECT_EQ(canvas.At(150, 275), BACKGROUND) << "no tick between the ticks of 1 and 1.5";
}

TEST_F(CurveDrawingTest, BarsReachTheZeroMarkerOfTheLeftScale)
{
    // Y from -2 to 2: the zero row is 270 - 240 x 2 / 4 = 150.
    auto pCurve = Make({{0, 1, 2, 3, 4}}, {{-2, -1, 0, 1, 2}});
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    pSettings->SetLineStyle(0, 3);
    pSettings->GetScaleSettings(1)->m_bShowZeroMarker = true;
    CCanvas canvas(WIDTH, HEIGHT);
    Draw(pCurve.get(), &canvas);
    // (3, 1) at (285, 90): its bar ends at the zero row; (1, -1) at (115, 210) rises to it.
    EXPECT_EQ(canvas.At(300, 120), RED);
    EXPECT_EQ(canvas.At(300, 200), BACKGROUND);
    EXPECT_EQ(canvas.At(130, 180), RED);
    EXPECT_EQ(canvas.At(130, 230), BACKGROUND);
}

// A draw recomputes the extents and the average only when something they come from changed: after
// each change the extents of the next draws are those a fresh computation gives. (A shown average
// enters the extents as the computation before left it, so the second draw is compared.)
TEST_F(CurveDrawingTest, ADrawFollowsEveryChangeOfWhatItsExtentsComeFrom)
{
    auto pCurve = MakeCross();
    CCanvas canvas(WIDTH, HEIGHT);
    const auto extents = [&pCurve]
    {
        std::vector<double> values;
        for (const int x : {CCurve::SCALE_LINEAR, CCurve::SCALE_LOG})
            for (const int y : {CCurve::SCALE_LINEAR, CCurve::SCALE_LOG})
                for (const double value : {pCurve->GetMinX(x, y), pCurve->GetMaxX(x, y),
                                           pCurve->GetMinY(x, y), pCurve->GetMaxY(x, y)})
                    values.push_back(value);
        for (int j = 0; j < pCurve->GetNumberOfPoints(-1); ++j)
            values.push_back(pCurve->GetAverageY(j));
        return values;
    };
    const struct
    {
        const char* change;
        std::function<void(CCurve*)> apply;
    } changes[] = {
        {"nothing", [](CCurve*) {}},
        {"a point set", [](CCurve* p) { p->SetPoint(0, 2, 2, 10); }},
        {"a value written through its line", [](CCurve* p) { p->GetYLine(1)[0] = 20; }},
        {"an X value", [](CCurve* p) { p->SetX(1, 4, 7); }},
        {"a line hidden", [](CCurve* p) { p->ShowLine(1, false); }},
        {"the average shown", [](CCurve* p) { p->ShowAverage(true); }},
        {"a line shown again", [](CCurve* p) { p->ShowLine(1, true); }},
        {"an average value set", [](CCurve* p) { p->SetAverageY(0, 99); }},
        {"a line's point count", [](CCurve* p) { p->SetNumberOfPoints(1, 3); }},
        {"a logarithmic draw",
         [&canvas](CCurve* p)
         {
             CCurveScaleSettings* pLeft = p->GetDrawingSettings()->GetScaleSettings(1);
             pLeft->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LOG10);
             SIZE size = {WIDTH, HEIGHT};
             p->Draw(canvas.DC(), size, POINT{0, 0}, true);
             pLeft->SetScaleType(CCurveScaleSettings::SCALE_TYPE_LINEAR);
         }},
        {"a new size", [](CCurve* p) { p->SetSize(2, 3, true); }},
        {"a point of the new size", [](CCurve* p) { p->SetPoint(1, 1, 5, -3); }},
    };
    for (const auto& c : changes)
    {
        c.apply(pCurve.get());
        ASSERT_EQ(Draw(pCurve.get(), &canvas), 1) << c.change;
        ASSERT_EQ(Draw(pCurve.get(), &canvas), 1) << c.change;
        const std::vector<double> drawn = extents();
        pCurve->UpdateLimits(false);
        EXPECT_EQ(drawn, extents()) << "after " << c.change;
    }
    EXPECT_EQ(pCurve->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR), -3);
}

TEST_F(CurveDrawingTest, ALongLineDrawsThePixelsOfAllItsPoints)
{
    // 6000 points over 340 columns: most fall on the pixel of the point before, and the noisy line
    // goes up and down many times within a column. The plain polyline through every device point,
    // repeats included, is the reference.
    constexpr int POINTS = 6000;
    Line xs(POINTS);
    Line smooth(POINTS);
    Line noisy(POINTS);
    for (int j = 0; j < POINTS; ++j)
    {
        xs[j] = j;
        smooth[j] = std::sin(j * 0.002) + 0.2 * std::sin(j * 0.05);
        noisy[j] = std::sin(j * 0.002) + 0.3 * (((j * 7919) % 13) / 13.0 - 0.5);
    }
    struct Pen_t
    {
        int style;
        int width;
    };
    for (const Line* pYs : {&smooth, &noisy})
        for (const Pen_t pen : {Pen_t{PS_SOLID, 1}, Pen_t{PS_SOLID, 3}, Pen_t{PS_DASH, 1}, Pen_t{PS_DOT, 1}})
        {
            const Line& ys = *pYs;
            auto pCurve = Make({xs}, {ys});
            pCurve->GetDrawingSettings()->GetUserColors()->SetPenStyle(0, pen.style);
            pCurve->GetDrawingSettings()->GetUserColors()->SetPenWidth(0, pen.width);
            CCanvas drawn(WIDTH, HEIGHT);
            Draw(pCurve.get(), &drawn);

            const double xMin = pCurve->GetMinX(2, 2);
            const double xRange = pCurve->GetMaxX(2, 2) - xMin;
            const double yMin = pCurve->GetMinY(2, 2);
            const double yRange = pCurve->GetMaxY(2, 2) - yMin;
            std::vector<POINT> points = {POINT{30, 0}};
            for (int j = 0; j < POINTS; ++j)
                points.push_back(POINT{30 + RoundToNearestInt((xs[j] - xMin) * 340 / xRange),
                                       270 + RoundToNearestInt(-((ys[j] - yMin) * 240 / yRange))});
            points[0].y = points[1].y;
            CCanvas reference(WIDTH, HEIGHT);
            const RECT inner = {30, 30, 370, 270};
            reference.DC()->IntersectClipRect(&inner);
            CPen linePen(pen.style, pen.width, RED);
            CPen* pOld = reference.DC()->SelectObject(&linePen);
            reference.DC()->SetBkMode(TRANSPARENT);
            reference.DC()->Polyline(points.data(), POINTS + 1);
            reference.DC()->SelectObject(pOld);

            int differing = 0;
            int red = 0;
            for (int y = 32; y < 268; ++y)
                for (int x = 32; x < 368; ++x)
                {
                    const bool bDrawn = drawn.At(x, y) == RED;
                    red += bDrawn ? 1 : 0;
                    differing += bDrawn != (reference.At(x, y) == RED) ? 1 : 0;
                }
            const char* shape = pYs == &smooth ? "smooth" : "noisy";
            EXPECT_GT(red, 340) << shape << " " << pen.style << " " << pen.width;
            EXPECT_EQ(differing, 0) << shape << " " << pen.style << " " << pen.width;
        }
}
