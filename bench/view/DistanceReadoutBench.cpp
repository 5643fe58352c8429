#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/ZoltApp.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "platform/win/String.h"
#include "resources/Resource.h"
#include "view/CurveView.h"

namespace
{
constexpr int POINTS = 1000000;
constexpr double STEP = 0.001;

double Value(int j)
{
    return std::sin(j * 0.0001) + 0.1 * std::sin(j * 0.013);
}

// The program in a folder of its own with a curve of a million points open in its window and the
// distance tool on: its crosses at a fifth and four fifths of the X range.
class CDistanceWindow
{
public:
    CDistanceWindow()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        CGuiApplication::StartForTests();
        CopyShippedIni(m_folder.Path());
        SetMessageBoxTestHook([](const MessageBoxParams_t&) { return IDOK; });
        m_pApp = std::make_unique<CZoltApp>();
        m_pApp->SetStartupOptions(TestStartupOptions(m_folder.Path(), "DistanceReadoutBench"));
        m_bStarted = m_pApp->InitInstance() != FALSE;
        PumpPendingMessages();
        if (!m_bStarted)
            return;
        auto* pCurve = new CCurve("nm", "nm", 0);
        pCurve->SetSize(1, POINTS, true);
        for (int j = 0; j < POINTS; ++j)
            pCurve->SetPoint(0, j, j * STEP, Value(j));
        pCurve->UpdateLimits(false);
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pCurve, false);
        m_pView = pDoc ? dynamic_cast<CCurveView*>(pDoc->GetFirstView()) : nullptr;
        if (!m_pView)
            return;
        PumpPendingMessages();
        m_pView->GetParentFrame()->SendMessage(WM_COMMAND, ID_CURVE_MEASURELINE, 0);
        PumpPendingMessages();
    }
    ~CDistanceWindow()
    {
        if (m_bStarted)
            m_pApp->ExitInstance();
        m_pApp.reset();
        SetMessageBoxTestHook({});
    }
    bool IsReady() const { return m_pView && m_pView->GetMeasureDistanceState() == 11; }
    CCurveView* View() const { return m_pView; }

private:
    CTemporaryFolder m_folder;
    std::unique_ptr<CZoltApp> m_pApp;
    bool m_bStarted = false;
    CCurveView* m_pView = nullptr;
};

// The readout of the crosses: both brackets, the area between them, the slopes and the texts.
void BM_DistanceReadout1M(benchmark::State& state)
{
    CDistanceWindow window;
    if (!window.IsReady())
    {
        state.SkipWithError("No curve window with its distance crosses");
        return;
    }
    CString strDistances;
    CString strExtra;
    for (auto _ : state)
    {
        window.View()->GetDistanceTexts(&strDistances, &strExtra);
        benchmark::DoNotOptimize(strDistances.GetString());
    }
}

// The yardstick: a plain trapezoid sum of the same line between the same crosses.
void BM_TrapezoidBetweenCrosses1M(benchmark::State& state)
{
    CDistanceWindow window;
    if (!window.IsReady())
    {
        state.SkipWithError("No curve window with its distance crosses");
        return;
    }
    const CCurve* pCurve = window.View()->GetCurve();
    const double* pX = pCurve->GetXLine(0);
    const double* pY = pCurve->GetYLine(0);
    const int i1 = static_cast<int>(window.View()->GetCrossValue(1) / STEP);
    const int i2 = static_cast<int>(window.View()->GetCrossValue(2) / STEP);
    for (auto _ : state)
    {
        double lfArea = 0.0;
        for (int k = i1; k + 1 < i2; ++k)
            lfArea += std::fabs(pX[k + 1] - pX[k]) * (pY[k] + pY[k + 1]) / 2.0;
        benchmark::DoNotOptimize(lfArea);
    }
}
} // namespace

BENCHMARK(BM_DistanceReadout1M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrapezoidBetweenCrosses1M)->Unit(benchmark::kMillisecond);
