#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <sstream>
#include <string>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/MFMSettings.h"
#include "common/LogLines.h"
#include "common/ZoltAppTest.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"

namespace
{
class CConverterLockIn : public CCommonLockIn
{
public:
    CConverterLockIn() : CCommonLockIn(0) {}
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float, BOOL, BOOL) override { return true; }
};

// "name factor offset" of every unit as stored (the input channels compute the factors of some
// units from the hardware when asked), separated by " | ".
std::string Units(const CChannel& channel)
{
    std::ostringstream units;
    units.imbue(std::locale::classic());
    for (int i = 0; i < channel.GetUnitCount(); ++i)
        units << (i ? " | " : "") << channel.GetUnitName(i).GetString() << ' '
              << channel.CChannel::GetFactor(i) << ' ' << channel.CChannel::GetOffset(i);
    return units.str();
}

// A head and a control unit the test sets, registered for the defaults to read.
class DefaultChannelsTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        SetHeadSettings(&m_head);
        SetElectronics(&m_unit);
        m_inputs.CreatePrimaryChannels();
        m_outputs.CreatePrimaryChannels();
    }
    void TearDown() override
    {
        SetIVVariableGainSettings(nullptr);
        SetJumpingSettings(nullptr);
        SetMFMSettings(nullptr);
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
        ZoltAppTest::TearDown();
    }
    void ResetOutputs()
    {
        m_outputs.DeleteAllChannels();
        m_outputs.ResetToDefaults();
    }

    CHeadSettings m_head;
    CElectronics m_unit;
    CChannelsManagerInput m_inputs;
    CChannelsManagerOutput m_outputs;
};
} // namespace

TEST_F(DefaultChannelsTest, OutputsAreNamedAndScaledByTheHeadAndTheBoards)
{
    struct Expected_t
    {
        int n;
        const char* pszName;
        const char* pszUnits;
    };
    const struct
    {
        const char* pszType;
        const char* pszApproach;
        double lfBiasGain;
        bool bElectrochemistry;
        bool bLaserPowerControl;
        bool bLockIn0;
        bool bLockIn1;
        std::vector<Expected_t> arrExpected;
    } cases[] = {
        {HEAD_TYPE_AFM,
         "DC Motor",
         10.0,
         false,
         false,
         false,
         false,
         {{1, "X scan", "nm 1 0 | V 1 0"},
          {3, "Z", "nm 1 0 | V 1 0"},
          {4, "Bias", "mV 10000 0 | V 10 0"},
          {7, "Z offset", "nm 1 0 | V 1 0"},
          {8, "CH 8", "V 1 0"},
          {9, "Motor Approach", "\xB5m/s 8.9583 -5.1389 | V 1 0"},
          {10, "CH 10", "V 1 0"},
          {11, "CH 11", "V 1 0"},
          {12, "CH 12", "V -1 0"},
          {13, "CH 13", "V -1 0"},
          {14, "CH 14", "V -1 0"},
          {15, "CH 15", "V 1 0"},
          {16, "CH 16", "V 1 0"}}},
        {HEAD_TYPE_STM,
         "Molecular Imaging Interface",
         1.0,
         true,
         false,
         false,
         true,
         {{4, "Sample Voltage", "mV 1000 0 | V 1 0"},
          {9, "Tip Voltage", "mV 1000 0 | V 1 0"},
          {11, "Amplitude (2nd)", "V 1 0"}}},
        {HEAD_TYPE_AFM,
         "Omicron NC-AFM",
         1.0,
         false,
         true,
         true,
         false,
         {{9, "CH 9", "V 1 0"}, {10, "Laser power", "% -10 0 | V -1 0"}, {16, "Amplitude", "V 1 0"}}},
        // The laser power control needs lock-in board 0.
        {HEAD_TYPE_AFM, "Omicron NC-AFM", 1.0, false, true, false, false, {{10, "CH 10", "V 1 0"}}},
        {HEAD_TYPE_AFM,
         "NC-AFM Interface",
         1.0,
         false,
         false,
         false,
         false,
         {{12, "Fiber voltage", "V -1 0"}}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszApproach);
        m_head.m_strType = test.pszType;
        m_head.m_strApproach = test.pszApproach;
        m_head.m_lfBiasGain = test.lfBiasGain;
        m_head.m_bElectrochemistryMode = test.bElectrochemistry;
        m_head.m_bLaserPowerControl = test.bLaserPowerControl;
        m_unit.SetLockInPresent(0, test.bLockIn0);
        m_unit.SetLockInPresent(1, test.bLockIn1);
        ResetOutputs();
        EXPECT_EQ(m_outputs.GetChannelCount(), 16);
        for (const Expected_t& expected : test.arrExpected)
        {
            SCOPED_TRACE(expected.n);
            const CChannel* pChannel = m_outputs.GetChannelByNumber(expected.n);
            ASSERT_NE(pChannel, nullptr);
            EXPECT_EQ(pChannel->GetName(), expected.pszName);
            EXPECT_EQ(Units(*pChannel), expected.pszUnits);
            EXPECT_EQ(pChannel->GetUnitIndex(), 0);
            EXPECT_TRUE(pChannel->IsPrimaryDefault());
        }
    }
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 17", true, true), nullptr);
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Topography", true, true), nullptr);
}

