#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/DialogC6678Tests.h"
#include "dsp/C6678.h"
#include "dsp/DspTestFixture.h"
#include "foundation/PathHelpers.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Files.h"

namespace
{
constexpr int PARAMETER_WORD = 100;

int FloatBits(float fValue)
{
    int iWord = 0;
    std::memcpy(&iWord, &fValue, sizeof(iWord));
    return iWord;
}

// The tests dialog over a scripted board that runs a test whenever it is started: it reports
// half-way progress, a log text as a kind-9 block, the result pair, then echoes the action.
class LinkTestsDialogTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_folder =
            AppendPathName(TempFolder(), CString("c6678-tests-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        CreateDirectoryA(m_folder, nullptr);
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrMessages.emplace_back(params.strText.GetString());
                return IDOK;
            });
        m_pBoard2 = &InstallScriptedBoard();
        InstallMailbox();
    }
    void TearDown() override
    {
        if (m_pDialog)
        {
            if (m_pDialog->IsRunning())
                m_pDialog->OnRunTests();
            EXPECT_TRUE(PumpUntil([this] { return !m_pDialog->IsRunning(); }));
            m_pDialog->DestroyWindow();
        }
        m_pDialog.reset();
        SetMessageBoxTestHook({});
        DspTest::TearDown();
    }
    // iLogWords -1: the length of the text.
    void ScriptBoard(int iTests, int iResult, const char* pszLog, int iLogWords = -1)
    {
        std::vector<int> arrLog((std::strlen(pszLog) + sizeof(int)) / sizeof(int), 0);
        std::memcpy(arrLog.data(), pszLog, std::strlen(pszLog));
        m_pBoard2->SetNoEcho(DO_C6678_TESTS);
        std::vector<CScriptedDsp::ScriptedStep_t> arrSteps = {
            {{}, 5, PARAMETER_WORD + 2, FloatBits(50.0f)},
            {{}, 1, PARAMETER_WORD + 3, iLogWords < 0 ? static_cast<int>(arrLog.size()) : iLogWords},
            {{}, 1, PARAMETER_WORD + 7, iTests},
            {{}, 1, PARAMETER_WORD + 8, iResult},
            {CScriptedDsp::MakeBlock(9, arrLog), 1},
            {{}, 1, 1, DO_C6678_TESTS},
        };
        m_pBoard2->SetWordScript(0, DO_C6678_TESTS, arrSteps);
    }
    CDialogC6678Tests& Open()
    {
        m_pDialog = std::make_unique<CDialogC6678Tests>();
        m_pDialog->SetLogFolder(m_folder);
        EXPECT_TRUE(m_pDialog->Create(CDialogC6678Tests::IDD));
        return *m_pDialog;
    }
    void Check(int iTest, bool bChecked = true)
    {
        m_pDialog->CheckDlgButton(static_cast<int>(CDialogC6678Tests::GetTestRows()[iTest].nCheck),
                                  bChecked ? 1 : 0);
    }
    std::string Text(UINT nID) const
    {
        CString text;
        m_pDialog->GetDlgItemText(static_cast<int>(nID), text);
        return text.GetString();
    }
    std::string Result(int iTest) const { return Text(CDialogC6678Tests::GetTestRows()[iTest].nResult); }
    std::string Overall(int iTest) const { return Text(CDialogC6678Tests::GetTestRows()[iTest].nOverall); }
    static bool PumpUntil(const std::function<bool()>& fnDone, int iSeconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(iSeconds);
        while (!fnDone())
        {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            PumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    bool RunToEnd()
    {
        m_pDialog->OnRunTests();
        return PumpUntil([this] { return !m_pDialog->IsRunning(); }) &&
               Text(CDialogC6678Tests::IDC_RUN_TESTS) == "Run tests";
    }
    std::string LogText() const
    {
        std::ifstream file(m_pDialog->GetLogPath().GetString());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    void SendResult(int iTest, int iTests, int iResult)
    {
        m_pDialog->SendMessage(WM_C6678_TEST_PROGRESS,
                               MAKEWPARAM(static_cast<UINT>(iTest), C6678_TEST_RESULT),
                               reinterpret_cast<LPARAM>(new C6678TestResult_t{iTests, iResult}));
    }

    CScriptedDsp* m_pBoard2 = nullptr;
    std::unique_ptr<CDialogC6678Tests> m_pDialog;
    std::vector<std::string> m_arrMessages;
    CString m_folder;
};

TEST_F(LinkTestsDialogTest, ARunSendsEachSelectedTestsParametersAndShowsItsResultAndLog)
{
    ScriptBoard(10000, 3, "EMIF done");
    CDialogC6678Tests& dialog = Open();
    ASSERT_EQ(m_arrMessages.size(), 1U);
    EXPECT_EQ(m_arrMessages[0], "WARNING: disconnect IDC-50 analog cable before running the tests!!");
    Check(0);
    Check(4);
    m_pBoard2->ClearTransfers();
    ASSERT_TRUE(RunToEnd());

    // Test 0: its index, tests and reads; test 4: tests, maximum time and packet size.
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 4, 10000), 0);
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 5, 1000), 0);
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 0, 4), 0);
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 4, 10), 0);
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 5, 300), 0);
    EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 6, 224), 0);
    EXPECT_EQ(m_pBoard2->CountTransfers(0, DO_C6678_TESTS), 2);
    EXPECT_EQ(Result(0), "Result: 3 errors of 10000.");
    EXPECT_EQ(Result(4), "SRIO time (224 bytes): 3 ns (10000 tests).");
    EXPECT_EQ(Result(1), "");
    EXPECT_EQ(Overall(0), "") << "no overall outside continuous mode";

    const std::string name = dialog.GetLogPath().GetString();
    EXPECT_EQ(name.rfind(std::string(m_folder.GetString()) + "/c6678_tests_", 0), 0U) << name;
    EXPECT_EQ(name.size(), m_folder.GetLength() + std::string("/c6678_tests_yymmdd_hhmmss.txt").size());
    EXPECT_EQ(LogText(), "----------- C6678 Tests Start -----------\nNon-continuous mode\nEMIF doneEMIF done"
                         "------------ C6678 Tests End ------------\n");
}

