#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DummyDsp.h"

namespace
{
constexpr int SIDE = 512;

// A surface of bumps on a tilt, as a topography the correction correlates.
double Surface(int r, int c)
{
    return 2000.0 * std::sin(0.11 * r) * std::cos(0.07 * c) + 3.0 * r + 2.0 * c;
}

// The discrete drift correction at an image's end over the scan objects of the simulated board,
// its reference taken from the first image; the image of data index 0 is the reference channel's.
class CDriftFrame
{
public:
    CDriftFrame()
    {
        m_board.Open();
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(10.0);
        SetActivePiezoSettings(&m_piezo);
        m_topo.SetSize(1000.0);
        m_topo.m_iPoints = SIDE;
        m_topo.m_lfFrequency = 1.0;
        SetTopo(&m_topo);
        SetMicro(&m_micro);
        auto* pImage = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        pImage->SetSize(SIDE, SIDE);
        for (int r = 0; r < SIDE; ++r)
            for (int c = 0; c < SIDE; ++c)
                pImage->m_mxData[r][c] = static_cast<short>(Surface(r, c));
        m_doc.m_ppDataFwd[0] = pImage;
        SetDADoc(&m_doc);
        SetScanningOffsets(&m_offsets);
        m_pDrift = std::make_unique<CDriftCorrectionSettings>();
        m_pDrift->SetReferenceChannelAuto(false);
        m_pDrift->SetReferenceChannel(&m_channel);
        m_pDrift->SetReferenceModeText("Fixed");
        m_pDrift->m_bDiscrete = true;
        m_pDrift->m_iXYCountdown = 1;
        ProcessFrame();
    }
    ~CDriftFrame()
    {
        m_pDrift.reset();
        SetScanningOffsets(nullptr);
        SetDADoc(nullptr);
        SetMicro(nullptr);
        SetTopo(nullptr);
        SetActivePiezoSettings(nullptr);
        SetDPRam(nullptr);
        SetDsp(nullptr);
    }
    CDriftFrame(const CDriftFrame&) = delete;
    CDriftFrame& operator=(const CDriftFrame&) = delete;

    void ProcessFrame() { m_pDrift->ProcessFrame(m_micro.m_iXOffsetDSP, m_micro.m_iYOffsetDSP, 0); }
    double GetXOffset() const { return m_offsets.GetXOffset(); }

private:
    CDummyDsp m_board;
    CDPRam m_dpram;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CMicro m_micro;
    CDADoc m_doc;
    CScanningOffsets m_offsets;
    CTestInputChannel m_channel{"Topography", 0};
    std::unique_ptr<CDriftCorrectionSettings> m_pDrift;
};

// An image's end against the fixed reference: plane, correlation, peak, offsets.
void BM_DriftCorrectionProcessFrame512(benchmark::State& state)
{
    CDriftFrame frame;
    for (auto _ : state)
        frame.ProcessFrame();
    benchmark::DoNotOptimize(frame.GetXOffset());
}
BENCHMARK(BM_DriftCorrectionProcessFrame512)->Unit(benchmark::kMillisecond);

// The yardstick: the analysis images' cross-correlation of the same pair.
void BM_CrossCorrelationFFTYardstick512(benchmark::State& state)
{
    CImageSTM image;
    image.SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            image.m_mxData[r][c] = static_cast<short>(Surface(r, c));
    for (auto _ : state)
    {
        std::unique_ptr<CImageSTM> pCorrelation(CImageSTM::CrossCorrelationFFT(&image, &image));
        benchmark::DoNotOptimize(pCorrelation.get());
    }
}
BENCHMARK(BM_CrossCorrelationFFTYardstick512)->Unit(benchmark::kMillisecond);
} // namespace