TEST_F(DefaultChannelsTest, TheMfmCoilOutputIsTheMagneticFieldOnlyWhenAskedAndInMillitesla)
{
    CMFMSettings mfm;
    mfm.SetOutputChannelNameText("Coil");
    mfm.m_iChannelPrimaryIndex = 12;
    SetMFMSettings(&mfm);
    m_head.m_strType = HEAD_TYPE_MFM;
    m_head.m_strApproach = "DC Motor";
    ResetOutputs();
    CChannel* pCoil = m_outputs.GetChannelByNumber(12);
    ASSERT_NE(pCoil, nullptr);
    EXPECT_EQ(pCoil->GetName(), "Magnetic Field");
    EXPECT_EQ(Units(*pCoil), "V -1 0");

    // Rebuilt in place by the MFM settings' calibration: the same object, new units, the list unchanged.
    mfm.m_bInPlaneField = true;
    mfm.m_bInPlaneCustomCalibration = true;
    mfm.m_lfInPlaneFactor = 2.5;
    pCoil->SetUnit("extra", 3.0, 0.0, -1);
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 12", false, false), pCoil);
    EXPECT_EQ(m_outputs.GetChannelCount(), 16);
    EXPECT_EQ(pCoil->GetName(), "Coil");
    EXPECT_EQ(Units(*pCoil), "mT 2.5 0");

    // Without the selected direction's calibration the coil stays in volts under its own name.
    mfm.m_bInPlaneField = false;
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 12", false, false), pCoil);
    EXPECT_EQ(pCoil->GetName(), "CH 12");
    EXPECT_EQ(Units(*pCoil), "V -1 0");

    // The coil found by its name moves the magnetic-field name to that output.
    mfm.m_iChannelPrimaryIndex = 13;
    m_outputs.GetChannelByNumber(13)->SetName("Coil");
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 12", true, false)->GetName(), "CH 12");
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 13", true, false)->GetName(), "Magnetic Field");

    m_head.m_strApproach = "NC-AFM Interface";
    mfm.m_iChannelPrimaryIndex = 12;
    EXPECT_EQ(m_outputs.CreateDefaultChannel("Channel 12", true, false)->GetName(), "Fiber voltage");
}