TEST_F(LinkTestsDialogTest, ParametersAreCheckedBeforeARunStarts)
{
    struct Case_t
    {
        const char* pszValue;
        const char* pszPacket;
        bool bAccepted;
        const char* pszMessage;
    };
    const char* const pszPacketMessage =
        "Test #4 packet size is not a valid number. It must be an integer betwwen 32 "
        "and 224 and multiple of 8.";
    const char* const pszValueMessage = "Test #1 value is not a valid 16-bit integer (hexadecimal format)";
    const Case_t cases[] = {
        {"5555", "32", true, ""},
        {"0x5555", "224", true, ""},
        {"0x5555", "96", true, ""},
        {"0x5555", "31", false, pszPacketMessage},
        {"0x5555", "230", false, pszPacketMessage},
        {"0x5555", "100", false, pszPacketMessage},
        {"xyz", "96", false, pszValueMessage},
    };
    ScriptBoard(10, 0, "");
    Open();
    for (const Case_t& entry : cases)
    {
        m_arrMessages.clear();
        Check(1);
        Check(4);
        m_pDialog->SetDlgItemText(static_cast<int>(CDialogC6678Tests::IDC_TEST1_VALUE), entry.pszValue);
        m_pDialog->SetDlgItemText(static_cast<int>(CDialogC6678Tests::IDC_TEST4_PACKET_SIZE),
                                  entry.pszPacket);
        m_pBoard2->ClearTransfers();
        if (entry.bAccepted)
        {
            ASSERT_TRUE(RunToEnd()) << entry.pszValue << " " << entry.pszPacket;
            EXPECT_TRUE(m_arrMessages.empty()) << entry.pszPacket;
            EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 5, 0x5555), 0) << entry.pszValue;
            EXPECT_GE(m_pBoard2->FindTransfer(PARAMETER_WORD + 6, std::atoi(entry.pszPacket)), 0);
        }
        else
        {
            m_pDialog->OnRunTests();
            EXPECT_FALSE(m_pDialog->IsRunning()) << entry.pszValue << " " << entry.pszPacket;
            ASSERT_EQ(m_arrMessages.size(), 1U) << entry.pszValue << " " << entry.pszPacket;
            EXPECT_EQ(m_arrMessages[0], entry.pszMessage);
            EXPECT_EQ(m_pBoard2->CountTransfers(0, DO_C6678_TESTS), 0);
        }
    }
}

