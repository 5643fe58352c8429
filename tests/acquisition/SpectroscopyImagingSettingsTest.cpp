#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "foundation/IniFile.h"

namespace
{
using Settings = CSpectroscopyImagingSettings;

// Channels as the acquisition names them: inputs "Channel 1" to "Channel 3" on their primaries, of
// which only "Channel 2" is acquired, and four channels more, one not connected and one not
// acquired; outputs "Channel 1" to "Channel 6" and a "Bias" on output 4 and a "Z" on output 3.
class ChannelSet
{
public:
    ChannelSet()
    {
        for (int i = 1; i <= 3; ++i)
        {
            m_inputs.AddPrimary(std::make_unique<CChannelInputPrimary>(NumberName(i), PRIMARY_GROUP_STANDARD,
                                                                       i - 1, i - 1, i, false, i));
            AddInput(NumberName(i), m_inputs.GetPrimaryChannelByIndex(i - 1), i == 2);
        }
        m_pTopography = AddInput("Topography", m_inputs.GetPrimaryChannelByIndex(0), true);
        m_pTopography->SetUnit("nm", 2.0, 0.0, -1);
        m_pCurrent = AddInput("Current", m_inputs.GetPrimaryChannelByIndex(1), true);
        m_pCurrent->SetUnit("nA", 1.0, 0.0, -1);
        m_pOff = AddInput("Off", m_inputs.GetPrimaryChannelByIndex(2), false);
        m_pUnplugged = AddInput("Unplugged", &m_unconnected, true);
        for (int i = 1; i <= 6; ++i)
        {
            m_outputs.AddPrimary(std::make_unique<CChannelOutputPrimary>(NumberName(i), i - 1));
            AddOutput(NumberName(i), i);
        }
        m_pBias = AddOutput("Bias", 4);
        m_pBias->SetUnit("V", 1.0, 0.0, -1);
        m_pBias->SetUnit("mV", 1000.0, 0.0, -1);
        m_pZ = AddOutput("Z", 3);
        m_pZ->SetUnit("nm", 100.0, 0.0, -1);
    }

    CChannelsManagerInput m_inputs;
    CChannelsManagerOutput m_outputs;
    CChannel* m_pTopography = nullptr;
    CChannel* m_pCurrent = nullptr;
    CChannel* m_pOff = nullptr;
    CChannel* m_pUnplugged = nullptr;
    CChannel* m_pBias = nullptr;
    CChannel* m_pZ = nullptr;

private:
    static CString NumberName(int n)
    {
        CString name;
        name.Format("Channel %d", n);
        return name;
    }
    // Inputs count 10/32768 V a count, as the board without input gains.
    CChannel* AddInput(const CString& strName, CChannelPrimary* pPrimary, bool bEnabled)
    {
        auto pChannel = std::make_unique<CFixedScaleInputChannel>(10.0 / 32768.0);
        pChannel->SetNameAndPrimary(strName, pPrimary);
        pChannel->SetEnabled(bEnabled);
        CChannel* pKept = pChannel.get();
        m_inputs.AddChannel(std::move(pChannel));
        return pKept;
    }
    // Output n is 1-based; the channel keeps the factors it is given.
    CChannel* AddOutput(const CString& strName, int n)
    {
        auto pChannel = std::make_unique<CChannel>();
        pChannel->SetNameAndPrimary(strName, m_outputs.GetPrimaryChannelByIndex(n - 1));
        CChannel* pKept = pChannel.get();
        m_outputs.AddChannel(std::move(pChannel));
        return pKept;
    }

