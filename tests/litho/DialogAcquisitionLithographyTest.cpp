#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../dsp/ScriptedDsp.h"
#include "LithoFaceTest.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/RemoteInstructionPrototype.h"
#include "console/AcquisitionLithography.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "litho/DialogAcquisitionLithography.h"
#include "litho/LithoSettings.h"
#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoThread.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/RemoteControlCommandInfo.h"
#include "shell/RemoteControlResponse.h"

namespace
{
constexpr int STATE_WORD = DPRAM_FIRST_INT_PARAMETER + LITHO_PARAMETER_STATE;
constexpr int RUN_MODE_WORD = DPRAM_FIRST_INT_PARAMETER + LITHO_PARAMETER_RUN_MODE;
constexpr const char* PROGRAM = "begin\n  Point(Point = (1, 2))\nend\n";

// A DSP pause's seconds pass at once.
void SkippedSleep(DWORD)
{
    std::this_thread::yield();
}

// The bias values the scan bar is sent, taken over as the bar would.
std::mutex s_biasLock;
std::vector<double> s_arrBiases;
BOOL RecordBias(int iWindow, UINT message, WPARAM wParam, LPARAM)
{
    if (iWindow == DSP_WINDOW_SCAN_BAR && message == WM_SHOW_BIAS)
    {
        const std::unique_ptr<double> pBias(reinterpret_cast<double*>(wParam));
        const std::lock_guard<std::mutex> lock(s_biasLock);
        s_arrBiases.push_back(*pBias);
    }
    return TRUE;
}

// The program on the acquisition face: a scripted networked board, its mailbox and the
// microscope object, and the acquisition frame's lithography bar.
class DialogAcquisitionLithographyTest : public LithoFaceTest
{
protected:
    void SetUp() override
    {
        LithoFaceTest::SetUp();
        SetSleepHook(SkippedSleep);
        CScriptedDsp::Options_t options;
        options.bIsC6678 = true;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        SetDsp(m_pBoard.get());
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
    }
    void TearDown() override
    {
        // The pause's wait texts are posted to the acquisition frame, which frees them.
        if (CLithoThread* pThread = m_pFrame ? m_pFrame->GetProgramThread() : nullptr)
            pThread->Pause();
        PumpPendingMessages();
        DeleteBar();
        LithoFaceTest::TearDown();
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDsp(nullptr);
        SetSleepHook(nullptr);
    }
    CDialogAcquisitionLithography* MakeBar()
    {
        m_pBar.reset(CreateAcquisitionLithographyBar(GetMainDAFrame()));
        return static_cast<CDialogAcquisitionLithography*>(m_pBar.get());
    }
    void DeleteBar()
    {
        if (m_pBar && m_pBar->GetSafeHwnd())
            m_pBar->DestroyWindow();
        m_pBar.reset();
    }
    CDialogAcquisitionLithography* Bar() const
    {
        return static_cast<CDialogAcquisitionLithography*>(m_pBar.get());
    }
    std::vector<int> WritesOf(int iIndex) const
    {
        std::vector<int> values;
        for (const auto& [index, value] : m_pBoard->GetTransfers())
            if (index == iIndex)
                values.push_back(value);
        return values;
    }
    static bool Contains(const std::vector<int>& values, int value)
    {
        return std::find(values.begin(), values.end(), value) != values.end();
    }
    CString SelectedBit() const
    {
        CComboBox* pCombo = static_cast<CComboBox*>(Bar()->GetDlgItem(IDC_COMBO_LITHO_ACTIVATION_BIT));
        CString text;
        if (pCombo && pCombo->GetCurSel() >= 0)
            pCombo->GetLBText(pCombo->GetCurSel(), text);
        return text;
    }
    std::unique_ptr<CRemoteControlResponse> Remote(const CString& text,
                                                   int iCommand = REMOTE_COMMAND_LITHO_RUN_PROGRAM)
    {
        CRemoteControlCommandInfo command(iCommand, "{7}");
        command.AddArgument(text);
        return std::unique_ptr<CRemoteControlResponse>(Bar()->OnRemoteCommand(&command));
    }

    std::unique_ptr<CScriptedDsp> m_pBoard;
    CMicro m_micro;
    CDPRam m_dpram;
    std::unique_ptr<CZoltDialogBar> m_pBar;
};
} // namespace