TEST_F(LinkTestsDialogTest, ContinuousModeRepeatsUntilStoppedAndAccumulatesTheErrors)
{
    ScriptBoard(1000, 3, "");
    Open();
    Check(0);
    m_pDialog->CheckDlgButton(static_cast<int>(CDialogC6678Tests::IDC_CONTINUOUS), 1);
    m_pDialog->OnRunTests();
    EXPECT_EQ(Text(CDialogC6678Tests::IDC_RUN_TESTS), "Stop");
    EXPECT_FALSE(
        m_pDialog->GetDlgItem(static_cast<int>(CDialogC6678Tests::IDC_UPDATE_DELAY))->IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([this] { return Overall(0) == "Overall: 9 errors"; })) << Overall(0);
    m_arrMessages.clear();
    m_pDialog->OnCancel();
    ASSERT_EQ(m_arrMessages.size(), 1U);
    EXPECT_EQ(m_arrMessages[0], "Please, stop the tests before closing the dialog.");
    EXPECT_TRUE(m_pDialog->IsWindowVisible() || m_pDialog->m_hWnd);

    m_pDialog->OnRunTests();
    ASSERT_TRUE(PumpUntil([this] { return Text(CDialogC6678Tests::IDC_RUN_TESTS) == "Run tests"; }));
    EXPECT_EQ(Result(0), "Result: 3 errors of 1000.");
    int iErrors = 0;
    ASSERT_EQ(std::sscanf(Overall(0).c_str(), "Overall: %d errors", &iErrors), 1) << Overall(0);
    EXPECT_EQ(iErrors % 3, 0);
    EXPECT_GE(m_pBoard2->CountTransfers(0, DO_C6678_TESTS), iErrors / 3);
    EXPECT_NE(LogText().find("Continuous mode\n"), std::string::npos);
    EXPECT_TRUE(
        m_pDialog->GetDlgItem(static_cast<int>(CDialogC6678Tests::IDC_UPDATE_DELAY))->IsWindowEnabled());
}

TEST_F(LinkTestsDialogTest, OverallFiguresKeepTheLargestTimeAndCapTheErrors)
{
    // A board that never answers: the results come as the worker would post them.
    m_pBoard2->SetNoEcho(DO_C6678_TESTS);
    Open();
    Check(4);
    m_pDialog->CheckDlgButton(static_cast<int>(CDialogC6678Tests::IDC_CONTINUOUS), 1);
    m_pDialog->SetProgressBound(300);
    m_pDialog->OnRunTests();
    SendResult(4, 10, 150);
    EXPECT_EQ(Overall(4), "Overall: 150 ns");
    SendResult(4, 10, -1);
    EXPECT_EQ(Result(4), "Result: SRIO is NOT working.");
    EXPECT_EQ(Overall(4), "Overall: 150 ns");
    SendResult(4, 10, 120);
    EXPECT_EQ(Result(4), "SRIO time (224 bytes): 120 ns (10 tests).");
    EXPECT_EQ(Overall(4), "Overall: 150 ns");
    SendResult(2, 100000, 9999999);
    EXPECT_EQ(Overall(2), "Overall: 9999999 errors");
    SendResult(2, 100000, 2);
    EXPECT_EQ(Overall(2), "Overall: too many errors");
    SendResult(2, 100000, 0);
    EXPECT_EQ(Overall(2), "Overall: too many errors");
    SendResult(10, 1, 1);
    ASSERT_TRUE(PumpUntil([this] { return !m_pDialog->IsRunning(); }));
}

TEST_F(LinkTestsDialogTest, ATestWithoutAnswerOrProgressEndsTheRunAtItsBound)
{
    m_pBoard2->SetNoEcho(DO_C6678_TESTS);
    Open();
    Check(0);
    Check(1);
    m_pDialog->SetProgressBound(200);
    const int iBefore = CountLogLines("no answer and no progress");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(CountLogLines("no answer and no progress"), iBefore + 1);
    EXPECT_EQ(m_pBoard2->CountTransfers(0, DO_C6678_TESTS), 1) << "the run ended with the silent test";
    EXPECT_EQ(Result(0), "");
    EXPECT_NE(LogText().find("------------ C6678 Tests End ------------\n"), std::string::npos);
}

TEST_F(LinkTestsDialogTest, ALogLengthBeyondAnyTextIsNotReadButTheResultIsShown)
{
    ScriptBoard(100, 7, "never read", 1 << 20);
    Open();
    Check(2);
    const int iBefore = CountLogLines("Log block of 1048576 words refused");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(CountLogLines("Log block of 1048576 words refused"), iBefore + 1);
    EXPECT_EQ(Result(2), "Result: 7 errors of 100.");
    EXPECT_EQ(LogText().find("never read"), std::string::npos);
}

