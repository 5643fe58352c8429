#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "DspTestFixture.h"
#include "ScriptedDsp.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanMessages.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/SymbolTable.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeManager.h"
#include "litho/expression/PolynomialMember.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/instructions/LithoInstSimple.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoThread.h"
#include "platform/win/Time.h"

namespace
{
constexpr int STATE_WORD = DPRAM_FIRST_INT_PARAMETER + LITHO_PARAMETER_STATE;
constexpr int RUN_MODE_WORD = DPRAM_FIRST_INT_PARAMETER + LITHO_PARAMETER_RUN_MODE;

std::atomic<int> s_iPauseSleeps{0};
CScriptedDsp* s_pBoard = nullptr;

// The pause's seconds pass at once.
void SkippedSleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 1000)
        ++s_iPauseSleeps;
    std::this_thread::yield();
}

// A pause's second lasts until the board has answered.
void SleepUntilAnswered(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 1000)
    {
        ++s_iPauseSleeps;
        s_pBoard->WaitUntil(
            []
            {
                int state = 0;
                s_pBoard->ReadDPRam(STATE_WORD, &state);
                return state != LITHO_DSP_PAUSING;
            },
            10000);
    }
    std::this_thread::yield();
}

int FloatBits(float fValue)
{
    int bits = 0;
    std::memcpy(&bits, &fValue, sizeof bits);
    return bits;
}

// What the run posted to the scan bar: the bias shown, and whether its Z was redrawn.
std::atomic<bool> s_bBiasShown{false};
std::atomic<double> s_lfBiasShown{0.0};
std::atomic<bool> s_bZRedrawn{false};

BOOL RecordScanBarPosts(int iWindow, UINT message, WPARAM wParam, LPARAM /*lParam*/)
{
    if (iWindow == DSP_WINDOW_SCAN_BAR && message == WM_SHOW_BIAS)
    {
        const std::unique_ptr<double> pBias(reinterpret_cast<double*>(wParam));
        s_lfBiasShown = *pBias;
        s_bBiasShown = true;
    }
    return TRUE;
}

// The Z read back goes to every acquisition panel, the values bar and the scan bar among them.
void RecordPanelBroadcasts(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/, bool /*bSend*/)
{
    if (message == WM_Z_POSITION_UPDATE)
        s_bZRedrawn = true;
}

CScriptedDsp::ScriptedBlock_t Event(const std::vector<int>& arrWords)
{
    return {CScriptedDsp::MakeBlock(DSP_BLOCK_LITHOGRAPHY, arrWords), 0, 1};
}

// A real run: the run thread over a code manager and the scripted board as the DSP.
class LithoThreadRealRunTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        s_iPauseSleeps = 0;
        CScriptedDsp::Options_t options;
        options.bIsC6678 = true;
        options.dwResponseTimeoutMs = 300;
        m_pScripted = &InstallScriptedBoard(options);
        s_pBoard = m_pScripted;
        InstallMailbox();
        SetLithoCodeManager(&m_manager);
        SetLithoThread(&m_thread);
    }
    void TearDown() override
    {
        m_thread.StopAndWait();
        SetLithoThread(nullptr);
        SetLithoCodeManager(nullptr);
        SetSleepHook(nullptr);
        s_pBoard = nullptr;
        DspTest::TearDown();
    }

    int Variable(const char* pszName, int iType, int iConstant = 0)
    {
        CompilerValue_t value;
        iType == COMPILER_VALUE_FLOAT ? ValueSetFloat(&value, 0.0) : ValueSetInteger(&value, 9);
        return SymbolTableAdd(m_manager.GetSymbolTable(), pszName, &value, iConstant, 0);
    }
    double Value(int iIndex)
    {
        CompilerValue_t value;
        SymbolTableGetValue(m_manager.GetSymbolTable(), iIndex, &value);
        return ValueGetFloat(&value);
    }
    // a := 7.
    void SetAssignment(int iVariable)
    {
        auto* pBlock = new CLithoInstBlock();
        auto* pAssign = new CLithoInstSimple(LITHO_SIMPLE_ASSIGNMENT);
        pAssign->SetArgument(0, NewVariableMember(iVariable, "a"));
        pAssign->SetArgument(1, NewIntegerMember(7));
        pBlock->AddChild(pAssign);
        m_thread.SetProgram(pBlock);
    }
    bool WaitPaused()
    {
        return m_pScripted->WaitUntil([this] { return m_thread.IsPaused(); }, TEST_BOUND_MS) != FALSE;
    }
    int State() const { return m_pDPRam->GetDPRamParameter(LITHO_PARAMETER_STATE); }

    CScriptedDsp* m_pScripted = nullptr;
    CLithoCodeManager m_manager;
    CLithoThread m_thread;
};
} // namespace

