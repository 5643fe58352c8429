#include <gtest/gtest.h>

#include "acquisition/BoardSettingsTest.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"

namespace
{
constexpr char SECTION[] = "Optical Fiber Etching";

int g_iApplied = 0;
int g_iLastSet = -1;
bool g_bLastSend = false;
bool CountingApplier(const COpticalFiberEtchingData& /*data*/, int iSet, bool bSend)
{
    ++g_iApplied;
    g_iLastSet = iSet;
    g_bLastSend = bSend;
    return true;
}

// The etching sets over a document of three input channels (Topography, Current and Light, all
// acquired), with a user settings file of the test's own and an applier that counts.
class OpticalFiberEtchingDataTest : public BoardSettingsTest
{
protected:
    void SetUp() override
    {
        BoardSettingsTest::SetUp();
        SetDADoc(&m_document);
        CChannelsManagerInput& inputs = *m_document.m_pChannelsManagerInput;
        AddTestInputChannel(inputs, "Topography", 0, 1);
        AddTestInputChannel(inputs, "Current", 3, 2, "Channel 2");
        AddTestInputChannel(inputs, "Light", 4, 3, "Channel 3");
        g_iApplied = 0;
        g_iLastSet = -1;
        COpticalFiberEtchingData::SetPanelApplier(&CountingApplier);
    }
    void TearDown() override
    {
        COpticalFiberEtchingData::SetPanelApplier(nullptr);
        SetDADoc(nullptr);
        BoardSettingsTest::TearDown();
    }

    CDADoc m_document;
};
} // namespace

TEST_F(OpticalFiberEtchingDataTest, ThresholdsTurnIntoDACUnitsTruncatedAndHeldBelowTheWordsTop)
{
    m_settings.Open("");
    COpticalFiberEtchingData data;
    const struct
    {
        double lfVolts;
        int iUnits;
    } CASES[] = {{3.0, 9830}, {1.0, 3276}, {-0.5, -1638}, {10.0, 32766}, {-20.0, -32767}, {0.0, 0}};
    for (const auto& c : CASES)
    {
        data.SetThreshold(ETCHING_SET_OPEN, c.lfVolts);
        EXPECT_EQ(data.GetThresholdDAC(ETCHING_SET_OPEN), c.iUnits) << c.lfVolts << " V";
    }
}

TEST_F(OpticalFiberEtchingDataTest, TheOpenAndCloseSetsAreReadAndWrittenUnderTheirOwnKeys)
{
    CIniFile& ini = m_settings.Open("[Optical Fiber Etching]\n"
                                    "    Threshold (Open): 0.5\n"
                                    "    Threshold Channel (Open): Light\n"
                                    "    Scan size (Open): 250\n"
                                    "    Frequency (Close): 2.5\n"
                                    "    Feedback's Channel (Close): Current\n"
                                    "    Feedback's Channel (Open): No such channel\n"
                                    "    Feedback's Set Point (Close): 0.75\n"
                                    "    Low-pass filter power: 12.5\n");
    {
        COpticalFiberEtchingData data;
        EXPECT_DOUBLE_EQ(data.GetThreshold(ETCHING_SET_OPEN), 0.5);
        EXPECT_EQ(data.GetThresholdChannelNumber(ETCHING_SET_OPEN), 3);
        EXPECT_DOUBLE_EQ(data.GetScanSize(ETCHING_SET_OPEN), 250.0);
        EXPECT_DOUBLE_EQ(data.GetFrequency(ETCHING_SET_CLOSE).GetValue("Hz"), 2.5);
        EXPECT_DOUBLE_EQ(data.GetFrequency(ETCHING_SET_OPEN).GetValue("Hz"), 0.0) << "a missing key reads 0";
        ASSERT_NE(data.GetFeedbackChannel(ETCHING_SET_CLOSE), nullptr);
        EXPECT_EQ(data.GetFeedbackChannel(ETCHING_SET_CLOSE)->GetName(), "Current");
        ASSERT_NE(data.GetFeedbackChannel(ETCHING_SET_OPEN), nullptr);
        EXPECT_EQ(data.GetFeedbackChannel(ETCHING_SET_OPEN)->GetName(), "Topography")
            << "a name of no channel gives channel 1";
        EXPECT_DOUBLE_EQ(data.GetSetPoint(ETCHING_SET_CLOSE).GetValue("V"), 0.75);
        EXPECT_DOUBLE_EQ(data.GetLowPassFilterPower(), 12.5);
        // A number outside the inputs chooses channel 1.
        data.SetThresholdChannel(ETCHING_SET_CLOSE, 0);
        EXPECT_EQ(data.GetThresholdChannelNumber(ETCHING_SET_CLOSE), 1);
        data.SetThresholdChannel(ETCHING_SET_CLOSE, 9);
        EXPECT_EQ(data.GetThresholdChannelNumber(ETCHING_SET_CLOSE), 1);
        data.SetThresholdChannel(ETCHING_SET_CLOSE, 3);
        data.SetFeedbackChannel(ETCHING_SET_CLOSE, 3);
        data.SetBias(ETCHING_SET_CLOSE, -300.0);
    }
    EXPECT_EQ(ini.GetString(SECTION, "Feedback's Channel (Close)"), "Light");
    EXPECT_EQ(ini.GetString(SECTION, "Threshold Channel (Close)"), "Light");
    EXPECT_EQ(ini.GetString(SECTION, "Threshold Channel (Open)"), "Light");
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Bias (Close)"), -300.0);
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Scan size (Open)"), 250.0);
    EXPECT_DOUBLE_EQ(ini.GetNumber(SECTION, "Low-pass filter power"), 12.5);
    // And read back from those keys.
    COpticalFiberEtchingData again;
    ASSERT_NE(again.GetFeedbackChannel(ETCHING_SET_CLOSE), nullptr);
    EXPECT_EQ(again.GetFeedbackChannel(ETCHING_SET_CLOSE)->GetName(), "Light");
}

