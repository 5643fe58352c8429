#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/Topo.h"
#include "common/UserSettingsFile.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "platform/ui/MessageBox.h"

namespace
{
class CTestLockIn : public CCommonLockIn
{
public:
    CTestLockIn() : CCommonLockIn(0) {}
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float, BOOL, BOOL) override { return true; }
};

constexpr int SWITCH_MASK = 1 << 19;

// A head of the test's kind with lock-in board 0, the digital outputs, the scan bias and the main
// settings registered; the bias questions answered by the test and kept.
class IVVariableGainSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("");
        m_unit.AddLockIn(0, std::make_unique<CTestLockIn>());
        SetElectronics(&m_unit);
        SetHead(PREAMPLIFIER_IV_CONVERTER, "Multiple Piezomotor", HEAD_TYPE_AFM);
        SetHeadSettings(&m_head);
        SetPio(&m_pio);
        SetTopo(&m_topo);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrQuestions.push_back(params);
                return m_iAnswer;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetTopo(nullptr);
        SetPio(nullptr);
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
    }
    void SetHead(const char* pszPreamplifier, const char* pszApproach, const char* pszType)
    {
        m_head.m_strPreamplifier = pszPreamplifier;
        m_head.m_strApproach = pszApproach;
        m_head.m_strType = pszType;
    }

    CUserSettingsFile m_settings;
    CElectronics m_unit;
    CHeadSettings m_head;
    CPio m_pio;
    CTopo m_topo;
    std::vector<MessageBoxParams_t> m_arrQuestions;
    int m_iAnswer = IDYES;
};
} // namespace

TEST_F(IVVariableGainSettingsTest, EachModelHasItsGainTableAndInput)
{
    struct Case_t
    {
        const char* pszModel;
        const char* pszType;
        int iIndex;
        const char* pszUnits;
        double lfGain;
        int iInput;
    };
    const Case_t arrCases[] = {
        {PREAMPLIFIER_IV_CONVERTER, HEAD_TYPE_AFM, 3, "nA/V", 10000.0, 4},
        {PREAMPLIFIER_TUNA, HEAD_TYPE_AFM, 1, "nA/V", 0.001, 4},
        {PREAMPLIFIER_DLPCA200, HEAD_TYPE_STM, 6, "V/A", 1e9, 1},
        {PREAMPLIFIER_DLPCA200, HEAD_TYPE_AFM, 0, "V/A", 1e3, 4},
        {PREAMPLIFIER_TOLVEX, HEAD_TYPE_AFM, 1, "nA/V", 10.0, 1},
        {PREAMPLIFIER_TOLVEX, HEAD_TYPE_AFM, 5, "nA/V", 1.0, 1},
        {"Other", HEAD_TYPE_AFM, 2, "", 1.0, -1},
    };
    for (const Case_t& test : arrCases)
    {
        SetHead(test.pszModel, "DC Motor", test.pszType);
        CIVVariableGainSettings settings;
        settings.SetGainIndex(test.iIndex);
        EXPECT_EQ(settings.m_strGainUnits, test.pszUnits) << test.pszModel;
        if (*test.pszUnits)
        {
            EXPECT_DOUBLE_EQ(settings.GetGain(test.pszUnits), test.lfGain) << test.pszModel;
        }
        EXPECT_EQ(settings.GetConverterInputChannel(), test.iInput) << test.pszModel << test.pszType;
        EXPECT_FALSE(settings.IsSwitchable());
    }
    // Without lock-in board 0, or with no preamplifier, there is no converter.
    SetHead(PREAMPLIFIER_FIXED, "DC Motor", HEAD_TYPE_STM);
    EXPECT_FALSE(CIVVariableGainSettings::HasVariableGainIVConverter());
    EXPECT_EQ(CIVVariableGainSettings().GetConverterInputChannel(), -1);
    SetHead(PREAMPLIFIER_TUNA, "DC Motor", HEAD_TYPE_STM);
    SetElectronics(nullptr);
    EXPECT_EQ(CIVVariableGainSettings().m_strGainUnits, "");
}

TEST_F(IVVariableGainSettingsTest, TheDLPCAReadsItsOptionsAndIndexFromTheMainSettings)
{
    SetHead(PREAMPLIFIER_DLPCA200, "DC Motor", HEAD_TYPE_STM);
    CIniFile& ini = m_settings.Open("[VG IV Settings]\n  High Speed: Yes\n  Gain Index: 2\n  AC Mode: Yes\n");
    {
        CIVVariableGainSettings settings;
        EXPECT_TRUE(settings.IsHighSpeed());
        EXPECT_TRUE(settings.IsACMode());
        EXPECT_EQ(settings.GetGainIndex(), 2);
        EXPECT_DOUBLE_EQ(settings.GetGain("V/A"), 1e7);
        EXPECT_DOUBLE_EQ(settings.GetGain("mV/nA"), 1e7 * 1e-6);
        // A unit the table's does not convert into gives the negative gain.
        EXPECT_DOUBLE_EQ(settings.GetGain("nm"), -1e7);
        settings.SetGainIndex(4);
        settings.SetACMode(false);
    }
    EXPECT_EQ(ini.GetNumber("VG IV Settings", "Gain Index"), 4.0);
    EXPECT_FALSE(ini.GetBool("VG IV Settings", "AC Mode"));
    EXPECT_TRUE(ini.GetBool("VG IV Settings", "High Speed"));
    EXPECT_FALSE(ini.HasKey("VG IV Settings", "Active"));

    // An index outside the table reads as 0.
    m_settings.Open("[VG IV Settings]\n  Gain Index: 9\n");
    CIVVariableGainSettings outside;
    EXPECT_EQ(outside.GetGainIndex(), 0);
    EXPECT_FALSE(outside.IsHighSpeed());
    EXPECT_DOUBLE_EQ(outside.GetGain("V/A"), 1e3);
}

