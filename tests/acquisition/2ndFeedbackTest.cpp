#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "acquisition/2ndFeedback.h"
#include "acquisition/2ndFeedbackPage.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/EFMData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/TestChannels.h"
#include "common/UserSettingsFile.h"
#include "common/ZoltAppTest.h"
#include "controls/ButtonMaxMinLevel.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr int INPUTS = 18;
constexpr int OUTPUTS = 16;
// The data index of the channel that acquires loop 0's output.
constexpr int MONITOR_DATA_INDEX = 19;

// The panel page's switch, as far as the loop's state goes.
class CSwitchingPage : public C2ndFeedbackPage
{
public:
    void OnLoopSwitched(bool bOn) override
    {
        ++m_iSwitches;
        if (C2ndFeedback* pLoop = Get2ndFeedback(m_iIndex))
            pLoop->SetOn(bOn);
    }
    int m_iIndex = 0;
    int m_iSwitches = 0;
};

// The acquisition document with 18 inputs "Input n" and 16 outputs "Output n", the main settings
// over the shipped defaults and the message boxes recorded; the loops are made by each test.
class SecondFeedbackTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_settings.IsValid());
        m_settings.Open("");
        for (int i = 1; i <= INPUTS; ++i)
            m_arrInputs.push_back(
                AddTestInputChannel(*m_doc.GetChannelsManagerInput(), Name("Input", i), i - 1, i));
        for (int i = 1; i <= OUTPUTS; ++i)
            AddTestOutputChannel(*m_doc.GetChannelsManagerOutput(), Name("Output", i), i - 1);
        for (CChannelInput* pInput : m_arrInputs)
            pInput->SetEnabled(true);
        SetDADoc(&m_doc);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back({params.strText, params.uType});
                return IDOK;
            });
    }
    void TearDown() override
    {
        for (int i = 0; i < Get2ndFeedbackCount(); ++i)
        {
            Set2ndFeedback(i, nullptr);
            SetDialogFeedbackAuxiliarPage(i, nullptr);
        }
        m_arrLoops.clear();
        SetMessageBoxTestHook({});
        SetDADoc(nullptr);
        ZoltAppTest::TearDown();
    }
    static CString Name(const char* pszKind, int i)
    {
        CString name;
        name.Format("%s %d", pszKind, i);
        return name;
    }
    // The three loops, registered, each with a panel page when bPages.
    void MakeLoops(bool bPages)
    {
        for (int i = 0; i < Get2ndFeedbackCount(); ++i)
        {
            m_arrLoops.push_back(std::make_unique<C2ndFeedback>(i));
            Set2ndFeedback(i, m_arrLoops.back().get());
            m_pages[i].m_iIndex = i;
            if (bPages)
                SetDialogFeedbackAuxiliarPage(i, &m_pages[i]);
        }
    }
    C2ndFeedback& Loop(int i) { return *m_arrLoops[static_cast<std::size_t>(i)]; }

    struct Box_t
    {
        CString strText;
        UINT uType;
    };
    CUserSettingsFile m_settings;
    CDADoc m_doc;
    std::vector<CChannelInput*> m_arrInputs;
    std::vector<std::unique_ptr<C2ndFeedback>> m_arrLoops;
    CSwitchingPage m_pages[3];
    std::vector<Box_t> m_arrBoxes;
};

TEST_F(SecondFeedbackTest, PhysicalChannelNamesFallBackToTheFirst)
{
    EXPECT_EQ(GetChannelName(1), "Channel 1");
    EXPECT_EQ(GetChannelName(18), "Channel 18");
    EXPECT_EQ(GetChannelName(0), "Channel 1");
    EXPECT_EQ(GetChannelName(19), "Channel 1");
    EXPECT_EQ(Get2ndFeedbackCount(), 3);
}

