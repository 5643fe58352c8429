#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/data_model/BenchSettings.h"
#include "common/MemoryCanvas.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/Pen.h"
#include "platform/win/Rect.h"
#include "view/CurveView.h"

namespace
{
constexpr int POINTS = 1000000;
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

double Value(int j)
{
    return std::sin(j * 0.0001) + 0.1 * std::sin(j * 0.013);
}

std::unique_ptr<CCurve> MakeCurve()
{
    auto pCurve = std::make_unique<CCurve>("nm", "nA", 0);
    pCurve->SetSize(1, POINTS, true);
    for (int j = 0; j < POINTS; ++j)
        pCurve->SetPoint(0, j, j * 0.001, Value(j));
    pCurve->UpdateLimits(false);
    CCurveDrawingSettings* pSettings = pCurve->GetDrawingSettings();
    for (int s = 0; s < 4; ++s)
    {
        CCurveScaleSettings* pScale = pSettings->GetScaleSettings(s);
        pScale->SetAxisShown(true);
        pScale->SetValuesShown(true);
        pScale->SetScaleMode(CCurveScaleSettings::SCALE_MODE_AUTO);
        pScale->SetMarginSize(10);
        pScale->m_bShowMagnitude = true;
    }
    return pCurve;
}

// The curve window's whole drawing of a one-line curve of a million points: frame, scales with
// automatic ticks, axis titles and the line.
void BM_CurveViewDrawMillionPoints(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    const CBenchSettings settings("None");
    const std::unique_ptr<CCurve> pCurve = MakeCurve();
    CCurveView view;
    CMemoryCanvas canvas(WIDTH, HEIGHT);
    const CRect target(0, 0, WIDTH, HEIGHT);
    // The window's first draw also makes its copies of the curve and its axis titles; the
    // redraws are measured.
    view.DrawView(canvas.GetDC(), pCurve.get(), &target, true);
    for (auto _ : state)
        view.DrawView(canvas.GetDC(), pCurve.get(), &target, true);
}

// Device points of the curve as a plot of 900 x 600 pixels puts them.
std::vector<POINT> DevicePoints()
{
    std::vector<POINT> points(POINTS);
    for (int j = 0; j < POINTS; ++j)
        points[static_cast<size_t>(j)] =
            POINT{100 + j * 900 / POINTS, 384 - static_cast<int>(std::lround(300 * Value(j) / 1.1))};
    return points;
}

void DrawPolyline(benchmark::State& state, const std::vector<POINT>& points)
{
    CMemoryCanvas canvas(WIDTH, HEIGHT);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* pOld = canvas.GetDC()->SelectObject(&pen);
    for (auto _ : state)
        canvas.GetDC()->Polyline(points.data(), static_cast<int>(points.size()));
    canvas.GetDC()->SelectObject(pOld);
    state.counters["points"] = static_cast<double>(points.size());
}

// The yardstick: one polyline through the same number of device points in the same bitmap.
void BM_PolylineMillionPoints(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    DrawPolyline(state, DevicePoints());
}

// The painter's share of the window's drawing: the curve hands it only the points that move to
// another pixel, the same picture.
void BM_PolylineDistinctPoints(benchmark::State& state)
{
    CGuiApplication::StartForTests();
    std::vector<POINT> points = DevicePoints();
    points.erase(std::unique(points.begin(), points.end(),
                             [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    DrawPolyline(state, points);
}
} // namespace

BENCHMARK(BM_CurveViewDrawMillionPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineMillionPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PolylineDistinctPoints)->Unit(benchmark::kMillisecond);