    CChannelInputPrimary m_unconnected{"Nowhere", PRIMARY_GROUP_STANDARD, -1, -1, -1, false, -1};
};

// A main settings pair of the test's own over the shipped defaults, registered while it lives,
// and an active head of the given type.
class SpectroscopyImagingSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.IsValid());
        std::filesystem::copy_file(std::filesystem::path(ResourcesDir()) / "Ini" / "DefaultIni.ini",
                                   m_folder.Path() / "DefaultIni.ini");
        UseHead(HEAD_TYPE_AFM);
    }
    void TearDown() override
    {
        m_pSettings.reset();
        SetIniFile(nullptr);
        SetHeadSettings(nullptr);
    }
    void UseHead(const char* pszType)
    {
        m_head.m_strType = pszType;
        SetHeadSettings(&m_head);
    }
    CIniFile& OpenIni(const std::string& strUserContent)
    {
        // Settings still alive save into the file they were made with.
        m_pSettings.reset();
        const std::string user = m_folder.WriteFile("Zolt.ini", strUserContent);
        m_pIni =
            std::make_unique<CIniFile>(user.c_str(), (m_folder.Path() / "DefaultIni.ini").string().c_str());
        m_pIni->m_bWarningsOff = true;
        m_pIni->m_bSaveOnDestroy = false;
        SetIniFile(m_pIni.get());
        return *m_pIni;
    }
    Settings& Make()
    {
        m_pSettings = std::make_unique<Settings>(&m_channels.m_inputs, &m_channels.m_outputs);
        return *m_pSettings;
    }
    CString Stored(const char* pszSection, const char* pszKey) const
    {
        return m_pIni->GetString(pszSection, pszKey);
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CHeadSettings m_head;
    ChannelSet m_channels;
    std::unique_ptr<Settings> m_pSettings;
};

TEST_F(SpectroscopyImagingSettingsTest, AStoredModeTheHeadCannotRunLoadsCustom)
{
    const struct
    {
        const char* pszHead;
        const char* pszStored;
        const char* pszLoaded;
    } cases[] = {
        {HEAD_TYPE_STM, "Force Volume", "Custom"},
        {HEAD_TYPE_AFM, "CITM", "Custom"},
        {HEAD_TYPE_STM, "CITM", "CITM"},
        {HEAD_TYPE_AFM, "Force Volume", "Force Volume"},
        {HEAD_TYPE_STM, "CITS", "CITS"},
        {HEAD_TYPE_AFM, "cits", "Custom"},
        {HEAD_TYPE_AFM, "", "Custom"},
    };
    for (const auto& c : cases)
    {
        UseHead(c.pszHead);
        OpenIni(std::string("[Spectroscopy Imaging]\n    Scanning Mode: ") + c.pszStored +
                "\n[Custom]\n    Ramp Points: 77\n[CITM]\n    Ramp Points: 55\n");
        const Settings& settings = Make();
        EXPECT_EQ(settings.GetScanningMode(), c.pszLoaded) << c.pszHead << " " << c.pszStored;
        if (CString(c.pszLoaded) == "Custom")
        {
            EXPECT_EQ(settings.GetRampPoints(), 77) << c.pszHead << " " << c.pszStored;
        }
    }
    UseHead(HEAD_TYPE_STM);
    EXPECT_FALSE(Settings::IsScanningModeAvailable("Force Volume"));
    EXPECT_TRUE(Settings::IsScanningModeAvailable("Anything"));
    const CStringArray modes = Settings::GetScanningModes();
    ASSERT_EQ(modes.GetSize(), 4);
    EXPECT_EQ(modes[0], "CITS");
    EXPECT_EQ(modes[3], "Custom");
}

TEST_F(SpectroscopyImagingSettingsTest, SwitchingModesSavesTheOldSectionAndSwitchingBackRestoresIt)
{
    CIniFile& ini = OpenIni("[Spectroscopy Imaging]\n    Scanning Mode: CITS\n"
                            "[CITS]\n    Ramp Points: 100\n    Output Channel: Bias\n"
                            "[Custom]\n    Ramp Points: 20\n    Output Channel: Z\n");
    Settings& settings = Make();
    ASSERT_EQ(settings.GetScanningMode(), "CITS");
    EXPECT_EQ(settings.GetRampPoints(), 100);
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_pBias);
    settings.SetRampPoints(33);
    settings.SetRampStart(CMeasure(-0.25, "V"));
    settings.SetSmooth(true);
    settings.SetInputChannel(m_channels.m_pCurrent, 1);

    settings.SetScanningMode("Custom", true);
    EXPECT_EQ(settings.GetScanningMode(), "Custom");
    EXPECT_EQ(settings.GetRampPoints(), 20);
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_pZ);
    // Every value of the old mode went into its section.
    EXPECT_EQ(ini.GetSectionKeys("CITS").GetSize(), 35);
    EXPECT_EQ(Stored("CITS", "Ramp Points"), "33");
    EXPECT_EQ(Stored("CITS", "Ramp Start"), "-0.25 V");
    EXPECT_EQ(Stored("CITS", "Smooth"), "Yes");
    EXPECT_EQ(Stored("CITS", "Input Channel 1"), "Current");

    settings.SetScanningMode("CITS", true);
    EXPECT_EQ(settings.GetRampPoints(), 33);
    EXPECT_DOUBLE_EQ(settings.GetRampStart().GetValue(nullptr), -0.25);
    EXPECT_TRUE(settings.IsSmooth());
    EXPECT_EQ(settings.GetInputChannel(1), m_channels.m_pCurrent);
    EXPECT_EQ(Stored("Custom", "Ramp Points"), "20");

    // The current name again changes nothing, not even with saving.
    settings.SetRampPoints(44);
    settings.SetScanningMode("CITS", true);
    EXPECT_EQ(settings.GetRampPoints(), 44);
    EXPECT_EQ(Stored("CITS", "Ramp Points"), "33");

    // Going, the settings store their mode and its values.
    m_pSettings.reset();
    EXPECT_EQ(Stored("Spectroscopy Imaging", "Scanning Mode"), "CITS");
    EXPECT_EQ(Stored("CITS", "Ramp Points"), "44");
}