TEST_F(DialogAcquisitionLithographyTest, TheStoredActivationBitIsKeptWithinItsRange)
{
    for (const auto& [iStored, pszSelected] : {std::pair{12, "7"}, std::pair{-3, "0"}, std::pair{4, "4"}})
    {
        GetIniFile()->SetInt("Lithography Settings", "Activation bit", iStored);
        ASSERT_NE(MakeBar(), nullptr);
        EXPECT_EQ(SelectedBit(), pszSelected) << iStored;
        EXPECT_EQ(Bar()->GetActivationBit(), -1);
        DeleteBar();
        EXPECT_EQ(GetIniFile()->GetNumber("Lithography Settings", "Activation bit"), atoi(pszSelected));
    }
}

TEST_F(DialogAcquisitionLithographyTest, AnInchWalkerLeavesOutTheFirstTwoBits)
{
    CHeadSettings head;
    head.m_strApproach = "Inch Walker";
    SetHeadSettings(&head);
    GetIniFile()->SetInt("Lithography Settings", "Activation bit", 1);
    ASSERT_NE(MakeBar(), nullptr);
    auto* pCombo = static_cast<CComboBox*>(Bar()->GetDlgItem(IDC_COMBO_LITHO_ACTIVATION_BIT));
    ASSERT_NE(pCombo, nullptr);
    ASSERT_EQ(pCombo->GetCount(), 6);
    CString first;
    pCombo->GetLBText(0, first);
    EXPECT_EQ(first, "2");
    EXPECT_EQ(pCombo->GetCurSel(), -1);
    DeleteBar();
    SetHeadSettings(nullptr);
}

TEST_F(DialogAcquisitionLithographyTest, GoSwitchesLithographyOnAndRunsTheProgramOnTheDsp)
{
    ASSERT_TRUE(Apply(PROGRAM));
    ASSERT_NE(MakeBar(), nullptr);
    CLithoSettings* pSettings = m_pFrame->GetSettings();
    ASSERT_FALSE(pSettings->IsLithoActive());
    EXPECT_TRUE(Bar()->CanRun(true));
    m_micro.m_bAcquisitionStopped = false;
    Bar()->OnRunGo();
    EXPECT_TRUE(pSettings->IsLithoActive());
    EXPECT_TRUE(m_micro.m_bAcquisitionStopped);
    EXPECT_TRUE(Bar()->IsActivatedByRunCommand());
    const CLithoThread* pThread = m_pFrame->GetProgramThread();
    EXPECT_FALSE(pThread->IsSimulation());
    EXPECT_EQ(pThread->m_iRunMode.load(), LITHO_RUN_GO);
    EXPECT_TRUE(Contains(WritesOf(RUN_MODE_WORD), LITHO_RUN_GO));
    EXPECT_TRUE(Contains(WritesOf(STATE_WORD), LITHO_DSP_RUNNING));
    // Switching off is refused while the program runs on the DSP.
    if (!pThread->IsPaused())
    {
        Bar()->OnLithographyActive();
        ASSERT_FALSE(m_arrBoxes.empty());
        EXPECT_EQ(m_arrBoxes.back(), "Please pause the execution before deactivating Lithography");
        EXPECT_TRUE(pSettings->IsLithoActive());
    }
    // The run's end switches off what the run switched on, and the scan goes on.
    m_pFrame->GetProgramThread()->Pause();
    PumpPendingMessages();
    Bar()->SendMessage(WM_LITHO_RUN_ENDED);
    EXPECT_FALSE(pSettings->IsLithoActive());
    EXPECT_FALSE(m_micro.m_bAcquisitionStopped);
}

