#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "LockInTestFixture.h"
#include "devices/PLL.h"
#include "dsp/DspFirmware.h"
#include "foundation/Measure.h"

namespace
{
// A unit that keeps the words it was told to write.
class CRecordingLockIn : public CCommonLockIn
{
public:
    using CCommonLockIn::CCommonLockIn;
    bool SetFrequency(int iWord, int /*iPassThrough*/) override
    {
        m_arrWords.push_back(iWord);
        return true;
    }
    int GetFilterCount() const override { return 0; }
    const double* GetLowPassFilterTable() const override { return nullptr; }
    const double* GetHighPassFilterTable() const override { return nullptr; }
    bool SetAmplitude(float fVolts, BOOL, BOOL) override
    {
        m_fAmplitude = fVolts;
        return true;
    }
    std::vector<int> m_arrWords;
};

float BitsFloat(int iBits)
{
    float f = 0.0f;
    std::memcpy(&f, &iBits, sizeof(f));
    return f;
}

int LastParameter(const CScriptedLockInBoard& board, int iAction, int iParameter)
{
    const auto arrRecords = board.GetActionRecords(iAction);
    return arrRecords.empty() ? std::numeric_limits<int>::min()
                              : arrRecords.back().arrParameters[static_cast<std::size_t>(iParameter)];
}
} // namespace

using LockInModelTest = LockInTest;

TEST_F(LockInModelTest, FrequenciesBecomeTruncatedTuningWordsAndBadOnesAreRefused)
{
    CLockIn& unit = Unit(0);
    EXPECT_EQ(unit.m_lfWord, 4294967296.0);
    ASSERT_TRUE(unit.SetFrequencyHz(100000.0, 1, 1, FALSE, FALSE));
    EXPECT_EQ(unit.m_iFreq, 4294967);
    EXPECT_NEAR(unit.GetFrequency(), 99999.993, 0.001);
    EXPECT_LT(unit.GetFrequency(), 100000.0);
    // The board is given the frequency of the word, as a double in two words.
    EXPECT_NEAR(Board().GetBoardFrequency(), 99999.993, 0.001);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_FREQ, 2), 0);

    struct Refused_t
    {
        double lfHz;
        double lfCrystal;
    };
    const Refused_t refused[] = {
        {std::nan(""), 100.0}, {-1.0, 100.0}, {std::numeric_limits<double>::infinity(), 100.0},
        {1e9, 100.0},          {1000.0, 0.0}, {1000.0, -5.0}};
    for (const Refused_t& entry : refused)
    {
        unit.m_lfCrystalFrequency = entry.lfCrystal;
        EXPECT_FALSE(unit.SetFrequencyHz(entry.lfHz, 0, 1, FALSE, FALSE))
            << entry.lfHz << " " << entry.lfCrystal;
        EXPECT_EQ(unit.m_iFreq, 4294967) << entry.lfHz << " " << entry.lfCrystal;
    }
    EXPECT_EQ(CountLogLines("[CCommonLockIn::SetFrequencyHz]"), 6);
}

TEST_F(LockInModelTest, PhasesAreBroughtIntoOneTurnAndWrittenAsFloats)
{
    struct Phase_t
    {
        float fIn;
        float fStored;
    };
    const Phase_t phases[] = {{-30.0f, 330.0f}, {725.0f, 5.0f}, {360.0f, 360.0f}, {720.0f, 360.0f},
                              {-360.0f, 0.0f},  {0.0f, 0.0f},   {90.5f, 90.5f}};
    CLockIn& unit = Unit(1);
    for (const Phase_t& phase : phases)
    {
        EXPECT_FLOAT_EQ(unit.SetPhase(phase.fIn, TRUE, FALSE), phase.fStored) << phase.fIn;
        EXPECT_FLOAT_EQ(BitsFloat(LastParameter(Board(), DO_C6678_LOCKIN_SET_PHASE, 0)), phase.fStored);
        EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_PHASE, 1), 3);
    }
    EXPECT_FLOAT_EQ(unit.SetPhase(std::nanf(""), TRUE, FALSE), 90.5f);
    EXPECT_EQ(CountLogLines("[CCommonLockIn::SetPhase]"), 1);
}