TEST_F(OpticalFiberEtchingDataTest, ADetectionAppliesItsSetOnceAndTheBoardWatchesTheLightUntilItEnds)
{
    m_settings.Open("");
    COpticalFiberEtchingData data;
    data.SetThreshold(ETCHING_SET_OPEN, 3.0);
    data.SetThreshold(ETCHING_SET_CLOSE, 1.0);
    data.SetThresholdChannel(ETCHING_SET_OPEN, 3);
    data.SetThresholdChannel(ETCHING_SET_CLOSE, 2);
    data.SetLowPassFilterPower(40.0);
    data.WriteBoardWords(m_dpram, false);
    EXPECT_EQ(m_dpram.GetDPRamParameter(68), 0);

    data.SetOpenDetection(true);
    data.SetOpenDetection(true);
    EXPECT_EQ(g_iApplied, 1) << "switched on twice, applied once";
    EXPECT_EQ(g_iLastSet, ETCHING_SET_OPEN);
    EXPECT_TRUE(g_bLastSend) << "with the scan restarted";
    EXPECT_TRUE(data.IsOpenDetectionOn());
    EXPECT_FALSE(data.IsApplying());
    data.WriteBoardWords(m_dpram, false);
    EXPECT_EQ(m_dpram.GetDPRamParameter(68), 1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(69), 3);
    EXPECT_EQ(m_dpram.GetDPRamParameter(70), 9830);
    EXPECT_FLOAT_EQ(m_dpram.GetDPRamFloat(24), 40.0f);
    // Fast acquisition keeps the board from watching.
    data.WriteBoardWords(m_dpram, true);
    EXPECT_EQ(m_dpram.GetDPRamParameter(68), 0);

    // Off: the previous set comes back unsent; off again does nothing.
    data.SetOpenDetection(false);
    EXPECT_EQ(g_iLastSet, ETCHING_SET_PREVIOUS);
    EXPECT_FALSE(g_bLastSend);
    data.SetOpenDetection(false);
    EXPECT_EQ(g_iApplied, 2);
    data.SetCloseDetection(true);
    data.WriteBoardWords(m_dpram, false);
    EXPECT_EQ(m_dpram.GetDPRamParameter(68), -1);
    EXPECT_EQ(m_dpram.GetDPRamParameter(69), 2);
    EXPECT_EQ(m_dpram.GetDPRamParameter(70), 3276);
}

TEST_F(OpticalFiberEtchingDataTest, TheSetInForceFollowsTheScanParametersWhereTheyDiffer)
{
    m_settings.Open("");
    CTopo topo;
    SetTopo(&topo);
    COpticalFiberEtchingData data;
    topo.SetSize(400.0);
    EXPECT_EQ(data.UpdateFromCurrentSettings(), ETCHING_SET_PREVIOUS);
    EXPECT_DOUBLE_EQ(data.GetScanSize(ETCHING_SET_PREVIOUS), 400.0);
    EXPECT_EQ(data.UpdateFromCurrentSettings(), -1) << "nothing differs any more";
    // While Close runs the new size lands in the Close set.
    data.SetCloseDetection(true);
    topo.SetSize(50.0);
    EXPECT_EQ(data.UpdateFromCurrentSettings(), ETCHING_SET_CLOSE);
    EXPECT_DOUBLE_EQ(data.GetScanSize(ETCHING_SET_CLOSE), 50.0);
    EXPECT_DOUBLE_EQ(data.GetScanSize(ETCHING_SET_PREVIOUS), 400.0);
    SetTopo(nullptr);
}