TEST_F(DialogAcquisitionLithographyTest, TheEndOfAProgramShowsTheBiasTheBoardReadsBack)
{
    ASSERT_TRUE(Apply(PROGRAM));
    ASSERT_NE(MakeBar(), nullptr);
    // The DSP ends the program at once; then it reads its channels, the bias in word 21.
    CScriptedDsp::ScriptedResponse_t run;
    run.iAction = DO_LITHO_RUN;
    run.arrBlocks.push_back({CScriptedDsp::MakeBlock(DSP_BLOCK_LITHOGRAPHY, {LITHO_EVENT_ENDED}), 20, 1});
    m_pBoard->SetResponse(run);
    std::vector<int> arrChannels(DSP_ALL_CHANNEL_VALUES, 0);
    arrChannels[20] = std::bit_cast<int>(1200.0f);
    arrChannels[21] = std::bit_cast<int>(3276.0f);
    CScriptedDsp::ScriptedResponse_t read;
    read.iAction = DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS;
    read.arrBlocks.push_back({CScriptedDsp::MakeBlock(DSP_BLOCK_ALL_CHANNELS, arrChannels), 20, 1});
    m_pBoard->SetResponse(read);
    s_arrBiases.clear();
    SetDspWindowPoster(RecordBias);
    Bar()->OnRunGo();
    const ULONGLONG ulStart = GetTickCount64();
    bool bShown = false;
    while (!bShown && GetTickCount64() - ulStart < 10000)
    {
        PumpPendingMessages();
        Sleep(5);
        const std::lock_guard<std::mutex> lock(s_biasLock);
        bShown = !s_arrBiases.empty();
    }
    SetDspWindowPoster(nullptr);
    ASSERT_TRUE(bShown) << "no bias reached the scan bar after the program";
    const CHeadSettings* pHead = GetHeadSettings();
    EXPECT_DOUBLE_EQ(s_arrBiases.front(),
                     m_micro.BiasDACToMillivolts(3276) - (pHead ? pHead->GetBiasOffset() : 0.0));
    m_pFrame->GetProgramThread()->Pause();
}

TEST_F(DialogAcquisitionLithographyTest, RunsNeedAProgramAPausedThreadAndTheSwitch)
{
    ASSERT_NE(MakeBar(), nullptr);
    // The new program of the code window holds no instruction.
    EXPECT_FALSE(Bar()->CanRun(true));
    ASSERT_TRUE(Apply(PROGRAM));
    EXPECT_TRUE(Bar()->CanRun(true));
    EXPECT_FALSE(Bar()->CanRun(false));
    // The activation bit in use disables the switch, and with it the runs.
    auto* pCheck = static_cast<CButton*>(Bar()->GetDlgItem(IDC_CHECK_LITHO_USE_ACTIVATION_BIT));
    ASSERT_NE(pCheck, nullptr);
    pCheck->SetCheck(1);
    Bar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_LITHO_USE_ACTIVATION_BIT, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pCheck->GetSafeHwnd()));
    EXPECT_EQ(Bar()->GetActivationBit(), 0);
    EXPECT_NE(GetLithoStateFlags() & LITHO_STATE_ACTIVATION_BIT, 0);
    EXPECT_FALSE(Bar()->CanRun(true));
}

TEST_F(DialogAcquisitionLithographyTest, TheActivationBitStartsTheProgramOnlyWhileItIsInUse)
{
    ASSERT_TRUE(Apply(PROGRAM));
    ASSERT_NE(MakeBar(), nullptr);
    Bar()->SendMessage(WM_LITHO_DSP_GO);
    EXPECT_FALSE(m_pFrame->GetSettings()->IsLithoActive());
    EXPECT_TRUE(m_pFrame->GetProgramThread()->IsPaused());
    EXPECT_FALSE(Contains(WritesOf(RUN_MODE_WORD), LITHO_RUN_GO));
    auto* pCheck = static_cast<CButton*>(Bar()->GetDlgItem(IDC_CHECK_LITHO_USE_ACTIVATION_BIT));
    pCheck->SetCheck(1);
    Bar()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHECK_LITHO_USE_ACTIVATION_BIT, BN_CLICKED),
                       reinterpret_cast<LPARAM>(pCheck->GetSafeHwnd()));
    Bar()->SendMessage(WM_LITHO_DSP_GO);
    EXPECT_TRUE(m_pFrame->GetSettings()->IsLithoActive());
    EXPECT_TRUE(Contains(WritesOf(RUN_MODE_WORD), LITHO_RUN_GO));
}