TEST_F(SecondFeedbackTest, AFreshRunIsOffOnOutputFourAndTheSettingsGoBackAtTheEnd)
{
    // The shipped defaults name channels this document does not have.
    MakeLoops(false);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(Loop(i).IsOn()) << i;
        EXPECT_EQ(Loop(i).GetOutputChannelNumber(), 4) << i;
        EXPECT_EQ(Loop(i).GetInputChannelNumber(), 1) << i;
        EXPECT_EQ(Loop(i).GetMaxOutput(), 32767);
        EXPECT_EQ(Loop(i).GetMinOutput(), -32767);
    }
    EXPECT_EQ(Loop(2).GetSectionName(), "Fourth Feedback");

    CIniFile& ini = m_settings.Open("[Third Feedback]\n\n"
                                    "    Feedback input channel: Input 3\n"
                                    "    Feedback output channel: Output 6\n"
                                    "    Feedback's I: 0.5\n"
                                    "    Feedback's P: 2\n"
                                    "    Set Point: -1.5\n");
    {
        C2ndFeedback loop(1);
        EXPECT_EQ(loop.GetInputChannelName(), "Input 3");
        EXPECT_EQ(loop.GetOutputChannelNumber(), 6);
        EXPECT_EQ(loop.GetP(), 2.0);
        EXPECT_EQ(loop.GetI(), 0.5);
        EXPECT_EQ(loop.GetSetPoint(), -1.5);
        loop.SetP(3.0);
        loop.SetOutputChannelNumber(7);
        loop.SetOn(true);
        // A number without an output takes output 4.
        C2ndFeedback other(2);
        other.SetOutputChannelNumber(17);
        EXPECT_EQ(other.GetOutputChannelNumber(), 4);
    }
    EXPECT_EQ(ini.GetNumber("Third Feedback", "Feedback's P"), 3.0);
    EXPECT_EQ(ini.GetString("Third Feedback", "Feedback output channel"), "Output 7");
    EXPECT_EQ(ini.GetString("Third Feedback", "Feedback input channel"), "Input 3");
}

TEST_F(SecondFeedbackTest, AnInputTheModeDoesNotAcquireGivesWayToTheNextAcquiredOne)
{
    MakeLoops(false);
    m_arrInputs[4]->SetEnabled(false);
    m_arrInputs[5]->SetEnabled(false);
    Loop(0).SetInputChannel(m_arrInputs[4]);
    EXPECT_EQ(Loop(0).GetInputChannelName(), "Input 7");
    // The search wraps to the lowest numbers.
    for (int i = 0; i < INPUTS; ++i)
        m_arrInputs[static_cast<std::size_t>(i)]->SetEnabled(i == 2);
    Loop(0).SetInputChannel(m_arrInputs[17]);
    EXPECT_EQ(Loop(0).GetInputChannelName(), "Input 3");
}

TEST_F(SecondFeedbackTest, ASecondLoopOnTheSameOutputIsRefused)
{
    MakeLoops(true);
    ASSERT_TRUE(Loop(0).SwitchOnOff(true));
    EXPECT_TRUE(Loop(0).IsOn());
    EXPECT_FALSE(Loop(1).SwitchOnOff(true));
    EXPECT_FALSE(Loop(1).IsOn());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strText, "Output channel is being used by 2nd feedback loop");
    EXPECT_EQ(m_arrBoxes[0].uType & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    // On another output it may.
    Loop(1).SetOutputChannelNumber(5);
    EXPECT_TRUE(Loop(1).SwitchOnOff(true));
    EXPECT_TRUE(Loop(1).IsOn());
}

