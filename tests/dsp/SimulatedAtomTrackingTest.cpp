#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "DspTestFixture.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/MutexHold.h"
#include "platform/win/Time.h"

namespace
{
// The simulated board with its mailbox, a scan of gain 1 over calibrations of 100 nm/V, the scan
// offsets and the tracking data, all registered where the program finds them.
class SimulatedAtomTrackingTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        InstallSimulatedBoard();
        InstallMailbox();
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 1.0;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetScanningOffsets(&m_offsets);
        m_pData = std::make_unique<CAtomTrackingData>();
        SetAtomTrackingData(m_pData.get());
    }
    void TearDown() override
    {
        if (CDPRam* pDPRam = GetDPRam())
            pDPRam->SetActionAndWait(DO_NOTHING, 5);
        SetAtomTrackingData(nullptr);
        SetScanningOffsets(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        RemoveBoard();
        m_pData.reset();
        DspTest::TearDown();
    }
    int Steps() const
    {
        CMutexHold hold(*m_pData, 0, "SimulatedAtomTrackingTest");
        return hold.IsHeld() ? m_pData->m_iNumSamples : -1;
    }
    bool WaitForSteps(int nSteps) const
    {
        const ULONGLONG ulEnd = GetTickCount64() + TEST_BOUND_MS;
        while (Steps() < nSteps)
        {
            if (GetTickCount64() >= ulEnd)
                return false;
            Sleep(5);
        }
        return true;
    }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CScanningOffsets m_offsets;
    std::unique_ptr<CAtomTrackingData> m_pData;
};

struct TrackCase_t
{
    const char* pszCase;
    bool bCircumference;
    bool bSearchMinimum;
    double lfX, lfY;
    double lfFeatureX, lfFeatureY;
};
} // namespace

TEST_F(SimulatedAtomTrackingTest, TheTrackClimbsFromTheOffsetsToTheNearestTopOrHollowUntilTheNextAction)
{
    // The simulated surface has its tops every 125 nm and its hollows half a period off them.
    const std::vector<TrackCase_t> arrCases = {
        {"spiral, to the nearest top", false, false, 40.0, -30.0, 0.0, 0.0},
        {"circumference searching the maximum", true, false, 100.0, -110.0, 125.0, -125.0},
        {"circumference searching the minimum", true, true, 100.0, -110.0, 62.5, -62.5},
    };
    constexpr int STEPS = 40;
    constexpr double RADIUS = 1.0;
    const double lfUnit = m_pMicro->XDACToNanometers(1.0);
    ASSERT_GT(lfUnit, 0.0);
    for (const TrackCase_t& c : arrCases)
    {
        SCOPED_TRACE(c.pszCase);
        m_offsets.SetXYOffsetValues(c.lfX, c.lfY);
        m_pData->m_bAlgorithm = c.bCircumference;
        m_pData->m_bAlgorithmCircleSign = c.bSearchMinimum;
        m_pData->m_lfRadius = RADIUS;
        m_pData->m_lfCircleCteProp = 1.0;
        m_pData->m_lfFrequency = 100.0;
        m_pData->m_iPoints = 4;
        m_pData->m_iIterations = 1;
        m_pData->Reset(false, false);
        m_pData->Start();
        ASSERT_TRUE(WaitForSteps(STEPS));
        // Any other action ends the run: the record holds still from then on.
        ASSERT_TRUE(GetDPRam()->SetActionAndWait(DO_NOTHING, 5));
        const int nSteps = Steps();
        ASSERT_GE(nSteps, STEPS);
        EXPECT_NEAR(m_pData->m_arrDriftX[0], c.lfX, lfUnit);
        EXPECT_NEAR(m_pData->m_arrDriftY[0], c.lfY, lfUnit);
        EXPECT_NEAR(m_pData->m_arrDriftX[nSteps - 1], c.lfFeatureX, lfUnit);
        EXPECT_NEAR(m_pData->m_arrDriftY[nSteps - 1], c.lfFeatureY, lfUnit);
        for (int j = 0; j < nSteps; ++j)
        {
            const double lfReach = std::hypot(m_pData->m_arrX[j] - m_pData->m_arrDriftX[j],
                                              m_pData->m_arrY[j] - m_pData->m_arrDriftY[j]);
            // The circumference keeps the radius; the spiral reaches it at its last point.
            if (c.bCircumference)
                EXPECT_NEAR(lfReach, RADIUS, lfUnit) << "step " << j;
            else
                EXPECT_LE(lfReach, RADIUS + lfUnit) << "step " << j;
        }
        EXPECT_EQ(Steps(), nSteps);
    }
}
