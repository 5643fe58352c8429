#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "app/InstanceRegistry.h"
#include "common/ChildProcess.h"
#include "common/MessageBoxRecorder.h"
#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "dsp/DPRam.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/CmdUI.h"
#include "platform/win/MachineLock.h"
#include "resources/Resource.h"

namespace
{
// The program in a folder of its own on simulated hardware, the machine's lock moved into the
// folder; every box answered Yes and its text kept.
class StartFinishTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        WriteSimulatedHardwareIni();
        RecordMessageBoxes(&m_arrTexts, &m_iAnswer);
        ASSERT_TRUE(StartProgram("StartFinish"));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_strLock = (m_folder.Path() / "acquisition.lock").string().c_str();
        m_pFrame->m_strMachineLockPath = m_strLock;
    }
    void TearDown() override
    {
        m_iAnswer = IDYES;
        if (m_pFrame)
            m_pFrame->FinishAcquisition();
        ProgramFolderTest::TearDown();
    }
    int OwnerWord() const
    {
        const CInstanceRegistry* pRegistry = m_pApp->GetInstanceRegistry();
        return pRegistry && pRegistry->GetRecord() ? pRegistry->GetRecord()->iAcquisitionOwner : -1;
    }
    bool LockIsFree() const
    {
        CMachineLock probe;
        return probe.Acquire(m_strLock) == CMachineLock::MACHINE_LOCK_TAKEN;
    }
    bool TextShown(const char* pszPart) const
    {
        for (const CString& text : m_arrTexts)
            if (text.Find(pszPart) >= 0)
                return true;
        return false;
    }

    CMainDAFrame* m_pFrame = nullptr;
    CString m_strLock;
    int m_iAnswer = IDYES;
    std::vector<CString> m_arrTexts;
};

TEST_F(StartFinishTest, StartFinishAndStartAgain)
{
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, "")) << iRound;
        EXPECT_NE(GetDADoc(), nullptr);
        EXPECT_EQ(GetDADoc(), m_pFrame->GetDADocument());
        ASSERT_NE(GetThreadDSP(), nullptr);
        EXPECT_FALSE(GetThreadDSP()->IsStopped());
        EXPECT_NE(GetMicro(), nullptr);
        EXPECT_NE(GetSavingOptions(), nullptr);
        EXPECT_NE(GetElectronics(), nullptr);
        EXPECT_EQ(OwnerWord(), ACQUISITION_OWNER_HELD);
        EXPECT_FALSE(LockIsFree());
        // A second start while one runs is refused without a word.
        const std::size_t iTexts = m_arrTexts.size();
        EXPECT_FALSE(m_pFrame->StartAcquisition(TRUE, ""));
        EXPECT_EQ(m_arrTexts.size(), iTexts);

        ASSERT_TRUE(m_pFrame->FinishAcquisition());
        EXPECT_EQ(GetDADoc(), nullptr);
        EXPECT_EQ(GetThreadDSP(), nullptr);
        EXPECT_EQ(GetMicro(), nullptr);
        EXPECT_EQ(GetSavingOptions(), nullptr);
        EXPECT_EQ(GetElectronics(), nullptr);
        EXPECT_EQ(OwnerWord(), ACQUISITION_OWNER_FINISHED);
        EXPECT_TRUE(LockIsFree());
    }
    EXPECT_TRUE(m_pFrame->FinishAcquisition());
}

TEST_F(StartFinishTest, TheFinishQuestion)
{
    // The Z comes from the board's word 5. A scripted board stands in for the simulated one while
    // a No is answered; a Yes tears the acquisition down on its own board, whose tip rests at 0.
    struct
    {
        int iZ;
        int iAnswer;
        const char* pszText;
        BOOL bFinished;
    } const cases[] = {
        {31999, IDNO,
         "Are you sure you want to finish acquisition?\nWarning: You are still in Feedback Range.\n", FALSE},
        {32000, IDNO, "Are you sure you want to finish acquisition?\n", FALSE},
        {0, IDYES, "Warning: You are still in Feedback Range.", TRUE}};
    for (const auto& test : cases)
    {
        if (!GetDADoc())
        {
            ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
        }
        CDsp* pSimulated = GetDsp();
        CScriptedDsp board;
        if (test.iAnswer == IDNO)
        {
            ASSERT_EQ(board.Open(), 0);
            board.SendWord(DPRAM_WORD_BLOCK_INT, test.iZ);
            ASSERT_TRUE(board.WaitUntilDelivered(5000));
            SetDsp(&board);
        }
        const int iZ = GetCurrentZ();
        m_arrTexts.clear();
        m_iAnswer = test.iAnswer;
        const BOOL bFinished = m_pFrame->FinishAcquisition();
        if (test.iAnswer == IDNO)
            SetDsp(pSimulated);
        EXPECT_EQ(iZ, test.iZ);
        EXPECT_EQ(bFinished, test.bFinished) << test.iZ;
        ASSERT_FALSE(m_arrTexts.empty());
        EXPECT_GE(m_arrTexts.back().Find(test.pszText), 0) << m_arrTexts.back().GetString();
        if (test.iZ >= 32000)
        {
            EXPECT_LT(m_arrTexts.back().Find("Feedback Range"), 0);
        }
        // No keeps acquiring.
        EXPECT_EQ(GetDADoc() != nullptr, !test.bFinished);
        EXPECT_EQ(GetThreadDSP() != nullptr, !test.bFinished);
    }
}

