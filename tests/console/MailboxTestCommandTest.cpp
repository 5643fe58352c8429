#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/TestChild.h"
#include "console/MainDAFrame.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "foundation/ToolsLog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace fs = std::filesystem;

namespace
{
constexpr int TEST_WORDS = 1000000;
// The log goes to the user's private temporary folder, which a process fixes at its first look:
// the cases that may write it run in a child with a runtime folder of its own.
constexpr char CHILD_VARIABLE[] = "ZOLT_MAILBOX_TEST_CHILD";
constexpr char CHILD_TEST[] = "MailboxTestChild.RunsTheCommand";

// The acquisition frame over a scripted board that answers the start in word 2 unless told not to.
class MailboxTestCommandTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_pScripted = &InstallScriptedBoard();
        InstallMailbox();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrTexts.emplace_back(params.strText.GetString());
                return IDOK;
            });
        m_pFrame = std::make_unique<CMainDAFrame>();
    }
    void TearDown() override
    {
        m_pFrame.reset();
        SetMessageBoxTestHook({});
        DspTest::TearDown();
    }
    void Answer() { m_pScripted->SetWordAnswer(2, 1, 2, 0); }

    CScriptedDsp* m_pScripted = nullptr;
    std::unique_ptr<CMainDAFrame> m_pFrame;
    std::vector<std::string> m_arrTexts;
};

// The command run in a child whose private temporary folder lies in its own runtime folder;
// the log's bytes ("" when it was not written) and whether the child's checks passed.
struct ChildRun_t
{
    bool bPassed = false;
    std::string strLog;
};
ChildRun_t RunInChild(const std::string& strCase)
{
    CTemporaryFolder runtime;
    if (!runtime.IsValid())
        return {};
    fs::permissions(runtime.Path(), fs::perms::owner_all);
    const char* pszOld = std::getenv("XDG_RUNTIME_DIR");
    const std::string strOld = pszOld ? pszOld : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    CTestChild child(CHILD_VARIABLE, CHILD_TEST, strCase);
    if (pszOld)
        ::setenv("XDG_RUNTIME_DIR", strOld.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    if (!child.Started())
        return {};
    const ChildEnd_t end = child.End();
    ChildRun_t run;
    run.bPassed = end.bExited && end.iExitCode == 0;
    std::ifstream log(runtime.Path() / "zolt" / "Mailbox.log", std::ios::binary);
    std::ostringstream bytes;
    bytes << log.rdbuf();
    run.strLog = bytes.str();
    return run;
}
} // namespace

TEST_F(MailboxTestCommandTest, EveryWordGoesThroughTheMailboxAfterTheCount)
{
    Answer();
    m_pScripted->EchoMailbox({});
    m_pFrame->OnMailboxTest();
    const std::vector<int> arrWrites = m_pScripted->GetMailboxWrites();
    ASSERT_EQ(arrWrites.size(), static_cast<size_t>(TEST_WORDS + 1));
    EXPECT_EQ(arrWrites[0], TEST_WORDS);
    // Counting first, then words of 30 random bits.
    EXPECT_EQ(arrWrites[1], 0);
    EXPECT_EQ(arrWrites[500000], 499999);
    bool bWide = false;
    for (size_t i = 500001; i < arrWrites.size(); ++i)
        bWide = bWide || arrWrites[i] >= (1 << 20);
    EXPECT_TRUE(bWide);
    // The start: the action, 1 answered by 2, then 3.
    const int iAction = m_pScripted->FindTransfer(0, DO_TEST_MAILBOX);
    ASSERT_GE(iAction, 0);
    EXPECT_GT(m_pScripted->FindTransfer(2, 1), iAction);
    EXPECT_GT(m_pScripted->FindTransfer(2, 3), m_pScripted->FindTransfer(2, 1));
    EXPECT_EQ(m_arrTexts, std::vector<std::string>{"Test completed succesfully with no errors."});
}

TEST_F(MailboxTestCommandTest, ABoardThatNeverAnswersTheStartEndsInTheBoundWithTheLockFree)
{
    m_pFrame->OnMailboxTest();
    EXPECT_TRUE(m_pScripted->GetMailboxWrites().empty());
    EXPECT_EQ(m_pScripted->FindTransfer(2, 3), -1);
    EXPECT_EQ(m_arrTexts, std::vector<std::string>{"Mailbox test: the board did not answer."});
    bool bFree = false;
    std::thread other(
        [&]
        {
            bFree = m_pMicro->WaitMutex(0, 0) == static_cast<int>(WAIT_OBJECT_0);
            if (bFree)
                m_pMicro->ReleaseMutex(0);
        });
    other.join();
    EXPECT_TRUE(bFree);
}

TEST(MailboxTestLog, AnEchoingBoardLeavesNoLogAndThreeWrongWordsAreLoggedInOrder)
{
    const ChildRun_t clean = RunInChild("echo");
    EXPECT_TRUE(clean.bPassed);
    EXPECT_EQ(clean.strLog, "");
    const ChildRun_t wrong = RunInChild("wrong");
    EXPECT_TRUE(wrong.bPassed);
    // Words 0, 250000 and 999999 come back with their bits flipped; the first two are counted.
    const std::string strCounted = "Error 0001. Read value 0xFFFFFFFF, expected value 0x00000000\r\n"
                                   "Error 0002. Read value 0xFFFC2F6F, expected value 0x0003D090\r\n";
    EXPECT_EQ(wrong.strLog.substr(0, strCounted.size()), strCounted);
    EXPECT_NE(wrong.strLog.find("\r\nError 0003. Read value 0x"), std::string::npos);
    EXPECT_EQ(wrong.strLog.find("Error 0004"), std::string::npos);
}

// Started by the test above in a process of its own.
class MailboxTestChild : public MailboxTestCommandTest
{
};

TEST_F(MailboxTestChild, RunsTheCommand)
{
    if (!std::getenv(CHILD_VARIABLE))
        GTEST_SKIP() << "started by MailboxTestLog";
    const std::vector<std::string> arrArguments = ChildArguments(CHILD_VARIABLE);
    ASSERT_EQ(arrArguments.size(), 1u);
    const bool bWrong = arrArguments[0] == "wrong";
    Answer();
    m_pScripted->EchoMailbox(bWrong ? std::vector<int>{0, 250000, 999999} : std::vector<int>{});
    m_pFrame->OnMailboxTest();
    ASSERT_EQ(m_arrTexts.size(), 1u);
    if (bWrong)
        EXPECT_EQ(m_arrTexts[0].rfind("3/1000000 error/s. Log file saved as ", 0), 0u) << m_arrTexts[0];
    else
        EXPECT_EQ(m_arrTexts[0], "Test completed succesfully with no errors.");
}