TEST_F(LithoThreadRealRunTest, TheHostFollowsTheEventsOfTheDsp)
{
    const int a = Variable("a", COMPILER_VALUE_INTEGER);
    const int f = Variable("f", COMPILER_VALUE_FLOAT);
    const int k = Variable("k", COMPILER_VALUE_INTEGER, 1);
    SetAssignment(a);
    ASSERT_EQ(m_manager.GetHostInstructionCount(), 1);
    ASSERT_TRUE(m_thread.Start());
    m_pScripted->SetResponse(
        {DO_LITHO_RUN,
         true,
         0,
         {Event({3, f, 2, FloatBits(1.5f)}), Event({3, f, 7, 99}), Event({3, k, 0, 5}), Event({3, 99, 0, 5}),
          Event({1, 999, 0}), Event({1}), Event({3, f}), Event({2, 100000, -100000}), Event({4})}});
    m_thread.Go(false);
    ASSERT_TRUE(WaitPaused());

    // Type 2 carries the bits of a single float; type 7 changes nothing, nor does a constant or a
    // variable the program lacks.
    EXPECT_EQ(Value(f), 1.5);
    EXPECT_EQ(Value(k), 9.0);
    EXPECT_TRUE(LogContains("names instruction 999 outside the program's 1"));
    EXPECT_EQ(CountLogLines("is dropped"), 2);
    // The tip stays inside the DAC range.
    EXPECT_EQ(m_pMicro->GetCurrentPoint().x, 32767);
    EXPECT_EQ(m_pMicro->GetCurrentPoint().y, -32768);
    ASSERT_EQ(m_pScripted->GetSentData().size(), 1u);
    EXPECT_FALSE(m_manager.IsModified());
    EXPECT_GE(m_pScripted->FindTransfer(RUN_MODE_WORD, LITHO_RUN_GO), 0);
    EXPECT_LT(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_TRANSMIT_LITHO_PROGRAM),
              m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_LITHO_RUN));
    EXPECT_EQ(State(), LITHO_DSP_IDLE);

    // The program unchanged is not sent again; the end of the program stops the DSP's action and
    // puts the host's mirror back to the start.
    m_pScripted->SetResponse({DO_LITHO_RUN, true, 0, {Event({5})}});
    m_pScripted->ClearTransfers();
    m_thread.Go(false);
    ASSERT_TRUE(WaitPaused());
    EXPECT_EQ(m_pScripted->GetSentData().size(), 1u);
    const int run = m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_LITHO_RUN);
    ASSERT_GE(run, 0);
    const std::vector<std::pair<int, int>> transfers = m_pScripted->GetTransfers();
    bool bStoppedAfter = false;
    for (std::size_t i = static_cast<std::size_t>(run); i < transfers.size(); ++i)
        bStoppedAfter = bStoppedAfter || transfers[i] == std::make_pair(DPRAM_WORD_ACTION, int{DO_NOTHING});
    EXPECT_TRUE(bStoppedAfter);
    EXPECT_EQ(Value(f), 0.0);
    EXPECT_EQ(State(), LITHO_DSP_IDLE);
}

TEST_F(LithoThreadRealRunTest, PauseAgainstADeafDspEndsWithinItsDots)
{
    SetSleepHook(SkippedSleep);
    // An idle DSP: the flag alone.
    m_pDPRam->SetDPRamParameter(LITHO_DSP_IDLE, LITHO_PARAMETER_STATE);
    m_thread.Pause();
    EXPECT_TRUE(m_thread.IsPaused());
    EXPECT_TRUE(Posts().empty());

    // A running program that never answers the pause is stopped after the last dot.
    m_pDPRam->SetAction(DO_LITHO_RUN);
    m_pDPRam->SetDPRamParameter(LITHO_DSP_RUNNING, LITHO_PARAMETER_STATE);
    m_thread.Pause();
    EXPECT_EQ(s_iPauseSleeps, LITHO_PAUSE_DOTS);
    const std::vector<PostedMessage_t> texts = PostsOf(WM_SHOW_WAIT_TEXT);
    ASSERT_EQ(texts.size(), static_cast<std::size_t>(LITHO_PAUSE_DOTS + 1));
    EXPECT_EQ(texts.front().strText, CString("Pausing. Please wait "));
    EXPECT_EQ(texts.back().strText, CString("Pausing. Please wait ") + CString('.', LITHO_PAUSE_DOTS));
    EXPECT_EQ(PostsOf(WM_HIDE_WAIT_TEXT).size(), 1u);
    EXPECT_TRUE(LogContains("did not pause its program"));
    EXPECT_GT(m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_NOTHING),
              m_pScripted->FindTransfer(DPRAM_WORD_ACTION, DO_LITHO_RUN));
    EXPECT_EQ(State(), LITHO_DSP_IDLE);
}