TEST_F(StartFinishTest, ALockHeldByAnotherProcessRefusesTheStart)
{
    int toChild[2] = {-1, -1};
    int toParent[2] = {-1, -1};
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        const int iFile = open(m_strLock.GetString(), O_RDWR | O_CREAT, 0666);
        const char sign = iFile >= 0 && flock(iFile, LOCK_EX | LOCK_NB) == 0 ? 'L' : 'E';
        (void)!write(toParent[1], &sign, 1);
        char end = 0;
        (void)!read(toChild[0], &end, 1);
        _exit(0);
    }
    ASSERT_GT(pid, 0);
    char sign = 0;
    ASSERT_EQ(read(toParent[0], &sign, 1), 1);
    ASSERT_EQ(sign, 'L');

    EXPECT_FALSE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(TextShown("Program error: Acquisition cannot be started twice."));
    EXPECT_EQ(GetDADoc(), nullptr);
    EXPECT_NE(OwnerWord(), ACQUISITION_OWNER_HELD);

    // The holder is killed: its lock goes with it.
    kill(pid, SIGKILL);
    const ChildEnd_t end = WaitForChild(pid, 10000);
    EXPECT_TRUE(end.bEnded);
    close(toChild[0]);
    close(toChild[1]);
    close(toParent[0]);
    close(toParent[1]);
    EXPECT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(m_pFrame->FinishAcquisition());
}

TEST_F(StartFinishTest, AnUnopenableLockFileRefusesAndAStaleRecordDoesNot)
{
    // A folder in the lock's place cannot be opened as the lock.
    std::filesystem::create_directory(m_strLock.GetString());
    EXPECT_FALSE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(TextShown("cannot be started twice"));
    std::filesystem::remove(m_strLock.GetString());

    // An owner word left by an instance whose record went stale.
    m_pApp->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    m_pApp->GetInstanceRegistry()->UpdateSharedTimeStamp(TRUE);
    m_pApp->SetAcquisitionOwner(ACQUISITION_OWNER_HELD);
    EXPECT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(m_pFrame->FinishAcquisition());
}

TEST_F(StartFinishTest, AnUnusableDataFolderGivesTheDefaultFolder)
{
    const std::filesystem::path blocker = m_folder.Path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    GetIniFile()->SetString("Acquisition Saving Options", "Default Folder",
                            (blocker / "Data").string().c_str());
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(TextShown("/not-a-folder/Data is not valid for data saving.\nThe folder "));
    EXPECT_EQ(GetSavingOptions()->GetFolder(), m_pApp->GetDefaultDataPath());
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
}

// Whether an update handler enables the item.
class CEnabledState : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    bool m_bEnabled = false;
};

bool IsEnabled(CMainDAFrame* pFrame, UINT nID)
{
    CEnabledState state;
    state.m_nID = nID;
    state.DoUpdate(pFrame, TRUE);
    return state.m_bEnabled;
}

TEST_F(StartFinishTest, HardwareChoicesWaitWhileAnAcquisitionRuns)
{
    EXPECT_FALSE(IsEnabled(m_pFrame, ID_SELECTFILE));
    ASSERT_TRUE(m_pFrame->StartAcquisition(TRUE, ""));
    EXPECT_TRUE(IsEnabled(m_pFrame, ID_SELECTFILE));
    for (UINT nID : {ID_ACQUISITION_DSP_AUTO, ID_ACQUISITION_DSP_C6678, ID_ACQUISITION_ELECTRONICS_TESSAREL,
                     ID_ACQUISITION_AMPLIQ_COMM_USB, ID_HARVINEX_FIRMWARE_PROTECTION})
        EXPECT_FALSE(IsEnabled(m_pFrame, nID)) << nID;
    EXPECT_TRUE(IsEnabled(m_pFrame, ID_ACQUISITION_AMPLIQ_SECURE_BUTTON_CONNECTED));
    // Alt+F11 and the items change nothing now.
    m_pFrame->OnCmdMsg(ID_SIMULATE_TESSAREL, CN_COMMAND, nullptr, nullptr);
    m_pFrame->OnCmdMsg(ID_ACQUISITION_DSP_C6678, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_pFrame->GetSelectedElectronics(), "Simulation");
    EXPECT_EQ(m_pFrame->GetSelectedDSP(), "Simulation");
    ASSERT_TRUE(m_pFrame->FinishAcquisition());
    EXPECT_TRUE(IsEnabled(m_pFrame, ID_ACQUISITION_DSP_C6678));
    m_pFrame->OnCmdMsg(ID_SIMULATE_TESSAREL, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(m_pFrame->GetSelectedElectronics(), "Auto");
}
} // namespace