TEST_F(LockInModelTest, TheFirstUnitCarriesACoupledSecondUnitAlong)
{
    CElectronics unit;
    unit.AddLockIn(0, std::make_unique<CRecordingLockIn>(0));
    unit.AddLockIn(1, std::make_unique<CRecordingLockIn>(1));
    SetElectronics(&unit);
    auto& first = *static_cast<CRecordingLockIn*>(unit.GetLockIn(0));
    auto& second = *static_cast<CRecordingLockIn*>(unit.GetLockIn(1));
    first.m_lfCrystalFrequency = second.m_lfCrystalFrequency = 100.0;
    second.m_iFreq = 1234;
    second.m_lfFactorFrom1stDynamic = 2.0;
    ASSERT_TRUE(first.SetFrequencyHz(100000.0, 1, 1, FALSE, FALSE));
    EXPECT_EQ(first.m_arrWords, std::vector<int>{4294967});
    EXPECT_EQ(second.m_arrWords, std::vector<int>{8589934});
    EXPECT_EQ(second.m_iFreq, 1234);
    // Only storing the word tells nobody; an uncoupled second unit is left alone.
    EXPECT_TRUE(first.SetFrequencyHz(50000.0, 0, 1, FALSE, FALSE));
    second.m_lfFactorFrom1stDynamic = -1.0;
    first.SetFrequencyHz(100000.0, 1, 1, FALSE, FALSE);
    EXPECT_EQ(second.m_arrWords.size(), 1u);
    SetElectronics(&m_unit);
}

TEST_F(LockInModelTest, TheAmplitudeWordIsClampedAndGoesToTheUnitsExcitationOutput)
{
    for (int i = 0; i < 2; ++i)
    {
        CLockIn& unit = Unit(i);
        // The first amplitude brings the divider back to 1 and sends nothing else for it.
        unit.m_lfDivision = 100.0;
        ASSERT_TRUE(unit.SetAmplitude(0.5f, FALSE, FALSE));
        EXPECT_EQ(unit.m_lfDivision, 1.0);
        EXPECT_EQ(LastParameter(Board(), DO_SET_DAC_VALUE, 2), 1638);
        unit.ChangeDivision(10.0, FALSE, FALSE);
        ASSERT_TRUE(unit.SetAmplitude(5.0f, FALSE, FALSE));
        EXPECT_EQ(LastParameter(Board(), DO_SET_DAC_VALUE, 2), 32767);
        EXPECT_EQ(LastParameter(Board(), DO_SET_DAC_VALUE, 1), i == 0 ? 15 : 10);
        EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_OUTPUT_ATN_GAIN, 0), 1);
        EXPECT_EQ(unit.GetAmplitudeForDSP(), 32767);
        unit.ChangeDivision(10.0, FALSE, FALSE);
        unit.SetAmplitude(-7.0f, FALSE, FALSE);
        EXPECT_EQ(unit.GetAmplitudeForDSP(), -32767);
    }
    // An absent unit refuses; without a board the value is not even stored.
    m_unit.SetLockInPresent(0, false);
    EXPECT_FALSE(Unit(0).SetAmplitude(1.0f, FALSE, FALSE));
    m_unit.SetLockInPresent(0, true);
    RemoveMailbox();
    EXPECT_TRUE(Unit(0).SetAmplitude(1.0f, FALSE, FALSE));
    EXPECT_FLOAT_EQ(Unit(0).GetAmplitude(), -7.0f);
}

