#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CurveDisplayFixture.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/FeedbackZScanner.h"
#include "data/Curve.h"
#include "dsp/Dsp.h"

namespace
{
// The Z sensor's reading of the ramp position x: a parabola, bent as a real scanner bends.
double Sensor(double x)
{
    return 1.0 + 0.5 * x + 0.02 * x * x;
}

// A force curve of 16 points from -4 nm in 2 nm steps whose view takes its X from the Z sensor,
// read on "Amplitude" with a jitter of ±0.3 about the bent line.
class CurveParabolaCorrectionTest : public CurveDAArrayBuildTest
{
protected:
    static constexpr int N = 16;
    static constexpr double JITTER = 0.3;

    void SetUp() override
    {
        CurveDAArrayBuildTest::SetUp();
        CCurveDAArray& array = Run(1, N);
        m_pData->SetCustomXChannel(0, true);
        m_pData->SetChannelX(0, dynamic_cast<CChannelInput*>(Input("Amplitude")));
        for (int i = 0; i < N; i++)
            array.SetForwardValue(0, 2, i, static_cast<float>(Measured(i) / CDsp::GetVoltsPerDACUnit()));
    }
    static double Ramp(int i) { return -4.0 + 2.0 * i; }
    static double Measured(int i) { return Sensor(Ramp(i)) + (i % 2 ? JITTER : -JITTER); }
    // The X values of the forward line built now.
    std::vector<double> BuildX()
    {
        CCurve* pCurve = m_pData->GetCurve(0);
        EXPECT_NE(pCurve, nullptr);
        std::vector<double> arrX;
        if (!pCurve)
            return arrX;
        Settings().m_pCurveDAArray->BuildForwardCurve(0, 0, pCurve, -4.0, 30.0, 0, false);
        for (int i = 0; i < N; i++)
            arrX.push_back(pCurve->GetX(0, i));
        return arrX;
    }
};

TEST_F(CurveParabolaCorrectionTest, TheSensorsXBecomesItsParabolaOnlyWhileTheZScannerFeedbackIsOn)
{
    // No Z-scanner feedback, or one switched off: the sensor's values as read.
    for (const bool bMade : {false, true})
    {
        if (bMade)
            m_doc.m_pFeedbackZScanner = std::make_unique<CFeedbackZScanner>();
        const std::vector<double> arrRaw = BuildX();
        ASSERT_EQ(arrRaw.size(), static_cast<size_t>(N));
        for (int i = 0; i < N; i++)
            EXPECT_NEAR(arrRaw[static_cast<size_t>(i)], Measured(i), 1e-4) << i;
    }

    m_doc.m_pFeedbackZScanner->m_bOn = true;
    const std::vector<double> arrX = BuildX();
    ASSERT_EQ(arrX.size(), static_cast<size_t>(N));
    // On a parabola of the evenly spaced ramp: equal second differences, 2 x 0.02 x 2^2 each; the
    // jitter smoothed away.
    for (int i = 1; i + 1 < N; i++)
        EXPECT_NEAR(arrX[i + 1] - 2.0 * arrX[i] + arrX[i - 1], 0.16, 0.02) << i;
    for (int i = 0; i < N; i++)
        EXPECT_NEAR(arrX[static_cast<size_t>(i)], Sensor(Ramp(i)), 0.15) << i;

    // A sensor read in nm loses the parabola's constant: the curve starts from the scanner's rest.
    Input("Amplitude")->SetUnitName("nm", 0);
    const std::vector<double> arrNm = BuildX();
    ASSERT_EQ(arrNm.size(), static_cast<size_t>(N));
    const double lfShift = arrNm[0] - arrX[0];
    EXPECT_NEAR(lfShift, -1.0, 0.2);
    for (int i = 0; i < N; i++)
        EXPECT_NEAR(arrNm[static_cast<size_t>(i)] - arrX[static_cast<size_t>(i)], lfShift, 1e-4) << i;
}
} // namespace