TEST_F(SecondFeedbackTest, ThermovoltageHoldsBothItsOutputsOnlyWhileItRuns)
{
    MakeLoops(true);
    CThermoVoltageSettings thermo;
    CChannelsManagerOutput& outputs = *m_doc.GetChannelsManagerOutput();
    auto* pBias = dynamic_cast<CChannelOutput*>(outputs.GetChannelByNumber(4));
    auto* pSecond = dynamic_cast<CChannelOutput*>(outputs.GetChannelByNumber(6));
    ASSERT_NE(pBias, nullptr);
    ASSERT_NE(pSecond, nullptr);
    thermo.SetOutputChannel(0, pBias);
    thermo.SetOutputChannel(1, pSecond);
    // Neither step is ticked: the board still drives both outputs while the mode runs.
    thermo.SetActive(true);
    CThermoVoltageSettings* pDocumentsOwn = std::exchange(m_doc.m_pThermoVoltageSettings, &thermo);
    EXPECT_EQ(GetThermoVoltageSettings(), &thermo);
    EXPECT_EQ(pBias->GetUsage(), OUTPUT_USAGE_THERMOVOLTAGE);
    EXPECT_EQ(pSecond->GetUsage(), OUTPUT_USAGE_THERMOVOLTAGE);
    EXPECT_EQ(dynamic_cast<CChannelOutput*>(outputs.GetChannelByNumber(5))->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_FALSE(Loop(0).SwitchOnOff(true));
    EXPECT_FALSE(Loop(0).IsOn());
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strText, "Output channel is being used by Thermovoltage");

    // Switched off, the outputs are free again.
    thermo.SetActive(false);
    EXPECT_EQ(pBias->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_EQ(pSecond->GetUsage(), OUTPUT_USAGE_NONE);
    EXPECT_TRUE(Loop(0).SwitchOnOff(true));
    EXPECT_TRUE(Loop(0).IsOn());
    m_doc.m_pThermoVoltageSettings = pDocumentsOwn;
}

TEST_F(SecondFeedbackTest, SwitchingOffTheBiasOutputRestoresTheBiasOfTheLatestSwitchOn)
{
    CTopo topo;
    SetTopo(&topo);
    MakeLoops(true);
    topo.m_lfBias = 0.5;
    ASSERT_TRUE(Loop(0).SwitchOnOff(true));
    // Another loop's switch-on overwrites the saved bias.
    Loop(1).SetOutputChannelNumber(6);
    topo.m_lfBias = 2.0;
    ASSERT_TRUE(Loop(1).SwitchOnOff(true));
    topo.m_lfBias = -3.0;
    topo.m_bBiasSent = true;
    ASSERT_TRUE(Loop(0).SwitchOnOff(false));
    EXPECT_FALSE(Loop(0).IsOn());
    EXPECT_EQ(topo.m_lfBias.load(), 2.0);
    EXPECT_FALSE(topo.m_bBiasSent.load());
    // A loop on another output leaves the bias.
    topo.m_lfBias = 1.0;
    ASSERT_TRUE(Loop(1).SwitchOnOff(false));
    EXPECT_EQ(topo.m_lfBias.load(), 1.0);
    SetTopo(nullptr);
}

TEST_F(SecondFeedbackTest, WithoutAPageTheSwitchKeepsItsStateAndWithoutAnInputNoLoopGoesOn)
{
    MakeLoops(false);
    EXPECT_TRUE(Loop(0).SwitchOnOff(true));
    EXPECT_FALSE(Loop(0).IsOn());
    SetDialogFeedbackAuxiliarPage(2, &m_pages[2]);
    Loop(2).SetOutputChannelNumber(9);
    // A document without inputs leaves the loop nothing to read.
    CDADoc empty;
    SetDADoc(&empty);
    Loop(2).SetInputChannel(nullptr);
    SetDADoc(&m_doc);
    EXPECT_FALSE(Loop(2).SwitchOnOff(true));
    EXPECT_EQ(m_pages[2].m_iSwitches, 0);
    EXPECT_FALSE(Loop(2).IsOn());
}

TEST_F(SecondFeedbackTest, EachLoopsWordsReachTheBoard)
{
    CDPRam dpram;
    SetDPRam(&dpram);
    CScriptedDsp board;
    ASSERT_EQ(board.Open(), 0);
    SetDsp(&board);
    MakeLoops(false);
    struct Case_t
    {
        int iLoop;
        double lfP, lfI, lfSetPoint;
        int iOutput;
        int iFloatP, iFloatI, iSetPoint, iInput, iOutputWord, iMax, iMin, iOn;
        int iExpectedSetPoint;
    };
    const Case_t tCases[] = {
        {0, 10.0, 20.0, 1.0, 4, 5, 6, 49, 50, 47, 166, 167, 51, 3276},
        {1, 30.0, 40.0, -0.5, 7, 15, 16, 102, 103, 104, 168, 169, 105, -1638},
        // Loop 2's I is float 11; a set point beyond the converter is held to it.
        {2, 50.0, 60.0, 20.0, 9, 17, 11, 106, 107, 108, 170, 171, 109, 32767},
    };
    for (const Case_t& c : tCases)
    {
        C2ndFeedback& loop = Loop(c.iLoop);
        loop.SetP(c.lfP);
        loop.SetI(c.lfI);
        loop.SetSetPoint(c.lfSetPoint);
        loop.SetInputChannel(m_arrInputs[static_cast<std::size_t>(c.iLoop + 2)]);
        loop.SetOutputChannelNumber(c.iOutput);
        loop.SetOn(c.iLoop != 1);
        loop.m_iMaxOutput = 1000;
        loop.m_iMinOutput = -1000;
    }
    CThreadDSP::SendAuxFeedbackParameters(-1);
    for (const Case_t& c : tCases)
    {
        EXPECT_EQ(dpram.GetDPRamFloat(c.iFloatP), static_cast<float>(c.lfP * 0.0001)) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamFloat(c.iFloatI), static_cast<float>(c.lfI * 0.0001)) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamParameter(c.iSetPoint), c.iExpectedSetPoint) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamParameter(c.iInput), c.iLoop + 3) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamParameter(c.iOutputWord), c.iOutput) << c.iLoop;
        // The stored limits count only while EFM and KPM are both on.
        EXPECT_EQ(dpram.GetDPRamParameter(c.iMax), 32767) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamParameter(c.iMin), -32767) << c.iLoop;
        EXPECT_EQ(dpram.GetDPRamParameter(c.iOn), c.iLoop != 1 ? 1 : 0) << c.iLoop;
    }

    CEFMData efm;
    SetEFMData(&efm);
    efm.m_bEFMActive = true;
    CThreadDSP::SendAuxFeedbackParameters(1);
    EXPECT_EQ(dpram.GetDPRamParameter(168), 32767);
    efm.m_bKPMActive = true;
    CThreadDSP::SendAuxFeedbackParameters(1);
    EXPECT_EQ(dpram.GetDPRamParameter(168), 1000);
    EXPECT_EQ(dpram.GetDPRamParameter(169), -1000);
    // Only the loop asked for.
    EXPECT_EQ(dpram.GetDPRamParameter(166), 32767);
    SetEFMData(nullptr);
    SetDsp(nullptr);
    SetDPRam(nullptr);
}