TEST_F(IVVariableGainSettingsTest, ASwitchableConverterFollowsItsStoredState)
{
    CIniFile& ini = m_settings.Open("[VG IV Settings]\n  Active: No\n");
    {
        CIVVariableGainSettings settings;
        EXPECT_TRUE(settings.IsSwitchable());
        EXPECT_FALSE(settings.IsActive());
        EXPECT_EQ(m_pio.GetDigitalSignals() & SWITCH_MASK, SWITCH_MASK);
        settings.TurnOn();
        EXPECT_TRUE(settings.IsActive());
        EXPECT_EQ(m_pio.GetDigitalSignals() & SWITCH_MASK, 0);
    }
    EXPECT_TRUE(ini.GetBool("VG IV Settings", "Active"));
    // Without the digital outputs nothing changes.
    SetPio(nullptr);
    CIVVariableGainSettings settings;
    EXPECT_FALSE(settings.TurnOff());
    EXPECT_TRUE(settings.IsActive());
}

TEST_F(IVVariableGainSettingsTest, BiasesAboveTwelveVoltsAreQuestioned)
{
    CIVVariableGainSettings settings;
    ASSERT_TRUE(settings.IsActive());
    EXPECT_TRUE(settings.CheckBiasChange(12000.0));
    EXPECT_TRUE(settings.CheckBiasChange(-12000.0));
    EXPECT_TRUE(m_arrQuestions.empty());
    // Yes keeps the old bias.
    EXPECT_FALSE(settings.CheckBiasChange(12000.5));
    ASSERT_EQ(m_arrQuestions.size(), 1u);
    EXPECT_EQ(m_arrQuestions[0].strText,
              "A Bias higher than +-12 V could damage your IV converter. Please choose:");
    EXPECT_EQ(m_arrQuestions[0].buttonTexts.at(IDYES), "Keep old Bias");
    EXPECT_EQ(m_arrQuestions[0].buttonTexts.at(IDNO), "Turn IV Off");
    EXPECT_TRUE(settings.IsActive());
    // No turns the converter off and takes the bias; then nothing more is asked.
    m_iAnswer = IDNO;
    EXPECT_TRUE(settings.CheckBiasChange(-15000.0));
    EXPECT_FALSE(settings.IsActive());
    EXPECT_TRUE(settings.CheckBiasChange(20000.0));
    EXPECT_EQ(m_arrQuestions.size(), 2u);

    // At start a Yes takes the bias to the limit of its sign.
    m_iAnswer = IDYES;
    m_topo.m_lfBias = -13000.0;
    CIVVariableGainSettings atStart;
    EXPECT_TRUE(atStart.IsActive());
    EXPECT_EQ(m_topo.m_lfBias.load(), -12000.0);
    EXPECT_EQ(m_arrQuestions.back().buttonTexts.at(IDYES), "Adjust Bias");
    // A converter that cannot be switched asks to revert, with the standard buttons.
    SetHead(PREAMPLIFIER_TUNA, "DC Motor", HEAD_TYPE_AFM);
    CIVVariableGainSettings tuna;
    EXPECT_FALSE(tuna.CheckBiasChange(13000.0));
    EXPECT_EQ(m_arrQuestions.back().strText,
              "A Bias higher than +-12 V could damage your IV converter. Revert to a secure value?");
    EXPECT_TRUE(m_arrQuestions.back().buttonTexts.empty());
}

TEST_F(IVVariableGainSettingsTest, ACurrentOnTheConvertersInputTakesTheChosenGainInEitherTableUnit)
{
    CChannelsManagerInput manager;
    manager.CreatePrimaryChannels();
    CChannelInput channel;
    channel.SetNameAndPrimaryAndEnable("Channel 1", manager.GetPrimaryChannel("Channel 1"), true);
    channel.SetUnit("pA", 7.0, 0.0, 0);
    struct Case_t
    {
        const char* pszModel;
        int iIndex;
        double lfPicoampsPerVolt;
    };
    // 1000 nA/V; 1e5 V/A is 1e-4 V/nA, so 1e4 nA/V; a model without a table keeps the stored factor.
    const Case_t arrCases[] = {
        {PREAMPLIFIER_IV_CONVERTER, 2, 1e6},
        {PREAMPLIFIER_DLPCA200, 2, 1e7},
        {"Other", 0, 7.0},
    };
    for (const Case_t& test : arrCases)
    {
        SetHead(test.pszModel, "DC Motor", HEAD_TYPE_AFM);
        CIVVariableGainSettings gain;
        gain.SetGainIndex(test.iIndex);
        SetIVVariableGainSettings(&gain);
        EXPECT_NEAR(channel.GetFactor(0), test.lfPicoampsPerVolt, test.lfPicoampsPerVolt * 1e-12)
            << test.pszModel;
        SetIVVariableGainSettings(nullptr);
    }
}

// Last of the suite: the ticked box holds for the rest of the process.
TEST_F(IVVariableGainSettingsTest, ATickedNoIsRememberedForTheRun)
{
    CIVVariableGainSettings settings;
    m_iAnswer = IDNO | MB_CHECKBOXCHECKED;
    EXPECT_TRUE(settings.CheckBiasChange(13000.0));
    EXPECT_FALSE(settings.IsActive());
    const size_t uAsked = m_arrQuestions.size();
    settings.TurnOn();
    EXPECT_TRUE(settings.CheckBiasChange(14000.0));
    EXPECT_FALSE(settings.IsActive());
    EXPECT_EQ(m_arrQuestions.size(), uAsked);
}