TEST_F(DefaultChannelsTest, DerivedInputsBeyondTheListGiveNothing)
{
    m_head.m_strType = HEAD_TYPE_AFM;
    m_inputs.DeleteAllChannels();
    const int iLogged = CountLogLines("too short to name it");
    EXPECT_EQ(m_inputs.CreateDefaultChannel("Channel 1 Air", true, true), nullptr);
    EXPECT_EQ(m_inputs.CreateDefaultChannel("Channel 3 Retrace", true, true), nullptr);
    EXPECT_EQ(m_inputs.GetChannelCount(), 0);
    EXPECT_EQ(CountLogLines("too short to name it"), iLogged + 2);
    EXPECT_TRUE(m_inputs.GetPrimaryChannel("Channel 1 Air")->m_bDefaultChannels);
}

TEST_F(DefaultChannelsTest, StiffnessUnitsFollowTheNormalizationFactor)
{
    m_head.m_strType = HEAD_TYPE_AFM;
    CJumpingSettings jumping;
    SetJumpingSettings(&jumping);
    const struct
    {
        double lfNormalization;
        const char* pszUnits;
    } cases[] = {
        {0.0032768, "mV/nm 1000 0 | V/nm 1 0 | V 1 0"},
        {0.0, "V 1 0"},
        {-0.0, "V 1 0"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.lfNormalization);
        jumping.m_lfStiffnessNormalization = test.lfNormalization;
        const CChannel* pStiffness = m_inputs.CreateDefaultChannel("Stiffness", true, true);
        ASSERT_NE(pStiffness, nullptr);
        EXPECT_EQ(pStiffness->GetName(), "Stiffness");
        EXPECT_EQ(Units(*pStiffness), test.pszUnits);
    }
}

TEST_F(DefaultChannelsTest, TheCurrentAmplifierScalesItsInputOnly)
{
    m_unit.AddLockIn(0, std::make_unique<CConverterLockIn>());
    m_unit.SetLockInPresent(0, true);
    m_head.m_strType = HEAD_TYPE_STM;
    const struct
    {
        const char* pszKind;
        const char* pszPrimary;
        const char* pszUnits;
    } cases[] = {
        // 1e5 V/A is 1e-4 V/nA.
        {PREAMPLIFIER_DLPCA200, "Channel 1", "nA 0.0001 0 | V 1 0"},
        // A retrace channel has no unit before its volts: nothing to rescale, the volts keep 1.
        {PREAMPLIFIER_DLPCA200, "Channel 1 Retrace", "V 1 0"},
        {PREAMPLIFIER_DLPCA200, "Channel 2", "V 1 0"},
        {"No", "Channel 1", "nA 1 0 | V 1 0"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.pszKind) + " " + test.pszPrimary);
        m_head.m_strPreamplifier = test.pszKind;
        CIVVariableGainSettings converter;
        converter.SetGainIndex(2);
        SetIVVariableGainSettings(&converter);
        m_inputs.DeleteAllChannels();
        m_inputs.ResetToDefaults();
        const CChannel* pChannel = m_inputs.GetChannelByName(test.pszPrimary, false);
        ASSERT_NE(pChannel, nullptr);
        EXPECT_EQ(Units(*pChannel), test.pszUnits);
        SetIVVariableGainSettings(nullptr);
    }

    // On other heads the converter appends its own current unit before the volts.
    m_head.m_strType = HEAD_TYPE_AFM;
    for (const char* pszKind : {PREAMPLIFIER_DLPCA200, PREAMPLIFIER_IV_CONVERTER})
    {
        SCOPED_TRACE(pszKind);
        m_head.m_strPreamplifier = pszKind;
        CIVVariableGainSettings converter;
        SetIVVariableGainSettings(&converter);
        const CChannel* pChannel = m_inputs.CreateDefaultChannel("Channel 1", true, true);
        ASSERT_NE(pChannel, nullptr);
        ASSERT_EQ(pChannel->GetUnitCount(), 2);
        EXPECT_EQ(pChannel->GetUnitName(0), "nA");
        EXPECT_EQ(pChannel->GetUnitName(1), "V");
        SetIVVariableGainSettings(nullptr);
    }
}
