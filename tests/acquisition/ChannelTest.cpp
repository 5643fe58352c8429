#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "common/LogLines.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "devices/Electronics.h"

namespace
{
constexpr double V = 10.0 / 32768.0;

// A control unit whose inputs have the gains the test gives them.
class CGainsUnit : public CElectronics
{
public:
    double GetInputGain(int iInput) const override
    {
        return iInput >= 0 && iInput < 8 ? m_tfGains[iInput] : 1.0;
    }
    double m_tfGains[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    void UseZGainIndex(int iIndex) { m_iZGain = iIndex; }
};

// An application object, so that the log takes the lines the faults leave.
class ChannelTest : public ZoltAppTest
{
};

TEST_F(ChannelTest, ConversionsTruncateTowardZeroAndHoldTheDacRange)
{
    CTestInputChannel channel("Channel 12", 12);
    channel.SetUnit("nm", 10.0, 0.0, -1);
    channel.SetUnit("V", 1.0, 0.5, -1);
    struct
    {
        double lfValue;
        const char* pszUnit;
        int iDac;
    } const cases[] = {
        // 1 nm is 0.1 V, 327.68 counts; far too much is held at +-32767 both ways.
        {1.0, "nm", 327},
        {-1.0, "nm", -327},
        {1e6, "nm", 32767},
        {-1e6, "nm", -32767},
        // 2.5 and -2.5 counts truncate toward zero.
        {2.5 * V * 10.0, "nm", 2},
        {-2.5 * V * 10.0, "nm", -2},
        // 1 V less the 0.5 V offset: 1638.4 counts.
        {1.0, "V", 1638},
        // A unit converted from one the channel has: 1 um is 1000 nm.
        {0.001, "\xB5m", 327},
        {std::numeric_limits<double>::quiet_NaN(), "nm", 0},
        {std::numeric_limits<double>::infinity(), "V", 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(channel.PhysicalToDAC(test.lfValue, test.pszUnit), test.iDac)
            << test.lfValue << test.pszUnit;
    EXPECT_TRUE(LogContains("[CChannel::PhysicalToDAC]"));
    // The current unit alone; ConvertUnits goes through the integer count.
    EXPECT_EQ(channel.PhysicalToDAC(1.0), 327);
    EXPECT_DOUBLE_EQ(channel.ConvertUnits(1.0, "nm", "nm"), 327 * V * 10.0);
    EXPECT_DOUBLE_EQ(channel.ConvertUnits(1e9, "nm", "nm"), 32767 * V * 10.0);
    EXPECT_DOUBLE_EQ(channel.DACToPhysical(100, "V"), 0.5 + 100 * V);
    EXPECT_DOUBLE_EQ(channel.DACToPhysical(100, 0), 100 * V * 10.0);
    double lfMin = 0.0;
    double lfMax = 0.0;
    channel.GetPhysicalRange(&lfMin, &lfMax);
    EXPECT_DOUBLE_EQ(lfMax, 32767 * V * 10.0);
    EXPECT_DOUBLE_EQ(lfMin, -32767 * V * 10.0);
    channel.GetPhysicalRange(nullptr, nullptr);
}

TEST_F(ChannelTest, UnitsStayAlignedAndIndicesOutsideAreHarmless)
{
    CTestInputChannel channel("Channel 12", 12);
    channel.SetUnit("nm", 2.0, 1.0, -1);
    channel.SetUnit("V", 1.0, 0.0, -1);
    channel.SetUnit("pm", 2000.0, 0.0, -1);
    // The named unit, a convertible one scaled, or -1.
    EXPECT_DOUBLE_EQ(channel.GetFactorForUnit("\xB5m"), 0.002);
    EXPECT_DOUBLE_EQ(channel.GetOffsetForUnit("\xB5m"), 0.001);
    EXPECT_EQ(channel.GetFactorForUnit("nA"), -1.0);
    EXPECT_EQ(channel.GetOffsetForUnit("nA"), -1.0);
    EXPECT_EQ(channel.FindConvertibleUnit("\xB5m"), 0);
    // Indices beyond the units and negative ones leave the index; one beyond resets to 0.
    channel.SetUnitIndex(2);
    channel.SetUnitIndex(5);
    channel.SetUnitIndex(-1);
    EXPECT_EQ(channel.GetUnitIndex(), 2);
    channel.RemoveUnit(2);
    EXPECT_EQ(channel.GetUnitIndex(), 0);
    channel.RemoveUnit(9);
    EXPECT_EQ(channel.GetUnitCount(), 2);
    // A setter beyond the units appends a whole unit.
    channel.SetFactor(2.0, 7);
    ASSERT_EQ(channel.GetUnitCount(), 3);
    EXPECT_EQ(channel.GetUnitName(2), "");
    EXPECT_EQ(channel.GetFactor(2), 2.0);
    EXPECT_EQ(channel.GetOffset(2), 0.0);
    // Raw getters outside the units give 1 and 0 with a log line.
    EXPECT_EQ(channel.GetFactor(9), 1.0);
    EXPECT_EQ(channel.GetOffset(-1), 0.0);
    EXPECT_TRUE(LogContains("has no unit 9: factor 1"));
    // A factor of 0 gives 0 V.
    channel.SetFactor(0.0, 0);
    EXPECT_EQ(channel.UnitToVolts(5.0, 0), 0.0);
    EXPECT_TRUE(LogContains("a factor of 0 gives 0 V"));
    CStringsArray arrNames;
    channel.AppendUnitNames(arrNames);
    EXPECT_EQ(arrNames.GetSize(), 3);
    channel.RemoveAllUnits();
    EXPECT_EQ(channel.GetUnitName(), "");
}

class ChannelHardwareTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_manager.CreatePrimaryChannels();
        m_piezo.SetZCalibration(-4.0);
        SetActivePiezoSettings(&m_piezo);
        SetElectronics(&m_unit);
        SetHeadSettings(&m_head);
        SetScanOptions(&m_options);
        SetFeedback(&m_feedback);
    }
    void TearDown() override
    {
        SetFeedback(nullptr);
        SetScanOptions(nullptr);
        SetHeadSettings(nullptr);
        SetElectronics(nullptr);
        SetActivePiezoSettings(nullptr);
        ZoltAppTest::TearDown();
    }
    // An enabled channel in volts on the primary of that name.
    CChannelInput& Channel(const char* pszPrimary)
    {
        auto pChannel = std::make_unique<CChannelInput>();
        pChannel->SetNameAndPrimaryAndEnable(pszPrimary, m_manager.GetPrimaryChannel(pszPrimary), true);
        pChannel->SetUnit("V", 1.0, 0.0, -1);
        CChannelInput& channel = *pChannel;
        m_manager.AddChannel(std::move(pChannel));
        return channel;
    }

    CChannelsManagerInput m_manager;
    CPiezoSettings m_piezo;
    CGainsUnit m_unit;
    CHeadSettings m_head;
    CScanOptions m_options;
    CFeedback m_feedback;
};

TEST_F(ChannelHardwareTest, TheEightySevenPrimaries)
{
    ASSERT_EQ(m_manager.GetPrimaryChannelCount(), INPUT_PRIMARY_COUNT);
    struct
    {
        int iDataIndex;
        const char* pszName;
        const char* pszGroup;
        int iPhysical;
        int iNumber;
        bool bVirtual;
    } const rows[] = {
        {0, "Topography", "Standard", -1, 0, false},
        {1, "Channel 1", "Standard", 1, 1, false},
        {18, "Channel 18", "Standard", 18, 18, false},
        {19, "Digital", "Standard", -1, 19, false},
        {23, "Digital PLL", "Standard", -1, 23, false},
        {24, "Channel 1 Air", "Jumping+", -1, -1, false},
        {43, "Adhesion", "Jumping+", -1, -1, false},
        {48, "Topography Retrace", "Retrace", -1, -1, false},
        {66, "Channel 18 Retrace", "Retrace", -1, -1, false},
        {86, "Y Calibrated Retrace", "Retrace", -1, -1, true},
    };
    for (const auto& row : rows)
    {
        const auto* pPrimary =
            dynamic_cast<const CChannelInputPrimary*>(m_manager.GetPrimaryChannelByIndex(row.iDataIndex));
        ASSERT_NE(pPrimary, nullptr) << row.iDataIndex;
        EXPECT_EQ(pPrimary->m_strName, row.pszName);
        EXPECT_EQ(pPrimary->m_strGroup, row.pszGroup) << row.pszName;
        EXPECT_EQ(pPrimary->m_iDataIndex, row.iDataIndex) << row.pszName;
        EXPECT_EQ(pPrimary->m_iDataIndexRetrace, row.iDataIndex) << row.pszName;
        EXPECT_EQ(pPrimary->m_iPhysicalNumber, row.iPhysical) << row.pszName;
        EXPECT_EQ(pPrimary->m_iChannelNumber, row.iNumber) << row.pszName;
        EXPECT_EQ(pPrimary->m_bVirtual, row.bVirtual) << row.pszName;
    }
    EXPECT_EQ(Channel("Channel 18 Retrace").GetPhysicalInputIndex(), 17);
    EXPECT_EQ(Channel("Stiffness").GetPhysicalInputIndex(), -1);
    // On an STM head the second data index of a retrace stream serves the other direction.
    m_manager.GetPrimaryChannel("Topography Retrace")->m_iDataIndexRetrace = 5;
    CChannelInput& retrace = Channel("Topography Retrace");
    EXPECT_EQ(retrace.GetDataIndex(false), 48);
    m_head.m_strType = HEAD_TYPE_STM;
    EXPECT_EQ(retrace.GetDataIndex(false), 5);
    EXPECT_EQ(retrace.GetMainDataIndex(), 48);
}

TEST_F(ChannelHardwareTest, FactorsAndScalesFoldInTheHardware)
{
    m_unit.UseZGainIndex(34);
    CChannelInput& topography = Channel("Topography");
    topography.SetUnit("pm", 123.0, 0.0, -1);
    // The Z calibration decides the factor of every length, whatever is stored; the Z gain of 2
    // the scale.
    EXPECT_DOUBLE_EQ(topography.GetFactor(1), 4000.0);
    EXPECT_DOUBLE_EQ(topography.GetDACScale(), V * 2.0);
    EXPECT_DOUBLE_EQ(topography.DACToPhysical(1000, "nm"), 1000 * V * 2.0 * 4.0);
    // Inputs 1 to 8 divide by their gain, a gain of 0 counting as 1; the Air version of input 1
    // keeps the plain scale, that of input 2 divides.
    m_unit.m_tfGains[0] = 0.0;
    m_unit.m_tfGains[1] = -4.0;
    EXPECT_DOUBLE_EQ(Channel("Channel 1").GetDACScale(), V);
    EXPECT_TRUE(LogContains("an input gain of 0 counts as 1"));
    EXPECT_DOUBLE_EQ(Channel("Channel 2").GetDACScale(), V / 4.0);
    EXPECT_DOUBLE_EQ(Channel("Channel 1 Air").GetDACScale(), V);
    EXPECT_DOUBLE_EQ(Channel("Channel 2 Air").GetDACScale(), V / 4.0);
    EXPECT_DOUBLE_EQ(Channel("Channel 9").GetDACScale(), V);
    // After the gain: the factor divided by it.
    CChannelInput& channel2 = Channel("Channel 2");
    channel2.SetUnit("mV", 1000.0, 0.0, 0);
    EXPECT_DOUBLE_EQ(channel2.GetFactor(0, true), 250.0);
    // A current on an STM head: 1000 / the preamplifier gain, negated when inverted.
    m_head.m_strType = HEAD_TYPE_STM;
    m_head.m_lfPreamplifierGain = 100.0;
    m_head.m_bPreamplifierInverted = true;
    channel2.SetUnit("pA", 7.0, 0.0, 0);
    EXPECT_DOUBLE_EQ(channel2.GetFactor(0), -10000.0);
}

TEST_F(ChannelHardwareTest, AcquiredByGroupAndMode)
{
    CChannelInput& topography = Channel("Topography");
    CChannelInput& input = Channel("Channel 3");
    CChannelInput& air = Channel("Channel 3 Air");
    CChannelInput& retrace = Channel("Channel 3 Retrace");
    CChannelInput& pll = Channel("Digital PLL");
    CChannelInput& phase = Channel("Phase Shift");
    struct
    {
        int iFeedback;
        bool bJumping;
        bool bRetrace;
        bool tbAcquired[4];
    } const cases[] = {
        {1, false, false, {true, true, false, false}},
        {0, false, false, {false, true, false, false}},
        {0, true, false, {false, true, true, false}},
        {0, false, true, {true, true, false, true}},
    };
    for (const auto& test : cases)
    {
        m_feedback.m_iFeedback = test.iFeedback;
        m_options.m_bJumpingMode = test.bJumping;
        m_options.m_bRetraceMode = test.bRetrace;
        const CChannelInput* tpChannels[] = {&topography, &input, &air, &retrace};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tpChannels[i]->IsAcquired(), test.tbAcquired[i])
                << i << " feedback " << test.iFeedback << " jumping " << test.bJumping << " retrace "
                << test.bRetrace;
    }
    // Without the PLL or the lock-in board their streams are not acquired; nothing disabled is.
    EXPECT_FALSE(pll.IsAcquired());
    EXPECT_FALSE(phase.IsAcquired());
    input.SetEnabled(false);
    EXPECT_FALSE(input.IsAcquired());
}
} // namespace