TEST_F(LockInModelTest, FiltersDividersAndGainsGoToTheBoardAsItsCodes)
{
    CLockIn& unit = Unit(0);
    const int filters[][2] = {{8000, 8000},     {3500001, 5000000}, {1500000, 1000000},
                              {999999, 999999}, {1500001, 2000000}, {7500001, 10000000}};
    for (const auto& filter : filters)
    {
        unit.SetFilterOut(filter[0], FALSE);
        EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_FILTER_OUT, 0), filter[1]) << filter[0];
        EXPECT_EQ(unit.GetFilterOut(), filter[1]);
    }
    const double divisions[][2] = {{1, 4}, {2, 5}, {5, 0}, {10, 1}, {20, 6}, {100, 2}, {200, 7}, {1000, 3}};
    for (const auto& division : divisions)
    {
        unit.SetDivision(division[0], FALSE);
        EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_OUTPUT_ATN_GAIN, 0), division[1]) << division[0];
    }
    // Gain 0.5 uses the attenuator with gain step 4; an unknown code the attenuator with step 0.
    unit.SetInputMode(1);
    unit.SetGainIn(5, FALSE);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 1), 0);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 2), 4);
    unit.SetGainIn(20, FALSE);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 1), 4);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 2), 2);
    unit.SetGainIn(7, FALSE);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 1), 0);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CONFIGURE_INPUT, 2), 0);

    double tlfGains[12] = {};
    EXPECT_EQ(unit.GetInputGainValues(tlfGains, 12), 9);
    EXPECT_EQ(tlfGains[0], 1.0);
    EXPECT_EQ(tlfGains[8], 500.0);
    EXPECT_EQ(unit.GetInputGainValues(nullptr, 12), 0);

    unit.SetCrystalFrequency(100.0);
    EXPECT_DOUBLE_EQ(unit.m_snOutputAttenuation.GetAllowedValue(0), 0.000002);
    EXPECT_DOUBLE_EQ(unit.m_snOutputAttenuation.GetAllowedValue(1), 0.000005);
    EXPECT_DOUBLE_EQ(unit.m_snOutputAttenuation.GetAllowedValue(31), 4998.779297);
    unit.Initialize();
    unit.SetLowPassFilter(true, 20.0);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_INPUT_FILTER, 0), 1);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_INPUT_FILTER, 1), 17);
    unit.SetLowPassFilter(true, -1.0);
    EXPECT_TRUE(unit.IsLowPassFilterOn());
    EXPECT_EQ(unit.GetLowPassFilterFrequency(), 20.0);
    unit.SetHighPassFilter(false, 5.0);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_SET_INPUT_FILTER, 1), 61);
}

TEST_F(LockInModelTest, InitialiseAppliesTheDefaultsAndTheSettingsComeBackAsSaved)
{
    m_pIni->SetString("Dynamic settings", "X Offset Gain", "0.1 V");
    m_pIni->SetString("Dynamic settings", "X Offset Offset", "-0.5 V");
    m_pIni->SetString("Dynamic settings", "Y Offset Gain", "0.2 V");
    m_pIni->SetString("Dynamic settings", "Y Offset Offset", "0 V");
    m_pIni->SetString("Second Dynamic settings", "Frequency factor from first Dynamic", "3");
    m_pIni->SetString("Dynamic settings", "Activate Dynamic at exit", "Yes");
    {
        // The second unit goes last.
        CLockIn second(1);
        CLockIn first(0);
        first.Initialize();
        second.Initialize();
        EXPECT_FLOAT_EQ(first.GetXOffsetDSPGain(), 327.68f);
        EXPECT_FLOAT_EQ(first.GetXOffsetDSPOffset(), -1638.4f);
        EXPECT_EQ(first.GetOffsetWordX(2), -983);
        EXPECT_NEAR(first.GetFrequency(), 100.0, 0.1);
        EXPECT_NEAR(second.GetFrequency(), 7000.0, 0.1);
        EXPECT_EQ(first.m_iGainIn, 2);
        EXPECT_EQ(second.m_iGainIn, 30);
        EXPECT_EQ(first.GetFilterOut(), 8000);
        EXPECT_EQ(second.GetFilterOut(), 1750);
        EXPECT_FLOAT_EQ(first.GetPhase(), 270.0f);
        // 0.072 kHz snaps to the board's lowest corner.
        EXPECT_EQ(first.GetHighPassFilterFrequency(), 0.1);
        EXPECT_TRUE(first.IsHighPassFilterOn());
        EXPECT_EQ(first.m_lfMaxFreq, 350000.0);
        EXPECT_EQ(first.m_lfMinFreq, 10000.0);
        EXPECT_EQ(first.GetResonanceFrequency(), -1.0);
        EXPECT_EQ(first.GetQ(), -1.0);
        EXPECT_EQ(first.GetFactorFrom1stDynamic(), -1.0);
        EXPECT_EQ(second.GetFactorFrom1stDynamic(), 3.0);
        EXPECT_FALSE(first.IsAllowDynamic());
        EXPECT_TRUE(second.IsAllowDynamic());
        EXPECT_TRUE(second.IsActivateDynamicAtDialogExit());
        EXPECT_EQ(first.GetLinearScanPoints(), 200);
        ASSERT_NE(first.GetPLL(), nullptr);
        EXPECT_EQ(second.GetPLL()->GetSettingsSection(), "PLL settings (2nd)");
        EXPECT_EQ(first.GetIndex(), 0);
        EXPECT_EQ(second.GetIndex(), 3);
        bool bFirst = false;
        bool bSecond = true;
        first.GetDacOutputs(&bFirst, &bSecond);
        EXPECT_TRUE(bFirst);
        EXPECT_FALSE(bSecond);
        second.SetActivateDynamicAtDialogExit(false);
        first.SetYOffsetDSPGain(0.0f);
        first.SetXOffsetDSPGain(6553.6f);
    }
    EXPECT_NEAR(m_pIni->GetMeasure("Dynamic settings", "X Offset Gain").GetValue("V"), 2.0, 1e-9);
    EXPECT_NEAR(m_pIni->GetMeasure("Dynamic settings", "X Offset Offset").GetValue("V"), -0.5, 1e-9);
    EXPECT_EQ(m_pIni->GetMeasure("Dynamic settings", "X Offset Gain").GetUnit(), "V");
    // Both units write the one key of the first section; the second wrote last.
    EXPECT_FALSE(m_pIni->GetBool("Dynamic settings", "Activate Dynamic at exit"));
    EXPECT_EQ(m_pIni->GetNumber("Second Dynamic settings", "Frequency factor from first Dynamic"), 3.0);
    EXPECT_EQ(m_pIni->GetString("Dynamic settings", "Q type"), "low");
}