TEST_F(DialogAcquisitionLithographyTest, TheRemoteCommandCompilesDownloadsAndRunsItsProgram)
{
    ASSERT_TRUE(Apply(PROGRAM));
    ASSERT_NE(MakeBar(), nullptr);
    struct Refusal_t
    {
        const char* pszName;
        CString strText;
        int iStatus;
    };
    CString huge = "begin\n";
    for (int i = 0; i < 12000; ++i)
        huge += "  Point(Point = (1, 1))\n";
    huge += "end\n";
    for (const Refusal_t& c :
         {Refusal_t{"bad code", "begin\n  Nonsense()\nend\n", REMOTE_RESPONSE_INCORRECT_LITHO_CODE},
          Refusal_t{"over the size limit", huge, REMOTE_RESPONSE_NOT_COMPLETED},
          Refusal_t{"no instruction", "begin\nend\n", REMOTE_RESPONSE_NOT_AVAILABLE_NOW}})
    {
        m_pBoard->ClearTransfers();
        const std::unique_ptr<CRemoteControlResponse> pResponse = Remote(c.strText);
        ASSERT_NE(pResponse, nullptr) << c.pszName;
        EXPECT_EQ(pResponse->GetStatus(), c.iStatus) << c.pszName;
        EXPECT_FALSE(Contains(WritesOf(0), DO_LITHO_RUN)) << c.pszName;
        EXPECT_FALSE(m_pFrame->GetSettings()->IsLithoActive()) << c.pszName;
        EXPECT_TRUE(Manager()->IsModified()) << c.pszName;
        // The code window's program is back.
        ASSERT_NE(Manager()->GetProgram(), nullptr) << c.pszName;
        EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 1) << c.pszName;
    }
    const std::unique_ptr<CRemoteControlResponse> pOther = Remote(PROGRAM, 3);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->GetStatus(), REMOTE_RESPONSE_INTERNAL_ERROR);

    m_pBoard->ClearTransfers();
    EXPECT_EQ(Remote("begin\n  Point(Point = (5, 6))\n  Point(Point = (7, 8))\nend\n"), nullptr);
    const std::vector<int> actions = WritesOf(0);
    EXPECT_TRUE(Contains(actions, DO_NOTHING));
    ASSERT_TRUE(Contains(actions, DO_LITHO_RUN));
    EXPECT_TRUE(Contains(WritesOf(STATE_WORD), LITHO_DSP_RUNNING));
    EXPECT_FALSE(m_pBoard->GetSentData().empty());
    EXPECT_TRUE(m_pFrame->GetSettings()->IsLithoActive());
    EXPECT_TRUE(Bar()->IsActivatedByRunCommand());
    EXPECT_EQ(Manager()->GetProgram()->GetChildCount(), 2);
    // While it runs a second command cannot be taken.
    if (!m_pFrame->GetProgramThread()->IsPaused())
    {
        const std::unique_ptr<CRemoteControlResponse> pBusy = Remote(PROGRAM);
        ASSERT_NE(pBusy, nullptr);
        EXPECT_EQ(pBusy->GetStatus(), REMOTE_RESPONSE_NOT_AVAILABLE_NOW);
    }
}

// Apply sends the new program to the board only while a manipulation is in progress; otherwise
// the program waits, modified, for the run that downloads it.
TEST_F(DialogAcquisitionLithographyTest, ApplyDownloadsTheProgramOnlyDuringAManipulation)
{
    ASSERT_EQ(GetManipulationSettings(), nullptr);
    CManipulationSettings manipulation;
    SetManipulationSettings(&manipulation);
    const std::unique_ptr<void, void (*)(void*)> unregister(&manipulation,
                                                            [](void*) { SetManipulationSettings(nullptr); });
    for (const bool bActive : {false, true})
    {
        manipulation.m_bActive = bActive;
        m_pBoard->ClearTransfers();
        const std::size_t nSent = m_pBoard->GetSentData().size();
        ASSERT_TRUE(Apply(bActive ? "begin\n  Point(Point = (3, 4))\nend\n" : PROGRAM)) << bActive;
        EXPECT_EQ(Contains(WritesOf(0), DO_TRANSMIT_LITHO_PROGRAM), bActive) << bActive;
        EXPECT_EQ(m_pBoard->GetSentData().size() > nSent, bActive) << bActive;
        EXPECT_EQ(Manager()->IsModified(), !bActive) << bActive;
        // The download leaves the board idle: no run is started by Apply.
        EXPECT_FALSE(Contains(WritesOf(0), DO_LITHO_RUN)) << bActive;
        EXPECT_TRUE(m_pFrame->GetProgramThread()->IsPaused()) << bActive;
    }
}
