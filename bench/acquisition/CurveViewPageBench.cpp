#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveRunMessages.h"
#include "acquisition/CurveWithIVsAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "resources/Resource.h"

namespace
{
constexpr int POINTS = 4096;
constexpr int VIEWS = 8;

// The FZ sheet of the running program at the Advanced level, its curve-view page of eight views
// over a run of one curve of 4096 points both ways.
class CCurveViewPagePath
{
public:
    CCurveViewPagePath() : m_program("CurveViewPageBench")
    {
        CMainDAFrame* pFrame = m_program.Frame();
        if (!pFrame || !pFrame->StartAcquisition(TRUE, ""))
            return;
        m_pData = GetCurveDAData(CURVE_KIND_FZ);
        if (!m_pData || !m_pData->m_pSettings)
            return;
        m_pData->SetInterfaceType(CFZDAData::LEVEL_ADVANCED);
        m_pData->SetNumberOfViews(VIEWS);
        for (int v = 0; v < VIEWS; v++)
            m_pData->SetChannel(v, nullptr);
        CCurveAcqSettings& s = *m_pData->m_pSettings;
        if (CCurveWithIVsAcqSettings* pIVs = s.GetCurveWithIVs())
            pIVs->m_bIVEnable = false;
        s.m_iNumberOfCurves = s.m_iNumberOfCurvesToAcquire = 1;
        s.m_iNumberOfPoints = POINTS;
        s.m_bForwardAndBackward = true;
        s.AllocateCurveTables();
        s.AllocateInitialStates();
        s.m_piForwardPoints[0] = s.m_piBackwardPoints[0] = POINTS;
        s.m_pCurveDAArray->Allocate(1, POINTS);
        for (int c = 0; c < CURVE_CHANNEL_BUFFERS; c++)
            for (int p = 0; p < POINTS; p++)
            {
                s.m_pCurveDAArray->SetForwardValue(0, c, p, static_cast<float>((p * 7 + c) % 2000));
                s.m_pCurveDAArray->SetBackwardValue(0, c, p, static_cast<float>((p * 5 + c) % 2000));
            }
        pFrame->SendMessage(WM_COMMAND, ID_VIEW_FZ, 0);
        PumpPendingMessages();
        const CPSFrameFZ* pCurveFrame = pFrame->GetCurveFrame(CURVE_KIND_FZ);
        CModelessPropertySheetFZ* pSheet = pCurveFrame ? pCurveFrame->GetSheet() : nullptr;
        m_pPage = pSheet ? pSheet->GetCurveViewPage() : nullptr;
        // The sheet opens on the settings page: the curves are shown on their own tab.
        if (m_pPage)
            pSheet->SetActivePage(pSheet->GetPageIndex(m_pPage));
    }
    CPageDACurveView* Page() const
    {
        return m_pPage && m_pPage->GetSafeHwnd() && m_pPage->GetTemplateViews() == VIEWS ? m_pPage : nullptr;
    }
    CCurveDAArray* Array() const { return m_pData->m_pSettings->m_pCurveDAArray; }
    // The previews paint what they were given as the program's loop paints them: the views the
    // page invalidated, in one pass over the window.
    static void DrawPreviews() { PumpPendingMessages(); }

private:
    CBenchProgram m_program;
    CFZDAData* m_pData = nullptr;
    CPageDACurveView* m_pPage = nullptr;
};

// One curve reported to the page: its eight views rebuilt and their previews drawn.
void BM_CurveAcquiredOnAnEightViewPage(benchmark::State& state)
{
    CCurveViewPagePath path;
    CPageDACurveView* pPage = path.Page();
    if (!pPage)
    {
        state.SkipWithError("the page of eight views was not made");
        return;
    }
    for (auto _ : state)
    {
        pPage->SendMessage(WM_CURVE_ACQUIRED, 1, 0);
        path.DrawPreviews();
    }
}
BENCHMARK(BM_CurveAcquiredOnAnEightViewPage)->Unit(benchmark::kMillisecond);

// The yardstick: the eight views' display curves built from the same arrays, nothing shown.
void BM_BuildAllViewsOfTheSameCurve(benchmark::State& state)
{
    CCurveViewPagePath path;
    if (!path.Page())
    {
        state.SkipWithError("the page of eight views was not made");
        return;
    }
    for (auto _ : state)
        path.Array()->BuildAllViews(0, 0);
}
BENCHMARK(BM_BuildAllViewsOfTheSameCurve)->Unit(benchmark::kMillisecond);
} // namespace
