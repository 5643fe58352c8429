#include <gtest/gtest.h>

#include <cmath>

#include "common/TestAcquisitionFace.h"

#include "acquisition/DADoc.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "devices/Electronics.h"

namespace
{
constexpr double STEP = 1.0 / 17.0;

// The gains manager over a scanner of 100 nm/V on both axes and a unit of full gain 15, without a
// board, beside an acquisition face: a change of gain reaches the scan parameters.
class GainsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_unit.SetMaxXYGainValue(15.0);
        SetActivePiezoSettings(&m_piezo);
        SetElectronics(&m_unit);
        SetMicro(&m_micro);
        SetTopo(&m_topo);
        SetScanOptions(&m_options);
        m_gains.m_bAutomatic = true;
    }
    void TearDown() override
    {
        SetScanOptions(nullptr);
        SetTopo(nullptr);
        SetMicro(nullptr);
        SetElectronics(nullptr);
        SetActivePiezoSettings(nullptr);
    }
    void SetCurrentGain(double lfGain)
    {
        m_unit.SetXYGainValue(lfGain, true);
        m_topo.m_lfXYGain = lfGain;
    }

    CPiezoSettings m_piezo;
    CElectronics m_unit;
    CMicro m_micro;
    CTopo m_topo;
    CScanOptions m_options;
    CGainsManager m_gains;
    CTestAcquisitionFace m_face;
};
} // namespace

TEST_F(GainsManagerTest, TheGainChangesOnlyWhenTheScanOutgrowsItOrUsesLessThanSeventyPercent)
{
    // 1000 nm square: 10 V of span, 0.5 of gain, rounded up to the unit's next step.
    m_gains.m_lfScanSize = 1000.0;
    EXPECT_DOUBLE_EQ(m_gains.ComputeRequiredXYGain(), 9 * STEP);
    struct
    {
        double lfCurrent;
        bool bChanged;
    } const cases[] = {{12 * STEP, false}, {1.0, true}, {0.4, true}, {9 * STEP, false}, {8 * STEP, true}};
    for (const auto& test : cases)
    {
        SetCurrentGain(test.lfCurrent);
        const double lfBefore = m_topo.m_lfXYGain;
        m_gains.SetScanWindow(1000.0, 0.0, 0.0);
        EXPECT_EQ(m_topo.m_lfXYGain != lfBefore, test.bChanged) << test.lfCurrent;
        if (test.bChanged)
        {
            EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.2 * 9 * STEP) << test.lfCurrent;
        }
    }
}

TEST_F(GainsManagerTest, TheTurnedAndRoundedScanAndItsLimits)
{
    struct
    {
        double lfSize, lfAngle, lfRoundPercent;
        double lfRequired;
    } const cases[] = {
        // A square turned by 45 degrees needs its diagonal.
        {1000.0, 45.0, 0.0, CElectronics::RoundGainValue(0.5 * std::sqrt(2.0), true)},
        // The round scan widens the fast axis by half the percentage.
        {1000.0, 0.0, 40.0, CElectronics::RoundGainValue(0.6, true)},
        {0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& test : cases)
    {
        m_gains.m_lfScanSize = test.lfSize;
        m_gains.m_lfScanAngle = test.lfAngle;
        m_gains.m_lfRoundPercent = test.lfRoundPercent;
        EXPECT_NEAR(m_gains.ComputeRequiredXYGain(), test.lfRequired, 1e-12)
            << test.lfSize << " " << test.lfAngle;
    }
    // Nothing of a scan gives the unit's smallest gain, not less.
    EXPECT_DOUBLE_EQ(m_gains.ChooseXYGain(), CGainsManager::MINIMUM_GAIN);
    // A scan that needs the full gain gets no more than the unit's largest, headroom or not.
    m_gains.m_lfScanSize = 30000.0;
    EXPECT_DOUBLE_EQ(m_gains.ComputeRequiredXYGain(), 15.0);
    EXPECT_DOUBLE_EQ(m_gains.ChooseXYGain(), m_unit.GetMaxXGainValue());
    SetCurrentGain(1.0);
    m_gains.SetScanWindow(30000.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, m_unit.GetMaxXGainValue());

    // A scanner without calibration asks for no change at all.
    m_gains.m_lfScanSize = 1000.0;
    m_piezo.SetXCalibration(0.0);
    EXPECT_LT(m_gains.ComputeRequiredXYGain(), 0.0);
    SetCurrentGain(1.0);
    m_gains.SetScanWindow(1000.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.0);
}

TEST_F(GainsManagerTest, OffItKeepsNothingAndOnItPicksAtOnce)
{
    m_gains.m_bAutomatic = false;
    SetCurrentGain(1.0);
    m_gains.SetScanWindow(1000.0, 30.0, 10.0);
    EXPECT_DOUBLE_EQ(m_gains.m_lfScanSize, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.0);

    // On, the present scan (1000 nm) gets its gain at once, and the round percent re-picks it.
    m_topo.SetSize(1000.0);
    m_gains.SetAutomatic(true);
    EXPECT_NEAR(m_gains.m_lfScanSize, 1000.0, 1e-9);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.2 * 9 * STEP);
    SetGainsManager(&m_gains);
    m_options.SetRoundPercent(90.0, false);
    EXPECT_DOUBLE_EQ(m_gains.m_lfRoundPercent, 90.0);
    SetGainsManager(nullptr);

    // With the XY closed loop on, the gain is the unit's largest.
    CDADoc doc;
    doc.m_pFeedbackXY = std::make_unique<CFeedbackXY>();
    doc.m_pFeedbackXY->m_bOn = true;
    SetDADoc(&doc);
    EXPECT_TRUE(m_gains.IsXYGainChangeNeeded());
    EXPECT_DOUBLE_EQ(m_gains.ChooseXYGain(), m_unit.GetMaxXGainValue());
    SetDADoc(nullptr);
}

TEST_F(GainsManagerTest, NoGainChangesWhileACoarseMotionDrivesTheXYOutputsOrWithoutTheAcquisitionFace)
{
    // 1000 nm with a gain of 1 would come down to 0.635.
    SetCurrentGain(1.0);
    m_face.m_bCoarseMotionOnXY = true;
    m_gains.SetScanWindow(1000.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.0);
    EXPECT_DOUBLE_EQ(m_gains.m_lfScanSize, 0.0) << "the window is not even kept";
    m_face.m_bCoarseMotionOnXY = false;
    SetAcquisitionFace(nullptr);
    m_gains.SetScanWindow(1000.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.0);
    SetAcquisitionFace(&m_face);
    m_gains.SetScanWindow(1000.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(m_topo.m_lfXYGain, 1.2 * 9 * STEP);
}