TEST_F(SecondFeedbackTest, ASwitchOffPendingDuringTheScanEndsOnTheBoardOrTheLoopStaysOn)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 300;
    CScriptedDsp board(options);
    ASSERT_EQ(board.Open(), 0);
    CDPRam dpram;
    CMicro micro;
    SetDsp(&board);
    SetDPRam(&dpram);
    SetMicro(&micro);
    MakeLoops(false);
    for (int i : {1, 2})
    {
        Loop(i).SetOn(true);
        Loop(i).m_bSwitchOffPending = true;
    }
    board.SetNoEcho(DO_INVALIDATE_4th_FEEDBACK);
    CThreadDSP::CompletePendingLoopSwitchOffs();
    EXPECT_FALSE(Loop(1).IsOn());
    EXPECT_GE(board.FindTransfer(0, DO_INVALIDATE_3rd_FEEDBACK), 0);
    // The board that never echoes: the loop still runs there, so it stays on here.
    EXPECT_TRUE(Loop(2).IsOn());
    EXPECT_FALSE(Loop(2).m_bSwitchOffPending.load());
    EXPECT_EQ(CountLogLines("[CThreadDSP::CompletePendingLoopSwitchOffs] The board did not end loop 2"), 1);
    EXPECT_LT(board.FindTransfer(0, DO_INVALIDATE_2nd_FEEDBACK), 0);
    SetMicro(nullptr);
    SetDPRam(nullptr);
    SetDsp(nullptr);
}

TEST_F(SecondFeedbackTest, OutputLevelsOfARowOfTheMonitorImage)
{
    ASSERT_TRUE(CGuiApplication::StartForTests());
    AddTestInputChannel(*m_doc.GetChannelsManagerInput(), "Loop out", MONITOR_DATA_INDEX, -1,
                        "2nd Feedback Out");
    MakeLoops(false);
    m_doc.CreateAcquiredImages();
    CImageSTMAcquired* pImage = m_doc.GetAcquiredImage(true, MONITOR_DATA_INDEX);
    ASSERT_NE(pImage, nullptr);
    CButtonMaxMinLevel level;
    level.SetLevels(0.5f, -0.5f);

    // Off: zero levels and false.
    EXPECT_FALSE(Loop(0).ShowOutputLevels(0, nullptr, &level));
    EXPECT_EQ(level.GetUpperLevel(), 0.0f);

    Loop(0).SetOn(true);
    level.SetLevels(0.5f, -0.5f);
    pImage->SetSize(0, 0);
    EXPECT_TRUE(Loop(0).ShowOutputLevels(0, nullptr, &level));
    EXPECT_EQ(level.GetUpperLevel(), 0.5f);

    pImage->SetSize(2, 4);
    const short tsRow[] = {32767, -16384, 100, 5};
    for (int c = 0; c < 4; ++c)
        pImage->m_mxData[1][c] = tsRow[c];
    // A row beyond the image changes nothing.
    EXPECT_TRUE(Loop(0).ShowOutputLevels(2, nullptr, &level));
    EXPECT_EQ(level.GetLowerLevel(), -0.5f);
    EXPECT_TRUE(Loop(0).ShowOutputLevels(1, nullptr, &level));
    EXPECT_EQ(level.GetUpperLevel(), 1.0f);
    EXPECT_FLOAT_EQ(level.GetLowerLevel(), -16384.0f / 32767.0f);

    int iMax = 0, iMin = 0, iMean = 0;
    // (32767 - 16384 + 100 + 5) / 4 = 4122 truncated.
    C2ndFeedback::RowLevels(tsRow, 4, &iMax, &iMin, &iMean);
    EXPECT_EQ(iMean, 4122);
    C2ndFeedback::RowLevels(tsRow, 0, &iMax, &iMin, &iMean);
    EXPECT_EQ(iMax, 0);
}
} // namespace