TEST_F(LithoThreadRealRunTest, PauseWaitsForALateDsp)
{
    SetSleepHook(SleepUntilAnswered);
    m_pScripted->SetWordAnswer(STATE_WORD, LITHO_DSP_PAUSING, LITHO_DSP_IDLE, 20);
    m_pDPRam->SetDPRamParameter(LITHO_DSP_RUNNING, LITHO_PARAMETER_STATE);
    m_thread.Pause();
    EXPECT_EQ(s_iPauseSleeps, 1);
    EXPECT_FALSE(LogContains("did not pause its program"));
    EXPECT_EQ(PostsOf(WM_HIDE_WAIT_TEXT).size(), 1u);
    EXPECT_EQ(State(), LITHO_DSP_IDLE);
    // Any other state is put back to idle.
    m_pDPRam->SetDPRamParameter(LITHO_DSP_FINISHED, LITHO_PARAMETER_STATE);
    m_thread.Pause();
    EXPECT_EQ(State(), LITHO_DSP_IDLE);
}

TEST_F(LithoThreadRealRunTest, TheEndOfARunSavesTheValuesAsAnImage)
{
    CDADoc document;
    CChannelsManagerInput* pInput = document.GetChannelsManagerInput();
    for (int i = 0; i <= 3; ++i)
    {
        CString name;
        name.Format("Input %d", i);
        CChannelInput* pChannel =
            AddTestInputChannel(*pInput, i == 3 ? CString("Channel 3") : name, i, -1, name);
        if (i != 3)
            pChannel->SetName(name + " channel");
    }
    SetDADoc(&document);
    CTemporaryFolder folder;
    CSavingOptions options;
    options.SetFolder(folder.Path().string().c_str());
    options.SetName("litho");
    SetSavingOptions(&options);
    LithoClearValuePoints();
    // What GetValue saved on input 3 during the run: a 2 x 2 raster.
    for (int i = 0; i < 4; ++i)
        LithoAddValuePoint(3, i % 2, i / 2, i);

    SetAssignment(Variable("a", COMPILER_VALUE_INTEGER));
    ASSERT_TRUE(m_thread.Start());
    m_pScripted->SetResponse({DO_LITHO_RUN, true, 0, {Event({4})}});
    m_thread.Go(false);
    ASSERT_TRUE(WaitPaused());
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "litho_0000.litho"));
    EXPECT_EQ(options.GetNumber(), "0001");
    EXPECT_EQ(LithoGetValuePointCount(3), 0);
    SetSavingOptions(nullptr);
    SetDADoc(nullptr);
}

TEST_F(LithoThreadRealRunTest, TheEndOfAProgramShowsTheBiasReadBackInTheScanBar)
{
    CMicro micro;
    SetMicro(&micro);
    s_bBiasShown = false;
    s_bZRedrawn = false;
    SetDspWindowPoster(RecordScanBarPosts);
    SetPanelBroadcaster(RecordPanelBroadcasts);
    // The board's read of every channel after the program, as floats in DAC units: the bias
    // output in word 21.
    std::vector<int> arrWords(32, 0);
    arrWords[21] = std::bit_cast<int>(3276.5f);
    m_pScripted->SetResponse({DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS,
                              true,
                              0,
                              {{CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrWords)}}});
    SetAssignment(Variable("a", COMPILER_VALUE_INTEGER));
    ASSERT_TRUE(m_thread.Start());
    m_pScripted->SetResponse({DO_LITHO_RUN, true, 0, {Event({5})}});
    m_thread.Go(false);
    ASSERT_TRUE(m_pScripted->WaitUntil([] { return s_bBiasShown.load(); }, TEST_BOUND_MS));
    EXPECT_NEAR(s_lfBiasShown, micro.BiasDACToMillivolts(3276.5), 1e-9);
    EXPECT_NE(s_lfBiasShown, 0.0);
    EXPECT_TRUE(s_bZRedrawn);
    m_thread.StopAndWait();
    SetPanelBroadcaster(nullptr);
    SetDspWindowPoster(nullptr);
    SetMicro(nullptr);
}
