#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/InterferometerSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DummyDsp.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"

namespace
{
constexpr int PARAMETER_1 = DPRAM_FIRST_INT_PARAMETER + 1;

// The outputs object on a scripted board with its mailbox and the microscope object, no DSP
// thread.
class PioTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        m_pBoard = std::make_unique<CScriptedDsp>();
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        // The microscope object holds the mailbox's lock.
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
        m_pDPRam = std::make_unique<CDPRam>();
        SetDPRam(m_pDPRam.get());
        SetPio(&m_pio);
    }
    void TearDown() override
    {
        SetActivePiezoSettings(nullptr);
        SetPio(nullptr);
        SetDPRam(nullptr);
        m_pDPRam.reset();
        SetMicro(nullptr);
        m_pMicro.reset();
        SetDsp(nullptr);
        m_pBoard.reset();
        ZoltAppTest::TearDown();
    }
    // The actions the host wrote, in order, and the values it wrote into parameter 1.
    std::vector<int> Words(int iWord) const
    {
        std::vector<int> arrValues;
        for (const auto& [iIndex, iValue] : m_pBoard->GetTransfers())
            if (iIndex == iWord)
                arrValues.push_back(iValue);
        return arrValues;
    }

    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CMicro> m_pMicro;
    // Made on the board, which it takes as it is made.
    std::unique_ptr<CDPRam> m_pDPRam;
    CPio m_pio;
};
} // namespace

TEST_F(PioTest, AnUnappliedChangeIsDroppedByTheNextAppliedOneWhichReadsTheBoardsWordFirst)
{
    m_pBoard->SetDigitalOutputs(0x100);
    m_pio.SetDigitalSignal(3, true, false, false, false);
    EXPECT_TRUE(m_pBoard->GetTransfers().empty()) << "an unapplied change stays in the object";
    EXPECT_EQ(m_pio.GetDigitalSignals() & 0x8, 0x8);

    m_pio.SetDigitalSignal(17, true, false, true, false);
    EXPECT_EQ(Words(DPRAM_WORD_ACTION),
              (std::vector<int>{DO_PAUSE_DSP, DO_GET_DIGITAL_SIGNAL, DO_SET_DIGITAL_SIGNAL}));
    // The board's word with bit 17, without the unapplied bit 3.
    EXPECT_EQ(m_pBoard->GetDigitalOutputs(), 0x100 | (1 << 17));
    EXPECT_EQ(m_pio.GetDigitalSignals(), 0x100 | (1 << 17));

    // Two bits in one exchange, led by DO_NOTHING; bit numbers count modulo 32.
    m_pBoard->ClearTransfers();
    m_pio.SetTwoDigitalSignals(8, 32 + 1, false, true, false);
    EXPECT_EQ(Words(DPRAM_WORD_ACTION),
              (std::vector<int>{DO_NOTHING, DO_GET_DIGITAL_SIGNAL, DO_SET_DIGITAL_SIGNAL}));
    EXPECT_EQ(m_pBoard->GetDigitalOutputs(), (1 << 17) | 0x2);
}

TEST_F(PioTest, TheWordIsReadFromTheBoardTheFirstTimeOnly)
{
    m_pBoard->SetDigitalOutputs(1 << 26);
    EXPECT_EQ(m_pio.GetDigitalSignal(26), 1);
    EXPECT_EQ(m_pio.GetDigitalSignal(25), 0);
    EXPECT_EQ(m_pio.GetDigitalSignal(26 + 32), 1);
    EXPECT_EQ(m_pBoard->CountTransfers(DPRAM_WORD_ACTION, DO_GET_DIGITAL_SIGNAL), 1);
}

TEST_F(PioTest, VoltagesBecomeClampedDACUnitsOfTheirActions)
{
    struct
    {
        double lfVolts;
        int iUnits;
    } const cases[] = {{10.0, 32767}, {-10.0, -32767}, {0.0, 0}, {1.0, 3276}, {-1.0, -3276}, {25.0, 32767}};
    for (const auto& test : cases)
        EXPECT_EQ(CPio::VoltsToDAC(test.lfVolts), test.iUnits) << test.lfVolts;

    EXPECT_TRUE(m_pio.SetSnomGain(2.0));
    EXPECT_TRUE(m_pio.SetInterferometerTipSampleVoltage(-3.0));
    EXPECT_TRUE(m_pio.SetMotorVoltage(-40000));
    EXPECT_EQ(Words(DPRAM_WORD_ACTION),
              (std::vector<int>{DO_CHANGE_SNOM_GAIN, DO_CHANGE_INTERFEROMETER_TIP_SAMPLE_VOLTAGE,
                                DO_CHANGE_MOTOR_VOLTAGE}));
    EXPECT_EQ(Words(PARAMETER_1), (std::vector<int>{6553, -9830, -32767}));
}

TEST_F(PioTest, TheInterferometerVoltageIsSentOnlyWithAPositiveXYScanner)
{
    CPiezoSettings piezo;
    SetActivePiezoSettings(&piezo);
    // A voltage of its own each time, since the board takes only words that change.
    struct
    {
        const char* pszPolarity;
        double lfVolts;
        bool bSent;
    } const cases[] = {{PIEZO_POLARITY_XY_PLUS, 1.5, true},
                       {PIEZO_POLARITY_XY_MINUS, 2.5, false},
                       {PIEZO_POLARITY_BOTH, 3.5, false},
                       {PIEZO_POLARITY_XYZ_PLUS, 4.5, true}};
    CInterferometerSettings settings;
    for (const auto& test : cases)
    {
        piezo.SetScanPolarity(test.pszPolarity);
        settings.SetTipSampleVoltage(test.lfVolts);
        EXPECT_DOUBLE_EQ(settings.GetTipSampleVoltage(), test.lfVolts) << test.pszPolarity;
        EXPECT_EQ(m_pBoard->CountTransfers(PARAMETER_1, CPio::VoltsToDAC(test.lfVolts)), test.bSent ? 1 : 0)
            << test.pszPolarity;
    }
}

TEST_F(PioTest, OnTheSimulatedBoardEachLineSetStaysWhateverAnotherActionLeftInItsParameter)
{
    CDummyDsp simulated;
    ASSERT_EQ(simulated.Open(), 0);
    SetDsp(&simulated);
    // Each change reads the board's word first; between them an output action leaves its value in
    // the parameter the word travels in.
    m_pio.SetDigitalSignal(22, true, false, true, false);
    EXPECT_TRUE(m_pio.SetSnomGain(2.0));
    m_pio.SetDigitalSignal(21, true, false, true, false);
    EXPECT_EQ(m_pio.GetDigitalSignals(), (1 << 22) | (1 << 21));
    m_pio.SetDigitalSignal(22, false, false, true, false);
    EXPECT_EQ(m_pio.GetDigitalSignals(), 1 << 21);
    SetDsp(m_pBoard.get());
}
