#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "LockInTestFixture.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/PiezoresponseSettings.h"
#include "common/LogLines.h"
#include "common/TestChannels.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/ImageHeader.h"

namespace
{
// Piezoresponse imaging on the networked board's two lock-ins (set up), with the document's
// input channels and their primaries.
class PiezoresponseSettingsTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        Unit(0).Initialize();
        Unit(1).Initialize();
        m_doc.m_pChannelsManagerInput->CreatePrimaryChannels();
        SetDADoc(&m_doc);
    }
    void TearDown() override
    {
        SetDADoc(nullptr);
        LockInTest::TearDown();
    }
    // The enabled PFM channels by name.
    static std::vector<CString> EnabledChannels(const CPiezoresponseSettings& pfm)
    {
        std::vector<CString> arrNames;
        for (int i = 0; i < CPiezoresponseSettings::CHANNELS; ++i)
            if (const CChannelInput* pChannel = pfm.GetChannel(i); pChannel && pChannel->IsEnabled())
                arrNames.push_back(pChannel->GetName());
        return arrNames;
    }

    CDADoc m_doc;
};

TEST_F(PiezoresponseSettingsTest, StopGivesBothBoardsBackWhatStartChanged)
{
    struct Setup_t
    {
        float fAmplitude;
        double lfFrequency;
        int iGainIn;
        int iGainOutX;
        int iGainOutY;
        int iFilterOut;
        int iInputMode;
    };
    const Setup_t setups[2] = {{0.25f, 150000.0, 3, 4, 5, 2000, 0}, {0.75f, 60000.0, 2, 6, 7, 5000, 2}};
    std::vector<_sLockInState_t> arrBefore(2);
    for (int i = 0; i < 2; ++i)
    {
        CLockIn& unit = Unit(i);
        unit.SetAmplitude(setups[i].fAmplitude, FALSE, FALSE);
        unit.SetFrequencyHz(setups[i].lfFrequency, 1, 1, FALSE, FALSE);
        unit.SetGainIn(setups[i].iGainIn, FALSE);
        unit.ChangeGainOutX(setups[i].iGainOutX, FALSE);
        unit.ChangeGainOutY(setups[i].iGainOutY, FALSE, FALSE);
        unit.SetFilterOut(setups[i].iFilterOut, FALSE);
        unit.SetInputMode(setups[i].iInputMode);
        CPiezoresponseSettings::SaveLockInState(&unit, &arrBefore[i]);
    }
    CPiezoresponseSettings pfm;
    pfm.SetBiasACAmplitude(2.0, true);
    pfm.SetBiasACFrequency(20000.0, true);
    pfm.Start(CPiezoresponseSettings::MODE_DUAL);
    ASSERT_TRUE(pfm.IsActive());
    EXPECT_EQ(pfm.GetReadLockIn(), &Unit(1));
    EXPECT_EQ(pfm.GetSecondLockIn(), &Unit(0));
    EXPECT_NEAR(Unit(1).GetAmplitude(), 2.0, 1e-6);
    EXPECT_EQ(Unit(0).GetAmplitude(), 0.0f);
    EXPECT_EQ(Unit(0).m_lfDivision, 1000.0);
    EXPECT_NEAR(Unit(1).GetFrequency(), 20000.0, 1.0);
    EXPECT_EQ(Unit(1).m_iGainIn, 100);
    EXPECT_EQ(Unit(0).m_iGainOutY, 10);
    EXPECT_EQ(Unit(1).m_iInputMode, 1);
    EXPECT_EQ(Unit(0).m_iInputMode, 0);
    EXPECT_TRUE(Unit(1).IsActive());
    EXPECT_EQ(EnabledChannels(pfm).size(), 12u);
    // While active a new bias frequency reaches the boards that run.
    pfm.SetBiasACFrequency(25000.0, true);
    EXPECT_NEAR(Unit(0).GetFrequency(), 25000.0, 1.0);

    pfm.Stop();
    EXPECT_FALSE(pfm.IsActive());
    for (int i = 0; i < 2; ++i)
    {
        _sLockInState_t after;
        CPiezoresponseSettings::SaveLockInState(&Unit(i), &after);
        EXPECT_NEAR(after.lfAmplitude, arrBefore[i].lfAmplitude, 1e-6) << i;
        EXPECT_NEAR(after.lfFrequency, arrBefore[i].lfFrequency, 1.0) << i;
        EXPECT_EQ(after.lfDivision, arrBefore[i].lfDivision) << i;
        EXPECT_EQ(after.iInputMode, arrBefore[i].iInputMode) << i;
        EXPECT_EQ(after.iGainIn, arrBefore[i].iGainIn) << i;
        EXPECT_EQ(after.iGainOutX, arrBefore[i].iGainOutX) << i;
        EXPECT_EQ(after.iGainOutY, arrBefore[i].iGainOutY) << i;
        EXPECT_EQ(after.iFilterOut, arrBefore[i].iFilterOut) << i;
        EXPECT_FALSE(Unit(i).IsActive()) << i;
    }
    EXPECT_TRUE(EnabledChannels(pfm).empty());
    // Idle, a bias frequency is only kept.
    pfm.SetBiasACFrequency(30000.0, true);
    EXPECT_NEAR(Unit(0).GetFrequency(), arrBefore[0].lfFrequency, 1.0);
    EXPECT_EQ(pfm.GetBiasACFrequency(), 30000.0);
}