TEST_F(SpectroscopyImagingSettingsTest, StoredCountsBelowTheirMinimumsAreRaised)
{
    OpenIni("[Spectroscopy Imaging]\n    Scanning Mode: Custom\n"
            "[Custom]\n    Ramp Points: 1\n    Backward Ramp Points: -3\n    Topography Points: 0\n"
            "    Samples/Ramp Point: 0\n    Samples/Topo Point: -1\n    Start Ramp Add-on: -5\n"
            "    End Ramp Add-on: 2.9\n    Stabilization Samples (Feedback OFF): -7\n"
            "    Stabilization Samples (Feedback ON): 12.7\n");
    const Settings& settings = Make();
    EXPECT_EQ(settings.GetRampPoints(), 2);
    EXPECT_EQ(settings.GetBackwardRampPoints(), 2);
    EXPECT_EQ(settings.GetTopographyPoints(), 8);
    EXPECT_EQ(settings.GetSamplesPerRampPoint(), 1);
    EXPECT_EQ(settings.GetSamplesPerTopoPoint(), 1);
    EXPECT_EQ(settings.GetStartRampAddOn(), 0);
    EXPECT_EQ(settings.GetEndRampAddOn(), 2);
    EXPECT_EQ(settings.GetStabilizationSamplesFeedbackOff(), 0);
    EXPECT_EQ(settings.GetStabilizationSamplesFeedbackOn(), 12);
}

TEST_F(SpectroscopyImagingSettingsTest, WithoutASettingsFileTheValuesStartAtTheirMinimumsWithThreeSlots)
{
    const Settings& settings = Make();
    EXPECT_EQ(settings.GetScanningMode(), "Custom");
    EXPECT_EQ(settings.GetRampPoints(), 2);
    EXPECT_EQ(settings.GetTopographyPoints(), 8);
    EXPECT_EQ(settings.GetInputChannelCount(), 3);
    // The empty names found nothing: each slot and the limit take the first acquired primary input.
    CChannel* pChannel2 = m_channels.m_inputs.GetChannelByNumber(2);
    EXPECT_EQ(settings.GetInputChannel(2), pChannel2);
    EXPECT_EQ(settings.GetLimitChannel(), pChannel2);
    EXPECT_EQ(settings.GetLimitValue().GetUnit(), pChannel2->GetUnitName());
    // And the ramp the default output: index 3 of the outputs without an STM head.
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_outputs.GetChannel(3));
    EXPECT_TRUE(settings.IsInputChannelEnabled(0));
    EXPECT_FALSE(settings.IsInputChannelEnabled(1));
    EXPECT_FALSE(settings.m_bActive);
}

TEST_F(SpectroscopyImagingSettingsTest, ClearingForwardAndBackwardClearsTheFeedbackBetweenRamps)
{
    OpenIni("[Spectroscopy Imaging]\n    Scanning Mode: Custom\n"
            "[Custom]\n    Forward And Backward: No\n    Feedback on between ramps: Yes\n");
    Settings& settings = Make();
    // A stored "Yes" without the backward ramp does not survive the load.
    EXPECT_FALSE(settings.m_bFeedbackOnBetweenRamps);
    settings.SetForwardAndBackward(true);
    settings.m_bFeedbackOnBetweenRamps = true;
    settings.SetForwardAndBackward(false);
    EXPECT_FALSE(settings.m_bFeedbackOnBetweenRamps);
    settings.SetForwardAndBackward(true);
    EXPECT_FALSE(settings.m_bFeedbackOnBetweenRamps);
}