TEST_F(LockInModelTest, SwitchingOnWithoutACalibrationTakesTheBoardsOffsetWords)
{
    CLockIn& unit = Unit(0);
    Board().SetChannelOffset(14, -40);
    Board().SetChannelOffset(15, 25);
    unit.SetXOffsetDSPGain(3.0f);
    unit.SetXOffsetDSPOffset(7.0f);
    unit.SetYOffsetDSPGain(0.0f);
    unit.SetActive(true);
    EXPECT_TRUE(unit.IsActive());
    EXPECT_EQ(unit.GetXOffsetDSPGain(), 0.0f);
    EXPECT_EQ(unit.GetXOffsetDSPOffset(), -40.0f);
    EXPECT_EQ(unit.GetYOffsetDSPOffset(), 25.0f);
    // A full calibration stays.
    unit.SetXOffsetDSPGain(3.0f);
    unit.SetYOffsetDSPGain(-1.0f);
    unit.SetActive(true);
    EXPECT_EQ(unit.GetXOffsetDSPGain(), 3.0f);
    unit.SetActive(false);
    EXPECT_FALSE(unit.IsActive());
}

TEST_F(LockInModelTest, PlainValuesKeepTheirRules)
{
    CLockIn& unit = Unit(0);
    unit.SetSetPoint(0.5);
    EXPECT_EQ(unit.GetSetPoint(), 0.0);
    unit.SetSetPoint(-0.3);
    EXPECT_EQ(unit.GetSetPoint(), -0.3);
    unit.SetQ(std::nan(""));
    EXPECT_EQ(unit.GetQ(), -1.0);
    unit.SetBandwidth(std::numeric_limits<double>::infinity());
    EXPECT_EQ(unit.GetBandwidth(), -1.0);
    unit.SetFrequencyRef(0.0);
    EXPECT_EQ(unit.GetFrequencyRef(), 1.0);
    EXPECT_EQ(unit.GetCommandPrefix(), "tap1:");
    EXPECT_EQ(Unit(1).GetCommandPrefix(), "tap2:");
    EXPECT_EQ(unit.GetXChannel(), 14);
    EXPECT_EQ(Unit(1).GetYChannel(), 13);
    unit.SetFilterOut(8000, FALSE);
    m_unit.SetLockInPresent(0, false);
    EXPECT_EQ(unit.GetOutputAttenuation(), 0.0f);
    EXPECT_EQ(unit.GetFilterOut(), 0);
    m_unit.SetLockInPresent(0, true);
}

TEST_F(LockInModelTest, DemodulatorChangesMoveTheUnitsIndex)
{
    CLockIn& unit = Unit(1);
    EXPECT_EQ(unit.GetIndex(), 3);
    unit.ChangeDemodulator(5, 1);
    EXPECT_EQ(unit.GetIndex(), 5);
    EXPECT_EQ(unit.GetDemodulatorFlag(), 1);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CHANGE_DEMOD, 0), 1);
    EXPECT_EQ(LastParameter(Board(), DO_C6678_LOCKIN_CHANGE_DEMOD, 1), 5);
    EXPECT_EQ(CLockIn::FrequencyShiftRangeText(0).Left(13), "Range: +/- 23");
}
