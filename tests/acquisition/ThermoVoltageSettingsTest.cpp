#include <gtest/gtest.h>

#include "acquisition/BoardSettingsTest.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"

namespace
{
// The section "Thermovoltage" of a user file of the test's own, with the output channels of an
// acquisition document.
class ThermoVoltageSettingsTest : public BoardSettingsTest
{
protected:
    void SetUp() override
    {
        BoardSettingsTest::SetUp();
        SetDADoc(&m_doc);
    }
    void TearDown() override
    {
        SetDADoc(nullptr);
        BoardSettingsTest::TearDown();
    }

    CDADoc m_doc;
};
} // namespace

TEST_F(ThermoVoltageSettingsTest, ThePointTimeAddsEachStepAndItsFixedMilliseconds)
{
    m_settings.Open("");
    CThermoVoltageSettings settings;
    EXPECT_FALSE(settings.IsActive());
    // Every step off, no control time: no time at all.
    EXPECT_DOUBLE_EQ(settings.GetTotalTime(), 0.0);
    settings.SetChangeSetPoint(true);
    settings.SetApproachTime(10);
    settings.SetUseOutputChannel(0, true);
    settings.SetUseOutputChannel(1, true);
    settings.SetControlTime(5);
    EXPECT_DOUBLE_EQ(settings.GetTotalTime(), 0.020);
    settings.SetActivate2ndFeedback(true);
    settings.Set2ndFeedbackTime(30);
    EXPECT_DOUBLE_EQ(settings.GetTotalTime(), 0.050);
    // Only outputs 0 and 1 exist.
    settings.SetUseOutputChannel(2, true);
    settings.SetOutputValue(-1, 3.0);
    EXPECT_FALSE(settings.IsUseOutputChannel(2));
    EXPECT_EQ(settings.GetOutputChannel(5), nullptr);
    EXPECT_DOUBLE_EQ(settings.GetOutputValue(-1), 0.0);
    EXPECT_DOUBLE_EQ(settings.GetTotalTime(), 0.050);
}

TEST_F(ThermoVoltageSettingsTest, TheSectionIsReadWholeAnUnknownOutputTakesTheFourthAndAllIsWrittenBack)
{
    CChannelsManagerOutput& outputs = *m_doc.GetChannelsManagerOutput();
    for (int i = 0; i < 5; ++i)
        AddTestOutputChannel(outputs, CString("Out ") + CString(static_cast<char>('A' + i), 1), i);
    CIniFile& ini = m_settings.Open("[Thermovoltage]\n"
                                    "    Change SetPoint: Yes\n"
                                    "    SetPoint value: 0.5\n"
                                    "    Approach time: 10\n"
                                    "    Use output channel 0: Yes\n"
                                    "    Output channel 0: Out B\n"
                                    "    Output channel value 0: 1.5\n"
                                    "    Use output channel 1: No\n"
                                    "    Output channel 1: Gone\n"
                                    "    Output channel value 1: -20\n"
                                    "    Control time: 2.5\n");
    {
        CThermoVoltageSettings settings;
        EXPECT_TRUE(settings.IsChangeSetPoint());
        EXPECT_DOUBLE_EQ(settings.GetSetPointValue(), 0.5);
        ASSERT_NE(settings.GetOutputChannel(0), nullptr);
        EXPECT_EQ(settings.GetOutputChannel(0)->GetName(), "Out B");
        ASSERT_NE(settings.GetOutputChannel(1), nullptr);
        EXPECT_EQ(settings.GetOutputChannel(1)->GetName(), "Out D");

        // At 50 kHz, with a set point of 1234 DAC units.
        for (int iWord = 219; iWord <= 231; ++iWord)
            m_dpram.SetDPRamParameter(-999, iWord);
        settings.WriteToBoard(m_dpram, 50000.0, 1234);
        const int arrExpected[] = {
            1,      1234, 500, 1,   2, static_cast<int>(1.5 / outputs.GetChannel(1)->GetDACScale()), 0, 4,
            -32767, 0,    0,   125, 50};
        for (int iWord = 219; iWord <= 231; ++iWord)
            EXPECT_EQ(m_dpram.GetDPRamParameter(iWord), arrExpected[iWord - 219]) << "word " << iWord;
        settings.SetControlTime(7);
        settings.SetOutputChannel(1, nullptr);
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber("Thermovoltage", "Control time"), 7.0);
    EXPECT_EQ(ini.GetString("Thermovoltage", "Output channel 0"), "Out B");
    EXPECT_EQ(ini.GetString("Thermovoltage", "Output channel 1"), "");
    EXPECT_TRUE(ini.GetBool("Thermovoltage", "Change SetPoint"));
}