TEST_F(SpectroscopyImagingSettingsTest, TheBiasStaysOnForChannel4AndInCITMAndIsSavedSo)
{
    UseHead(HEAD_TYPE_STM);
    OpenIni("[Spectroscopy Imaging]\n    Scanning Mode: CITS\n"
            "[CITS]\n    Output Channel: Z\n    Bias Always On: No\n"
            "[CITM]\n    Output Channel: Z\n    Bias Always On: No\n");
    Settings& settings = Make();
    EXPECT_FALSE(settings.IsBiasAlwaysOn());
    settings.SetOutputChannel(m_channels.m_pBias);
    EXPECT_TRUE(settings.IsBiasAlwaysOn());
    settings.Save();
    EXPECT_EQ(Stored("CITS", "Bias Always On"), "Yes");

    settings.SetScanningMode("CITM", true);
    ASSERT_EQ(settings.GetOutputChannel(), m_channels.m_pZ);
    EXPECT_TRUE(settings.IsBiasAlwaysOn());
    settings.Save();
    EXPECT_EQ(Stored("CITM", "Bias Always On"), "Yes");
}

TEST_F(SpectroscopyImagingSettingsTest, ChannelsComeByNameOrFallBackToTheDefaults)
{
    OpenIni(
        "[Spectroscopy Imaging]\n    Scanning Mode: Custom\n"
        "[Custom]\n    Output Channel: Bias\n    Output Channel Unit For Viewer: mV\n"
        "    Ramp Start: 250 mV\n    Ramp End: 2 whatever\n    Limit Channel: Current\n    Limit Value: 3 V\n"
        "    Input Channel 0: Current\n    Input Channel 1: Gone\n    Input Channel 2: Off\n");
    Settings& settings = Make();
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_pBias);
    EXPECT_EQ(settings.GetOutputChannelUnitForViewer(), "mV");
    // The measures keep their values and take the channel's current unit.
    EXPECT_EQ(settings.GetRampStart(), CMeasure(250.0, "V"));
    EXPECT_EQ(settings.GetRampEnd(), CMeasure(2.0, "V"));
    EXPECT_EQ(settings.GetLimitChannel(), m_channels.m_pCurrent);
    EXPECT_EQ(settings.GetLimitValue(), CMeasure(3.0, "nA"));
    EXPECT_EQ(settings.GetInputChannel(0), m_channels.m_pCurrent);
    EXPECT_EQ(settings.GetInputChannel(1), m_channels.m_inputs.GetChannelByNumber(2));
    // A channel found by name is kept, acquired or not.
    EXPECT_EQ(settings.GetInputChannel(2), m_channels.m_pOff);

    // A viewer unit the channel lacks becomes its current one, now and at a load.
    settings.SetOutputChannelUnitForViewer("nm");
    EXPECT_EQ(settings.GetOutputChannelUnitForViewer(), "V");
    settings.SetOutputChannelUnitForViewer("mV");
    settings.SetOutputChannel(m_channels.m_pZ);
    EXPECT_EQ(settings.GetOutputChannelUnitForViewer(), "nm");
    EXPECT_EQ(settings.GetRampStart().GetUnit(), "nm");

    // Without a name the default output: index 4 with an STM head, 3 otherwise.
    settings.SetOutputChannel(nullptr);
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_outputs.GetChannel(3));
    UseHead(HEAD_TYPE_STM);
    settings.SetOutputChannel(nullptr);
    EXPECT_EQ(settings.GetOutputChannel(), m_channels.m_outputs.GetChannel(4));

    const CStringArray inputs = settings.GetAcquiredInputChannelNames();
    ASSERT_EQ(inputs.GetSize(), 3);
    EXPECT_EQ(inputs[0], "Channel 2");
    EXPECT_EQ(inputs[1], "Topography");
    EXPECT_EQ(inputs[2], "Current");
    const CStringArray outputs = settings.GetRampOutputChannelNames();
    ASSERT_EQ(outputs.GetSize(), 4);
    EXPECT_EQ(outputs[0], "Channel 3");
    EXPECT_EQ(outputs[1], "Channel 4");
    EXPECT_EQ(outputs[2], "Bias");
    EXPECT_EQ(outputs[3], "Z");
}

