#include <gtest/gtest.h>

#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/TipSafeSettings.h"
#include "acquisition/Topo.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/ScriptedDsp.h"

namespace
{
// 3276.8 counts per volt, so that 1 V of a channel in volts is 3276 counts.
constexpr double VOLTS_PER_COUNT = 1.0 / 3276.8;

int s_iNotices = 0;
void CountNotice()
{
    ++s_iNotices;
}

// A scanner of 10 nm per volt at Z gain 1 (327.68 Z counts per nm) on the scripted board, and the
// input channels "Current" (physical channel 2) and "Aux 24" (physical 24, which the board does not
// watch) of the acquisition document.
class TipSafeSettingsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        m_piezo.SetZCalibration(10.0);
        m_topo.m_lfZGain = 1.0;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetHeadSettings(&m_head);
        SetMicro(&m_micro);
        ASSERT_EQ(m_board.Open(), 0);
        SetDsp(&m_board);
        SetDPRam(&m_dpram);
        AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Current", 1, 2, CString(),
                            PRIMARY_GROUP_STANDARD, false, VOLTS_PER_COUNT);
        AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Aux 24", 2, 24, CString(),
                            PRIMARY_GROUP_STANDARD, false, VOLTS_PER_COUNT);
        SetDADoc(&m_doc);
    }
    void TearDown() override
    {
        SetPanelListener(PANEL_NOTICE_TIP_SAFE_ACTIVE, nullptr);
        SetDADoc(nullptr);
        SetDPRam(nullptr);
        SetDsp(nullptr);
        SetMicro(nullptr);
        SetHeadSettings(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        ZoltAppTest::TearDown();
    }
    // Every word the settings write, poisoned first so that an unwritten one shows.
    void Write(const CTipSafeSettings& settings)
    {
        for (const int iWord : {33, 34, 35, 36, 154, 155})
            m_dpram.SetDPRamParameter(-999, iWord);
        settings.WriteToBoard(m_dpram);
    }
    int Word(int iParameter) const { return m_dpram.GetDPRamParameter(iParameter); }

    CUserSettingsFile m_settings;
    CPiezoSettings m_piezo;
    CTopo m_topo;
    CHeadSettings m_head;
    CMicro m_micro;
    CScriptedDsp m_board;
    CDPRam m_dpram;
    CDADoc m_doc;
    CThreadDSP m_thread;
};
} // namespace

TEST_F(TipSafeSettingsTest, TheSectionIsReadAndWrittenBackButTheSwitchAlwaysStartsOff)
{
    CIniFile& ini = m_settings.Open("[Tip Safe]\n"
                                    "    Z Lift: 12.5\n"
                                    "    Channel: Current\n"
                                    "    Value: -0.75\n"
                                    "    Absolute: Yes\n"
                                    "    Safe when higher: Yes\n");
    {
        CTipSafeSettings settings;
        EXPECT_DOUBLE_EQ(settings.GetZLift(), 12.5);
        EXPECT_EQ(settings.GetChannelName(), "Current");
        EXPECT_DOUBLE_EQ(settings.GetValue(), -0.75);
        EXPECT_TRUE(settings.IsAbsolute());
        EXPECT_TRUE(settings.IsSafeWhenHigher());
        EXPECT_FALSE(settings.IsActive());
        settings.SetActive(true);
        settings.SetZLift(3.0);
        settings.SetChannelName("Aux 24");
        settings.SetValue(2.0);
        settings.SetAbsolute(false);
        settings.SetSafeWhenHigher(false);
    }
    EXPECT_DOUBLE_EQ(ini.GetNumber("Tip Safe", "Z Lift"), 3.0);
    EXPECT_EQ(ini.GetString("Tip Safe", "Channel"), "Aux 24");
    EXPECT_DOUBLE_EQ(ini.GetNumber("Tip Safe", "Value"), 2.0);
    EXPECT_FALSE(ini.GetBool("Tip Safe", "Absolute"));
    EXPECT_FALSE(ini.GetBool("Tip Safe", "Safe when higher"));
    CTipSafeSettings again;
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TipSafeSettingsTest, TheSwitchTellsTheRegisteredBar)
{
    m_settings.Open("");
    CTipSafeSettings settings;
    s_iNotices = 0;
    SetPanelListener(PANEL_NOTICE_TIP_SAFE_ACTIVE, &CountNotice);
    settings.SetActive(true);
    settings.SetActive(false);
    EXPECT_EQ(s_iNotices, 2);
}

TEST_F(TipSafeSettingsTest, TheBoardWatchesOnlyAnActiveKnownChannelItSamples)
{
    m_settings.Open("");
    CTipSafeSettings settings;
    settings.SetChannelName("Current");
    settings.SetZLift(5.0);
    settings.SetValue(1.5);
    settings.SetAbsolute(true);
    settings.SetSafeWhenHigher(true);

    // Off: only the enable word, 0.
    Write(settings);
    EXPECT_EQ(Word(33), 0);
    EXPECT_EQ(Word(34), -999);

    settings.SetActive(true);
    Write(settings);
    EXPECT_EQ(Word(33), 1);
    EXPECT_EQ(Word(34), 2);
    EXPECT_EQ(Word(35), 1638);
    EXPECT_EQ(Word(36), 4915);
    EXPECT_EQ(Word(154), 1);
    EXPECT_EQ(Word(155), -1);

    settings.SetAbsolute(false);
    settings.SetSafeWhenHigher(false);
    // A lift beyond the Z range is the full scale.
    settings.SetZLift(500.0);
    Write(settings);
    EXPECT_EQ(Word(35), 32767);
    EXPECT_EQ(Word(154), 0);
    EXPECT_EQ(Word(155), 1);
    settings.SetZLift(-500.0);
    Write(settings);
    EXPECT_EQ(Word(35), -32767);

    // A name that matches no channel, and a channel the board does not sample, leave it off.
    for (const char* pszName : {"Not there", "Aux 24"})
    {
        settings.SetChannelName(pszName);
        Write(settings);
        EXPECT_EQ(Word(33), 0) << pszName;
        EXPECT_EQ(Word(34), -999) << pszName;
    }
}

TEST_F(TipSafeSettingsTest, TheScanParameterBlockCarriesTheSettings)
{
    m_settings.Open("");
    m_doc.m_pTipSafeSettings = new CTipSafeSettings;
    SetTipSafeSettings(m_doc.m_pTipSafeSettings);
    m_doc.m_pTipSafeSettings->SetChannelName("Current");
    m_doc.m_pTipSafeSettings->SetActive(true);
    m_thread.WriteScanParameters();
    EXPECT_EQ(Word(33), 1);
    EXPECT_EQ(Word(34), 2);
    m_doc.m_pTipSafeSettings->SetActive(false);
    m_thread.WriteScanParameters();
    EXPECT_EQ(Word(33), 0);
    SetTipSafeSettings(nullptr);
    delete m_doc.m_pTipSafeSettings;
    m_doc.m_pTipSafeSettings = nullptr;
}