TEST_F(LinkTestsDialogTest, ALogThatCannotBeCreatedStopsTheStartWithTheSystemsText)
{
    ScriptBoard(10, 0, "");
    Open();
    m_pDialog->SetLogFolder(m_folder + "/missing");
    Check(0);
    m_arrMessages.clear();
    m_pBoard2->ClearTransfers();
    m_pDialog->OnRunTests();
    EXPECT_FALSE(m_pDialog->IsRunning());
    ASSERT_EQ(m_arrMessages.size(), 1U);
    // The system's own words, in the user's language.
    EXPECT_NE(m_arrMessages[0].find(std::strerror(ENOENT)), std::string::npos) << m_arrMessages[0];
    EXPECT_EQ(m_pBoard2->CountTransfers(0, DO_C6678_TESTS), 0);
}

TEST_F(LinkTestsDialogTest, WithoutANetworkedBoardThePeriodIsTheFirstAndUpdateSendsNothing)
{
    Open();
    const CComboBox& combo = m_pDialog->GetPeriodCombo();
    EXPECT_EQ(combo.GetCount(), 4);
    EXPECT_EQ(combo.GetCurSel(), 0);
    m_pBoard2->ClearTransfers();
    m_pDialog->OnUpdateDelay();
    m_pDialog->OnSamplingPeriodChanged();
    EXPECT_TRUE(m_pBoard2->GetTransfers().empty());
    // Nothing checked: no run and no log file.
    m_pDialog->OnRunTests();
    EXPECT_FALSE(m_pDialog->IsRunning());
    EXPECT_TRUE(m_pDialog->GetLogPath().IsEmpty());
}

TEST_F(LinkTestsDialogTest, TooltipsDescribeTheTestsWithTheirValues)
{
    Open();
    const std::string test2 = m_pDialog->GetToolTipText(5801).GetString();
    EXPECT_EQ(test2.rfind("TEST #2<br><br>200000 times:<br><t>EMIF_write16(DAC #0, 0x5555)", 0), 0U) << test2;
    EXPECT_NE(test2.find("if 0xaaaa != y"), std::string::npos);
    EXPECT_NE(test2.find("EMIF_write32(DAC #0, 0x5555aaaa)"), std::string::npos);
    m_pDialog->SetDlgItemText(static_cast<int>(CDialogC6678Tests::IDC_TEST1_VALUE), "xyz");
    EXPECT_STREQ(
        m_pDialog->GetToolTipText(5801).GetString(),
        "Please correct Test #1 value to see the tooltip.<br>It must be a 16-bit integer (hexadecimal "
        "format).");
    const std::string test5 = m_pDialog->GetToolTipText(5804).GetString();
    EXPECT_EQ(test5.rfind("TEST #5<br><br>10 times:<br><t>for t := 0 to 300:", 0), 0U) << test5;
    EXPECT_NE(test5.find("<br>(SRIO packets consist of 224 bytes)"), std::string::npos);
    EXPECT_STREQ(m_pDialog->GetToolTipText(5892).GetString(), "TEST #10<br><br>External Scan<br>");
}
} // namespace

namespace
{
TEST_F(LinkTestsDialogTest, TestsTheNetworkedBoardCannotRunAreDisabled)
{
    CC6678 board;
    board.SetCapabilities(C6678_CAPABILITY_TILT | C6678_CAPABILITY_EXTERNAL_SCAN);
    SetDsp(&board);
    Open();
    const auto enabled = [this](int iTest)
    {
        return m_pDialog->GetDlgItem(static_cast<int>(CDialogC6678Tests::GetTestRows()[iTest].nCheck))
                   ->IsWindowEnabled() != FALSE;
    };
    const bool abExpected[C6678_TEST_COUNT] = {true, true, true, true, true, true, false, false, false, true};
    for (int i = 0; i < C6678_TEST_COUNT; ++i)
        EXPECT_EQ(enabled(i), abExpected[i]) << CDialogC6678Tests::GetTestRows()[i].pszText;
    EXPECT_EQ(m_pDialog->GetPeriodCombo().GetCurSel(), 0) << "7 us, the board's period";
    m_pDialog->DestroyWindow();
    m_pDialog.reset();
    SetDsp(nullptr);
}
} // namespace