TEST_F(SpectroscopyImagingSettingsTest, SlotsOutsideTheListAreIgnoredAndSlot0StaysEnabled)
{
    Settings& settings = Make();
    settings.SetInputChannel(m_channels.m_pCurrent, 3);
    settings.SetInputChannel(m_channels.m_pCurrent, -1);
    EXPECT_EQ(settings.GetInputChannel(3), nullptr);
    EXPECT_EQ(settings.GetInputChannelCount(), 3);
    settings.EnableInputChannel(0, false);
    settings.EnableInputChannel(2, true);
    settings.EnableInputChannel(7, true);
    EXPECT_TRUE(settings.IsInputChannelEnabled(0));
    EXPECT_FALSE(settings.IsInputChannelEnabled(7));
    EXPECT_EQ(settings.GetEnabledInputChannelCount(false), 2);
    EXPECT_EQ(settings.GetEnabledInputChannelCount(true), 0);
    settings.m_bActive = true;
    EXPECT_EQ(settings.GetEnabledInputChannelCount(true), 2);

    settings.SetCurrentChannel(m_channels.m_pCurrent, -1);
    EXPECT_EQ(settings.GetCurrentChannel(), m_channels.m_pCurrent);
    EXPECT_EQ(settings.GetCurrentChannelIndex(), 0);
    EXPECT_EQ(settings.GetCurrentChannelIndex(), 0);
}

TEST_F(SpectroscopyImagingSettingsTest, PointLimitsKeepOneScanLineInTheBoardsBuffer)
{
    Settings& settings = Make();
    settings.SetTopographyPoints(512);
    settings.SetRampPoints(256);
    settings.SetBackwardRampPoints(256);
    settings.SetForwardAndBackward(false);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_INPUT_CHANNELS), 3);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_RAMP_POINTS), 511);
    settings.EnableInputChannel(1, true);
    settings.EnableInputChannel(2, true);
    settings.SetForwardAndBackward(true);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_TOPOGRAPHY_POINTS), 341);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_INPUT_CHANNELS), 1);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_RAMP_POINTS), 170);
    EXPECT_EQ(settings.GetPointLimit(3), 0);
    // 512 x (3 x 512 + 1) values do not fit, but only while imaging runs.
    EXPECT_TRUE(settings.FitsInDataBuffer());
    settings.m_bActive = true;
    EXPECT_FALSE(settings.FitsInDataBuffer());
    settings.SetTopographyPoints(341);
    EXPECT_TRUE(settings.FitsInDataBuffer());
    settings.SetTopographyPoints(342);
    EXPECT_FALSE(settings.FitsInDataBuffer());
    // Small ramps cap the limits.
    settings.SetRampPoints(2);
    settings.SetBackwardRampPoints(2);
    settings.SetTopographyPoints(8);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_TOPOGRAPHY_POINTS), 4096);
    EXPECT_EQ(settings.GetPointLimit(Settings::LIMIT_RAMP_POINTS), 4096);
}

TEST_F(SpectroscopyImagingSettingsTest, BoardValuesAreCountsOfTheirChannels)
{
    Settings& settings = Make();
    settings.SetOutputChannel(m_channels.m_pBias);
    const struct
    {
        double lfVolts;
        int iCounts;
        int iAmplitudeCounts;
    } cases[] = {{1.0, 3276, 3276},
                 {-1.0, -3276, -3276},
                 {15.0, 32767, 49152},
                 {30.0, 32767, 65536},
                 {-40.0, -32767, -65536}};
    for (const auto& c : cases)
    {
        settings.SetRampStart(CMeasure(c.lfVolts, "V"));
        settings.SetRampEnd(CMeasure(c.lfVolts * 1000.0, "mV"));
        settings.SetRampStartOffset(CMeasure(c.lfVolts, "unknown"));
        settings.SetRampAmplitude(CMeasure(c.lfVolts, "V"));
        EXPECT_EQ(settings.GetRampStartDAC(), c.iCounts) << c.lfVolts;
        EXPECT_EQ(settings.GetRampEndDAC(), c.iCounts) << c.lfVolts;
        EXPECT_EQ(settings.GetRampStartOffsetDAC(), c.iCounts) << c.lfVolts;
        EXPECT_EQ(settings.GetRampAmplitudeDAC(), c.iAmplitudeCounts) << c.lfVolts;
    }
    settings.SetLimitChannel(m_channels.m_pCurrent);
    settings.SetLimitValue(CMeasure(1.0, "nA"));
    EXPECT_EQ(settings.GetLimitValueDAC(), 3276);
}
} // namespace