TEST_F(PiezoresponseSettingsTest, DualModeWithOneBoardRunsVertical)
{
    m_unit.AddLockIn(1, nullptr);
    CPiezoresponseSettings pfm;
    pfm.Start(CPiezoresponseSettings::MODE_DUAL);
    EXPECT_EQ(pfm.GetMode(), CPiezoresponseSettings::MODE_VERTICAL);
    EXPECT_EQ(pfm.GetReadLockIn(), &Unit(0));
    EXPECT_EQ(pfm.GetSecondLockIn(), nullptr);
    EXPECT_EQ(EnabledChannels(pfm),
              (std::vector<CString>{"OP Piezoresponse", "OP Amplitude", "OP Phase",
                                    "OP Piezoresponse Retrace", "OP Amplitude Retrace", "OP Phase Retrace"}));
    // Board 0 alone reads every channel.
    EXPECT_EQ(pfm.GetChannel(4)->GetPrimaryChannelName(), "Channel 17");
    EXPECT_EQ(pfm.GetChannel(11)->GetPrimaryChannelName(), "Phase Shift Retrace");
    pfm.Stop();
}

TEST_F(PiezoresponseSettingsTest, TheChannelsFollowTheBoardsAndTheMode)
{
    CPiezoresponseSettings pfm;
    pfm.Start(CPiezoresponseSettings::MODE_VERTICAL);
    // In vertical mode the second board reads them all.
    EXPECT_EQ(pfm.GetChannel(0)->GetPrimaryChannelName(), "Channel 13");
    EXPECT_EQ(pfm.GetChannel(8)->GetPrimaryChannelName(), "Phase Shift (2) Retrace");
    pfm.Stop();
    pfm.Start(CPiezoresponseSettings::MODE_LATERAL);
    EXPECT_EQ(pfm.GetChannel(0)->GetPrimaryChannelName(), "Channel 15");
    EXPECT_EQ(pfm.GetChannel(3)->GetPrimaryChannelName(), "Channel 13");
    EXPECT_EQ(EnabledChannels(pfm),
              (std::vector<CString>{"IP Piezoresponse", "IP Amplitude", "IP Phase",
                                    "IP Piezoresponse Retrace", "IP Amplitude Retrace", "IP Phase Retrace"}));
    pfm.Stop();
    // The channels are made once.
    int iCount = 0;
    for (int i = 0; i < m_doc.m_pChannelsManagerInput->GetChannelCount(); ++i)
        iCount += m_doc.m_pChannelsManagerInput->GetChannel(i)->GetName() == "OP Phase" ? 1 : 0;
    EXPECT_EQ(iCount, 1);
}

TEST_F(PiezoresponseSettingsTest, TheTimeConstantIsTheFirstBoardsOutputFilter)
{
    CPiezoresponseSettings pfm;
    Unit(0).SetFilterOut(100, FALSE);
    EXPECT_DOUBLE_EQ(pfm.GetTimeConstant(), 10.0);
    Unit(0).m_iFilterOut = 0;
    EXPECT_DOUBLE_EQ(pfm.GetTimeConstant(), 0.0);
    EXPECT_TRUE(LogContains("[CPiezoresponseSettings::GetTimeConstant]"));
    m_unit.AddLockIn(0, nullptr);
    EXPECT_DOUBLE_EQ(pfm.GetTimeConstant(), 1.0);
}
} // namespace

TEST_F(PiezoresponseSettingsTest, WhileItRunsTheBiasOutputIsTakenAndImagesRecordItsExcitation)
{
    CChannelOutput* pBias = AddTestOutputChannel(*m_doc.m_pChannelsManagerOutput, "Bias", 3);
    CChannelOutput* pOther = AddTestOutputChannel(*m_doc.m_pChannelsManagerOutput, "CH 5", 4);
    CChannelInput topography;
    topography.SetName("Topography");
    topography.SetUnit("nm", 25.0, 0.0, -1);
    auto Header = [this, &topography]
    {
        auto pImage = std::make_unique<CImageSTMAcquired>(TRUE, 0);
        pImage->SetSize(2, 2);
        m_doc.FillAcquisitionHeader(pImage.get(), &topography, nullptr);
        return pImage;
    };
    CPiezoresponseSettings pfm;
    SetPiezoresponseSettings(&pfm);
    pfm.SetBiasACAmplitude(0.25, false);
    pfm.SetBiasACFrequency(150000.0, false);
    pfm.SetAmplifier(true);
    EXPECT_EQ(pBias->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_FALSE(Header()->GetHeader()->HasSection("PFM settings"));

    pfm.Start(CPiezoresponseSettings::MODE_VERTICAL);
    ASSERT_TRUE(pfm.IsActive());
    EXPECT_EQ(pBias->GetUsage(), OUTPUT_USAGE_PFM);
    EXPECT_EQ(pOther->GetUsage(), OUTPUT_USAGE_NONE);
    const auto pImage = Header();
    CImageHeader& header = *pImage->GetHeader();
    EXPECT_EQ(header.GetString("PFM settings", "Bias AC Amplitude"), "250 mV");
    EXPECT_EQ(header.GetString("PFM settings", "Bias AC Frequency"), "150 KHz");
    CString strTime;
    strTime.Format("%g ms", pfm.GetTimeConstant());
    EXPECT_EQ(header.GetString("PFM settings", "Time constant"), strTime);
    EXPECT_EQ(header.GetString("PFM settings", "Amplifier"), "Yes");

    pfm.Stop();
    EXPECT_EQ(pBias->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_FALSE(Header()->GetHeader()->HasSection("PFM settings"));
    SetPiezoresponseSettings(nullptr);
}
