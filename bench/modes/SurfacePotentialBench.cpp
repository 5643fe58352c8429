#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "acquisition/2ndFeedback.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/TestChannels.h"
#include "console/DialogEFM.h"
#include "data/ImageSTMAcquired.h"
#include "platform/ui/ControlBarStyles.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GuiApplication.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

namespace
{
constexpr int ROW_SAMPLES = 512;
constexpr int ROWS = 8;
constexpr int MONITOR_DATA_INDEX = 19;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A document whose KPM loop (loop 0, on) writes its output into a forward image of ROWS x 512
// samples, EFM and KPM on, and the EFM/KPM bar docked in a frame.
class CSurfacePotentialSetting
{
public:
    CSurfacePotentialSetting()
    {
        CGuiApplication::StartForTests();
        AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Loop out", MONITOR_DATA_INDEX, -1,
                            "2nd Feedback Out");
        AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), "Output 4", 3);
        SetDADoc(&m_doc);
        m_doc.CreateAcquiredImages();
        m_pImage = m_doc.GetAcquiredImage(true, MONITOR_DATA_INDEX);
        if (m_pImage)
        {
            m_pImage->SetSize(ROWS, ROW_SAMPLES);
            for (int r = 0; r < ROWS; ++r)
                for (int c = 0; c < ROW_SAMPLES; ++c)
                    m_pImage->m_mxData[r][c] = static_cast<short>((c * 37 + r * 11) % 65535 - 32767);
        }
        m_loop.SetOn(true);
        Set2ndFeedback(0, &m_loop);
        m_efm.m_bEFMActive = true;
        m_efm.m_bKPMActive = true;
        SetEFMData(&m_efm);
        m_pFrame = new CFrameWnd;
        if (m_pFrame->Create(nullptr, "Acquisition", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 600)) &&
            m_bar.Create(m_pFrame, IDD_DIALOG_EFM, CBRS_LEFT, IDD_DIALOG_EFM))
            m_bar.InitToolTips();
    }
    ~CSurfacePotentialSetting()
    {
        if (m_bar.GetSafeHwnd())
            m_bar.DestroyWindow();
        if (m_pFrame->GetSafeHwnd())
            m_pFrame->DestroyWindow();
        SetEFMData(nullptr);
        Set2ndFeedback(0, nullptr);
        SetDADoc(nullptr);
    }
    CSurfacePotentialSetting(const CSurfacePotentialSetting&) = delete;
    CSurfacePotentialSetting& operator=(const CSurfacePotentialSetting&) = delete;

    bool IsReady() const { return m_pImage && m_bar.GetSafeHwnd(); }

    CDADoc m_doc;
    C2ndFeedback m_loop{0};
    CEFMData m_efm;
    CFrameWnd* m_pFrame = nullptr;
    CDialogEFM m_bar;
    CImageSTMAcquired* m_pImage = nullptr;
};

// The bar's surface potential after one acquired line of 512 points with KPM on (the loop's output
// found, its levels into the bar's level and edit), against the yardstick of reading the loop's
// output for that row alone (its maximum, minimum and mean over the same samples); ratio = bar /
// yardstick. The target: within 3 times and under 1 ms, 1 % of a line at 10 lines a second.
void BM_ShowSurfacePotential(benchmark::State& state)
{
    CSurfacePotentialSetting setting;
    if (!setting.IsReady())
    {
        state.SkipWithError("no monitor image or no bar");
        return;
    }
    double lfBar = 0.0;
    double lfRead = 0.0;
    int iRow = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        setting.m_bar.ShowSurfacePotential(iRow);
        lfBar += Seconds(start);
        start = std::chrono::steady_clock::now();
        int iMax = 0;
        int iMin = 0;
        int iMean = 0;
        C2ndFeedback::RowLevels(setting.m_pImage->m_mxData[iRow], ROW_SAMPLES, &iMax, &iMin, &iMean);
        benchmark::DoNotOptimize(iMax);
        benchmark::DoNotOptimize(iMin);
        benchmark::DoNotOptimize(iMean);
        lfRead += Seconds(start);
        iRow = (iRow + 1) % ROWS;
    }
    const double lfIterations = static_cast<double>(state.iterations());
    state.counters["bar_us"] = benchmark::Counter(lfBar * 1e6 / lfIterations);
    state.counters["read_us"] = benchmark::Counter(lfRead * 1e6 / lfIterations);
    state.counters["ratio"] = benchmark::Counter(lfRead > 0.0 ? lfBar / lfRead : 0.0);
}
BENCHMARK(BM_ShowSurfacePotential);
} // namespace
